// A stacking run: a 20-row pyramid of 210 one-metre boxes on a static ground box, stepped 1,000
// times at 0.01 s with 3 velocity and 3 position iterations and sleeping off. Reports ms per step,
// how far the worst box drifted (the pyramid must stay standing: at most 0.1 m) and how many
// allocations a warm step makes (the goal is none).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "physics/collision/shapes/PhPolygonShape.h"
#include "physics/dynamics/PhBody.h"
#include "physics/dynamics/PhBodyDef.h"
#include "physics/dynamics/PhFixtureDef.h"
#include "physics/dynamics/PhWorld.h"

namespace {
std::atomic<long> allocations{0};
}  // namespace

// Counting replacements of the global allocation functions; the compiler cannot see that they pair up.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using physics::common::math::PhVec2;
using namespace physics::dynamics;

constexpr int kRows = 20;
constexpr int kSteps = 1000;

struct Pyramid {
    std::unique_ptr<PhWorld> world = std::make_unique<PhWorld>(PhVec2(0, -10), false);
    std::vector<PhBody*> boxes;
    std::vector<PhVec2> start;

    Pyramid() {
        PhBodyDef groundDef;
        groundDef.position.set(0, -1);
        PhFixtureDef groundFixture;
        groundFixture.shape = physics::collision::shapes::PhPolygonShape::asBox(40, 1);
        world->createBody(groundDef)->createFixture(groundFixture);
        PhFixtureDef boxFixture;
        boxFixture.shape = physics::collision::shapes::PhPolygonShape::asBox(0.5, 0.5);
        boxFixture.density = 1;
        boxFixture.friction = 0.6;
        for (int row = 0; row < kRows; ++row) {
            const int count = kRows - row;
            for (int i = 0; i < count; ++i) {
                PhBodyDef def;
                def.type = PhBody::ph_dynamicBody;
                def.allowSleep = false;
                def.position.set(-0.5 * (count - 1) + i, 0.5 + row);
                auto body = world->createBody(def);
                body->createFixture(boxFixture);
                boxes.push_back(body.get());
                start.push_back(def.position);
            }
        }
    }

    void step() {
        world->step(0.01, 3, 3);
        world->clearForces();
    }

    double maxDrift() const {
        double worst = 0;
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            PhVec2 d = boxes[i]->getPosition() - start[i];
            worst = std::max(worst, std::sqrt(d.x * d.x + d.y * d.y));
        }
        return worst;
    }
};

void BM_PyramidStep(benchmark::State& state) {
    double drift = 0;
    double warmAllocations = 0;
    double seconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Pyramid pyramid;
        state.ResumeTiming();
        auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < kSteps - 100; ++i) pyramid.step();
        long before = allocations.load();
        for (int i = 0; i < 100; ++i) pyramid.step();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        warmAllocations = static_cast<double>(allocations.load() - before) / 100;
        state.PauseTiming();
        drift = pyramid.maxDrift();
        state.ResumeTiming();
    }
    state.counters["ms_per_step"] = seconds * 1000 / (static_cast<double>(state.iterations()) * kSteps);
    state.counters["max_drift_m"] = drift;
    state.counters["standing"] = drift <= 0.1 ? 1 : 0;
    state.counters["allocs_per_warm_step"] = warmAllocations;
}

}  // namespace

BENCHMARK(BM_PyramidStep)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_MAIN();
