/*
 * Checks the pause menu over the play scene: pausing, saving progress, moving through four rows
 * and leaving for other scenes. "Key P" pauses and resumes as it goes down, while a row is chosen
 * when its key comes up. Pausing also writes the progress records, provided saving is on and the
 * records are loaded. A way out resumes the engine and resets the zoom first, and the scene switch
 * follows over later frames, which is why tests check the state right after the tap and then call
 * reach().
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AttributeSaving.h"
#include "com/brevant/graphics/BitmapWrapper.h"
#include "com/brevant/models/SoundChannel.h"
#include "game/menus/ScreenFixture.h"
#include "scripts/menus/Design_44_44_StartMenu.h"
#include "scripts/GameAttributes.h"

namespace gameattr = scripts::gameattr;

namespace {

using scripts::Design_44_44_StartMenu;

constexpr int PLAY = 0;

// Prepares loaded records and enters the play scene, so each test starts unpaused with the menu
// closed.
class PauseMenuTest : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        // The base SetUp can fail without stopping this function, and setGame() needs the engine.
        if (!engine) return;
        // Records as the map select leaves them.
        setGame(gameattr::LIST_BOOLGAP, rt::Array::make({rt::Dynamic(1), rt::Dynamic(0)}));
        setGame(gameattr::LIST_TRICKGAP, rt::Array::make({rt::Dynamic("bdfh")}));
        // A recognisable value that the first test reads back from the store as "gamepts".
        setGame(gameattr::PTS, 12);
        // Starts off, so a row that marks the game as being played makes a visible change.
        setGame(gameattr::isPLAYING, false);
        enter(PLAY);
        menu = sheet<Design_44_44_StartMenu>("StartMenu");
        ASSERT_TRUE(menu);
    }
    void TearDown() override {
        menu.reset();
        ScreenFixture::TearDown();
    }
    bool paused() { return engine->isPaused(); }
    bool shown() { return menu->_imgInstpause && menu->_imgInstpause->parent(); }
    // The picture on the HUD is the one of this row.
    bool showing(const Design_44_44_StartMenu::Image& row) {
        // shown() comes first because it also guards against a missing instance. The bitmaps are
        // then compared as objects, not by their pixels.
        return shown() && menu->_imgInstpause->img->bitmapData == row;
    }
    bool stored(const char* tag) { return AttributeSaving::checkData(tag, "game"); }

    std::shared_ptr<Design_44_44_StartMenu> menu;
};

TEST_F(PauseMenuTest, PausingShowsRowZeroAndSavesProgress) {
    step({"+Key P"});
    EXPECT_TRUE(paused());
    EXPECT_TRUE(showing(menu->_imgresume));
    for (const char* tag : {"gap", "trickgap", "ptsgap", "gamepts", "score", "pts", "target"})
        EXPECT_TRUE(stored(tag)) << tag;
    EXPECT_EQ(AttributeSaving::loadData("gamepts", "game").toNumber(), 12);
    // Resuming acts at once, on the way down.
    step({"-Key P"});
    // The key was let go in the step before, so this is a fresh press.
    step({"+Key P"});
    EXPECT_FALSE(paused());
    EXPECT_FALSE(shown());
}

// With the save test failed, or before the records were loaded in this run,
// a pause writes nothing.
TEST_F(PauseMenuTest, NoSaveOrUnloadedRecordsWriteNothing) {
    setGame(gameattr::NOSAVE, true);
    tap("Key P");
    EXPECT_TRUE(paused());
    EXPECT_FALSE(stored("gap"));
    // Resumes, so that the next tap is a pause again and tests the second condition on its own.
    tap("Key P");
    setGame(gameattr::NOSAVE, false);
    // Saving is on again, but an empty list counts as records not loaded.
    setGame(gameattr::LIST_BOOLGAP, rt::Array::make());
    tap("Key P");
    EXPECT_TRUE(paused());
    EXPECT_FALSE(stored("gap"));
}

TEST_F(PauseMenuTest, SelectionWrapsAndShowsItsRow) {
    tap("down");
    EXPECT_EQ(menu->_SelectorPOS, 0) << "selection keys do nothing while the game runs";
    EXPECT_FALSE(shown());
    tap("Key P");
    tap("down");
    EXPECT_EQ(menu->_SelectorPOS, 1);
    EXPECT_TRUE(showing(menu->_imgmap));
    // Shift moves up: from row 1 to 0, then round to the last row, 3. "Key Z" moves down and wraps
    // from 3 to 0.
    tap("KeySHIFT");
    tap("KeySHIFT");
    EXPECT_EQ(menu->_SelectorPOS, 3);
    EXPECT_TRUE(showing(menu->_imgsetting));
    tap("Key Z");
    EXPECT_EQ(menu->_SelectorPOS, 0);
    EXPECT_TRUE(showing(menu->_imgresume));
    // Row 2, resume, pause again: the menu opens on row 0 and Space resumes.
    tap("down");
    tap("down");
    tap("Key P");
    tap("Key P");
    EXPECT_EQ(menu->_SelectorPOS, 0);
    step({"+Space"});
    EXPECT_TRUE(paused()) << "the row is chosen when Space comes up";
    step({"-Space"});
    EXPECT_FALSE(paused());
    EXPECT_FALSE(shown());
}

TEST_F(PauseMenuTest, ClosingKeysResume) {
    // Both keys close the menu whatever row is selected, here row 0.
    for (const char* close : {"Key W", "Backspace"}) {
        tap("Key P");
        ASSERT_TRUE(paused());
        tap(close);
        EXPECT_FALSE(paused()) << close;
        EXPECT_FALSE(shown()) << close;
    }
}

// Each row that leaves the scene: where it goes, whether it marks the game as
// being played, and that the scene reached runs unpaused, unzoomed and with
// the menu music at the configured volume.
TEST_F(PauseMenuTest, EveryWayOutArrivesUnpaused) {
    struct Way {
        int row;
        int scene;
        bool playing;
    };
    // Row 0 only resumes, so it is not in this list.
    for (Way w : {Way{1, 5, true}, Way{2, 14, false}, Way{3, 15, true}}) {
        SCOPED_TRACE(w.row);
        // The previous way may have set the flag, so it is cleared for each one.
        setGame(gameattr::isPLAYING, false);
        // The first pass is still in the play scene from SetUp; later ones must come back from
        // where the last way led.
        if (sceneID() != PLAY) enter(PLAY);
        // Entering the scene again creates a new sheet, so the one from the previous pass is
        // replaced.
        menu = sheet<Design_44_44_StartMenu>("StartMenu");
        // Any zoom other than 1 will do: it makes the reset on leaving visible.
        engine->setZoom(1.5);
        tap("Key P");
        for (int i = 0; i < w.row; ++i) tap("down");
        tap("Space");
        EXPECT_FALSE(paused());
        EXPECT_EQ(game(gameattr::isPLAYING).toFlag(), w.playing);
        EXPECT_EQ(menu->_zoomstate, 1);
        EXPECT_EQ(engine->zoomMultiplier, 1);
        auto music = engine->channels->get(1).objectAs<com::brevant::models::SoundChannel>();
        ASSERT_TRUE(music);
        EXPECT_DOUBLE_EQ(music->volume, 0.5);
        ASSERT_TRUE(reach(w.scene)) << traces;
        EXPECT_FALSE(paused());
    }
}

TEST_F(PauseMenuTest, EnterChordOpensTheTuningEditorInKeyboardModeOnly) {
    setGame(gameattr::KEYBOARD, false);
    tap("Key P");
    // Row 1 is selected on purpose. It would lead to scene 5 and set isPLAYING, so reaching scene
    // 3 with the flag still off shows that the chord took precedence.
    tap("down");
    tap("KeyEnter");
    EXPECT_TRUE(paused()) << "Enter is ignored outside keyboard mode";
    setGame(gameattr::KEYBOARD, true);
    // Named strings keep the text alive while step() reads it through plain pointers.
    std::string first = std::string("+") + Design_44_44_StartMenu::TUNING_CHORD[0];
    std::string second = std::string("+") + Design_44_44_StartMenu::TUNING_CHORD[1];
    // The chord keys go down one after the other and stay down while Enter is pressed and
    // released. The fixture's TearDown lets them go.
    step({first.c_str()});
    step({second.c_str()});
    step({"+KeyEnter"});
    step({"-KeyEnter"});
    EXPECT_FALSE(paused());
    EXPECT_FALSE(game(gameattr::isPLAYING).toFlag()) << "the editor is no row: isPLAYING stays";
    ASSERT_TRUE(reach(3)) << traces;
    EXPECT_FALSE(paused());
}

TEST_F(PauseMenuTest, EnterWithoutTheChordChoosesTheRow) {
    tap("Key P");
    tap("down");
    // In keyboard mode, which the fixture turns on, Enter without the chord chooses the selected
    // row as Space does.
    tap("KeyEnter");
    EXPECT_FALSE(paused());
    EXPECT_TRUE(game(gameattr::isPLAYING).toFlag());
    ASSERT_TRUE(reach(5)) << traces;
}

}  // namespace

namespace {

TEST_F(PauseMenuTest, TheMenuIsDrawnOverThePlayScene) {
    tap("Key P");
    tap("down");
    // The engine is paused, yet whole frames still run and the menu must stay drawn on top of the
    // scene.
    frames(70);
    EXPECT_GT(colours(*shot("pause_menu")), 4u);
}

}  // namespace
