#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ExpectNamedError.h"
#include "com/brevant/models/Actor.h"
#include "com/brevant/models/Region.h"
#include "engine/scenes/HeadlessSample.h"
#include "platform/display/Stage.h"
#include "platform/system/FrameClock.h"
#include "runtime/IntHashTable.h"
#include "runtime/IntMap.h"

namespace {

using com::brevant::Engine;

// What a load made that only the engine's cleanup lets go: regions and the camera hold their bodies.
std::vector<std::weak_ptr<rt::Object>> loadedObjects(Engine& e) {
    std::vector<std::weak_ptr<rt::Object>> seen;
    if (e.allActors)
        for (const Engine::ObjRef& a : e.allActors->values()) seen.push_back(a);
    if (e.regions)
        for (const Engine::ObjRef& r : e.regions->values()) seen.push_back(r);
    if (e.camera) seen.push_back(e.camera);
    return seen;
}

// Each loader called again by name on the running engine lets go of what its earlier call made,
// as a scene switch does; kept, those objects would hold one another for ever.
TEST(SceneLoadedAgainByNameTest, ALoaderCalledAgainLetsGoOfWhatItMadeBefore) {
    HeadlessSample game;
    ASSERT_TRUE(game.engine && game.engine->scene);
    const int sceneID = game.engine->scene->ID;
    struct Case {
        const char* member;
        rt::Args args;
    } cases[] = {{"loadScene", {rt::Dynamic(sceneID)}}, {"loadRegions", {}}, {"loadCamera", {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.member);
        std::vector<std::weak_ptr<rt::Object>> before = loadedObjects(*game.engine);
        std::weak_ptr<rt::Object> camera = game.engine->camera;
        ASSERT_FALSE(before.empty());
        ASSERT_FALSE(game.engine->regions->values().empty()) << "the demo scene has regions";
        rt::callMethod(game.engine, c.member, c.args);
        if (std::string(c.member) == "loadScene") {
            for (const auto& o : before) {
                EXPECT_TRUE(o.expired()) << "the earlier load left something behind";
            }
            ASSERT_TRUE(game.engine->scene);
            EXPECT_EQ(game.engine->scene->ID, sceneID);
        }
        if (std::string(c.member) == "loadRegions") {
            for (const auto& r : before) {
                EXPECT_FALSE(std::dynamic_pointer_cast<com::brevant::models::Region>(r.lock()))
                    << "a region of the earlier call is still held";
            }
        }
        if (std::string(c.member) == "loadCamera") {
            EXPECT_TRUE(camera.expired());
        }
        game.frame();
    }
}

// An engine the program has let go is ended: a scene loaded into it by name (directly or through
// its start), while another engine runs, fails by name, as nothing would ever let that scene go.
TEST(SceneLoadedAgainByNameTest, ASceneLoadedIntoAnEngineLetGoFailsByName) {
    std::shared_ptr<Engine> ended;
    {
        HeadlessSample first;
        ended = first.engine;
        ASSERT_TRUE(ended && ended->scene);
    }
    ASSERT_FALSE(ended->scene) << "the program's end cleaned the engine up";
    HeadlessSample running;
    ASSERT_TRUE(running.engine && running.engine != ended);
    for (const char* member : {"loadScene", "begin"}) {
        SCOPED_TRACE(member);
        wgtest::expectNamedError([&] { rt::callMethod(ended, member, {rt::Dynamic(4)}); }, "Engine.loadScene");
        EXPECT_FALSE(ended->scene);
        EXPECT_FALSE(ended->regions);
        EXPECT_FALSE(ended->camera);
    }
    EXPECT_TRUE(running.engine->scene) << "the running engine keeps its scene";
}

// A script that makes an engine by name while one runs: the new one takes over as the running
// engine, and the one it replaced is let go at the run's end like the running one, so neither
// engine's scene is left holding itself.
TEST(SceneLoadedAgainByNameTest, AnEngineReplacedByOneMadeByNameIsLetGoAtTheEnd) {
    std::vector<std::weak_ptr<rt::Object>> replacedScene, madeScene;
    std::weak_ptr<Engine> replaced;
    {
        HeadlessSample game;
        ASSERT_TRUE(game.engine && game.engine->scene);
        replaced = game.engine;
        replacedScene = loadedObjects(*game.engine);
        rt::Ref<rt::Object> made = rt::createInstance("com.brevant.Engine", {});
        ASSERT_TRUE(made);
        EXPECT_EQ(Engine::engine, made) << "the engine made by name runs";
        madeScene = loadedObjects(*Engine::engine);
        game.engine = nullptr;
    }
    EXPECT_TRUE(replaced.expired());
    for (const auto& o : replacedScene) EXPECT_TRUE(o.expired()) << "the replaced engine's scene is still held";
    for (const auto& o : madeScene) EXPECT_TRUE(o.expired()) << "the engine made by name kept its scene";
}

// A scene switch pending on the engine the frames reached when a script changed the running engine
// (making one by name, or writing Engine.engine) never fails the run: an engine replaced by a new
// one gets no more frames, and one the frames still reach switches as before. Both are let go at
// the run's end, and by name a scene is still never loaded into an engine that is not running.
TEST(SceneLoadedAgainByNameTest, ASwitchPendingWhenTheRunningEngineChangesNeverFailsTheRun) {
    com::brevant::registerEngineClasses();
    const rt::Class* engineClass = rt::findClass("com.brevant.Engine");
    ASSERT_TRUE(engineClass);
    struct Case {
        const char* name;
        bool madeByName;  // else Engine.engine is written null
    } cases[] = {{"an engine made by name", true}, {"Engine.engine written null", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::weak_ptr<Engine> first;
        std::vector<std::weak_ptr<rt::Object>> firstScene;
        {
            HeadlessSample game;
            ASSERT_TRUE(game.engine && game.engine->scene && Engine::stage);
            first = game.engine;
            const auto sceneBefore = game.engine->scene;
            game.engine->enter = nullptr;  // no fade in progress, so the switch is taken
            rt::callMethod(game.engine, "switchScene", {rt::Dynamic(sceneBefore->ID), rt::Dynamic(), rt::Dynamic()});
            ASSERT_TRUE(game.engine->leave) << "the switch waits for the next frame";
            if (c.madeByName) {
                rt::Ref<rt::Object> made = rt::createInstance("com.brevant.Engine", {});
                ASSERT_TRUE(made && Engine::engine == made);
            } else {
                rt::setStatic(*engineClass, "engine", rt::Dynamic());
                ASSERT_FALSE(Engine::engine);
            }
            const double madeClock = Engine::engine ? Engine::engine->lastTime : 0;
            for (int i = 0; i < 3; ++i) {
                platform::system::FrameClock::advanceFrame();
                EXPECT_NO_THROW(Engine::stage->enterFrame()) << "frame " << i;
            }
            if (c.madeByName) {
                EXPECT_TRUE(game.engine->leave) << "the replaced engine ran a frame";
                EXPECT_EQ(game.engine->scene, sceneBefore);
                EXPECT_NE(Engine::engine->lastTime, madeClock) << "the running engine gets the frames";
                wgtest::expectNamedError(
                    [&] { rt::callMethod(game.engine, "loadScene", {rt::Dynamic(sceneBefore->ID)}); }, "Engine.loadScene");
            } else {
                EXPECT_FALSE(game.engine->leave) << "the switch ran";
                EXPECT_TRUE(game.engine->scene);
            }
            firstScene = loadedObjects(*game.engine);
            ASSERT_FALSE(firstScene.empty());
            game.engine = nullptr;
        }
        EXPECT_TRUE(first.expired());
        for (const auto& o : firstScene) EXPECT_TRUE(o.expired()) << "the first engine's scene is still held";
    }
}

}  // namespace
