// Recolouring a 2048 x 2048 sprite sheet the way the skater creator does:
// one exact colour swap for each of the six recolourable parts (goal: at
// most 20 ms a sheet).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "com/brevant/behavior/Script.h"
#include "platform/media/BitmapData.h"

namespace {

using com::brevant::behavior::Script;
using platform::media::BitmapData;

// Skin, hair, shirt, trousers, shoes and deck, as drawn, and what they become.
constexpr int PARTS[6] = {0xE1A989, 0x583806, 0xE1E6E3, 0x6BA4E6, 0x252525, 0xD5AD2F};
constexpr int CHOSEN[6] = {0x976A46, 0xA37704, 0x4CD726, 0x162F71, 0xDFDFDF, 0x27D1FF};

// Frames of 75 x 75 pixels: a third transparent, the rest split among the
// parts and a few outline and shading colours, in runs as drawn art has.
std::shared_ptr<BitmapData> sheet() {
    auto image = BitmapData::create(2048, 2048, true, 0);
    uint32_t* p = image->data();
    uint32_t seed = 12345;
    for (int y = 0; y < 2048; ++y)
        for (int x = 0; x < 2048; ++x) {
            int fx = x % 75, fy = y % 75;
            if (fx < 12 || fx > 62 || fy < 4) continue;
            seed = seed * 1664525u + 1013904223u;
            int band = (fy / 12 + (seed >> 30)) % 9;
            p[size_t(y) * 2048 + x] = band < 6 ? 0xFF000000u | uint32_t(PARTS[band]) : 0xFF101010u + band;
        }
    return image;
}

void BM_RecolourSheet(benchmark::State& state) {
    auto image = sheet();
    bool forward = true;
    for (auto _ : state) {
        for (int i = 0; i < 6; ++i)
            Script::imageSwapColor(image, forward ? PARTS[i] : CHOSEN[i], forward ? CHOSEN[i] : PARTS[i]);
        forward = !forward;
        benchmark::DoNotOptimize(image->data());
    }
    state.SetItemsProcessed(state.iterations() * 2048 * 2048);
}
BENCHMARK(BM_RecolourSheet)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
