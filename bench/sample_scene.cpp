// Frame time of the sample game's first scene, headless: its colour background,
// parallax background layer, two tile layers with an animated tile and
// autotiles, and its actor; stepped, drawn by the engine and rendered in software.
#include <benchmark/benchmark.h>

#include "com/brevant/Engine.h"
#include "engine/scenes/HeadlessSample.h"
#include "platform/display/Stage.h"
#include "platform/media/BitmapData.h"

namespace {

// mode 0: the engine's frame only (steps, layers following the camera, draw pass);
// mode 1: the same and the stage rendered into a frame, as the window shows it.
void BM_SampleSceneFrame(benchmark::State& state) {
    bool render = state.range(0) == 1;
    HeadlessSample game;
    if (!game.engine || !game.engine->scene || !game.switchTo(4)) {
        state.SkipWithError("the sample game did not start");
        return;
    }
    auto stage = com::brevant::Engine::stage;
    platform::media::BitmapData frame(ApplicationMain::WIDTH, ApplicationMain::HEIGHT, true, 0);
    for (auto _ : state) {
        game.frame();
        if (render && stage) stage->render(frame);
        benchmark::DoNotOptimize(frame.data());
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SampleSceneFrame)->Arg(1)->Arg(0)->ArgName("render")->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
