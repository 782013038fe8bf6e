#include "FrontEndFixture.h"

#include "com/brevant/models/SoundChannel.h"
#include "scripts/loader/LookPictures.h"
#include "scripts/GameAttributes.h"

namespace gameattr = scripts::gameattr;

namespace {

using LoaderStartTest = FrontEndFixture;

// First start, no stores: the shared attributes are set, the tuning list is
// the configured one itself, the colour set and the save test are written,
// and the stance stays as the game data has it.
TEST_F(LoaderStartTest, FirstStartWritesTheDefaults) {
    start();
    auto l = loader();
    ASSERT_TRUE(l);
    EXPECT_FALSE(game(gameattr::KEYBOARD).toFlag());
    EXPECT_TRUE(game(gameattr::FULL_SCREEN).toFlag());
    EXPECT_EQ(game(gameattr::Scene_Width).toNumber(), 100);
    EXPECT_EQ(game(gameattr::Scene_Height).toNumber(), 60);
    EXPECT_EQ(game(gameattr::GameSETTINGS).array(), l->_listtestCheck);
    EXPECT_GE(l->_listtestCheck->length(), 148);
    EXPECT_FALSE(game(gameattr::GOOFY).toFlag());
    const char* keys[] = {"skin", "hat", "shirt", "pants", "shoes", "deck"};
    const int colours[] = {0xE1A989, 0x583806, 0xE1E6E3, 0x6BA4E6, 0x252525, 0xD5AD2F};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(stored(keys[i], "color").toNumber(), colours[i]) << keys[i];
    auto pos = stored("pos", "color").array();
    ASSERT_TRUE(pos);
    EXPECT_EQ(pos->length(), 6);
    for (const auto& p : *pos) EXPECT_EQ(p.toNumber(), 0);
    EXPECT_EQ(stored("ver", "color").toNumber(), 2);
    EXPECT_EQ(stored("test", "save").toText(), "save test");
    // Nothing confirmed yet: the intro waits.
    frames(30);
    EXPECT_EQ(sceneID(), 4);
    EXPECT_FALSE(l->_WAIT);
}

// The colour set is rewritten unless "ver" is the number 2 (the positions
// tell a kept set from a rewritten one).
TEST_F(LoaderStartTest, ColourSetVersions) {
    struct Case {
        rt::Dynamic ver;
        bool kept;
    } cases[] = {{rt::Dynamic(1), false}, {rt::Dynamic("2"), false}, {rt::Dynamic(2), true}, {rt::Dynamic(2.0), true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ver.toText());
        const char* keys[] = {"skin", "hat", "shirt", "pants", "shoes", "deck"};
        for (int i = 0; i < 6; ++i) AttributeSaving::saveData(keys[i], scripts::LookPictures::DEFAULTS[i], "color");
        AttributeSaving::saveData("pos", rt::Array::make({1, 2, 3, 4, 5, 6}), "color");
        AttributeSaving::saveData("ver", c.ver, "color");
        start();
        EXPECT_EQ(stored("pos", "color").array()->get(5).toNumber(), c.kept ? 6 : 0);
        EXPECT_EQ(stored("ver", "color").toNumber(), 2);
        stop();
    }
}

// The stored stance and volumes: only a number 1 makes the rider goofy; a
// stored "sound" brings "music" and the zooms along, null where missing.
TEST_F(LoaderStartTest, StoredSettings) {
    struct Case {
        rt::Dynamic goofy;
        bool isGoofy;
    } cases[] = {{rt::Dynamic(1), true}, {rt::Dynamic(1.0), true}, {rt::Dynamic(0), false}, {rt::Dynamic("1"), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.goofy.toText());
        AttributeSaving::saveData("goofy", c.goofy, "settings");
        start();
        EXPECT_EQ(game(gameattr::GOOFY).toFlag(), c.isGoofy);
        EXPECT_EQ(game(gameattr::GameSETTINGS).array()->get(9).toNumber(), c.isGoofy ? 1 : 0);
        stop();
    }

    AttributeSaving::saveData("sound", 35, "settings");
    AttributeSaving::saveData("zoom1", 0.5, "settings");
    start();
    auto settings = game(gameattr::GameSETTINGS).array();
    EXPECT_EQ(settings->get(16).toNumber(), 35);
    EXPECT_EQ(settings->get(25).toNumber(), 0.5);
    EXPECT_TRUE(settings->get(8).isNull());
    EXPECT_TRUE(settings->get(26).isNull());
    // The intro music follows element 8: no stored music, no volume.
    auto channel = engine->channels->get(1).objectAs<com::brevant::models::SoundChannel>();
    ASSERT_TRUE(channel);
    EXPECT_EQ(channel->volume, 0);
}

}  // namespace
