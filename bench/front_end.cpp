// The front end on the generated sample data: a run from the start to the
// main menu (goal: peak resident memory at most 800 MB), building the four
// frame maps from the sample sheets (goal: at most 1 s of CPU time), and the
// skater creator's recolouring, rewrite and rebuild of every skater sheet
// (goal: at most 2 s). Each runs the real behaviours in this process.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include "game/loader/FrontEndProgram.h"
#include "scripts/loader/LookPictures.h"
#include "scripts/loader/SceneEvents_14.h"

namespace {

using scripts::LookPictures;

double peakResidentMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

// Keep this first: the process's peak memory is this run's.
void BM_StartToMenu(benchmark::State& state) {
    FrontEndProgram program;
    for (auto _ : state) {
        program.prepare();
        program.start();
        program.frames(30);
        program.tap(FrontEndProgram::SPACE);
        if (!program.runUntilScene(14)) state.SkipWithError("the menu was not reached");
        state.PauseTiming();
        program.cleanUp();
        state.ResumeTiming();
    }
    state.counters["peak_rss_MB"] = peakResidentMegabytes();
}
BENCHMARK(BM_StartToMenu)->Unit(benchmark::kMillisecond)->Iterations(1);

// The loader's own slicing and final build, back to back without the pauses
// between master entries.
void BM_BuildFrameMaps(benchmark::State& state) {
    FrontEndProgram program;
    program.prepare();
    program.start();
    auto loader = program.loader();
    int64_t frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (const char* name : {"MAP_ALLAnim", "MAP_ALLAnim_SWITCH", "MAP_GrindAnim", "MAP_BoardAnim"})
            FrontEndProgram::Script::setGameAttribute(name, rt::StringMap::make());
        loader->_LOOPMASTER = 0;
        loader->_NUMLOADING = 0;
        state.ResumeTiming();
        loader->_customEvent_start();
        while (loader->_BIGLOADING) {
            loader->_FRAMEWAIT = false;
            loader->sliceStep();
        }
    }
    for (const char* name : {"MAP_ALLAnim", "MAP_ALLAnim_SWITCH", "MAP_GrindAnim", "MAP_BoardAnim"})
        frames += FrontEndProgram::map(name)->size();
    state.counters["frames"] = static_cast<double>(frames);
    program.cleanUp();
}
BENCHMARK(BM_BuildFrameMaps)->Unit(benchmark::kMillisecond)->Iterations(3);

// A confirmed recolouring: the two menu pictures and every sheet read,
// recoloured, written beside the stores and cut into the new frame maps.
// Iterations swap between two palettes so that every part changes.
void BM_CreatorRebuild(benchmark::State& state) {
    FrontEndProgram program;
    program.prepare();
    program.start();
    program.tap(FrontEndProgram::SPACE);
    if (!program.runUntilScene(14)) {
        state.SkipWithError("the menu was not reached");
        return;
    }
    program.frames(2);
    program.tap(FrontEndProgram::RIGHT);
    program.tap(FrontEndProgram::SPACE);
    auto b = std::dynamic_pointer_cast<com::brevant::behavior::BehaviorManager>(program.engine->behaviors);
    auto menu = std::dynamic_pointer_cast<scripts::SceneEvents_14>(b->find("SceneEvents_14")->script);
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        int* colours[] = {&menu->_colorSKIN,  &menu->_colorHAT,   &menu->_colorSHIRT,
                          &menu->_colorPANTS, &menu->_colorSHOES, &menu->_colorDECK};
        ++round;
        for (int k = 0; k < LookPictures::PARTS; ++k) *colours[k] = LookPictures::paletteColor(k, round % 2);
        state.ResumeTiming();
        menu->_customEvent_create();
        while (menu->_BIGLOADING) {
            menu->_FRAMEWAIT = false;
            menu->rebuildStep();
        }
    }
    program.cleanUp();
}
BENCHMARK(BM_CreatorRebuild)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
