#include <gtest/gtest.h>

#include <fstream>
#include <algorithm>
#include <string>
#include <vector>

#include "com/brevant/Engine.h"
#include "com/brevant/EngineClasses.h"
#include "com/brevant/models/GameModel.h"
#include "com/brevant/models/Scene.h"
#include "platform/backend/Application.h"
#include "platform/backend/LaunchOptions.h"
#include "platform/system/Assets.h"
#include "platform/system/FileSystem.h"
#include "platform/system/FrameClock.h"
#include "runtime/Class.h"
#include "runtime/Reflect.h"

using com::brevant::Engine;
using platform::backend::Application;
using platform::system::FileSystem;

namespace {

long residentKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return 0;
}

// A long run, not part of the suite: run it with --gtest_also_run_disabled_tests.
// Scene after scene is torn down and built again; memory must not grow with the count.
TEST(EngineSoak, DISABLED_ThousandSceneSwitchesKeepMemoryFlat) {
    Engine::resetStatics();
    std::string previous = FileSystem::workingDirectory();
    FileSystem::setWorkingDirectory(std::string(WG_SOURCE_DIR) + "/sample");
    com::brevant::registerEngineClasses();
    platform::backend::LaunchOptions o;
    o.headless = true;
    o.frames = 1;
    Application::init(o);
    long afterTenth = 0;
    long afterLast = 0;
    testing::internal::CaptureStdout();
    Application::createWindow(1024, 704, 65, 0, 0, "soak", [&] {
        rt::callStatic(*rt::findClass("Universal"), "main", {});
        auto engine = Engine::engine;
        if (!engine || !engine->scene) return;
        // Back and forth between the first two scenes of the game (or one, if that is all there is).
        std::vector<int> ids;
        for (const auto& [id, scene] : com::brevant::models::GameModel::get()->scenes) ids.push_back(id);
        for (int i = 1; i <= 1000; ++i) {
            engine->enter = nullptr;
            engine->switchScene(ids[i % std::min<std::size_t>(ids.size(), 2)], nullptr, nullptr);
            engine->onUpdate(rt::Dynamic());
            if (i == 10) afterTenth = residentKiB();
        }
        afterLast = residentKiB();
    });
    testing::internal::GetCapturedStdout();
    platform::system::Assets::unregisterAll();
    Application::reset();
    platform::system::FrameClock::useRealClock();
    FileSystem::setWorkingDirectory(previous);
    Engine::resetStatics();
    ASSERT_GT(afterTenth, 0);
    std::printf("resident memory: %ld KiB after 10 switches, %ld KiB after 1000\n", afterTenth, afterLast);
    EXPECT_LE(afterLast, afterTenth * 105 / 100);
}

}  // namespace
