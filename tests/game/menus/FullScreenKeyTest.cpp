#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "AttributeSaving.h"
#include "com/brevant/behavior/Script.h"
#include "com/brevant/models/Actor.h"
#include "engine/actors/ActorFixture.h"
#include "game/menus/ScreenFixture.h"
#include "platform/system/SharedObject.h"
#include "runtime/Array.h"
#include "runtime/StringMap.h"
#include "scripts/GameClasses.h"
#include "scripts/menus/Design_65_65_FullSCREEN.h"
#include "TestTempDir.h"
#include "scripts/GameAttributes.h"

namespace gameattr = scripts::gameattr;

namespace {

using com::brevant::behavior::Script;
using platform::system::SharedObject;

class FullScreenKeyTest : public ActorFixture {
protected:
    void SetUp() override {
        ActorFixture::SetUp();
        Script::resetStatics();
        scripts::registerGameClasses();
        engine->gameAttributes = rt::StringMap::make();
        Script::engine = engine;
        SharedObject::setStorageDirectory(dir.string());
        key = std::make_shared<scripts::Design_65_65_FullSCREEN>();
        Script::setGameAttribute(gameattr::FULL_SCREEN, true);
        Script::setGameAttribute(gameattr::NOSAVE, false);
        Script::setGameAttribute(gameattr::PTS, 7);
        for (const char* n : {gameattr::LIST_BOOLGAP, gameattr::LIST_TRICKGAP, gameattr::LIST_MAP_PTS, gameattr::LIST_HIGHSCORE, gameattr::LIST_PTS,
                              gameattr::LIST_TARGET})
            Script::setGameAttribute(n, rt::Array::make());
    }
    void TearDown() override {
        key.reset();
        Script::resetStatics();
        SharedObject::setStorageDirectory("");
        ActorFixture::TearDown();
    }
    // The records as the map select leaves them after loading.
    void loadRecords() {
        Script::setGameAttribute(gameattr::LIST_BOOLGAP, rt::Array::make({rt::Dynamic(1), rt::Dynamic(0)}));
        Script::setGameAttribute(gameattr::LIST_TRICKGAP, rt::Array::make({rt::Dynamic("bdfh"), rt::Dynamic("aceg")}));
    }
    std::string press() {
        ::testing::internal::CaptureStdout();
        key->keyPressed();
        return ::testing::internal::GetCapturedStdout();
    }
    bool stored(const char* tag) { return AttributeSaving::checkData(tag, "game"); }

    TestTempDir dirTmp{"fullscreen-key"};
    std::filesystem::path dir = dirTmp.path();
    std::shared_ptr<scripts::Design_65_65_FullSCREEN> key;
};

// Starting in full screen, the first press goes to a window without saving;
// the second comes back and saves the seven records.
TEST_F(FullScreenKeyTest, OnlyTheReturnToFullScreenSaves) {
    loadRecords();
    press();
    EXPECT_FALSE(Script::getGameAttribute(gameattr::FULL_SCREEN).toFlag());
    EXPECT_FALSE(stored("gap"));
    press();
    EXPECT_TRUE(Script::getGameAttribute(gameattr::FULL_SCREEN).toFlag());
    for (const char* tag : {"gap", "trickgap", "ptsgap", "gamepts", "score", "pts", "target"})
        EXPECT_TRUE(stored(tag)) << tag;
    EXPECT_EQ(AttributeSaving::loadData("gamepts", "game").toNumber(), 7);
    EXPECT_EQ(AttributeSaving::loadData("trickgap", "game").array()->get(0).toText(), "bdfh");
}

// Records that were never loaded in this run are the data's empty lists:
// saving them would wipe the stored progress, so nothing is written. Nor is
// anything written while the save test failed.
TEST_F(FullScreenKeyTest, NothingSavedWithoutLoadedRecordsOrWithNoSave) {
    AttributeSaving::saveData("gap", rt::Array::make({rt::Dynamic(2)}), "game");
    Script::setGameAttribute(gameattr::FULL_SCREEN, false);
    press();
    EXPECT_EQ(AttributeSaving::loadData("gap", "game").array()->length(), 1);
    EXPECT_FALSE(stored("trickgap"));

    loadRecords();
    Script::setGameAttribute(gameattr::NOSAVE, true);
    Script::setGameAttribute(gameattr::FULL_SCREEN, false);
    press();
    EXPECT_TRUE(Script::getGameAttribute(gameattr::FULL_SCREEN).toFlag());
    EXPECT_FALSE(stored("trickgap"));
}

// With no player the zoom stays 0, which the engine refuses, keeping its own.
TEST_F(FullScreenKeyTest, NoPlayerKeepsTheEnginesZoom) {
    engine->zoomMultiplier = 1.5;
    std::string out = press();
    EXPECT_EQ(engine->zoomMultiplier, 1.5);
    EXPECT_NE(out.find("You cannot set Zoom less than or equal to 0"), std::string::npos);
}

// The key on the real play scene: after the switch the engine takes the
// player's zoom again, and a scene that carries the key unpauses on arrival.
class FullScreenKeyPlayTest : public ScreenFixture {};

TEST_F(FullScreenKeyPlayTest, RestoresThePlayersZoomAndUnpausesOnArrival) {
    enter(0);
    frames(30);
    auto players = Script::getActorsOfType(Script::getActorType(0)).array();
    ASSERT_TRUE(players && players->length() > 0) << traces;
    players->get(0).objectAs<com::brevant::models::Actor>()->setValue("INPUT", "_zoomstate", 1.3);
    engine->setZoom(1.0);
    step({"+Key M"});
    // The player's zoom as it stood in that step (his zoom cycle glides on).
    EXPECT_NEAR(engine->zoomMultiplier, 1.3, 0.05);
    EXPECT_FALSE(game(gameattr::FULL_SCREEN).toFlag());
    step({"-Key M"});

    engine->pause();
    ASSERT_TRUE(engine->isPaused());
    enter(15);
    EXPECT_FALSE(engine->isPaused());
}

}  // namespace
