// Frame time of a busy scene: N balls of the sample game's yard moving at
// their own speeds, bouncing off its walls, ledges and pillar and off one
// another through simple-mode collision; stepped, drawn by the engine and
// rendered in software.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "com/brevant/Data.h"
#include "com/brevant/Engine.h"
#include "com/brevant/models/Actor.h"
#include "com/brevant/models/Resource.h"
#include "com/brevant/models/actor/Collision.h"
#include "com/brevant/models/collision/Grid.h"
#include "com/brevant/models/scene/Layer.h"
#include "com/brevant/models/scene/TileLayer.h"
#include "engine/scenes/HeadlessSample.h"
#include "platform/display/Stage.h"
#include "platform/media/BitmapData.h"
#include "runtime/Function.h"
#include "runtime/IntMap.h"

using com::brevant::Engine;
using com::brevant::models::Actor;

namespace {

constexpr int YARD = 5;
constexpr int BALL_TYPE = 12;
constexpr int BALLS = 4;
constexpr int TERRAIN = 1;
constexpr int WALLS_LAYER = 1;
constexpr int TILE = 32;

uint32_t hash(uint32_t v) {
    v ^= v >> 16;
    v *= 0x7feb352d;
    v ^= v >> 15;
    v *= 0x846ca68b;
    return v ^ (v >> 16);
}

// Each ball's own speeds, from its ID: 20 to 100 in each direction.
double speedX(int id) { return 20 + hash(static_cast<uint32_t>(id)) % 81; }
double speedY(int id) { return 20 + (hash(static_cast<uint32_t>(id)) >> 8) % 81; }

// A solid hit stops the ball along that axis; it sets off again away from the side it hit,
// as a bouncing behaviour would.
rt::Function bounce(const std::shared_ptr<long>& hits) {
    return rt::Function([hits](const rt::Args& a) {
        auto c = a.empty() ? nullptr : a[0].objectAs<com::brevant::models::actor::Collision>();
        if (!c || !c->thisActor) return rt::Dynamic();
        ++*hits;
        Actor& self = *c->thisActor;
        if (c->thisFromLeft) self.setXVelocity(speedX(self.ID));
        if (c->thisFromRight) self.setXVelocity(-speedX(self.ID));
        if (c->thisFromTop) self.setYVelocity(speedY(self.ID));
        if (c->thisFromBottom) self.setYVelocity(-speedY(self.ID));
        return rt::Dynamic();
    });
}

void listenForBounces(Engine& engine, const std::shared_ptr<long>& hits) {
    auto inner = rt::IntMap::make();
    for (int other : {TERRAIN, BALLS}) {
        auto list = rt::Array::make();
        list->push(bounce(hits));
        inner->set(Actor::GROUP_OFFSET + other, list);
    }
    engine.collisionListeners->set(Actor::GROUP_OFFSET + BALLS, inner);
}

// One ball in the middle of each free tile of the yard, row by row, until there are enough.
int placeBalls(Engine& engine, int count) {
    auto type = com::brevant::Data::get()->getResource(BALL_TYPE);
    auto walls = engine.getLayer(WALLS_LAYER).objectAs<com::brevant::models::scene::Layer>();
    if (!type || !walls || !walls->tiles || !walls->tiles->grid) return 0;
    auto grid = walls->tiles->grid;
    int placed = 0;
    for (int row = 0; row < Engine::sceneHeight / TILE && placed < count; ++row) {
        for (int col = 0; col < Engine::sceneWidth / TILE && placed < count; ++col) {
            if (grid->getTile(col, row)) continue;
            auto made = engine.createActorOfType(rt::Dynamic(rt::Ref<rt::Object>(type)), col * TILE + 8,
                                                 row * TILE + 8, WALLS_LAYER);
            auto ball = made.objectAs<Actor>();
            if (!ball) return placed;
            uint32_t h = hash(static_cast<uint32_t>(placed) + 7u);
            ball->setXVelocity(h & 1 ? speedX(ball->ID) : -speedX(ball->ID));
            ball->setYVelocity(h & 2 ? speedY(ball->ID) : -speedY(ball->ID));
            ++placed;
        }
    }
    return placed;
}

// actors: how many balls; render 0: the engine's frame only (steps, collision, draw pass),
// render 1: the same and the stage rendered into a frame, as the window shows it.
void BM_MovingActors(benchmark::State& state) {
    int count = static_cast<int>(state.range(0));
    bool render = state.range(1) == 1;
    HeadlessSample game;
    if (!game.engine || !game.switchTo(YARD)) {
        state.SkipWithError("the sample game did not reach its yard");
        return;
    }
    auto hits = std::make_shared<long>(0);
    listenForBounces(*game.engine, hits);
    if (placeBalls(*game.engine, count) != count) {
        state.SkipWithError("the yard has no room for that many balls");
        return;
    }
    game.frame();  // the created actors join their layer
    *hits = 0;
    auto stage = Engine::stage;
    platform::media::BitmapData frame(ApplicationMain::WIDTH, ApplicationMain::HEIGHT, true, 0);
    for (auto _ : state) {
        game.frame();
        if (render && stage) stage->render(frame);
        benchmark::DoNotOptimize(frame.data());
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    // Shows the balls really bounce rather than stand against a wall.
    state.counters["hits/frame"] = static_cast<double>(*hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_MovingActors)
    ->Args({500, 1})
    ->Args({500, 0})
    ->Args({100, 1})
    ->ArgNames({"actors", "render"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
