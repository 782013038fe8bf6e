#pragma once

#include <memory>
#include <string>

#include "ApplicationMain.h"
#include "com/brevant/Engine.h"
#include "RootClasses.h"
#include "com/brevant/EngineClasses.h"
#include "com/brevant/models/Scene.h"
#include "platform/backend/Application.h"
#include "platform/backend/LaunchOptions.h"
#include "platform/system/Assets.h"
#include "platform/system/FileSystem.h"
#include "platform/system/FrameClock.h"
#include "runtime/Class.h"
#include "runtime/Reflect.h"

// The real program started headless on the sample data inside this process
// (the engine's demo unless another data folder is given), left on its first
// scene for the caller to drive frame by frame. Tests and benchmarks share it;
// it asserts nothing.
class HeadlessSample {
public:
    using Engine = com::brevant::Engine;

    explicit HeadlessSample(const std::string& dataFolder = std::string(WG_SOURCE_DIR) + "/tests/fixtures/engine-demo") {
        using platform::backend::Application;
        Engine::resetStatics();
        previousDir_ = platform::system::FileSystem::workingDirectory();
        platform::system::FileSystem::setWorkingDirectory(dataFolder);
        com::brevant::registerEngineClasses();
        registerRootClasses();
        platform::backend::LaunchOptions o;
        o.headless = true;
        o.frames = 1;
        Application::init(o);
        Application::createWindow(ApplicationMain::WIDTH, ApplicationMain::HEIGHT, ApplicationMain::FPS, 0, 0,
                                  ApplicationMain::TITLE, [] {
                                      if (const rt::Class* universal = rt::findClass("Universal"))
                                          rt::callStatic(*universal, "main", {});
                                  });
        engine = Engine::engine;
    }

    ~HeadlessSample() {
        using platform::backend::Application;
        engine = nullptr;
        platform::system::Assets::unregisterAll();
        Application::reset();
        platform::system::FrameClock::useRealClock();
        platform::system::FileSystem::setWorkingDirectory(previousDir_);
        Engine::resetStatics();
    }

    HeadlessSample(const HeadlessSample&) = delete;
    HeadlessSample& operator=(const HeadlessSample&) = delete;

    // Switches with no transitions; the new scene is built by the next frame, run here.
    bool switchTo(int sceneID) {
        if (!engine) return false;
        engine->enter = nullptr;
        engine->switchScene(sceneID, nullptr, nullptr);
        engine->onUpdate(rt::Dynamic());
        return engine->scene && engine->scene->ID == sceneID;
    }

    // One frame as the window runs it: the clock moves, the engine steps and runs its draw pass.
    void frame() {
        platform::system::FrameClock::advanceFrame();
        engine->onUpdate(rt::Dynamic());
    }

    std::shared_ptr<Engine> engine;

private:
    std::string previousDir_;
};
