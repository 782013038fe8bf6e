/*
 * Drives the gamepad mapping screen of the headless game and checks how its 24 slots are bound,
 * saved and refused. The usual path is Enter to start waiting on the current slot, an injected
 * gamepad input, Enter again to confirm, and Space to go to the next slot. Results are read back
 * from the controller sheet's lists, the engine's gamepad map, the game attribute and the save
 * store. "Key P" saves only a full list without duplicates, so most tests fill all slots first and
 * then disturb one.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AttributeSaving.h"
#include "com/brevant/models/Actor.h"
#include "game/menus/ScreenFixture.h"
#include "runtime/StringMap.h"
#include "scripts/menus/ActorEvents_116.h"
#include "scripts/menus/Design_87_87_Controller.h"
#include "scripts/GameAttributes.h"

namespace gameattr = scripts::gameattr;

namespace {

using com::brevant::models::Actor;
using scripts::ActorEvents_116;
using scripts::Design_87_87_Controller;

// Scene numbers: the screen under test, and the scene it leaves to.
constexpr int MAPPING = 11;
constexpr int LOADING = 4;

// Holds the controller sheet of the entered scene, so tests can read and overwrite its state
// directly between steps.
class GamepadMappingTest : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        // A failed assertion in the base SetUp returns only from that function, so without this
        // check the code below would use a null engine.
        if (!engine) return;
        enter(MAPPING);
        pad = sheet<Design_87_87_Controller>("Controller");
        ASSERT_TRUE(pad);
    }
    void TearDown() override {
        // The sheet belongs to the running game, so this reference is dropped before the base
        // class takes the engine down.
        pad.reset();
        ScreenFixture::TearDown();
    }
    // A gamepad input as the engine reports it, between two steps.
    void press(const std::string& id) {
        ::testing::internal::CaptureStdout();
        // Each capture is closed before step() opens its own, because googletest allows only one
        // stdout capture at a time.
        Input::joyPress(id);
        traces += ::testing::internal::GetCapturedStdout();
        step();
        ::testing::internal::CaptureStdout();
        Input::joyRelease(id);
        traces += ::testing::internal::GetCapturedStdout();
        step();
    }
    // Assigns the current slot the input and moves on.
    void assign(const std::string& id) {
        // The first Enter puts the slot into waiting, the second confirms what arrived in between.
        // The cursor stays on the slot.
        tap("KeyEnter");
        press(id);
        tap("KeyEnter");
    }
    // Slot k gets input "0, k" only if the cursor starts on slot 0. The 24 moves make one full
    // round, so it ends on slot 0 again.
    void assignAll() {
        for (int k = 0; k < 24; ++k) {
            assign("0, " + std::to_string(k));
            tap("Space");
        }
    }
    // 0 is missing, 1 is waiting for an input, 2 is assigned.
    int state(int k) { return pad->_listButtonState->get(k).toInt(); }
    // An image counts as shown while it has a parent; a null instance counts as not shown.
    bool shown(const Design_87_87_Controller::ImageInstance& img) { return img && img->parent(); }
    bool crossShown(int k) {
        auto cross = pad->_listIMGXinstance->get(k).objectAs<com::brevant::graphics::BitmapWrapper>();
        return cross && cross->parent();
    }
    // Bounded: with the controls missing the counter never moves.
    void moveTo(int k) {
        // A full round takes 24 taps, so 40 reach any slot from any other.
        for (int i = 0; i < 40 && pad->_InputSetupCOUNTER != k; ++i) tap("Space");
        ASSERT_EQ(pad->_InputSetupCOUNTER, k);
    }
    std::shared_ptr<Actor> cursor() {
        std::shared_ptr<Actor> found;
        // Searches the live actors for type 116, the one that runs ActorEvents_116. The result
        // stays null if there is none.
        engine->allActors->forEach([&](int, const Engine::ObjRef& o) {
            auto a = std::dynamic_pointer_cast<Actor>(o);
            if (a && !a->dead && a->typeID == 116) found = a;
        });
        return found;
    }

    std::shared_ptr<Design_87_87_Controller> pad;
};

TEST_F(GamepadMappingTest, OpensWithEverySlotMissing) {
    EXPECT_EQ(pad->_gamepadinput, "none");
    EXPECT_EQ(game(gameattr::CustomController).array()->length(), 0);
    EXPECT_EQ(pad->_InputSetupLIST->get(7).toText(), "START");
    for (int k = 0; k < 24; ++k) {
        // The type matters as well as the value: a missing slot holds the integer -1, a bound one
        // holds text such as ", 3".
        EXPECT_TRUE(pad->_SavedController->get(k).isInt());
        EXPECT_EQ(pad->_SavedController->get(k).toInt(), -1);
        EXPECT_TRUE(crossShown(k)) << k;
    }
    EXPECT_TRUE(shown(pad->_imgInstconfig));
    EXPECT_TRUE(shown(pad->_imgInstcomplete0));
}

TEST_F(GamepadMappingTest, CursorWraps) {
    // From slot 0 one step back lands on 23, and one step forward from there returns to 0.
    tap("Backspace");
    EXPECT_EQ(pad->_InputSetupCOUNTER, 23);
    tap("Space");
    EXPECT_EQ(pad->_InputSetupCOUNTER, 0);
}

// All 24 slots through injected gamepad inputs: each is bound at once, and
// "Key P" saves the list and goes back to the loading scene.
TEST_F(GamepadMappingTest, MapsAllSlotsAndSaves) {
    // One bound slot is enough to make P refuse. With none bound it would leave the screen
    // instead.
    assign("0, 0");
    tap("Key P");
    EXPECT_FALSE(AttributeSaving::checkData("custom", "controller")) << "P does nothing before all are set";
    // Scene switches happen in whole frames, not in single steps, so the scene is checked only
    // after some have run.
    frames(30);
    EXPECT_EQ(sceneID(), MAPPING);
    // Slot 0 gets "0, 0" a second time here, which is no duplicate because the slot already holds
    // it.
    assignAll();
    EXPECT_TRUE(pad->_CHECKSAVEDLIST);
    EXPECT_TRUE(shown(pad->_imgInstcomplete1));
    EXPECT_FALSE(shown(pad->_imgInstcomplete0));
    for (int k = 0; k < 24; ++k) {
        EXPECT_EQ(state(k), 2);
        // The saved entry is the input id without its first character, so "0, 5" is kept as ", 5",
        // while the engine's map is keyed by the full id.
        EXPECT_EQ(pad->_SavedController->get(k).toText(), ", " + std::to_string(k));
        EXPECT_EQ(Input::_joyControlMap->get("0, " + std::to_string(k)).toText(), Design_87_87_Controller::CONTROLS[k]);
    }
    tap("Key P");
    auto saved = AttributeSaving::loadData("custom", "controller").array();
    ASSERT_TRUE(saved);
    ASSERT_EQ(saved->length(), 24);
    EXPECT_EQ(saved->get(23).toText(), ", 23");
    // Compares the list objects themselves: the game attribute refers to the sheet's own list.
    EXPECT_EQ(game(gameattr::CustomController).array(), pad->_SavedController);
    ASSERT_TRUE(reach(LOADING)) << traces;
}

// Confirming on slot 10 an input that slot 3 holds clears slot 3, shows the
// warning, and the next Enter only dismisses it; P stays refused until slot 3
// has an input again.
TEST_F(GamepadMappingTest, DuplicateTakesTheInputFromTheOtherSlot) {
    assignAll();
    // Slot 10 holds ", 10" at this point. Confirming "0, 3" replaces that, which leaves input 10
    // free for slot 3 at the end of the test.
    moveTo(10);
    assign("0, 3");
    EXPECT_TRUE(pad->_CHECKDUP);
    EXPECT_EQ(state(3), 0);
    EXPECT_EQ(pad->_SavedController->get(3).toInt(), -1);
    EXPECT_TRUE(crossShown(3));
    EXPECT_EQ(pad->_SavedController->get(10).toText(), ", 3");
    EXPECT_TRUE(shown(pad->_imgInstduplicate));
    EXPECT_TRUE(shown(pad->_imgInstcomplete1)) << "the status stays as it was";
    EXPECT_EQ(Input::_joyControlMap->get("0, 3").toText(), "Key A") << "the input now drives slot 10's control";
    tap("KeyEnter");
    EXPECT_FALSE(pad->_CHECKDUP);
    EXPECT_FALSE(pad->_CONFIGURE) << "the Enter only dismissed the warning";
    EXPECT_TRUE(shown(pad->_imgInstconfig));
    // Slot 3 is still empty, so P is refused although the complete picture is showing.
    tap("Key P");
    EXPECT_FALSE(AttributeSaving::checkData("custom", "controller"));
    EXPECT_EQ(sceneID(), MAPPING);
    moveTo(3);
    // Input 10 is no longer held by any slot, so this raises no new duplicate and fills the last
    // gap.
    assign("0, 10");
    tap("Key P");
    EXPECT_TRUE(AttributeSaving::checkData("custom", "controller"));
}

TEST_F(GamepadMappingTest, SameInputOnTheSameSlotAndTheLastInputWins) {
    assign("0, 4");
    // Binding the same input to the same slot again must not count as a duplicate.
    assign("0, 4");
    EXPECT_FALSE(pad->_CHECKDUP);
    EXPECT_EQ(state(0), 2);
    tap("KeyEnter");
    EXPECT_EQ(state(0), 1) << "starting again on an assigned slot";
    EXPECT_TRUE(crossShown(0));
    EXPECT_EQ(pad->_SavedController->get(0).toText(), ", 4") << "the old entry stays until confirmed";
    tap("KeyEnter");
    EXPECT_TRUE(pad->_CONFIGURE) << "Enter while waiting does nothing";
    // Three inputs arrive during one wait and only the last is kept. "1+axis 2" is split into the
    // leading "1", held in _ControllerPOS, and the entry "+axis 2".
    press("0, 5");
    press("0, 6");
    press("1+axis 2");
    tap("KeyEnter");
    EXPECT_EQ(pad->_SavedController->get(0).toText(), "+axis 2");
    EXPECT_EQ(pad->_ControllerPOS, "1");
}

// Without a gamepad nothing can be assigned: before the first assignment,
// even while one waits for its input, "Key P" leaves and saves nothing.
TEST_F(GamepadMappingTest, NothingAssignedLeavesWithoutSaving) {
    // Leaves slot 0 waiting, so P is tried in the middle of an assignment.
    tap("KeyEnter");
    ASSERT_TRUE(pad->_CHECKINPUT);
    tap("Key P");
    ASSERT_TRUE(reach(LOADING)) << traces;
    EXPECT_FALSE(AttributeSaving::checkData("custom", "controller"));
    EXPECT_EQ(game(gameattr::CustomController).array()->length(), 0);
}

// With saving off the store is not written, but the mapping holds for the run.
TEST_F(GamepadMappingTest, NoSaveKeepsTheMappingForTheRun) {
    setGame(gameattr::NOSAVE, true);
    assignAll();
    tap("Key P");
    EXPECT_FALSE(AttributeSaving::checkData("custom", "controller"));
    EXPECT_EQ(game(gameattr::CustomController).array()->length(), 24);
}

// A list that binds one input twice is refused whole: nothing saved, nothing kept, no switch.
TEST_F(GamepadMappingTest, DuplicateBindingIsRefused) {
    assignAll();
    // Writes straight into the list, past the duplicate handling of a confirm. Slot 6 already
    // holds ", 6", so slots 5 and 6 now clash.
    pad->_SavedController->set(5, ", 6");
    // An empty text means that the list is acceptable; here it must give a reason.
    EXPECT_NE(pad->refusal(), "");
    tap("Key P");
    EXPECT_TRUE(traced("The gamepad mapping was not saved")) << traces;
    EXPECT_FALSE(AttributeSaving::checkData("custom", "controller"));
    EXPECT_EQ(game(gameattr::CustomController).array()->length(), 0);
    frames(30);
    EXPECT_EQ(sceneID(), MAPPING);
}

TEST_F(GamepadMappingTest, CursorFollowsTheSlotAndShowsItsState) {
    auto c = cursor();
    ASSERT_TRUE(c);
    auto sheet116 = std::dynamic_pointer_cast<ActorEvents_116>(c->behaviors->find("ActorEvents_116")->script);
    ASSERT_TRUE(sheet116);
    moveTo(2);
    // Gives the cursor's own sheet a whole step with the final counter before its position is
    // read.
    step();
    double x = sheet116->_listxoffsetX->get(2).toNumber(), y = sheet116->_listxoffsetY->get(2).toNumber();
    EXPECT_EQ(c->getX(), x);
    EXPECT_EQ(c->getY(), y);
    EXPECT_EQ(c->getCurrentFrame(), 0);
    tap("KeyEnter");
    step();
    // The frame number equals the slot's state: 0 missing, 1 waiting, 2 assigned.
    EXPECT_EQ(c->getCurrentFrame(), 1);
    press("0, 1");
    tap("KeyEnter");
    step();
    EXPECT_EQ(c->getCurrentFrame(), 2);
    EXPECT_EQ(sheet116->_listButtonState, pad->_listButtonState) << "the same list, not a copy";

    // A state held as text shows frame 0; a slot past the offset lines goes to 0.
    pad->_listButtonState->set(2, "2");
    step();
    EXPECT_EQ(c->getCurrentFrame(), 0);
    // The list now has one entry, held as text with blanks. Slot 0 must read it as the number 40,
    // and slot 30 lies past the end and gives 0.
    sheet116->_listxoffsetX = rt::Array::make({rt::Dynamic(" 40 ")});
    pad->_InputSetupCOUNTER = 0;
    step();
    EXPECT_EQ(c->getX(), 40);
    pad->_InputSetupCOUNTER = 30;
    step();
    EXPECT_EQ(c->getX(), 0);
}

TEST_F(GamepadMappingTest, TheScreenIsDrawn) {
    // Puts both kinds of slot in the picture: slot 0 assigned, slot 1 still waiting with an input
    // received.
    assign("0, 0");
    tap("Space");
    tap("KeyEnter");
    press("0, 7");
    frames(70);
    EXPECT_GT(colours(*shot("gamepad_mapping")), 4u);
}

}  // namespace
