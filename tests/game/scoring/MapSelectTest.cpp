#include <string>

#include "AttributeSaving.h"
#include "game/scoring/MapSelectFixture.h"
#include "scripts/GameAttributes.h"
#include "scripts/GameMessages.h"

namespace gameattr = scripts::gameattr;
namespace msg = scripts::msg;

namespace {

using MapSelectTest = MapSelectFixture;

// First visit of a run without a store: map 0, browser closed, the play
// picture; Q opens the browser on gap 0, which is locked: panel 1 only.
TEST_F(MapSelectTest, FirstVisitShowsMapZeroAndItsLockedFirstGap) {
    ASSERT_TRUE(enter());
    EXPECT_EQ(Script::getGameAttribute(gameattr::MAP_CHOOSER).toText(), "map0");
    EXPECT_EQ(get("_txtoverlaystate").toText(), "show");
    EXPECT_EQ(get("_txtboxstate").toText(), "none");
    EXPECT_TRUE(shown("_ImgInstShow"));
    EXPECT_TRUE(shown("_instShowIMG"));
    EXPECT_EQ(sizeOf("_instShowIMG"), "520x286");
    EXPECT_FALSE(get("_SHOWOVER").toFlag());
    EXPECT_EQ(get("_MaxMAP").toNumber(), 10);
    EXPECT_EQ(get("_XposgapInfo").toNumber(), 640);
    auto prices = get("_ListunlockPTS").array();
    ASSERT_TRUE(prices);
    EXPECT_EQ(prices->get(1).toText(), "40");

    tap("Key Q");
    EXPECT_TRUE(get("_SHOWOVER").toFlag());
    EXPECT_EQ(get("_txtGAPSTATE").toText(), "LOCKED");
    EXPECT_EQ(get("_txtoverlaystate").toText(), "select");
    EXPECT_TRUE(shown("_ImgInstGapInfo"));
    EXPECT_FALSE(shown("_ImgInstGapInfo2"));
    EXPECT_FALSE(get("_IMGisATTACH").toFlag());
    EXPECT_TRUE(shown("_ImgInstShowSelect"));
    EXPECT_FALSE(shown("_ImgInstShow"));
    tap("Key Q");
    EXPECT_FALSE(get("_SHOWOVER").toFlag());
    EXPECT_FALSE(shown("_ImgInstGapInfo"));
    EXPECT_TRUE(shown("_ImgInstShow"));
    EXPECT_EQ(traces.find("does not exist"), std::string::npos) << traces;
}

// Gaps wrap both ways; an unlocked gap shows its picture, a landed one its
// landed picture (ten on), each with the task panel.
TEST_F(MapSelectTest, TheBrowserWrapsAndShowsEachGapsPicture) {
    ASSERT_TRUE(enter());
    auto states = gameList(gameattr::LIST_BOOLGAP);
    states->set(9, 1);
    states->set(4, 2);
    tap("Key Q");
    tap("Key C");
    EXPECT_EQ(get("_SelectorGAP").toNumber(), 9);
    EXPECT_EQ(get("_txtGAPSTATE").toText(), "UNLOCKED");
    EXPECT_TRUE(shown("_instShowOVER"));
    EXPECT_TRUE(shown("_ImgInstGapInfo2"));
    tap("right");
    EXPECT_EQ(get("_SelectorGAP").toNumber(), 0);
    EXPECT_FALSE(get("_IMGisATTACH").toFlag());
    EXPECT_FALSE(shown("_ImgInstGapInfo2"));
    for (int i = 0; i < 4; ++i) tap("Key T");
    EXPECT_EQ(get("_txtGAPSTATE").toText(), "LANDED");
    EXPECT_TRUE(shown("_instShowOVER"));
    EXPECT_EQ(sizeOf("_instShowOVER"), "520x286") << "menu/over/0/14.png";
    tap("left");
    EXPECT_EQ(get("_SelectorGAP").toNumber(), 3);
    EXPECT_EQ(traces.find("does not exist"), std::string::npos) << traces;
}

// Starting play loads the selected map and goes to the play scene; the map
// is the one the behaviour's selection names.
TEST_F(MapSelectTest, ConfirmLoadsTheSelectedMapAndGoesToPlay) {
    for (int map : {0, 1}) {
        ASSERT_TRUE(enter());
        put("_SelectorY", map);
        Script::setGameAttribute(gameattr::isPLAYING, true);
        tap("Key Q");
        tap("Space");
        EXPECT_FALSE(Script::getGameAttribute(gameattr::isPLAYING).toFlag());
        EXPECT_EQ(Script::getGameAttribute(gameattr::MAP_CHOOSER).toText(), "map" + std::to_string(map));
        for (const char* t : {gameattr::MAP_TileSET, gameattr::MAP_TileID, gameattr::MAP_TileID_RAIL, gameattr::LIST_Gap_NUMBER}) {
            ASSERT_TRUE(gameList(t)) << t;
            EXPECT_EQ(gameList(t)->length(), 6000) << t;
        }
        EXPECT_TRUE(reaches(0));
        EXPECT_EQ(traces.find("cannot be played"), std::string::npos) << traces;
    }
}

// Back leaves for the menu, or returns to play when the screen was opened
// from the pause menu; an open purchase box is closed first.
TEST_F(MapSelectTest, BackClosesABoxFirstThenLeaves) {
    ASSERT_TRUE(enter());
    put("_SelectorY", 1);
    Script::sayToScene("DemoLevel", msg::IMG, rt::Dynamic());
    tap("Key P");
    EXPECT_EQ(get("_txtboxstate").toText(), "lock") << "not enough points for map 1";
    EXPECT_TRUE(shown("_ImgInstSelectnopts"));
    tap("Key Q");
    EXPECT_FALSE(get("_SHOWOVER").toFlag()) << "no browser while a box is open";
    tap("Key W");
    EXPECT_EQ(get("_txtboxstate").toText(), "none");
    EXPECT_FALSE(shown("_ImgInstSelectnopts"));
    EXPECT_EQ(scene(), MAP_SELECT);
    tap("Backspace");
    EXPECT_TRUE(reaches(14));

    ASSERT_TRUE(enter());
    Script::setGameAttribute(gameattr::isPLAYING, true);
    tap("Key W");
    EXPECT_FALSE(Script::getGameAttribute(gameattr::isPLAYING).toFlag());
    EXPECT_TRUE(reaches(0));
}

// A locked map is sold at its price: exactly enough points buy it and leave
// none; the purchase is saved at once.
TEST_F(MapSelectTest, BuyingALockedMapSpendsItsPriceAndSaves) {
    ASSERT_TRUE(enter());
    Script::setGameAttribute(gameattr::PTS, 40);
    put("_SelectorY", 1);
    Script::sayToScene("DemoLevel", msg::IMG, rt::Dynamic());
    EXPECT_EQ(get("_txtoverlaystate").toText(), "unlock");
    EXPECT_TRUE(shown("_ImgInstUnlock"));
    tap("Space");
    EXPECT_EQ(get("_txtboxstate").toText(), "unlock");
    EXPECT_TRUE(shown("_ImgInstSelectpts"));
    tap("Space");
    EXPECT_EQ(get("_txtboxstate").toText(), "none");
    EXPECT_EQ(get("_txtoverlaystate").toText(), "show");
    EXPECT_FALSE(shown("_ImgInstSelectpts"));
    EXPECT_TRUE(shown("_ImgInstShow"));
    EXPECT_EQ(gameList(gameattr::LIST_MapUnlockState)->get(1).toNumber(), 1);
    EXPECT_EQ(Script::getGameAttribute(gameattr::PTS).toNumber(), 0);
    EXPECT_EQ(AttributeSaving::loadData("gamepts", "game").toNumber(), 0);
    EXPECT_EQ(AttributeSaving::loadData("lock", "game").array()->get(1).toNumber(), 1);
    // An unlocked map shows the play picture when asked again.
    Script::sayToScene("DemoLevel", msg::IMG, rt::Dynamic());
    EXPECT_EQ(get("_txtoverlaystate").toText(), "show");
}

}  // namespace
