// Frame rendering of a play scene in software: three full-screen tile layers
// and 200 rotated, half-transparent sprites on a 1024x704 stage.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/display/Tilesheet.h"
#include "platform/media/BitmapData.h"

using namespace platform;
using namespace platform::display;

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 704;
constexpr int kTile = 32;

uint32_t hash(uint32_t v) {
    v ^= v >> 16;
    v *= 0x7feb352d;
    v ^= v >> 15;
    v *= 0x846ca68b;
    return v ^ (v >> 16);
}

// An 8x8 grid of 32x32 tiles. Opaque sheets fill every pixel; the others
// leave a quarter of each tile transparent and soften one edge, as scenery does.
std::shared_ptr<Tilesheet> makeSheet(bool opaque, uint32_t seed) {
    auto image = media::BitmapData::create(8 * kTile, 8 * kTile, true, 0);
    for (int y = 0; y < image->height(); ++y) {
        for (int x = 0; x < image->width(); ++x) {
            uint32_t rgb = hash(seed + (x / kTile) * 131 + (y / kTile) * 7919) & 0xFFFFFF;
            uint32_t a = 0xFF;
            int lx = x % kTile, ly = y % kTile;
            if (!opaque && lx < kTile / 2 && ly < kTile / 2) a = 0;
            if (!opaque && ly == kTile - 1) a = 0x80;
            image->setPixel32(x, y, (a << 24) | rgb);
        }
    }
    auto sheet = std::make_shared<Tilesheet>(image);
    for (int i = 0; i < 64; ++i) sheet->addTileRect(geom::Rectangle((i % 8) * kTile, (i / 8) * kTile, kTile, kTile));
    return sheet;
}

// One drawTiles call per cell, as the engine's tile layers draw.
std::shared_ptr<Sprite> makeLayer(const std::shared_ptr<Tilesheet>& sheet, uint32_t seed) {
    auto layer = std::make_shared<Sprite>();
    std::vector<double> cell(3);
    for (int row = 0; row < kHeight / kTile; ++row) {
        for (int col = 0; col < kWidth / kTile; ++col) {
            cell[0] = col * kTile;
            cell[1] = row * kTile;
            cell[2] = hash(seed + row * 64 + col) % 64;
            layer->graphics()->drawTiles(sheet, cell, true, 0);
        }
    }
    return layer;
}

// parts: 1 = the tile layers, 2 = the sprites, 3 = both.
std::shared_ptr<Stage> makeScene(int parts) {
    auto stage = Stage::create(kWidth, kHeight);
    stage->color = 0;
    auto actors = std::make_shared<Sprite>();
    if (parts & 1) {
        stage->addChild(makeLayer(makeSheet(true, 1), 10));
        stage->addChild(makeLayer(makeSheet(false, 2), 20));
    }
    if (parts & 2) stage->addChild(actors);
    if (parts & 1) stage->addChild(makeLayer(makeSheet(false, 3), 30));

    auto image = media::BitmapData::create(64, 64, true, 0);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            int dx = x - 32, dy = y - 32;
            if (dx * dx + dy * dy < 30 * 30) image->setPixel32(x, y, 0xFF000000u | (hash(x * 64 + y) & 0xFFFFFF));
        }
    }
    auto sheet = std::make_shared<Tilesheet>(image);
    sheet->addTileRect(geom::Rectangle(0, 0, 64, 64));
    for (int i = 0; i < 200; ++i) {
        // A sheet animation: one tinted tile centred on its parent, the actor.
        auto actor = std::make_shared<Sprite>();
        auto anim = std::make_shared<Sprite>();
        anim->x = anim->y = -32;
        anim->graphics()->drawTiles(sheet, {0, 0, 0, 1, 1, 1}, true, Tilesheet::TILE_RGB);
        actor->addChild(anim);
        actor->x = hash(i * 3) % kWidth;
        actor->y = hash(i * 3 + 1) % kHeight;
        actor->rotation = hash(i * 3 + 2) % 360;
        actor->alpha = 0.6;
        actors->addChild(actor);
    }
    return stage;
}

void BM_RenderScene(benchmark::State& state) {
    auto stage = makeScene(static_cast<int>(state.range(0)));
    media::BitmapData frame(kWidth, kHeight, true, 0);
    for (auto _ : state) {
        stage->render(frame);
        benchmark::DoNotOptimize(frame.data());
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
// The full scene first; the parts alone show where the frame time goes.
BENCHMARK(BM_RenderScene)->Arg(3)->Arg(1)->Arg(2)->ArgName("parts")->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
