// Frame cost of the software pixel pipeline on a game-like frame: a 1024 x 704
// target, three full-screen layers of 32 x 32 tiles and 200 rotated 64 x 64
// sprites with soft alpha edges. The goal is 260 frames a second on one core.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "platform/media/BitmapData.h"
#include "platform/media/Raster.h"

using platform::geom::Matrix;
using platform::geom::Rectangle;
using namespace platform::media;

namespace {

constexpr int W = 1024;
constexpr int H = 704;
constexpr int T = 32;

// 16 x 16 tiles: a quarter opaque, a quarter empty, the rest with cut-outs.
std::shared_ptr<BitmapData> makeSheet() {
    auto sheet = BitmapData::create(16 * T, 16 * T, true, 0);
    // The column i % 16 decides the kind, because 16 is a multiple of 4: sheet columns 0, 4, 8 and
    // 12 are opaque, and columns 1, 5, 9 and 13 are empty.
    for (int i = 0; i < 256; ++i) {
        int tx = (i % 16) * T;
        int ty = (i / 16) * T;
        int kind = i % 4;
        for (int y = 0; y < T; ++y) {
            for (int x = 0; x < T; ++x) {
                uint32_t rgb = uint32_t((i * 2654435761u) ^ (x * 7 + y * 13)) & 0xFFFFFF;
                // Cut-out tiles are opaque below the diagonal. On or above it, pixels are half
                // transparent where x + y divides by 5 and clear elsewhere: (3, 2) gets 128, (4,
                // 2) gets 0.
                uint32_t a = kind == 0 ? 255 : kind == 1 ? 0 : (y > x ? 255 : (x + y) % 5 == 0 ? 128 : 0);
                sheet->setPixel32(tx + x, ty + y, (a << 24) | rgb);
            }
        }
    }
    return sheet;
}

std::shared_ptr<BitmapData> makeSprite() {
    auto s = BitmapData::create(64, 64, true, 0);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            double d = std::hypot(x - 31.5, y - 31.5);
            // Alpha falls from 1 to 0 between 29 and 30 pixels from the centre. Pixel (61, 31)
            // lies about 29.504 away, so its alpha is 0.496, stored as 126.
            double a = std::clamp(30.0 - d, 0.0, 1.0);
            s->setPixel32(x, y, (uint32_t(a * 255) << 24) | uint32_t(x * 4) << 16 | uint32_t(y * 4) << 8 | 0x40);
        }
    }
    return s;
}

void drawTileLayer(Raster& r, const BitmapData& sheet, int layer, double ox, double oy, bool smooth) {
    RasterOptions o;
    // The extra row and column fill the strip left open at the right and bottom when ox and oy
    // shift the layer by part of a pixel.
    for (int y = 0; y < H / T + 1; ++y) {
        for (int x = 0; x < W / T + 1; ++x) {
            int id = (x * 31 + y * 17 + layer * 5) % 256;
            Rectangle src((id % 16) * T, (id / 16) * T, T, T);
            // The matrix maps sheet coordinates to the target, hence the subtraction of src. With
            // layer 1, cell (2, 1) gets id 84 and src (128, 160); moving by (-64, -128) puts it at
            // (64, 32).
            Matrix m(1, 0, 0, 1, x * T - src.x - ox, y * T - src.y - oy);
            r.drawBitmap(sheet, &src, m, smooth, o);
        }
    }
}

void drawSprites(Raster& r, const BitmapData& sprite, int frame) {
    RasterOptions o;
    for (int i = 0; i < 200; ++i) {
        Matrix m;
        // The sprite's middle must reach the origin before the rotation, or it would swing around
        // its corner.
        m.translate(-32, -32);
        m.rotate(i * 0.37 + frame * 0.01);
        // Centres fall in 40..983 by 40..663, so the disc of radius 30 stays inside the target at
        // every angle.
        m.translate(40 + (i * 97) % (W - 80), 40 + (i * 53) % (H - 80));
        r.drawBitmap(sprite, nullptr, m, true, o);
    }
}

void frame(benchmark::State& state, bool fractional) {
    auto target = BitmapData::create(W, H, true, 0xFF000000);
    auto sheet = makeSheet();
    auto sprite = makeSprite();
    Raster raster(*target);
    int n = 0;
    for (auto _ : state) {
        // Clearing first gives every frame the same opaque background to blend over.
        raster.fillRect(target->rect(), 0xFF000000, RasterOptions());
        double off = fractional ? 0.37 : 0;
        for (int layer = 0; layer < 3; ++layer) drawTileLayer(raster, *sheet, layer, off, off, true);
        drawSprites(raster, *sprite, n++);
        benchmark::DoNotOptimize(target->data());
    }
    // kIsRate divides the iteration count by the elapsed time, giving frames per second.
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_FrameWholePixelTiles(benchmark::State& state) { frame(state, false); }
void BM_FrameFractionalTiles(benchmark::State& state) { frame(state, true); }

void BM_TileLayer(benchmark::State& state) {
    auto target = BitmapData::create(W, H, true, 0xFF000000);
    auto sheet = makeSheet();
    Raster raster(*target);
    for (auto _ : state) drawTileLayer(raster, *sheet, 0, 0, 0, true);
}

void BM_Sprites(benchmark::State& state) {
    auto target = BitmapData::create(W, H, true, 0xFF000000);
    auto sprite = makeSprite();
    Raster raster(*target);
    int n = 0;
    // The target is not cleared between iterations, so sprites blend over earlier ones.
    for (auto _ : state) drawSprites(raster, *sprite, n++);
}

void BM_FillPathCircle(benchmark::State& state) {
    auto target = BitmapData::create(W, H, true, 0xFF000000);
    Raster raster(*target);
    RasterPath path;
    // A 64-sided polygon of radius 300 around the target's centre, spanning y from 52 to 652 and
    // so never clipped.
    for (int i = 0; i < 64; ++i) {
        double a = i * 2 * M_PI / 64;
        if (i == 0) path.moveTo(512 + 300 * std::cos(a), 352 + 300 * std::sin(a));
        else path.lineTo(512 + 300 * std::cos(a), 352 + 300 * std::sin(a));
    }
    for (auto _ : state) raster.fillPath(path, Paint::solid(0x80FF8040), Winding::NON_ZERO, RasterOptions());
}

}  // namespace

BENCHMARK(BM_FrameWholePixelTiles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameFractionalTiles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TileLayer)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Sprites)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FillPathCircle)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
