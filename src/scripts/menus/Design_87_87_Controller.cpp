/*
 * Lets the player bind a gamepad input to each control slot. The prompts follow three flags: start
 * marks the slot busy and waits for an input, gamepadPressed records it, and confirm stores and
 * maps it, first taking it from any other slot that holds it. The states, the saved inputs and the
 * cross pictures are parallel lists indexed by slot and have to change together. Each step passes
 * the slot and the states to the cursor actor. leaveAndSave ends the screen when nothing is
 * assigned or when refusal accepts the full mapping.
 */
#include "scripts/menus/Design_87_87_Controller.h"
#include "scripts/GameConstants.h"

#include <cmath>
#include <set>

#include "DataUtils.h"
#include "com/brevant/Input.h"
#include "com/brevant/behavior/Script.h"
#include "com/brevant/models/Actor.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Trace.h"
#include "scripts/TextLines.h"
#include "scripts/GameAttributes.h"
#include "scripts/AttributeRefs.h"

namespace scripts {

namespace {
using com::brevant::behavior::Script;
using com::brevant::models::Actor;

constexpr int CURSOR_TYPE = 116;
constexpr int LOADING_SCENE = 4;
constexpr int PROMPT_X = 140;
constexpr int PROMPT_Y = 170;
constexpr int STATUS_X = 150;
constexpr int STATUS_Y = 450;
constexpr int UNASSIGNED = -1;
// These numbers are sent to the cursor actor, whose onUpdate turns 1 and 2 into frames of the same
// number, so both sides must agree on them.
constexpr int STATE_FREE = 0;
constexpr int STATE_BUSY = 1;
constexpr int STATE_DONE = 2;

// A bound input is a string and the free marker a number, so the type test keeps an input with the
// text "-1" from counting as free.
bool unassigned(const rt::Dynamic& v) { return v.isNumber() && v.toNumber() == UNASSIGNED; }
}  // namespace

const char* const Design_87_87_Controller::LABELS[SLOTS] = {
    "BUTTON A",           "BUTTON B",            "BUTTON X",           "BUTTON Y",          "LEFT BUMPER",
    "RIGHT BUMPER",       "BACK",                "START",              "LEFT STICK - PRESS", "RIGHT STICK - PRESS",
    "LEFT TRIGGER",       "RIGHT TRIGGER",       "LEFT STICK - LEFT",  "LEFT STICK - UP",   "LEFT STICK - RIGHT",
    "LEFT STICK - DOWN",  "RIGHT STICK - LEFT",  "RIGHT STICK - UP",   "RIGHT STICK - RIGHT", "RIGHT STICK - DOWN",
    "D-PAD - LEFT",       "D-PAD - UP",          "D-PAD - RIGHT",      "D-PAD - DOWN"};

// Runs parallel to LABELS: slot 0, "BUTTON A", drives "Space", and slot 23, "D-PAD - DOWN", drives
// "Key Z". Reordering one table alone would bind inputs to the wrong controls.
const char* const Design_87_87_Controller::CONTROLS[SLOTS] = {
    "Space",  "Key W", "Key E", "Key Q",    "Key F", "Key R", "Key G", "Key P",
    "KeyCTRL", "Key V", "Key A", "Key D",   "left",  "up",    "right", "down",
    "Key2",   "Key1",  "Key3",  "Key4",     "Key C", "KeySHIFT", "Key T", "Key Z"};

void Design_87_87_Controller::init() {
    // The attribute starts out empty here and gets the new mapping when leaveAndSave accepts it.
    Script::setGameAttribute(gameattr::CustomController, rt::Array::make());
    set("_gamepadinput", _gamepadinput, std::string("none"));
    Script::createRecycledActorOnLayer(Script::getActorType(CURSOR_TYPE), 0, 0, 0, "1");
    set("_imgInstcomplete0", _imgInstcomplete0, instance("menu/controller/complete0.png"));
    set("_imgInstcomplete1", _imgInstcomplete1, instance("menu/controller/complete1.png"));
    set("_imgInstconfig", _imgInstconfig, instance("menu/controller/config.png"));
    set("_imgInstgamepad1", _imgInstgamepad1, instance("menu/controller/gamepad1.png"));
    set("_imgInstgamepad2", _imgInstgamepad2, instance("menu/controller/gamepad2.png"));
    set("_imgInstduplicate", _imgInstduplicate, instance("menu/controller/duplicate.png"));
    place(_imgInstconfig, PROMPT_X, PROMPT_Y);
    place(_imgInstcomplete0, STATUS_X, STATUS_Y);
    Script::attachImageToLayer(instance("menu/controller.png"), 0, "0", 0, 0, Script::BACK);
    auto states = rt::Array::make();
    auto saved = rt::Array::make();
    for (int k = 0; k < SLOTS; ++k) {
        states->push(STATE_FREE);
        saved->push(UNASSIGNED);
    }
    set("_listButtonState", _listButtonState, states);
    set("_SavedController", _SavedController, saved);
    set("_listIMGXinstance", _listIMGXinstance, rt::Array::make());
    set("_gettext", _gettext, DataUtils::getTextData("menu/xoffset_x.txt"));
    set("_listPOSxoffsetX", _listPOSxoffsetX, TextLines::list(_gettext));
    set("_gettext", _gettext, DataUtils::getTextData("menu/xoffset_y.txt"));
    set("_listPOSxoffsetY", _listPOSxoffsetY, TextLines::list(_gettext));
    for (int k = 0; k < SLOTS; ++k) {
        _listIMGXinstance->push(rt::Dynamic(rt::Ref<rt::Object>(instance("menu/x.png"))));
        // Each slot starts free and so shows its cross. This needs the picture just pushed and
        // both offset lists loaded above, since showCross reads all three.
        showCross(k);
    }
    auto labels = rt::Array::make();
    for (const char* l : LABELS) labels->push(l);
    set("_InputSetupLIST", _InputSetupLIST, labels);

    using T = Design_87_87_Controller;
    onStep(&T::everyStep);
    onKey("Space", Edge::Press, &T::nextSlot);
    onKey("Backspace", Edge::Press, &T::previousSlot);
    onKey("KeyEnter", Edge::Press, &T::enter);
    std::weak_ptr<rt::Object> weak = weak_from_this();
    // This listener does not go through onKey, so it checks for itself that the sheet still exists
    // and is enabled.
    Script::addAnyGamepadPressedListener(rt::Function([weak](const rt::Args& args) {
        auto self = std::static_pointer_cast<T>(weak.lock());
        if (self && self->behaviorEnabled() && !args.empty()) self->gamepadPressed(args[0].toText());
        return rt::Dynamic();
    }));
    onKey("Key P", Edge::Press, &T::leaveAndSave);
    drawWith(&T::onDraw);
}

int Design_87_87_Controller::slot() const {
    int c = rt::intPart(_InputSetupCOUNTER);
    // A counter out of range falls back to slot 0, so callers can index the tables with the result
    // unchecked.
    return c < 0 || c >= SLOTS ? 0 : c;
}

void Design_87_87_Controller::place(const ImageInstance& img, int x, int y) {
    Script::attachImageToLayer(img, 0, "0", x, y, Script::FRONT);
}

void Design_87_87_Controller::showCross(int k) {
    auto at = [&](const rt::Ref<rt::Array>& list) {
        // A missing offset, or one that is not a number, counts as 0, so the cross is still shown,
        // at that edge of the layer.
        if (!list || k >= list->length()) return 0;
        double v = rt::parseFloat(list->get(k).toText());
        return std::isnan(v) ? 0 : rt::intPart(v);
    };
    auto cross = _listIMGXinstance ? _listIMGXinstance->get(k).objectAs<com::brevant::graphics::BitmapWrapper>() : nullptr;
    if (cross) place(cross, at(_listPOSxoffsetX), at(_listPOSxoffsetY));
}

void Design_87_87_Controller::everyStep() {
    auto cursors = Script::getActorsOfType(Script::getActorType(CURSOR_TYPE)).array();
    for (int i = 0; cursors && i < cursors->length(); ++i) {
        auto a = cursors->get(i).objectAs<Actor>();
        if (!a || a->dead || a->recycled) continue;
        const AttributeRef &counter = attr::padcursor::InputSetupCOUNTER, &buttons = attr::padcursor::listButtonState;
        // The values are written anew on every step, so the code that changes the slot or a state
        // need not notify the cursor.
        a->setValue(counter.behavior, counter.field, _InputSetupCOUNTER);
        a->setValue(buttons.behavior, buttons.field, _listButtonState);
    }
}

void Design_87_87_Controller::nextSlot() {
    // The selection is frozen while a slot is being bound, because confirm writes to whatever slot
    // is current at that moment.
    if (_CONFIGURE) return;
    set("_InputSetupCOUNTER", _InputSetupCOUNTER, _InputSetupCOUNTER + 1);
    // Moving on from slot 23 gives 24, which wraps to 0.
    if (_InputSetupCOUNTER > SLOTS - 1) set("_InputSetupCOUNTER", _InputSetupCOUNTER, 0.0);
}

void Design_87_87_Controller::previousSlot() {
    if (_CONFIGURE) return;
    set("_InputSetupCOUNTER", _InputSetupCOUNTER, _InputSetupCOUNTER - 1);
    if (_InputSetupCOUNTER < 0) set("_InputSetupCOUNTER", _InputSetupCOUNTER, static_cast<double>(SLOTS - 1));
}

// Splits the id: "0abc" gives "0" as the controller position and "abc" as the input, and confirm
// joins them again for the mapping call. The empty test is needed because substr(1) throws on an
// empty string, while substr(0, 1) does not.
void Design_87_87_Controller::gamepadPressed(const std::string& id) {
    set("_gamepadinput", _gamepadinput, id.empty() ? std::string() : id.substr(1));
    set("_ControllerPOS", _ControllerPOS, id.substr(0, 1));
    // The input is recorded before this test, so another press made before confirming replaces the
    // choice; only the prompt change is limited to the first press.
    if (!_CHECKINPUT) return;
    set("_CHECKINPUT", _CHECKINPUT, false);
    place(_imgInstgamepad2, PROMPT_X, PROMPT_Y);
    Script::removeImage(_imgInstgamepad1);
}

void Design_87_87_Controller::enter() {
    // The order matters. After a duplicate, _CHECKDUP stays set, so the next press just closes the
    // notice. While an input is awaited the key is ignored, and confirming needs a slot in
    // progress with an input recorded.
    if (_CHECKDUP) {
        dismiss();
    } else if (_CHECKINPUT) {
        return;
    } else if (_CONFIGURE && _gamepadinput != "none") {
        confirm();
    } else {
        start();
    }
}

void Design_87_87_Controller::dismiss() {
    set("_CHECKDUP", _CHECKDUP, false);
    place(_imgInstconfig, PROMPT_X, PROMPT_Y);
    Script::removeImage(_imgInstduplicate);
}

void Design_87_87_Controller::start() {
    int c = slot();
    // A finished slot lost its cross in confirm, so binding it again puts the cross back. Its old
    // input stays in _SavedController until confirm overwrites it.
    if (_listButtonState->get(c).toNumber() == STATE_DONE) showCross(c);
    _listButtonState->set(c, STATE_BUSY);
    propertyChanged("_listButtonState", _listButtonState);
    set("_CONFIGURE", _CONFIGURE, true);
    set("_CHECKINPUT", _CHECKINPUT, true);
    place(_imgInstgamepad1, PROMPT_X, PROMPT_Y);
    Script::removeImage(_imgInstconfig);
}

void Design_87_87_Controller::confirm() {
    int c = slot();
    set("_CHECKDUP", _CHECKDUP, false);
    // An input is held by one slot only: take it from the first other slot that has it.
    for (set("_LOOPCHECK", _LOOPCHECK, 0.0); _LOOPCHECK < _SavedController->length();
         set("_LOOPCHECK", _LOOPCHECK, _LOOPCHECK + 1)) {
        int d = rt::intPart(_LOOPCHECK);
        rt::Dynamic held = _SavedController->get(d);
        // If slot 0 holds "abc" and slot 3 is now given "abc", slot 0 becomes free again with its
        // cross shown. The d != c test lets a slot be given the input it already has.
        if (held.isString() && held.stringValue() == _gamepadinput && d != c) {
            set("_CHECKDUP", _CHECKDUP, true);
            _listButtonState->set(d, STATE_FREE);
            showCross(d);
            _SavedController->set(d, UNASSIGNED);
            // One match is enough: earlier confirmations have removed duplicates in the same way,
            // so at most one other slot can hold this input.
            break;
        }
    }
    set("_LOOPCHECK", _LOOPCHECK, 0.0);
    set("_CONFIGURE", _CONFIGURE, false);
    Script::removeImage(_imgInstgamepad2);
    // After a duplicate the notice takes the place of the usual prompt until dismiss swaps them
    // back.
    place(_CHECKDUP ? _imgInstduplicate : _imgInstconfig, PROMPT_X, PROMPT_Y);
    _listButtonState->set(c, STATE_DONE);
    if (auto cross = _listIMGXinstance->get(c).objectAs<com::brevant::graphics::BitmapWrapper>())
        Script::removeImage(cross);
    _SavedController->set(c, _gamepadinput);
    propertyChanged("_listButtonState", _listButtonState);
    propertyChanged("_SavedController", _SavedController);
    set("_CHECKSAVEDLIST", _CHECKSAVEDLIST, true);
    // Completeness is worked out afresh each time, because taking an input from another slot can
    // make a full mapping incomplete again.
    for (int k = 0; k < _SavedController->length(); ++k)
        if (unassigned(_SavedController->get(k))) {
            set("_CHECKSAVEDLIST", _CHECKSAVEDLIST, false);
            break;
        }
    if (_CHECKSAVEDLIST) {
        place(_imgInstcomplete1, STATUS_X, STATUS_Y);
        Script::removeImage(_imgInstcomplete0);
        Script::removeImage(_imgInstconfig);
    }
    // The mapping call is made for each confirmed slot at once and does not wait for the player to
    // save.
    com::brevant::Input::mapJoystickButton(_ControllerPOS + _gamepadinput, CONTROLS[c]);
}

// Returns the reason for the first slot that fails, or an empty text when the mapping is
// acceptable.
std::string Design_87_87_Controller::refusal() const {
    if (!_SavedController || _SavedController->length() != SLOTS) return "the mapping does not hold 24 slots";
    std::set<std::string> seen;
    for (int k = 0; k < SLOTS; ++k) {
        rt::Dynamic v = _SavedController->get(k);
        if (!v.isString() || v.stringValue().empty()) return std::string("slot \"") + LABELS[k] + "\" has no input";
        // insert reports false if an earlier slot already had this input, so the message names the
        // later of the two.
        if (!seen.insert(v.stringValue()).second)
            return std::string("the input of slot \"") + LABELS[k] + "\" is bound twice";
    }
    return "";
}

// A null or empty list also counts as nothing assigned, which lets the player leave.
bool Design_87_87_Controller::nothingAssigned() const {
    for (int k = 0; _SavedController && k < _SavedController->length(); ++k)
        if (!unassigned(_SavedController->get(k))) return false;
    return true;
}

void Design_87_87_Controller::leaveAndSave() {
    // Without a gamepad no slot can ever be assigned, so the screen could not
    // be left: before the first assignment "Key P" leaves with nothing saved.
    if (nothingAssigned()) {
        switchWithFades(LOADING_SCENE, MENU_FADE, MENU_FADE);
        return;
    }
    // Completeness alone is not enough: binding a finished slot again leaves _CHECKSAVEDLIST set
    // while its new input is still open, so a slot in progress blocks leaving as well.
    if (!_CHECKSAVEDLIST || _CONFIGURE) return;
    // A mapping that binds one input twice or leaves a slot empty would drive
    // the wrong controls at every later start: it is neither saved nor kept.
    if (std::string why = refusal(); !why.empty()) {
        rt::traceHere("The gamepad mapping was not saved: " + why);
        return;
    }
    switchWithFades(LOADING_SCENE, MENU_FADE, MENU_FADE);
    // NOSAVE holds back the stored copy only; the attribute below is set either way, so the
    // mapping is still handed to the running game.
    if (!gameFlag(gameattr::NOSAVE)) saveFields("controller", {{"custom", _SavedController}});
    Script::setGameAttribute(gameattr::CustomController, _SavedController);
}

void Design_87_87_Controller::onDraw(com::brevant::graphics::G& g) {
    int c = slot();
    g.drawString(_ControllerPOS + _gamepadinput, 700, 500);
    g.drawString(_InputSetupLIST ? _InputSetupLIST->get(c).toText() : std::string(), 600, 150);
    // A missing list is treated like a free slot, so the text "missing!" is drawn for both.
    rt::Dynamic held = _SavedController ? _SavedController->get(c) : rt::Dynamic(UNASSIGNED);
    g.drawString(unassigned(held) ? std::string("missing!") : held.toText(), 700, 530);
}

void Design_87_87_Controller::describe(rt::ClassBuilder<Design_87_87_Controller>& c) {
    using T = Design_87_87_Controller;
    c.name("scripts.Design_87_87_Controller")
        .base<com::brevant::behavior::SceneScript>()
        .attribute("_gamepadinput", "gamepad_input", &T::_gamepadinput)
        .attribute("_CONFIGURE", "CONFIGURE", &T::_CONFIGURE)
        .attribute("_InputSetupCOUNTER", "InputSetup_COUNTER", &T::_InputSetupCOUNTER)
        .attribute("_InputSetupLIST", "InputSetup_LIST", &T::_InputSetupLIST)
        .attribute("_SavedController", "Saved_Controller", &T::_SavedController)
        .attribute("_CustomConttroler", "Custom_Conttroler", &T::_CustomConttroler)
        .attribute("_listButtonState", "list_ButtonState", &T::_listButtonState)
        .attribute("_listIMGXinstance", "listIMG_Xinstance", &T::_listIMGXinstance)
        .attribute("_listPOSxoffsetX", "listPOS_xoffset_X", &T::_listPOSxoffsetX)
        .attribute("_listPOSxoffsetY", "listPOS_xoffset_Y", &T::_listPOSxoffsetY)
        .attribute("_gettext", "get_text", &T::_gettext)
        .attribute("_savedinput", "saved_input", &T::_savedinput)
        .attribute("_CHECKSAVEDLIST", "CHECK_SAVEDLIST", &T::_CHECKSAVEDLIST)
        .attribute("_CHECKDUP", "CHECK_DUP", &T::_CHECKDUP)
        .attribute("_LOOPCHECK", "LOOP_CHECK", &T::_LOOPCHECK)
        .attribute("_CHECKINPUT", "CHECK_INPUT", &T::_CHECKINPUT)
        .attribute("_imgInstcomplete0", "imgInst_complete0", &T::_imgInstcomplete0)
        .attribute("_imgInstcomplete1", "imgInst_complete1", &T::_imgInstcomplete1)
        .attribute("_imgInstconfig", "imgInst_config", &T::_imgInstconfig)
        .attribute("_imgInstgamepad1", "imgInst_gamepad1", &T::_imgInstgamepad1)
        .attribute("_imgInstgamepad2", "imgInst_gamepad2", &T::_imgInstgamepad2)
        .attribute("_imgInstduplicate", "imgInst_duplicate", &T::_imgInstduplicate)
        .attribute("_ControllerPOS", "ControllerPOS", &T::_ControllerPOS);
}

}  // namespace scripts
