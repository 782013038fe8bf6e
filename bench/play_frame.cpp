// Frame time of the play scene on map0, headless: the real game is started on
// the generated sample data and played from its start (intro, menu, map
// select) onto the board, pushing and jumping, as a player does; then each frame
// steps the engine (the skater's behaviours, the display's actors, the
// camera) and renders the stage in software: the map's pictures, the skater,
// his board and shadow and the display's icons.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <fcntl.h>
#include <unistd.h>

#include "ApplicationMain.h"
#include "RootClasses.h"
#include "com/brevant/Engine.h"
#include "com/brevant/EngineClasses.h"
#include "com/brevant/models/Scene.h"
#include "physics/PhysicsClasses.h"
#include "platform/backend/Application.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/backend/LaunchOptions.h"
#include "platform/display/Stage.h"
#include "platform/media/BitmapData.h"
#include "platform/system/FileSystem.h"
#include "platform/system/FrameClock.h"
#include "platform/system/SharedObject.h"
#include "runtime/Class.h"
#include "runtime/Reflect.h"
#include "scripts/GameClasses.h"

namespace {

using com::brevant::Engine;
using platform::backend::Application;

// Space every 40 frames (through the intro, on the menu's PLAY, on the map
// select, then onto the board and into jumps) and a push every 120: however
// long the loading takes on a busy machine, the rider is on map0 by the end.
constexpr int FRAMES_TO_RIDE = 1200;

std::string inputScript() {
    std::string lines;
    for (int f = 30; f < FRAMES_TO_RIDE; f += 40)
        lines += std::to_string(f) + " keyDown 32\n" + std::to_string(f + 3) + " keyUp 32\n";
    for (int f = 500; f < FRAMES_TO_RIDE; f += 120)
        lines += std::to_string(f + 10) + " keyDown 69\n" + std::to_string(f + 13) + " keyUp 69\n";
    return lines;
}

// The game traces as it plays; while one lives, standard output goes nowhere.
class Quiet {
public:
    Quiet() : saved_(::dup(1)) {
        std::fflush(stdout);
        int none = ::open("/dev/null", O_WRONLY);
        ::dup2(none, 1);
        ::close(none);
    }
    ~Quiet() {
        std::fflush(stdout);
        ::dup2(saved_, 1);
        ::close(saved_);
    }

private:
    int saved_;
};

// Where the run keeps its input script and stores; gone when the process ends.
const std::filesystem::path& workFolder() {
    static const auto work = std::filesystem::temp_directory_path() / ("wg-play-frame-" + std::to_string(::getpid()));
    static const bool cleared = std::atexit([] { std::filesystem::remove_all(workFolder()); }) == 0;
    (void)cleared;
    return work;
}

// Runs the program's first frames as the window does, with the scripted input, then leaves it to the caller.
bool startRiding(const std::filesystem::path& work) {
    std::filesystem::create_directories(work / "storage");
    std::ofstream(work / "input") << inputScript();
    setenv(platform::backend::HeadlessBackend::INPUT_SCRIPT_VARIABLE, (work / "input").c_str(), 1);
    platform::system::SharedObject::setStorageDirectory((work / "storage").string());
    platform::system::FileSystem::setWorkingDirectory(std::string(WG_BINARY_DIR) + "/sample");
    com::brevant::registerEngineClasses();
    registerRootClasses();
    physics::registerPhysicsClasses();
    scripts::registerGameClasses();
    platform::backend::LaunchOptions o;
    o.headless = true;
    o.frames = FRAMES_TO_RIDE;
    Quiet quiet;
    Application::init(o);
    Application::createWindow(ApplicationMain::WIDTH, ApplicationMain::HEIGHT, ApplicationMain::FPS, 0, 0,
                              ApplicationMain::TITLE, [] {
                                  if (const rt::Class* universal = rt::findClass("Universal"))
                                      rt::callStatic(*universal, "main", {});
                              });
    auto engine = Engine::engine;
    return engine && engine->scene && engine->scene->getID() == 0;
}

// mode 0: the engine's frame only; mode 1: the same and the stage rendered, as the window shows it.
// The game is started once and rides on through every run of the benchmark.
void BM_PlayFrame(benchmark::State& state) {
    static const bool riding = startRiding(workFolder());
    if (!riding || !Engine::engine || !Engine::engine->scene || Engine::engine->scene->getID() != 0) {
        state.SkipWithError("the game did not reach the play scene on map0");
        return;
    }
    bool render = state.range(0) == 1;
    auto engine = Engine::engine;
    auto stage = Application::stage();
    auto frame = platform::media::BitmapData::create(stage->stageWidth, stage->stageHeight, false, 0xFF000000u);
    {
        Quiet quiet;
        for (auto _ : state) {
            platform::system::FrameClock::advanceFrame();
            engine->onUpdate(rt::Dynamic());
            if (render) stage->render(*frame);
            benchmark::DoNotOptimize(frame->data());
        }
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PlayFrame)->Arg(1)->Arg(0)->ArgName("render")->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
