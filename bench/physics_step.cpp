// Step time against body count: boxes falling in columns onto a static ground, timed per step
// once the pile has formed, so both falling and resting contacts are in the figure.
#include "physics/collision/shapes/PhPolygonShape.h"
#include "physics/dynamics/PhBody.h"
#include "physics/dynamics/PhBodyDef.h"
#include "physics/dynamics/PhFixtureDef.h"
#include "physics/dynamics/PhWorld.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using physics::common::math::PhVec2;
using namespace physics::dynamics;

std::unique_ptr<PhWorld> boxWorld(int count) {
    auto world = std::make_unique<PhWorld>(PhVec2(0, -10), false); // the engine never lets bodies sleep
    PhBodyDef groundDef;
    auto ground = world->createBody(groundDef);
    PhFixtureDef groundFixture;
    groundFixture.shape = physics::collision::shapes::PhPolygonShape::asBox(200, 1);
    ground->createFixture(groundFixture);

    PhFixtureDef boxFixture;
    boxFixture.shape = physics::collision::shapes::PhPolygonShape::asBox(0.5, 0.5);
    boxFixture.density = 1;
    boxFixture.friction = 0.6;
    const int columns = 50;
    for (int i = 0; i < count; ++i) {
        PhBodyDef def;
        def.type = PhBody::ph_dynamicBody;
        def.position.set(-75 + 3.0 * (i % columns), 2 + 1.2 * (i / columns));
        world->createBody(def)->createFixture(boxFixture);
    }
    return world;
}

void BM_PhysicsStep(benchmark::State& state) {
    auto world = boxWorld(static_cast<int>(state.range(0)));
    for (int i = 0; i < 120; ++i) world->step(1.0 / 60, 8, 3);
    for (auto _ : state) {
        world->step(1.0 / 60, 8, 3);
        world->clearForces();
    }
    state.counters["contacts"] = world->getContactCount();
    state.SetLabel("per step");
}

} // namespace

BENCHMARK(BM_PhysicsStep)->Arg(100)->Arg(500)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
