#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "com/brevant/behavior/BehaviorManager.h"
#include "engine/scenes/HeadlessSample.h"
#include "com/brevant/models/Actor.h"
#include "runtime/IntHashTable.h"
#include "runtime/IntMap.h"

namespace {

using com::brevant::Engine;
using com::brevant::models::Actor;

// Everything a scene made, watched without being held.
std::vector<std::weak_ptr<rt::Object>> sceneObjects(Engine& e) {
    std::vector<std::weak_ptr<rt::Object>> seen;
    if (e.allActors)
        for (const Engine::ObjRef& a : e.allActors->values()) seen.push_back(a);
    if (e.regions)
        for (const Engine::ObjRef& r : e.regions->values()) seen.push_back(r);
    if (e.terrainRegions)
        for (const auto& [id, t] : e.terrainRegions->entries()) seen.push_back(t.object());
    if (e.behaviors) seen.push_back(e.behaviors);
    return seen;
}

// Actors, behaviours and listeners hold one another; the engine must let them
// go when a scene ends and when it is itself replaced, or each run leaks them.
TEST(EngineTeardownTest, ASceneSwitchAndAResetFreeWhatTheEngineMade) {
    std::weak_ptr<Engine> engine;
    std::vector<std::weak_ptr<rt::Object>> first, second;
    {
        HeadlessSample game;
        ASSERT_TRUE(game.engine && game.engine->scene);
        engine = game.engine;
        first = sceneObjects(*game.engine);
        ASSERT_FALSE(first.empty());
        int sceneID = game.engine->scene->ID;
        ASSERT_TRUE(game.switchTo(sceneID)) << "the same scene, entered again";
        for (const auto& o : first) EXPECT_TRUE(o.expired()) << "the scene left behind something it made";
        second = sceneObjects(*game.engine);
    }
    EXPECT_TRUE(engine.expired()) << "a reset frees the engine it replaces";
    for (const auto& o : second) EXPECT_TRUE(o.expired()) << "the last scene outlived its engine";
}

}  // namespace
