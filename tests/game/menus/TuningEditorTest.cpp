/*
 * Drives the tuning editor, which changes a working copy of the GameSETTINGS list, through three
 * levels: pages, rows of a page, and editing one value. "Space" goes one level in and "Key W" one
 * level out, while "KeySHIFT" and "Key Z" move the selector or, when editing, step the value up
 * and down. Saving puts the copy in place of the game's list and cancelling drops it; both exit to
 * scene 0. Entering the scene again makes a new sheet and copy, so tests that do so must fetch
 * editor again.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "com/brevant/graphics/G.h"
#include "game/menus/ScreenFixture.h"
#include "scripts/menus/Design_45_45_STATSScreen.h"
#include "scripts/GameAttributes.h"

namespace gameattr = scripts::gameattr;

namespace {

using scripts::Design_45_45_STATSScreen;

constexpr int EDITOR = 3;
constexpr int TUNING_PLAY = 0;

class TuningEditorTest : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        if (!engine) return;
        auto tuning = game(gameattr::GameSETTINGS).array();
        // Seeded before the scene is entered, because entering takes the copy that the editor
        // works on.
        tuning->set(0, 0.12);
        tuning->set(1, 0.005);
        tuning->set(2, 0.02);
        enter(EDITOR);
        editor = sheet<Design_45_45_STATSScreen>("STATSScreen");
        ASSERT_TRUE(editor);
    }
    void TearDown() override {
        editor.reset();
        ScreenFixture::TearDown();
    }
    void press(const char* control) { tap(control); }
    void presses(const char* control, int n) {
        for (int i = 0; i < n; ++i) tap(control);
    }
    // Reads the stored value itself, so tests can check its type and full precision, which the
    // drawn text hides.
    rt::Dynamic working(int i) { return editor->_ShowListMASTER->get(i); }
    // Into page 0, row r, editing.
    void edit(int row) {
        // Counts from the top, so it needs an editor just opened: page 0, row 0, not yet inside a
        // page. The first "Space" enters the page and the second starts editing the row.
        press("Space");
        presses("Key Z", row);
        press("Space");
        ASSERT_TRUE(editor->_isSELECTED);
    }

    std::shared_ptr<Design_45_45_STATSScreen> editor;
};

TEST_F(TuningEditorTest, OpensOnAFreshCopyWithLabelsAndDefaults) {
    EXPECT_EQ(editor->_NUMMOD, 1);
    EXPECT_EQ(editor->_MaxY, 14);
    EXPECT_EQ(editor->_StatsMaxY, 9);
    EXPECT_EQ(editor->_list1stMENU->get(14).toText(), "TRICK9");
    // 15 pages of 10 rows make 150 entries, so each row needs a label and a default.
    EXPECT_GE(editor->_textListMASTER->length(), 150);
    EXPECT_GE(editor->_defaultListMASTER->length(), 150);
    // A different array from the game's, so edits stay out of the game until they are saved.
    EXPECT_NE(editor->_ShowListMASTER, game(gameattr::GameSETTINGS).array());
    EXPECT_EQ(editor->_ShowListMASTER->length(), game(gameattr::GameSETTINGS).array()->length());
}

// Pages and rows wrap; entering another page keeps the row; release does nothing.
TEST_F(TuningEditorTest, PagesAndRowsWrap) {
    press("KeySHIFT");
    EXPECT_EQ(editor->_SelectorPosition, 14);
    press("Key Z");
    EXPECT_EQ(editor->_SelectorPosition, 0);
    press("Space");
    press("KeySHIFT");
    EXPECT_EQ(editor->_StatsSelectionPosition, 9);
    press("Key Z");
    EXPECT_EQ(editor->_StatsSelectionPosition, 0);
    presses("Key Z", 3);
    press("Key W");
    EXPECT_FALSE(editor->_STATS);
    presses("Key Z", 2);
    press("Space");
    // The row survived leaving page 0 for page 2: 2 * 10 + 3 = 23.
    EXPECT_EQ(editor->selectedIndex(), 23);
    step({"+Key Z"});
    step({"-Key Z"});
    EXPECT_EQ(editor->_StatsSelectionPosition, 4) << "one press moves once";
}

// Coarse and fine steps, the step toggle and the snap of the fine step's residue.
TEST_F(TuningEditorTest, SteppingTable) {
    // The row is edited after an optional switch to step 10. Coarse keys add or take the whole
    // step and fine keys a hundredth of it, so at step 10 "Key C" turns 0.12 into 0.02.
    struct Case {
        int row;
        bool ten;
        std::vector<const char*> keys;
        std::string shown;
        bool integerZero;
    };
    std::vector<Case> cases = {
        {0, false, {"KeySHIFT"}, "1.12", false},
        {0, false, {"Key Z", "Key Z"}, "-1.88", false},
        {0, true, {"KeySHIFT"}, "10.12", false},
        {0, false, {"Key T"}, "0.13", false},
        {0, true, {"Key C"}, "0.02", false},
        // 0.005 - 0.01 lands within a hundredth of 0: stored as the integer 0.
        {1, false, {"Key C"}, "0", true},
        // 0.02 - 0.01 is exactly 0.01, which stays.
        {2, false, {"Key C"}, "0.01", false},
        // Coarse steps never snap.
        {1, false, {"Key Z", "KeySHIFT"}, "0.005", false},
        // Three tenths up from 0 and three down come back to the integer 0.
        {3, true, {"Key T", "Key T", "Key T", "Key C", "Key C", "Key C"}, "0", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        // A fresh entry gives each case the seeded values and step 1 again; nothing was saved, so
        // the game's list still holds them.
        enter(EDITOR);
        editor = sheet<Design_45_45_STATSScreen>("STATSScreen");
        edit(c.row);
        if (c.ten) press("Key R");
        for (const char* k : c.keys) press(k);
        rt::Dynamic v = working(c.row);
        EXPECT_EQ(v.toText(), c.shown);
        // Text alone does not prove the snap stored an integer, so the type is checked as well.
        EXPECT_EQ(v.isInt(), c.integerZero);
    }
}

TEST_F(TuningEditorTest, StepToggleAndReset) {
    // Neither step that the toggle yields; it shows that the toggle tests for 1 and not for 10.
    editor->_NUMMOD = 5;
    press("Key R");
    EXPECT_EQ(editor->_NUMMOD, 1) << "any step other than 1 goes back to 1";
    press("Key R");
    EXPECT_EQ(editor->_NUMMOD, 10);
    // Fine steps and resets do nothing outside editing.
    press("Key T");
    press("Key Q");
    EXPECT_DOUBLE_EQ(working(0).toNumber(), 0.12);
    editor->_defaultListMASTER->set(0, "0.50");
    edit(0);
    press("Key Q");
    EXPECT_TRUE(working(0).isString());
    EXPECT_EQ(working(0).toText(), "0.50") << "the default as written in the file";
    // The step was 10, so this returns it to 1. The next key must turn the text "0.50" into a
    // number before adding, which gives 1.5.
    press("Key R");
    press("KeySHIFT");
    EXPECT_EQ(working(0).toText(), "1.5");
    // A row beyond the defaults file resets to a missing value.
    editor->_defaultListMASTER = rt::Array::make();
    press("Key Q");
    EXPECT_TRUE(working(0).isNull());
}

TEST_F(TuningEditorTest, SaveStoresTheCopyCancelKeepsTheList) {
    auto original = game(gameattr::GameSETTINGS).array();
    edit(0);
    press("KeySHIFT");
    press("Key G");
    ASSERT_TRUE(reach(TUNING_PLAY)) << traces;
    // Cancelling leaves the very same array in place, not an equal copy.
    EXPECT_EQ(game(gameattr::GameSETTINGS).array(), original);
    EXPECT_DOUBLE_EQ(original->get(0).toNumber(), 0.12);

    enter(EDITOR);
    editor = sheet<Design_45_45_STATSScreen>("STATSScreen");
    edit(0);
    press("KeySHIFT");
    press("Key P");
    // Pressed again while the switch is still under way; the count of switches below shows it had
    // no effect.
    press("Key P");
    EXPECT_DOUBLE_EQ(game(gameattr::GameSETTINGS).array()->get(0).toNumber(), 1.12);
    ASSERT_TRUE(reach(TUNING_PLAY)) << traces;
    int switches = 0;
    for (std::size_t at = traces.find("Switching to scene 0"); at != std::string::npos;
         at = traces.find("Switching to scene 0", at + 1))
        ++switches;
    // One switch comes from the cancel above and one from the save.
    EXPECT_EQ(switches, 2) << "a second exit during the fade does not switch again";
}

// Stepping row 4 of a one-entry list grows it to 5. The entries skipped over are null, and the
// missing value counts as 0, so 0 + 1 = 1.
TEST_F(TuningEditorTest, EditingBeyondTheListLengthensIt) {
    editor->_ShowListMASTER = rt::Array::make({rt::Dynamic(1)});
    edit(4);
    press("KeySHIFT");
    EXPECT_EQ(editor->_ShowListMASTER->length(), 5);
    EXPECT_TRUE(working(2).isNull());
    EXPECT_EQ(working(4).toNumber(), 1);
}

TEST_F(TuningEditorTest, TheEditorIsDrawn) {
    presses("Key Z", 3);
    press("Space");
    presses("Key Z", 2);
    press("Space");
    frames(70);
    EXPECT_GT(colours(*shot("tuning_editor")), 4u);
}

// A canvas that notes the editor's texts and filled rectangles, in order.
class TuningNotingCanvas : public com::brevant::graphics::G {
public:
    void drawString(const std::string& text, double x, double y) override {
        calls.push_back("text " + text + " " + std::to_string(int(x)) + "," + std::to_string(int(y)));
    }
    void fillRect(double x, double y, double w, double h) override {
        // Coordinates lose their fraction and the colour is written as a decimal number, so
        // expected strings must be built the same way.
        calls.push_back("fill " + std::to_string(fillColor) + " " + std::to_string(int(x)) + "," +
                        std::to_string(int(y)) + " " + std::to_string(int(w)) + "x" + std::to_string(int(h)));
    }
    std::vector<std::string> calls;
};

// The markers widen as the player goes in, the row marker takes the step's
// colour while a row is edited, and values show with 15 significant digits.
TEST_F(TuningEditorTest, MarkersAndValuesAsDrawn) {
    // Each call uses a new canvas, so the list holds one drawing and its indexes can be relied on:
    // the heading at 0, page labels at 1 to 15, the page marker at 16, the row marker at 17.
    auto draw = [&] {
        TuningNotingCanvas g;
        editor->onDraw(g);
        return g.calls;
    };
    auto has = [](const std::vector<std::string>& calls, const std::string& call) {
        for (const auto& c : calls)
            if (c == call) return true;
        return false;
    };
    const int black = 0, stepOne = 0xFF0033, stepTen = 0x00CCCC;
    auto calls = draw();
    ASSERT_GE(calls.size(), 18u);
    EXPECT_EQ(calls[0], "text START= Save - BACK= Cancel 30,50");
    EXPECT_EQ(calls[1], "text PHYSIC 150,100");
    // Labels are 20 pixels apart: page 14 lies at 100 + 14 * 20 = 380. Markers sit 10 lower than
    // their text.
    EXPECT_EQ(calls[15], "text TRICK9 150,380");
    EXPECT_EQ(calls[16], "fill " + std::to_string(black) + " 120,110 10x10") << "page list";
    EXPECT_EQ(calls[17], "fill " + std::to_string(black) + " 400,110 10x10");
    EXPECT_TRUE(has(calls, "text 0.12 430,100"));
    EXPECT_TRUE(has(calls, "text 0.005 430,120"));

    press("Space");
    press("Key Z");
    calls = draw();
    EXPECT_EQ(calls[16], "fill " + std::to_string(black) + " 120,110 20x10") << "in a page";
    // The row marker has moved to row 1 (110 + 20) but stays 10 wide until that row is edited.
    EXPECT_EQ(calls[17], "fill " + std::to_string(black) + " 400,130 10x10");

    // 0.005 down and up by 1 holds 0.0050000000000000044 and shows 0.005.
    press("Space");
    press("Key Z");
    press("KeySHIFT");
    // The expected value repeats the editor's operations in the same order, since rounding makes
    // the result differ from 0.005.
    EXPECT_EQ(working(1).toNumber(), 0.005 - 1 + 1);
    calls = draw();
    EXPECT_EQ(calls[17], "fill " + std::to_string(stepOne) + " 400,130 20x10") << "editing at step 1";
    EXPECT_TRUE(has(calls, "text 0.005 430,120"));

    // Three tenths up from 0 hold 0.30000000000000004 and show 0.3.
    press("Key W");
    // Leaving editing kept the page and row, so two moves lead from row 1 to row 3.
    presses("Key Z", 2);
    press("Space");
    press("Key R");
    presses("Key T", 3);
    EXPECT_EQ(working(3).toNumber(), 0.1 + 0.1 + 0.1);
    calls = draw();
    EXPECT_EQ(calls[17], "fill " + std::to_string(stepTen) + " 400,170 20x10") << "editing at step 10";
    EXPECT_TRUE(has(calls, "text 0.3 430,160"));
}

}  // namespace
