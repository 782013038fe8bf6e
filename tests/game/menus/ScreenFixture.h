#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <unistd.h>

#include "ApplicationMain.h"
#include "com/brevant/Engine.h"
#include "RootClasses.h"
#include "com/brevant/EngineClasses.h"
#include "com/brevant/Input.h"
#include "com/brevant/behavior/Behavior.h"
#include "com/brevant/behavior/BehaviorManager.h"
#include "com/brevant/behavior/Script.h"
#include "com/brevant/models/Scene.h"
#include "physics/PhysicsClasses.h"
#include "platform/backend/Application.h"
#include "platform/backend/LaunchOptions.h"
#include "platform/display/Stage.h"
#include "platform/media/BitmapData.h"
#include "platform/media/PngCodec.h"
#include "platform/system/Assets.h"
#include "platform/system/FileSystem.h"
#include "platform/system/FrameClock.h"
#include "platform/system/SharedObject.h"
#include "runtime/Array.h"
#include "runtime/Class.h"
#include "runtime/Reflect.h"
#include "scripts/GameClasses.h"
#include "TestTempDir.h"
#include "scripts/GameAttributes.h"

namespace gameattr = scripts::gameattr;

// The real game started headless inside this process on the generated sample
// data, with stores in a fresh folder and the game attributes the loading
// scene would set up. A test enters a screen, drives its controls step by
// step and reads back the sheet, the engine, the traces and the stores.
class ScreenFixture : public ::testing::Test {
protected:
    using Engine = com::brevant::Engine;
    using Input = com::brevant::Input;
    using Script = com::brevant::behavior::Script;

    static std::string sampleDir() { return std::string(WG_BINARY_DIR) + "/sample"; }

    void SetUp() override {
        // The build always generates the sample data: its absence is a fault.
        if (!std::filesystem::exists(sampleDir() + "/manifest")) FAIL() << "no generated sample data in " << sampleDir();
        using platform::backend::Application;
        Engine::resetStatics();
        previousDir = platform::system::FileSystem::workingDirectory();
        platform::system::SharedObject::setStorageDirectory(storage.string());
        platform::system::FileSystem::setWorkingDirectory(sampleDir());
        com::brevant::registerEngineClasses();
        registerRootClasses();
        physics::registerPhysicsClasses();
        scripts::registerGameClasses();
        platform::backend::LaunchOptions o;
        o.headless = true;
        o.frames = 1;
        ::testing::internal::CaptureStdout();
        Application::init(o);
        Application::createWindow(ApplicationMain::WIDTH, ApplicationMain::HEIGHT, ApplicationMain::FPS, 0, 0,
                                  ApplicationMain::TITLE, [] {
                                      if (const rt::Class* universal = rt::findClass("Universal"))
                                          rt::callStatic(*universal, "main", {});
                                  });
        traces = ::testing::internal::GetCapturedStdout();
        engine = Engine::engine;
        ASSERT_TRUE(engine) << traces;
        // What the loading scene leaves behind.
        auto tuning = rt::Array::make();
        for (int i = 0; i < 150; ++i) tuning->push(0);
        tuning->set(8, 50);
        tuning->set(16, 70);
        tuning->set(25, 0.7);
        tuning->set(26, 1.0);
        tuning->set(27, 1.3);
        setGame(gameattr::GameSETTINGS, tuning);
        setGame(gameattr::KEYBOARD, true);
        setGame(gameattr::GOOFY, false);
        setGame(gameattr::NOSAVE, false);
    }

    void TearDown() override {
        using platform::backend::Application;
        // Later tests' saves must not recreate this fixture's folder.
        platform::system::SharedObject::setStorageDirectory("");
        if (!engine) return;
        ::testing::internal::CaptureStdout();
        for (const auto& [control, keys] : Input::getControlMap()->entries())
            if (Input::check(rt::Dynamic(control))) Input::simulateKeyRelease(control);
        Input::update();
        engine = nullptr;
        platform::system::Assets::unregisterAll();
        Application::reset();
        platform::system::FrameClock::useRealClock();
        platform::system::FileSystem::setWorkingDirectory(previousDir);
        Engine::resetStatics();
        ::testing::internal::GetCapturedStdout();
    }

    void setGame(const std::string& name, const rt::Dynamic& value) { engine->setGameAttribute(name, value); }
    rt::Dynamic game(const std::string& name) { return engine->getGameAttribute(name); }

    // Enters the scene at once, without transitions, and runs its first frame.
    void enter(int sceneID) {
        ::testing::internal::CaptureStdout();
        engine->enter = nullptr;
        engine->switchScene(sceneID, nullptr, nullptr);
        engine->onUpdate(rt::Dynamic());
        traces += ::testing::internal::GetCapturedStdout();
        ASSERT_TRUE(engine->scene && engine->scene->ID == sceneID) << traces;
    }
    int sceneID() const { return engine->scene ? engine->scene->ID : -1; }

    // The scene behaviour by its name in the game data, as its class.
    template <class T>
    std::shared_ptr<T> sheet(const std::string& behaviorName) {
        auto manager = std::dynamic_pointer_cast<com::brevant::behavior::BehaviorManager>(engine->behaviors);
        auto b = manager ? manager->find(behaviorName) : nullptr;
        return b ? std::dynamic_pointer_cast<T>(b->script) : nullptr;
    }

    // One fixed step with controls going down ("+Space") or up ("-Space") first.
    void step(std::initializer_list<const char*> inputs = {}) {
        ::testing::internal::CaptureStdout();
        for (const char* in : inputs) {
            std::string s(in);
            if (s[0] == '+') {
                Input::simulateKeyPress(s.substr(1));
            } else {
                Input::simulateKeyRelease(s.substr(1));
            }
        }
        engine->update(Engine::STEP_SIZE);
        Input::update();
        traces += ::testing::internal::GetCapturedStdout();
    }
    // A press in one step and the release in the next.
    void tap(const char* control) {
        step({(std::string("+") + control).c_str()});
        step({(std::string("-") + control).c_str()});
    }
    // Whole frames, so transitions run to their end and scene switches happen.
    void frames(int n) {
        ::testing::internal::CaptureStdout();
        for (int i = 0; i < n; ++i) {
            platform::system::FrameClock::advanceFrame();
            engine->onUpdate(rt::Dynamic());
        }
        traces += ::testing::internal::GetCapturedStdout();
    }
    // Frames until the engine is in the scene; false after two seconds of frames.
    bool reach(int id) {
        for (int i = 0; i < 130 && sceneID() != id; ++i) frames(1);
        return sceneID() == id;
    }
    // The stage as the window would show it now. With WG_SHOTS set, the
    // picture is also written there as name.png, for a person to look at.
    std::shared_ptr<platform::media::BitmapData> shot(const std::string& name) {
        auto stage = platform::backend::Application::stage();
        auto frame = platform::media::BitmapData::create(stage->stageWidth, stage->stageHeight, false, 0xFF000000u);
        stage->render(*frame);
        if (const char* dir = std::getenv("WG_SHOTS"))
            platform::media::PngCodec::encodeFile(*frame, std::string(dir) + "/" + name + ".png");
        return frame;
    }
    // How many colours a picture holds: a blank or garbled screen has very few.
    static std::size_t colours(const platform::media::BitmapData& image) {
        std::set<uint32_t> seen;
        for (int y = 0; y < image.height(); y += 2)
            for (int x = 0; x < image.width(); x += 2) seen.insert(image.getPixel(x, y));
        return seen.size();
    }
    bool traced(const std::string& text) const { return traces.find(text) != std::string::npos; }

    std::shared_ptr<Engine> engine;
    std::string traces;
    TestTempDir storageTmp{"wg-screens"};
    std::filesystem::path storage = storageTmp.path();
    std::string previousDir;
};
