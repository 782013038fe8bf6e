/*
 * Drives a sample game frame by frame and checks what the scripting statics do to its scenes,
 * actors, tiles, physics settings, camera, input, sounds and saved data. The helper call() finds a
 * static through the class registry and returns a dynamic value, which the tests convert or
 * compare; effects are also read straight from the engine's objects and static fields. Tests that
 * depend on a particular scene enter it first. The saving tests add a temporary directory as the
 * place for stores.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <unistd.h>
#include <string>
#include <vector>

#include "com/brevant/Engine.h"
#include "com/brevant/Input.h"
#include "com/brevant/behavior/Script.h"
#include "com/brevant/models/Actor.h"
#include "com/brevant/models/SoundChannel.h"
#include "com/brevant/models/actor/Collision.h"
#include "com/brevant/models/actor/CollisionPoint.h"
#include "com/brevant/models/collision/Grid.h"
#include "com/brevant/models/scene/Layer.h"
#include "com/brevant/models/scene/TileLayer.h"
#include "engine/scenes/HeadlessSample.h"
#include "physics/common/math/PhVec2Object.h"
#include "platform/system/SharedObject.h"
#include "runtime/Class.h"
#include "runtime/Reflect.h"
#include "TestTempDir.h"

using com::brevant::Engine;
using com::brevant::behavior::Script;
using com::brevant::models::SoundChannel;

namespace {

// Every static is called by name with dynamic arguments, as behaviours reach them.
rt::Dynamic call(const std::string& name, rt::Args args = {}) {
    // The class has to be registered before the first call, since the result of the lookup is used
    // directly.
    const rt::Class* cls = rt::findClass("com.brevant.behavior.Script");
    return rt::callStatic(*cls, name, std::move(args));
}

// Returns what f prints. Captures cannot be nested, so f must not start another one.
std::string captured(const std::function<void()>& f) {
    ::testing::internal::CaptureStdout();
    f();
    return ::testing::internal::GetCapturedStdout();
}

class ScriptStaticsTest : public ::testing::Test {
protected:
    // googletest makes a new fixture object for each test, so each test also gets its own game.
    HeadlessSample sample;

    // Runs frames until the scene is entered and no transition runs, at most n.
    bool reach(int sceneID, int n = 400) {
        // The check comes after the frame, so a switch or reload requested just before has one
        // frame to begin, even if the scene asked for is already the current one. The limit turns
        // a transition that never ends into a failed test instead of a hang.
        for (int i = 0; i < n; ++i) {
            sample.frame();
            if (sample.engine->scene && sample.engine->scene->ID == sceneID && !sample.engine->isTransitioning())
                return true;
        }
        return false;
    }
};

// Each transition maker, called by name, hands the engine a switch that ends in the
// other scene.
TEST_F(ScriptStaticsTest, SceneSwitchingWithEachTransitionMaker) {
    // The start's own fade-in runs first; a switch asked for meanwhile would be dropped.
    ASSERT_TRUE(reach(4));
    EXPECT_EQ(call("getCurrentSceneName").toText(), "LOADING");
    EXPECT_EQ(call("getIDForScene", {"Yard"}).toInt(), 5);
    // Names are matched by exact case, and an unknown name gives 0 instead of an error.
    EXPECT_EQ(call("getIDForScene", {"yard"}).toInt(), 0);
    struct Case {
        const char* maker;
        rt::Args args;
    };
    std::vector<Case> cases{{"createFadeOut", {0.1}},
                            {"createFadeIn", {0.1, 0xFF0000}},
                            {"createCrossfadeTransition", {0.1}},
                            {"createSlideLeftTransition", {0.1}},
                            {"createSlideUpTransition", {0.1}},
                            {"createPixelizeOut", {0.1}},
                            {"createBubblesIn", {0.1}},
                            {"createBlindsOut", {0.1}},
                            {"createRectangleIn", {0.1}},
                            {"createCircleOut", {0.1}}};
    // The game is in scene 4 here, so the first switch goes to 5. The target then alternates,
    // which makes each switch a real change of scene.
    int target = 5;
    for (const Case& c : cases) {
        rt::Dynamic leave = call(c.maker, c.args);
        call("switchScene", {target, leave, rt::Dynamic()});
        EXPECT_TRUE(reach(target)) << c.maker;
        EXPECT_EQ(call("getCurrentScene").toInt(), target) << c.maker;
        target = target == 5 ? 4 : 5;
    }
    // A second request while the first one's leave transition runs is dropped.
    call("switchScene", {target, call("createFadeOut", {0.5}), rt::Dynamic()});
    // This asks for the scene the game is still in. Were it to replace the first request,
    // reach(target) would run out of frames.
    call("switchScene", {target == 5 ? 4 : 5, rt::Dynamic(), rt::Dynamic()});
    EXPECT_TRUE(reach(target));
    int here = call("getCurrentScene").toInt();
    call("reloadCurrentScene", {});
    EXPECT_TRUE(reach(here));
}

TEST_F(ScriptStaticsTest, ActorsRecycleRegionsAndQueries) {
    ASSERT_TRUE(sample.switchTo(5));
    rt::Dynamic type = call("getActorTypeByName", {"Ball"});
    ASSERT_FALSE(type.isNull());
    EXPECT_EQ(call("getActorType", {12}), type);
    EXPECT_TRUE(call("getActorTypeByName", {"ball"}).isNull());
    rt::Dynamic first = call("createRecycledActor", {type, 40, 40, Script::MIDDLE});
    rt::Dynamic second = call("createRecycledActor", {type, 80, 40, 7});
    ASSERT_TRUE(first.isObject() && second.isObject());
    EXPECT_NE(first, second);
    EXPECT_EQ(call("getLastCreatedActor"), second);
    auto a = first.objectAs<com::brevant::models::Actor>();
    EXPECT_EQ(call("getActor", {a->ID}), first);
    // Recycling takes the actor out of the lookup by id but keeps the object for later use.
    call("recycleActor", {first});
    EXPECT_TRUE(call("getActor", {a->ID}).isNull());
    // The kept object is handed out again, so a script that still holds the recycled actor is now
    // holding a live one.
    rt::Dynamic revived = call("createRecycledActor", {type, 120, 60, Script::FRONT});
    EXPECT_EQ(revived, first);
    // An unknown group name falls back to group 3 instead of giving null.
    EXPECT_EQ(call("getGroupByName", {"no such group"}), call("getActorGroup", {3}));

    rt::Dynamic region = call("createBoxRegion", {0, 0, 500, 500});
    ASSERT_TRUE(region.isObject());
    EXPECT_EQ(call("getLastCreatedRegion"), region);
    EXPECT_GE(call("getAllRegions").array()->indexOf(region), 0);
    // A region is an Actor too, which is why the cast works and the id can be read from it.
    EXPECT_EQ(call("getRegion", {region.objectAs<com::brevant::models::Actor>()->ID}), region);
    // No frame has run since the region was made, so the list is still empty although the ball was
    // placed at (120, 60).
    EXPECT_EQ(call("getActorsInRegion", {region}).array()->length(), 0);

    // Nothing that does not exist crashes a static: null answers or no effect.
    std::string out = captured([&type] {
        call("recycleActor", {rt::Dynamic()});
        EXPECT_FALSE(call("isInRegion", {rt::Dynamic(), rt::Dynamic()}).toFlag());
        EXPECT_EQ(call("getActorsInRegion", {rt::Dynamic()}).array()->length(), 0);
        EXPECT_TRUE(call("createActor", {rt::Dynamic(), 0, 0, 0}).isNull());
        // The failed creation just above also clears the last created actor, so a script cannot
        // take the earlier ball for the new one.
        EXPECT_TRUE(call("getLastCreatedActor").isNull());
        EXPECT_TRUE(call("createRecycledActorOnLayer", {type, 0, 0, 1, "no layer"}).isNull());
        call("setDrawingLayerToActorLayer", {rt::Dynamic()});
        call("makeActorNotPassThroughTerrain", {rt::Dynamic()});
        call("showTileLayer", {1, "no layer"});
        call("fadeTileLayerTo", {1, "no layer", 0.5, 1});
        // A missing layer gives the neutral value of each result type: 0 for the opacity, -1 for
        // the tile id and an empty text for the data.
        EXPECT_EQ(call("getTileLayerOpacity", {1, "no layer"}).toNumber(), 0);
        EXPECT_EQ(call("getTileIDAt", {0, 0, 1, "no layer"}).toInt(), -1);
        EXPECT_EQ(call("getTileDataAt", {0, 0, 1, "no layer"}).toText(), "");
        call("setTileAt", {0, 0, 1, "no layer", 0, 0});
        call("removeBackground", {1, "no layer"});
        EXPECT_TRUE(call("getTileForCollision", {rt::Dynamic(), rt::Dynamic()}).isNull());
        call("playSound", {rt::Dynamic()});
        call("stopSoundOnChannel", {-1});
    });
    // The script gets no error, but these two calls explain in the output why nothing happened.
    EXPECT_NE(out.find("Tried to create actor with null or invalid type."), std::string::npos);
    EXPECT_NE(out.find("Region does not exist."), std::string::npos);
}

// Tiles placed and removed by script keep the simple-mode collision grid in step, and a
// contact on a cell's left edge belongs to the cell before it.
TEST_F(ScriptStaticsTest, TilesByScriptInSimpleMode) {
    ASSERT_TRUE(sample.switchTo(5));
    // The positions further down are worked out for tiles of 32 pixels, so another size has to
    // stop the test.
    ASSERT_EQ(call("getTileWidth").toInt(), 32);
    // An edge belongs to the tile that begins there: 64 / 32 = 2. Negative positions round down,
    // since rounding toward zero would put -1 into tile 0.
    EXPECT_EQ(call("getTilePosition", {0, 64}).toInt(), 2);
    EXPECT_EQ(call("getTilePosition", {0, -1}).toInt(), -1);
    auto layer = call("getLayer", {1, "Walls"}).objectAs<com::brevant::models::scene::Layer>();
    ASSERT_TRUE(layer && layer->tiles && layer->tiles->grid);
    const auto& grid = *layer->tiles->grid;
    const int row = 1, col = 1;
    // The last two arguments pick the layer: after 0 the text is read as a number, after 1 as a
    // name, so (0, "1") and (1, "Walls") mean the same layer here.
    call("removeTileAt", {row, col, 0, "1"});
    // The scripting calls take the row first, while the grid takes the column first.
    EXPECT_FALSE(grid.getTile(col, row));
    EXPECT_FALSE(call("tileCollisionAt", {row, col, 0, "-1"}).toFlag());

    // Tile 0 of tile set 1 collides.
    call("setTileAt", {row, col, 0, "1", 1, 0});
    EXPECT_TRUE(grid.getTile(col, row));
    EXPECT_TRUE(call("tileCollisionAt", {row, col, 0, "-1"}).toFlag());
    EXPECT_TRUE(call("tileCollisionAt", {row, col, 1, "Walls"}).toFlag());
    EXPECT_FALSE(call("tileCollisionAt", {row, col, 0, "abc"}).toFlag()) << "layer 0 does not exist";

    auto collision = std::make_shared<com::brevant::models::actor::Collision>();
    collision->otherCollidedWithTile = true;
    // Physics units: 10 pixels each; x = 64 px is the left edge of column 2, the normal points left.
    auto point = std::make_shared<com::brevant::models::actor::CollisionPoint>(6.4, 4.8, -1, 0);
    rt::Args contact{rt::Dynamic(rt::Ref<rt::Object>(collision)), rt::Dynamic(rt::Ref<rt::Object>(point))};
    // The y of 4.8 is 48 pixels, well inside row 1, so only the column is in question. 64 / 32 is
    // exactly 2, and the normal decides for column 1.
    EXPECT_EQ(call("getTileForCollision", contact), call("getTileAt", {row, col, 0, "1"}));
    // The same point no longer leads to a tile once the collision says that no tile was hit.
    collision->otherCollidedWithTile = false;
    EXPECT_TRUE(call("getTileForCollision", contact).isNull());

    call("removeTileAt", {row, col, 0, "1"});
    EXPECT_FALSE(grid.getTile(col, row));
    EXPECT_FALSE(call("tileExistsAt", {row, col, 0, "1"}).toFlag());

    // A tile id past the end of the set empties the cell.
    call("setTileAt", {row, col, 0, "1", 1, 3});
    EXPECT_TRUE(call("tileExistsAt", {row, col, 0, "1"}).toFlag());
    // The cell was filled with tile 3 just before. Had it been empty, a call that did nothing
    // would look the same as one that empties the cell.
    call("setTileAt", {row, col, 0, "1", 1, 99});
    EXPECT_FALSE(call("tileExistsAt", {row, col, 0, "1"}).toFlag());
}

TEST_F(ScriptStaticsTest, PhysicsSettingsInSimpleMode) {
    ASSERT_TRUE(Engine::NO_PHYSICS);
    call("setGravity", {0, 12});
    rt::Dynamic g1 = call("getGravity");
    auto v = g1.objectAs<physics::common::math::PhVec2Object>();
    ASSERT_TRUE(v);
    EXPECT_EQ(v->value.y, 12);
    call("setGravity", {3, 4});
    // The getter hands out one vector that later changes write into. A script that keeps it sees
    // the current gravity, not the value from when it asked.
    EXPECT_EQ(call("getGravity"), g1);
    EXPECT_EQ(v->value.x, 3);
    // Ten pixels make one physical unit, so 25 / 10 = 2.5.
    EXPECT_EQ(call("toPhysicalUnits", {25}).toNumber(), 2.5);
    EXPECT_EQ(call("toPixelUnits", {2.5}).toNumber(), 25);
}

TEST_F(ScriptStaticsTest, CameraAndScreen) {
    Engine::cameraX = -320;
    Engine::SCALE = 1;
    Engine::screenWidth = 1024;
    // The camera offset is stored with its sign reversed, so -320 reads as 320. The centre adds
    // half of the screen width: 320 + 512 = 832.
    EXPECT_EQ(call("getScreenX").toNumber(), 320);
    EXPECT_EQ(call("getScreenXCenter").toNumber(), 832);
    // Without arguments the defaults apply, which are the timer and intensity checked below.
    call("startShakingScreen", {});
    EXPECT_TRUE(sample.engine->isShaking);
    EXPECT_EQ(sample.engine->shakeTimer, 500);
    EXPECT_DOUBLE_EQ(sample.engine->shakeIntensity, 0.05);
    call("stopShakingScreen");
    EXPECT_FALSE(sample.engine->isShaking);
    // Fractions are cut off toward zero: 1.9 gives 1 and -2.5 gives -2, where rounding down would
    // give -3.
    call("setOffscreenTolerance", {1.9, -2.5, 3, 4});
    EXPECT_EQ(Engine::paddingTop, 1);
    EXPECT_EQ(Engine::paddingLeft, -2);
    call("pauseAll");
    EXPECT_TRUE(Engine::paused);
    call("unpauseAll");
    EXPECT_FALSE(Engine::paused);
    EXPECT_EQ(call("gameURL").toText(), "");
    EXPECT_FALSE(call("getCamera").isNull());
}

TEST_F(ScriptStaticsTest, MouseAndKeys) {
    Engine::SCALE = 2;
    com::brevant::Input::mouseX = 300;
    // The stored mouse position is divided by the scale before a script sees it: 300 / 2 = 150.
    EXPECT_EQ(call("getMouseX").toNumber(), 150);
    EXPECT_EQ(call("getMousePressedX").toNumber(), 0);
    EXPECT_FALSE(call("isKeyDown", {"no such control"}).toFlag());
    // Codes 10 and 130 are control characters and give an empty text, as does null. Code 160 is
    // the no-break space, which takes two bytes in UTF-8.
    struct Case {
        rt::Dynamic code;
        std::string text;
    } cases[] = {{65, "A"}, {10, ""}, {130, ""}, {160, "\xC2\xA0"}, {rt::Dynamic(), ""}};
    for (const Case& c : cases) EXPECT_EQ(call("charFromCharCode", {c.code}).toText(), c.text);
}

TEST_F(ScriptStaticsTest, SoundOnTheNullDevice) {
    rt::Dynamic tone = call("getSound", {5});
    ASSERT_FALSE(tone.isNull());
    EXPECT_EQ(call("getSoundByName", {"Tone"}), tone);
    EXPECT_TRUE(call("getSoundByName", {"tone"}).isNull());
    // Frees the channels first, so that the channel numbers below can be foretold.
    call("stopAllSounds");
    auto channel = [this](int i) { return sample.engine->channels->get(i).objectAs<SoundChannel>(); };
    call("playSound", {tone});
    call("loopSoundOnChannel", {tone, 2});
    EXPECT_FALSE(channel(0)->isFree());
    EXPECT_TRUE(channel(1)->isFree());
    EXPECT_FALSE(channel(2)->isFree());
    // Channel 0 is still playing and 2 was taken by number, so the next free channel is 1.
    call("playSound", {tone});
    EXPECT_FALSE(channel(1)->isFree());
    call("setVolumeForChannel", {0.8, 1});
    call("setVolumeForAllSounds", {0.5});
    // The volume for all sounds is kept apart from each channel's own, so channel 1 still has 0.8
    // afterwards.
    EXPECT_DOUBLE_EQ(SoundChannel::masterVolume, 0.5);
    EXPECT_DOUBLE_EQ(channel(1)->volume, 0.8);
    EXPECT_EQ(call("getPositionForChannel", {40}).toNumber(), 0);
    EXPECT_GE(call("getSoundLengthForChannel", {2}).toNumber(), 0);
    call("fadeOutSoundOnChannel", {2, 0.1});
    call("pauseSoundOnChannel", {2});
    call("resumeSoundOnChannel", {2});
    call("mute");
    // Fading, pausing, resuming and muting leave the channel taken; it becomes free when the
    // sounds are stopped.
    EXPECT_FALSE(channel(2)->isFree());
    call("stopAllSounds");
    for (int i = 0; i < Script::CHANNELS; ++i) EXPECT_TRUE(channel(i)->isFree()) << i;
    // This volume is static and would otherwise stay at 0.5 for the tests that follow.
    SoundChannel::masterVolume = 1;
}

// With every channel busy the refusal is traced where the script asked for the sound.
TEST_F(ScriptStaticsTest, NoFreeChannelIsTracedFromTheScriptingInterface) {
    rt::Dynamic tone = call("getSound", {5});
    ASSERT_FALSE(tone.isNull());
    // Looped sounds do not end by themselves, so the channels are sure to be busy when the next
    // sound is asked for.
    for (int i = 0; i < Script::CHANNELS; ++i) call("loopSoundOnChannel", {tone, i});
    std::string out = captured([&tone] {
        call("playSound", {tone});
        call("loopSound", {tone});
    });
    EXPECT_NE(out.find("ScriptSound.cpp:"), std::string::npos) << out;
    EXPECT_NE(out.find(": No channels available to play sound"), std::string::npos) << out;
    EXPECT_NE(out.find(": No channels available to loop sound"), std::string::npos) << out;
    EXPECT_EQ(out.find("SoundChannel.cpp:"), std::string::npos) << out;
    call("stopAllSounds");
}

class ScriptSavingTest : public ScriptStaticsTest {
protected:
    TestTempDir tmp{"script-saving"};
    // Members are initialised in the order they are declared, so tmp has to stay above dir.
    std::string dir = tmp.str();
    void SetUp() override {
        platform::system::SharedObject::setStorageDirectory(dir);
    }
    void TearDown() override {
        // The storage directory is a static setting, so it is changed back here while tmp still
        // exists.
        platform::system::SharedObject::setStorageDirectory("");
    }
    // The function keeps a reference to the vector, which must therefore outlive it. A call
    // without arguments is recorded as false.
    static rt::Function recorder(std::vector<bool>& into) {
        return rt::Function([&into](const rt::Args& a) {
            into.push_back(!a.empty() && a[0].toFlag());
            return rt::Dynamic();
        });
    }
};

TEST_F(ScriptSavingTest, SavesAndLoadsThroughAStoreOnDisk) {
    std::vector<bool> results;
    call("saveData", {"progress", "score", 3, recorder(results)});
    EXPECT_EQ(call("loadData", {"progress", "score"}).toInt(), 3);
    EXPECT_TRUE(call("checkData", {"progress", "score"}).toFlag());
    EXPECT_FALSE(call("checkData", {"progress", "never"}).toFlag());

    call("setGameAttribute", {"Level", 7});
    call("saveGame", {"game", recorder(results)});
    // Overwrites the value in memory after saving, so the 7 read below can only come from the
    // store.
    call("setGameAttribute", {"Level", 1});
    call("loadGame", {"game", recorder(results)});
    EXPECT_EQ(call("getGameAttribute", {"Level"}).toInt(), 7);
    // A store never written loads nothing and still succeeds.
    call("loadGame", {"empty", recorder(results)});
    // One result each from saveData and saveGame and two from loadGame. They are already complete
    // here, so the callbacks have run without any frame in between.
    EXPECT_EQ(results, (std::vector<bool>{true, true, true, true}));
}

// A save that cannot be written says so and leaves no store, half-written or whole.
TEST_F(ScriptSavingTest, FailedSaveReportsFailureAndLeavesNoStore) {
    // An ordinary file stands where a directory is needed, so nothing can be created below it.
    // Unlike missing write permission, this also stops a user with full rights.
    std::string blocker = dir + "/file";
    { std::ofstream(blocker) << "x"; }
    platform::system::SharedObject::setStorageDirectory(blocker + "/below");
    std::vector<bool> results;
    std::string out = captured([&] {
        call("saveData", {"progress", "score", 3, recorder(results)});
        call("saveGame", {"../escape", recorder(results)});
    });
    EXPECT_EQ(results, (std::vector<bool>{false, false}));
    EXPECT_NE(out.find("Error: Failed to flush save file"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir + "/escape.sol"));
    // Walks the whole tree, so a partly written store would be found under any name. The blocking
    // file itself is the one entry expected.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir))
        EXPECT_EQ(entry.path().filename(), "file") << entry.path();
}

TEST_F(ScriptStaticsTest, BrowserTakesOnlyWebAddresses) {
    // None of these is an http or https address, and each refusal has to show up as printed
    // output.
    for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "ftp://example.org/", "; rm -rf ~"}) {
        std::string out = captured([url] { call("openURLInBrowser", {url}); });
        EXPECT_FALSE(out.empty()) << url;
    }
    // These calls answer with plain defaults, a guest name, false and an empty list, so a script
    // can use the results without checking for null.
    EXPECT_EQ(call("kongregateGetUsername", {}).toText(), "Guest");
    EXPECT_FALSE(call("gameCenterIsAuthenticated", {}).toFlag());
    EXPECT_EQ(call("getCompletedGPGQuests", {}).array()->length(), 0);
}

}  // namespace
