/*
 * Drives the settings scene through named controls and checks what each one changes: the sheet's
 * fields, the game attributes, two sound channels and the saved stores. SetUp enters the scene
 * with isPLAYING off and keeps its sheet in screen; a test that changes what entering reads calls
 * open() again, which also fetches the sheet anew. Steps on a row change the GameSETTINGS list at
 * once, while the stores wait for a confirmed save or reset, so the tests look at both places.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AttributeSaving.h"
#include "com/brevant/models/Sound.h"
#include "com/brevant/models/SoundChannel.h"
#include "game/menus/ScreenFixture.h"
#include "scripts/menus/SceneEvents_15.h"
#include "scripts/GameAttributes.h"

namespace gameattr = scripts::gameattr;

namespace {

using scripts::SceneEvents_15;

constexpr int SETTINGS = 15;

class SettingsScreenTest : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        if (!engine) return;
        setGame(gameattr::isPLAYING, false);
        open();
    }
    void TearDown() override {
        // The test's share of the sheet goes first, so this fixture does not keep it alive while
        // the base class tears down.
        screen.reset();
        ScreenFixture::TearDown();
    }
    void open() {
        enter(SETTINGS);
        screen = sheet<SceneEvents_15>("SceneEvents_15");
        // A failed assert returns from open() alone, not from its caller. During SetUp it also
        // keeps the test body from running, since googletest skips the body after a fatal failure
        // there.
        ASSERT_TRUE(screen);
    }
    // The keyboard layout's controls (the fixture starts in keyboard mode).
    void confirm() { tap("KeyEnter"); }
    void back() { tap("Backspace"); }
    // Bounded: with the controls missing the selector never moves.
    void select(int row) {
        // Rows run from 0 to 5, so five taps reach any row from any other and ten leave room to
        // spare. Call it with no prompt open and no zoom editing, as both hold the row still.
        for (int i = 0; i < 10 && screen->_selector != row; ++i) tap("down");
        ASSERT_EQ(screen->_selector, row);
    }
    // Compares as text, so a test need not care whether the list holds 60 as an integer or as a
    // double.
    std::string entry(int i) { return game(gameattr::GameSETTINGS).array()->get(i).toText(); }
    rt::Ref<com::brevant::models::SoundChannel> channel(int n) {
        return engine->channels->get(n).objectAs<com::brevant::models::SoundChannel>();
    }
    // An image that exists but has no parent is not on display, so it counts as closed just like a
    // null one.
    bool prompting() { return screen->_imgInstYesNo && screen->_imgInstYesNo->parent(); }

    std::shared_ptr<SceneEvents_15> screen;
};

TEST_F(SettingsScreenTest, EnteringReadsTheTuningList) {
    EXPECT_EQ(screen->_MusicVolume, 50);
    EXPECT_EQ(screen->_SoundVolume, 70);
    EXPECT_DOUBLE_EQ(screen->_NUMzoom1, 0.7);
    EXPECT_DOUBLE_EQ(screen->_NUMzoom3, 1.3);
    EXPECT_FALSE(prompting());
}

// Volumes step by 10 and wrap past 100 to 0; the music row sets channel 1,
// the sound row sets channel 2 and plays the sample on it.
TEST_F(SettingsScreenTest, VolumeSteps) {
    select(1);
    std::vector<std::string> music;
    // Starts from the 50 read on entering: five steps reach 100, and the sixth would be 110, which
    // becomes 0.
    for (int i = 0; i < 6; ++i) {
        confirm();
        music.push_back(entry(8));
    }
    EXPECT_EQ(music, (std::vector<std::string>{"60", "70", "80", "90", "100", "0"}));
    EXPECT_DOUBLE_EQ(channel(1)->volume, 0);
    EXPECT_FALSE(channel(2)->currentClip) << "the music step plays nothing";

    // 95 + 10 is 105, past 100, so the step gives 0 and not 5. The scene is entered again because
    // the volume is read from the list on entering.
    game(gameattr::GameSETTINGS).array()->set(16, 95);
    open();
    select(2);
    confirm();
    EXPECT_EQ(entry(16), "0");
    confirm();
    EXPECT_EQ(entry(16), "10");
    // The list holds percent and the channel a fraction: 10 becomes 0.1.
    EXPECT_DOUBLE_EQ(channel(2)->volume, 0.1);
    ASSERT_TRUE(channel(2)->currentClip);
    EXPECT_EQ(channel(2)->currentClip->ID, 135);
}

// Zoom presets step by tenths in double precision: up from 0.5 runs to 1.5
// and wraps to 0.5; down from 1.5 skips 0.5, since the tenth subtraction
// lands just below it.
TEST_F(SettingsScreenTest, ZoomPresetsStepAndWrap) {
    auto tuning = game(gameattr::GameSETTINGS).array();
    // Set without entering again, yet the first step up gives 0.6 and not 0.8: editing starts from
    // the list's entries, not from the 0.7 read when the scene opened.
    tuning->set(25, 0.5);
    tuning->set(26, 1.0);
    select(3);
    confirm();
    ASSERT_TRUE(screen->_ZOOM);
    std::vector<std::string> up;
    for (int i = 0; i < 11; ++i) {
        tap("up");
        up.push_back(entry(25));
    }
    EXPECT_EQ(up, (std::vector<std::string>{"0.6", "0.7", "0.8", "0.9", "1", "1.1", "1.2", "1.3", "1.4", "1.5", "0.5"}));
    confirm();  // on to the second preset
    std::vector<std::string> down;
    for (int i = 0; i < 16; ++i) {
        tap("down");
        down.push_back(entry(26));
    }
    // The first way down reaches 0.5 because five subtractions from 1.0 do not fall below it. The
    // second starts at 1.5 and takes ten, so it goes from 0.6 straight to 1.5.
    EXPECT_EQ(down, (std::vector<std::string>{"0.9", "0.8", "0.7", "0.6", "0.5", "1.5", "1.4", "1.3", "1.2", "1.1",
                                              "1", "0.9", "0.8", "0.7", "0.6", "1.5"}));
    EXPECT_EQ(screen->_selector, 3) << "rows do not move while zoom is edited";
    // Editing is on the second preset here: one confirm moves to the third, the next leaves and
    // puts _zoomselector back to 0.
    confirm();
    confirm();
    EXPECT_FALSE(screen->_ZOOM) << "the third confirm ends zoom editing";
    EXPECT_EQ(screen->_zoomselector, 0);
}

TEST_F(SettingsScreenTest, RowsWrapAndPromptsHoldThem) {
    tap("up");
    EXPECT_EQ(screen->_selector, 5);
    // "Key Z" moves down like "down" does, here from the last row, 5, round to 0.
    tap("Key Z");
    EXPECT_EQ(screen->_selector, 0);
    select(4);
    confirm();
    EXPECT_TRUE(screen->_RESET);
    EXPECT_TRUE(prompting());
    tap("down");
    EXPECT_EQ(screen->_selector, 4);
    back();
    EXPECT_FALSE(screen->_RESET);
    EXPECT_FALSE(prompting());
}

// Each pair acts in one layout only; moving works in both.
TEST_F(SettingsScreenTest, LayoutDecidesWhichTwinActs) {
    struct Case {
        bool keyboard;
        const char* confirm;
        const char* ignoredConfirm;
        const char* save;
        const char* ignoredSave;
    };
    for (Case c : {Case{true, "KeyEnter", "Space", "Key S", "Key E"}, Case{false, "Space", "KeyEnter", "Key E", "Key S"}}) {
        SCOPED_TRACE(c.keyboard);
        setGame(gameattr::KEYBOARD, c.keyboard);
        // Goofy starts off in both rounds, so the flag turning on can be credited to this round's
        // confirm on row 0.
        setGame(gameattr::GOOFY, false);
        open();
        tap(c.ignoredConfirm);
        EXPECT_FALSE(game(gameattr::GOOFY).toFlag());
        step({(std::string("+") + c.confirm).c_str()});
        EXPECT_FALSE(game(gameattr::GOOFY).toFlag()) << "confirm acts when the control comes up";
        step({(std::string("-") + c.confirm).c_str()});
        EXPECT_TRUE(game(gameattr::GOOFY).toFlag());
        EXPECT_EQ(entry(9), "1");
        tap(c.ignoredSave);
        EXPECT_FALSE(screen->_SAVED);
        tap(c.save);
        EXPECT_TRUE(screen->_SAVED);
    }
}

// A confirmed save writes every settings field at once, "goofy" as the
// integer 1, and the high scores once they were loaded in this run; leaving
// without it writes nothing.
TEST_F(SettingsScreenTest, SaveWritesTheSettingsStore) {
    setGame(gameattr::LIST_HIGHSCORE, rt::Array::make({rt::Dynamic(300)}));
    setGame(gameattr::LIST_BOOLGAP, rt::Array::make({rt::Dynamic(0)}));
    setGame(gameattr::LIST_TRICKGAP, rt::Array::make({rt::Dynamic("aceg")}));
    confirm();  // goofy
    select(1);
    confirm();  // music 60
    tap("Key S");
    // The save control has only raised the prompt so far; the store stays untouched until the
    // confirm below.
    EXPECT_FALSE(AttributeSaving::checkData("goofy", "settings"));
    confirm();
    EXPECT_FALSE(screen->_SAVED);
    EXPECT_FALSE(prompting());
    rt::Dynamic goofy = AttributeSaving::loadData("goofy", "settings");
    EXPECT_TRUE(goofy.isInt());
    EXPECT_EQ(goofy.toInt(), 1);
    EXPECT_EQ(AttributeSaving::loadData("music", "settings").toNumber(), 60);
    EXPECT_EQ(AttributeSaving::loadData("sound", "settings").toNumber(), 70);
    EXPECT_DOUBLE_EQ(AttributeSaving::loadData("zoom1", "settings").toNumber(), 0.7);
    EXPECT_DOUBLE_EQ(AttributeSaving::loadData("zoom3", "settings").toNumber(), 1.3);
    EXPECT_EQ(AttributeSaving::loadData("score", "game").array()->get(0).toNumber(), 300);

    // Stores are now marked unwritable, so the same control that raised the prompt above must
    // leave _SAVED off.
    setGame(gameattr::NOSAVE, true);
    tap("Key S");
    EXPECT_FALSE(screen->_SAVED) << "no save prompt while stores cannot be written";
}

// Opened from the main menu before the map select, the high scores are the
// data's empty list: a save keeps the stored ones.
TEST_F(SettingsScreenTest, SaveKeepsStoredScoresThatWereNotLoaded) {
    AttributeSaving::saveData("score", rt::Array::make({rt::Dynamic(900)}), "game");
    setGame(gameattr::LIST_HIGHSCORE, rt::Array::make());
    tap("Key S");
    confirm();
    EXPECT_EQ(AttributeSaving::loadData("music", "settings").toNumber(), 50);
    auto score = AttributeSaving::loadData("score", "game").array();
    ASSERT_TRUE(score);
    ASSERT_EQ(score->length(), 1);
    EXPECT_EQ(score->get(0).toNumber(), 900);
}

TEST_F(SettingsScreenTest, ResetProgression) {
    // Kept by the test so it can see both halves of the reset: this array is emptied, and the
    // attribute then holds another one with 10 entries.
    auto old = rt::Array::make({rt::Dynamic(5), rt::Dynamic(6)});
    setGame(gameattr::LIST_PTS, old);
    setGame(gameattr::PTS, 40);
    setGame(gameattr::isPLAYING, true);
    select(4);
    confirm();
    confirm();
    EXPECT_FALSE(screen->_RESET);
    EXPECT_EQ(old->length(), 0) << "holders of the old list see it emptied";
    EXPECT_EQ(game(gameattr::LIST_PTS).array()->length(), 10);
    EXPECT_EQ(game(gameattr::LIST_BOOLGAP).array()->length(), 100);
    EXPECT_EQ(game(gameattr::LIST_TRICKGAP).array()->get(99).toText(), "aceg");
    auto unlock = game(gameattr::LIST_MapUnlockState).array();
    ASSERT_EQ(unlock->length(), 10);
    EXPECT_EQ(unlock->get(0).toInt(), 1);
    EXPECT_EQ(unlock->get(1).toInt(), 0);
    EXPECT_EQ(game(gameattr::PTS).toInt(), 0);
    // Accepting the reset writes these tags by itself, with no save control pressed.
    for (const char* tag : {"score", "gap", "pts", "target", "ptsgap", "trickgap", "gamepts", "lock"})
        EXPECT_TRUE(AttributeSaving::checkData(tag, "game")) << tag;
    // The reset cleared isPLAYING: leaving goes to the main menu, not back to play.
    back();
    ASSERT_TRUE(reach(14)) << traces;
}

TEST_F(SettingsScreenTest, ResetWithNoSaveKeepsTheStore) {
    setGame(gameattr::NOSAVE, true);
    select(4);
    confirm();
    confirm();
    // The lists in memory are still rebuilt with 10 entries; it is the write to the store that
    // NOSAVE holds back.
    EXPECT_EQ(game(gameattr::LIST_HIGHSCORE).array()->length(), 10);
    EXPECT_FALSE(AttributeSaving::checkData("score", "game"));
}

// Back closes quit, reset, zoom editing and save in that order, one each time.
TEST_F(SettingsScreenTest, BackUnwindsStackedFlags) {
    select(5);
    confirm();
    // Raises the save prompt on top of the quit prompt, so two flags are up at once and the order
    // of closing shows.
    tap("Key S");
    ASSERT_TRUE(screen->_QUIT);
    ASSERT_TRUE(screen->_SAVED);
    back();
    EXPECT_FALSE(screen->_QUIT);
    EXPECT_TRUE(screen->_SAVED);
    back();
    EXPECT_FALSE(screen->_SAVED);
    // Both presses were used up by the prompts, so the scene has not been left.
    EXPECT_EQ(sceneID(), SETTINGS);
}

TEST_F(SettingsScreenTest, LeavingGoesBackToPlayWhenOpenedFromPlay) {
    setGame(gameattr::isPLAYING, true);
    open();
    back();
    // The flag drops as soon as back is pressed, before scene 0 is reached.
    EXPECT_FALSE(game(gameattr::isPLAYING).toFlag());
    ASSERT_TRUE(reach(0)) << traces;
}

TEST_F(SettingsScreenTest, ThePageIsDrawn) {
    select(2);
    frames(70);
    // More than four colours tells a drawn page from a blank one; the picture itself is not
    // compared, and the later shots are only taken.
    EXPECT_GT(colours(*shot("settings")), 4u);
    select(3);
    confirm();
    frames(2);
    shot("settings_zoom");
    tap("Key S");
    frames(2);
    shot("settings_save_prompt");
}

}  // namespace
