/*
 * Turns stage events into input state that game code can poll, and passes them on to the engine's
 * listener lists. Handlers record what goes down and up between two calls of update(); check()
 * reads what is held, pressed() and released() read those records, and update() clears them, so
 * polling must come before it. Gamepad events take the same road: a mapped button, axis or hat is
 * sent on as a simulated key of its control. All state is static and shared, which is why
 * resetStatics() must also take the handlers off the stage.
 */
#include "com/brevant/Input.h"

#include <cmath>
#include <algorithm>
#include <cstdlib>

#include "com/brevant/Engine.h"
#include "platform/display/Sprite.h"
#include "com/brevant/JoystickButton.h"
#include "platform/display/Stage.h"
#include "platform/events/EventDispatcher.h"
#include "platform/events/GestureEvent.h"
#include "platform/events/JoystickEvent.h"
#include "platform/events/KeyboardEvent.h"
#include "platform/events/MouseEvent.h"
#include "platform/events/TouchEvent.h"
#include "platform/input/Accelerometer.h"
#include "platform/input/Multitouch.h"
#include "platform/system/SharedObject.h"
#include "runtime/AnonObject.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Convert.h"
#include "runtime/Reflect.h"
#include "runtime/StringMap.h"
#include "runtime/TextError.h"
#include "runtime/Trace.h"

namespace com::brevant {

using platform::events::GestureEvent;
using platform::events::JoystickEvent;
using platform::events::KeyboardEvent;
using platform::events::MouseEvent;
using platform::events::TouchEvent;

// Text typed so far, built from key codes by updateKeyString().
std::string Input::keyString;
rt::Dynamic Input::lastEvent;
// Code of the latest key-down event, including codes that are otherwise rejected as keys.
int Input::lastKey = 0;
double Input::mouseX = 0;
double Input::mouseY = 0;
// Held state: true from button down to button up. mouseUp is its counterpart and stays true until
// the next press.
bool Input::mouseDown = false;
bool Input::mouseUp = false;
// True from the event until the next update(), as are mouseReleased and the right and middle
// versions.
bool Input::mousePressed = false;
bool Input::mouseReleased = false;
bool Input::mouseWheel = false;
bool Input::rightMouseDown = false;
bool Input::rightMouseUp = false;
bool Input::rightMousePressed = false;
bool Input::rightMouseReleased = false;
bool Input::middleMouseDown = false;
bool Input::middleMouseUp = false;
bool Input::middleMousePressed = false;
bool Input::middleMouseReleased = false;
// Delta of the latest wheel event since update(), not a sum of several.
int Input::mouseWheelDelta = 0;
double Input::accelX = 0;
double Input::accelY = 0;
double Input::accelZ = 0;
// How far an axis must move from the centre, either way, before it counts as pushed.
double Input::joySensitivity = 0.12;
bool Input::multiTouchEnabled = false;
// Touches in progress, keyed by touch ID as text. Null when the platform has no touch support.
rt::Ref<rt::StringMap> Input::multiTouchPoints;
int Input::numTouches = 0;
// Swipe waiting for the next update(): 0 left, 1 right, 2 up, 3 down, -1 none.
int Input::swipeDirection = 0;
bool Input::swipedUp = false;
bool Input::swipedDown = false;
bool Input::swipedLeft = false;
bool Input::swipedRight = false;
// Carries the settings while a configuration is being saved or loaded, and is null otherwise.
rt::Ref<rt::StringMap> Input::joyData;
bool Input::_joystickEnabled = false;
bool Input::_enabled = false;
// Held flag per key code, grown as higher codes arrive. _keyNum must stay equal to the number of
// true entries.
std::vector<bool> Input::_key;
int Input::_keyNum = 0;
// Codes pressed since the last update() fill the first _pressNum places; _release works the same
// way.
std::vector<int> Input::_press;
int Input::_pressNum = 0;
std::vector<int> Input::_release;
int Input::_releaseNum = 0;
rt::Ref<rt::IntMap> Input::_joyControllerReady = rt::IntMap::make();
// Per device, the horizontal and vertical hat direction, each -1, 0 or 1.
rt::Ref<rt::IntMap> Input::_joyHatState = rt::IntMap::make();
// Per device, one direction per axis, -1, 0 or 1, after the sensitivity is applied.
// _joyAxisPressure has the raw values beside it.
rt::Ref<rt::IntMap> Input::_joyAxisState = rt::IntMap::make();
rt::Ref<rt::IntMap> Input::_joyAxisPressure = rt::IntMap::make();
rt::Ref<rt::IntMap> Input::_joyButtonState = rt::IntMap::make();
// Gamepad id text to control name. _controlButtonMap is the reverse, control name to a list of
// buttons, so a change to one must be matched in the other.
rt::Ref<rt::StringMap> Input::_joyControlMap = rt::StringMap::make();
rt::Ref<rt::StringMap> Input::_controlButtonMap = rt::StringMap::make();
// Control name to an array of key codes.
rt::Ref<rt::StringMap> Input::_control = rt::StringMap::make();

namespace {

// The three questions asked of a key: is it held, did it go down, or did it go up since the last
// update().
enum class Query { Check, Pressed, Released };

// Handlers registered by enable(), kept so a reset can take them off again.
struct Registration {
    // Weak, so this list does not keep the stage or the root alive.
    std::weak_ptr<platform::events::EventDispatcher> target;
    std::string type;
    platform::events::Listener listener;
};

std::vector<Registration>& registrations() {
    // Built on first use, so it does not depend on the order in which statics of different source
    // files are set up.
    static std::vector<Registration> list;
    return list;
}

// Adds a handler and remembers the very listener object that was added, since resetStatics() needs
// the same one to remove it.
template <class E>
void listen(const std::shared_ptr<platform::events::EventDispatcher>& target, const char* type,
            void (*handler)(const E&), int priority) {
    auto listener = platform::events::makeTypedListener<E>([handler](E& e) { handler(e); });
    target->addEventListener(type, listener, false, priority);
    registrations().push_back({target, type, listener});
}

// A code outside the array is simply not held; asking does not grow the array.
bool isDown(int code) { return code >= 0 && code < static_cast<int>(Input::_key.size()) && Input::_key[code]; }

void setDown(int code, bool down) {
    // Callers must have ruled out negative codes, which would pass this size test and index before
    // the array. The MAX_KEY_CODE test in the handlers also bounds how far it can grow.
    if (code >= static_cast<int>(Input::_key.size())) Input::_key.resize(code + 1, false);
    Input::_key[code] = down;
}

// The arrays are never shortened: entries past the count are stale -1s.
void record(std::vector<int>& list, int& count, int code) {
    // Reuses a cleared place before growing: [-1, -1] with count 0 and code 65 becomes [65, -1]
    // with count 1.
    if (count < static_cast<int>(list.size()))
        list[count] = code;
    else
        list.push_back(code);
    ++count;
}

void clearRecord(std::vector<int>& list, int& count) {
    // The used entries are overwritten because contains() searches the whole list without looking
    // at the count; a stale code would still read as pressed.
    for (int i = count - 1; i >= 0; --i) list[i] = -1;
    count = 0;
}

// Finding the -1 filler is no concern: keyTest() sends negative codes to anyKey() before it gets
// here.
bool contains(const std::vector<int>& list, int code) {
    for (int k : list)
        if (k == code) return true;
    return false;
}

bool anyKey(Query q) {
    switch (q) {
        case Query::Check: return Input::_keyNum > 0;
        case Query::Pressed: return Input::_pressNum != 0;
        case Query::Released: return Input::_releaseNum != 0;
    }
    return false;
}

bool keyTest(int code, Query q) {
    // A negative code stands for any key.
    if (code < 0) return anyKey(q);
    switch (q) {
        case Query::Check: return isDown(code);
        case Query::Pressed: return contains(Input::_press, code);
        case Query::Released: return contains(Input::_release, code);
    }
    return false;
}

bool query(const rt::Dynamic& v, Query q) {
    if (v.isString()) {
        // A string is a control name, true when one of its keys passes the test. An undefined
        // control is false.
        auto keys = Input::_control ? Input::_control->get(v.stringValue()).array() : nullptr;
        if (!keys) return false;
        for (int i = keys->length() - 1; i >= 0; --i)
            if (keyTest(keys->get(i).toInt(), q)) return true;
        return false;
    }
    // The sign is tested on the number itself, before the conversion to int can drop a fraction:
    // -0.5 still means any key.
    if (v.isNumber() && v.toNumber() < 0) return anyKey(q);
    return keyTest(v.toInt(), q);
}

// Takes a pointer to the member, so the list is read from the engine that is current when the
// event arrives, not from one captured earlier.
void runWithEvent(rt::Ref<rt::Array> Engine::*list, const rt::Dynamic& event) {
    auto engine = Engine::engine;
    if (engine) Engine::invokeListeners2((*engine).*list, event);
}

// Key codes of the digits, the letters and the space bar.
bool typable(int c) { return (c >= 48 && c <= 57) || (c >= 65 && c <= 90) || c == 32; }

void updateKeyString(int c) {
    // Code 8 is Backspace; on an empty string it does nothing.
    if (c == 8) {
        if (!Input::keyString.empty()) Input::keyString.pop_back();
        return;
    }
    if (!typable(c)) return;
    // The limit is checked before the append, so the string can hold one more.
    if (static_cast<int>(Input::keyString.size()) > Input::kKeyStringMax) Input::keyString.erase(0, 1);
    // The key code itself is stored as the character, so letters come out in upper case whatever
    // the state of Shift.
    Input::keyString += static_cast<char>(c);
}

rt::Ref<rt::Array> controlKeys(const std::string& control) {
    return Input::_control ? Input::_control->get(control).array() : nullptr;
}

// Acts out a key event for a control, through the same handlers as the real keyboard, so held
// state, records, typed text and any-key listeners change as they would for a real key. The
// control's own listeners are called afterwards.
void simulate(const std::string& control, bool press) {
    auto keys = controlKeys(control);
    // An undefined control has no key to act for.
    if (!keys) return;
    // The first key stands for the whole control. A control defined with an empty list acts as key
    // 0, so its listeners still run.
    int k = keys->length() > 0 ? keys->get(0).toInt() : 0;
    KeyboardEvent e(press ? KeyboardEvent::KEY_DOWN : KeyboardEvent::KEY_UP, true, false, k, k);
    if (press)
        Input::onKeyDown(e);
    else
        Input::onKeyUp(e);
    auto engine = Engine::engine;
    if (!engine || !engine->keyPollOccurred || !engine->whenKeyPressedListeners) return;
    auto list = engine->whenKeyPressedListeners->get(control).array();
    // Listeners get two opposite flags, pressed and released: true, false for a press and false,
    // true for a release.
    if (list) Engine::invokeListeners3(list, press, !press);
}

// Stage position to game position: (250 - 50) / 2 = 100. A scale of 0 counts as 1 to avoid
// dividing by zero.
double scaled(double stage, double offset, double scale) { return (stage - offset) / (scale != 0 ? scale : 1); }

// Events called by name arrive as values; their fields are read by name.
KeyboardEvent keyEventOf(const rt::Args& a, const char* type) {
    // Just the key code is taken over; it doubles as the character code, and modifier keys are not
    // read.
    int code = rt::getProperty(rt::detail::argAt(a, 0), "keyCode").toInt();
    return KeyboardEvent(type, true, false, code, code);
}

MouseEvent mouseEventOf(const rt::Args& a, const char* type) {
    MouseEvent e(type);
    e.delta = rt::getProperty(rt::detail::argAt(a, 0), "delta").toInt();
    return e;
}

TouchEvent touchEventOf(const rt::Args& a, const char* type) {
    return TouchEvent(type, true, false, rt::getProperty(rt::detail::argAt(a, 0), "touchPointID").toInt());
}

}  // namespace

// Listeners look fields up by name, so the typed event is copied into a plain object. The names
// are part of what scripts rely on.
rt::Dynamic Input::eventValue(const KeyboardEvent& e) {
    return rt::AnonObject::make({{"type", e.type},
                                 {"keyCode", e.keyCode},
                                 {"charCode", e.charCode},
                                 {"keyLocation", e.keyLocation},
                                 {"ctrlKey", e.ctrlKey},
                                 {"altKey", e.altKey},
                                 {"shiftKey", e.shiftKey}});
}

rt::Dynamic Input::eventValue(const TouchEvent& e) {
    return rt::AnonObject::make({{"type", e.type},
                                 {"touchPointID", e.touchPointID},
                                 {"isPrimaryTouchPoint", e.isPrimaryTouchPoint},
                                 {"localX", e.localX},
                                 {"localY", e.localY},
                                 {"stageX", e.stageX},
                                 {"stageY", e.stageY},
                                 {"pressure", e.pressure}});
}

// --- keyboard, mouse, touch and swipe ---

void Input::enable() {
    auto stage = Engine::stage;
    // Without a stage nothing is marked as enabled, so a later call can still succeed. A second
    // call after success must not add the handlers again, or events would be handled twice.
    if (_enabled || !stage) return;
    listen<KeyboardEvent>(stage, KeyboardEvent::KEY_DOWN, &Input::onKeyDown, 2);
    listen<KeyboardEvent>(stage, KeyboardEvent::KEY_UP, &Input::onKeyUp, 2);
    listen<MouseEvent>(stage, MouseEvent::MOUSE_DOWN, &Input::onMouseDown, 2);
    listen<MouseEvent>(stage, MouseEvent::MOUSE_UP, &Input::onMouseUp, 2);
    listen<MouseEvent>(stage, MouseEvent::MOUSE_WHEEL, &Input::onMouseWheel, 2);
    listen<MouseEvent>(stage, MouseEvent::RIGHT_MOUSE_DOWN, &Input::onRightMouseDown, 2);
    listen<MouseEvent>(stage, MouseEvent::RIGHT_MOUSE_UP, &Input::onRightMouseUp, 2);
    listen<MouseEvent>(stage, MouseEvent::MIDDLE_MOUSE_DOWN, &Input::onMiddleMouseDown, 2);
    listen<MouseEvent>(stage, MouseEvent::MIDDLE_MOUSE_UP, &Input::onMiddleMouseUp, 2);
    multiTouchEnabled = platform::input::Multitouch::supportsTouchEvents();
    if (multiTouchEnabled) {
        // Made before the touch handlers are added, as those skip storing when it is null.
        multiTouchPoints = rt::StringMap::make();
        platform::input::Multitouch::setInputMode(platform::input::Multitouch::TOUCH_POINT);
        listen<TouchEvent>(stage, TouchEvent::TOUCH_BEGIN, &Input::onTouchBegin, 0);
        listen<TouchEvent>(stage, TouchEvent::TOUCH_MOVE, &Input::onTouchMove, 0);
        listen<TouchEvent>(stage, TouchEvent::TOUCH_END, &Input::onTouchEnd, 0);
    }
    // Swipes come from the gesture recogniser on the game's root.
    if (Engine::engine && Engine::engine->root)
        listen<GestureEvent>(Engine::engine->root, GestureEvent::SWIPE, &Input::onSwipe, 0);
    mouseX = mouseY = 0;
    accelX = accelY = accelZ = 0;
    // The static starts at 0, which means left; without this the first update() would report a
    // swipe that did not happen.
    swipeDirection = -1;
    swipedLeft = swipedRight = swipedUp = swipedDown = false;
    numTouches = 0;
    _enabled = true;
}

void Input::define(const std::string& control, const rt::Ref<rt::Array>& keys) {
    if (!_control) _control = rt::StringMap::make();
    // Defining a control again replaces its keys instead of adding to them.
    _control->set(control, keys);
}

rt::Ref<rt::StringMap> Input::getControlMap() { return _control; }

bool Input::check(const rt::Dynamic& control) { return query(control, Query::Check); }

// True from the key's down event until the next update(), however long it stays held; a quick tap
// is seen even if the key is up again.
bool Input::pressed(const rt::Dynamic& control) { return query(control, Query::Pressed); }

bool Input::released(const rt::Dynamic& control) { return query(control, Query::Released); }

// Position of the first match, or -1 for a null list or an absent value.
int Input::indexOf(const rt::Ref<rt::Array>& list, int value) {
    if (!list) return -1;
    for (int i = 0; i < list->length(); ++i)
        if (list->get(i) == rt::Dynamic(value)) return i;
    return -1;
}

void Input::simulateKeyPress(const std::string& control) { simulate(control, true); }

void Input::simulateKeyRelease(const std::string& control) { simulate(control, false); }

void Input::update() {
    // Swipe flags last for one round: those set below are cleared by the following call.
    swipedLeft = swipedRight = swipedUp = swipedDown = false;
    if (swipeDirection >= 0) {
        // The order must match the direction numbers that onSwipe() stores.
        bool* flags[] = {&swipedLeft, &swipedRight, &swipedUp, &swipedDown};
        if (swipeDirection < 4) *flags[swipeDirection] = true;
        auto engine = Engine::engine;
        // Called after the flag is set, so a listener can ask which way the swipe went.
        if (engine && engine->whenSwipedListeners) Engine::invokeListeners(engine->whenSwipedListeners);
        swipeDirection = -1;
    }
    if (platform::input::Accelerometer::isSupported()) {
        auto reading = platform::input::Accelerometer::current();
        accelX = reading.x;
        accelY = reading.y;
        accelZ = reading.z;
    }
    if (auto stage = Engine::stage) {
        // The position is read from the stage here and not from mouse events, so it changes once
        // per update.
        mouseX = scaled(stage->mouseX(), Engine::screenOffsetX, Engine::screenScaleX);
        mouseY = scaled(stage->mouseY(), Engine::screenOffsetY, Engine::screenScaleY);
    }
    // Clears the records of what changed. The held flags in _key and mouseDown stay until the
    // matching up event.
    clearRecord(_press, _pressNum);
    clearRecord(_release, _releaseNum);
    mousePressed = mouseReleased = false;
    rightMousePressed = rightMouseReleased = false;
    middleMousePressed = middleMouseReleased = false;
    mouseWheelDelta = 0;
}

void Input::onKeyDown(const KeyboardEvent& e) {
    int c = e.keyCode;
    // Stored ahead of the range test, so that codes which are not accepted as keys can still be
    // read from it.
    lastKey = c;
    // Platform-private codes above the limit, and negative ones, are not keys.
    if (c > MAX_KEY_CODE || c < 0) return;
    // Outside the test for a new press: while a key is held and its down event repeats, the
    // character is typed again.
    updateKeyString(c);
    // A repeated down event must not count twice, or _keyNum would stay above 0 after the release.
    if (!isDown(c)) {
        setDown(c, true);
        ++_keyNum;
        record(_press, _pressNum, c);
    }
    // Listeners hear repeated down events too, unlike pressed().
    runWithEvent(&Engine::whenAnyKeyPressedListeners, eventValue(e));
}

void Input::onKeyUp(const KeyboardEvent& e) {
    int c = e.keyCode;
    if (c > MAX_KEY_CODE || c < 0) return;
    // An up event for a key that is not held, such as one pressed before the handlers were added,
    // leaves the count and the record alone, so _keyNum does not fall below 0. Listeners are told
    // all the same.
    if (isDown(c)) {
        setDown(c, false);
        --_keyNum;
        record(_release, _releaseNum, c);
    }
    runWithEvent(&Engine::whenAnyKeyReleasedListeners, eventValue(e));
}

void Input::onMouseDown(const MouseEvent&) {
    // A second down event while the button is held does not set mousePressed again.
    if (mouseDown) return;
    mouseDown = true;
    mouseUp = false;
    mousePressed = true;
}

void Input::onMouseUp(const MouseEvent&) {
    // No test for a held button here: an up event whose down was not seen still counts as a
    // release.
    mouseDown = false;
    mouseUp = true;
    mouseReleased = true;
}

void Input::onRightMouseDown(const MouseEvent&) {
    // Same rule as for the left button, with its own set of flags.
    if (rightMouseDown) return;
    rightMouseDown = true;
    rightMouseUp = false;
    rightMousePressed = true;
}

void Input::onRightMouseUp(const MouseEvent&) {
    rightMouseDown = false;
    rightMouseUp = true;
    rightMouseReleased = true;
}

void Input::onMiddleMouseDown(const MouseEvent&) {
    // The middle button keeps a third set of flags, so the buttons can be held independently.
    if (middleMouseDown) return;
    middleMouseDown = true;
    middleMouseUp = false;
    middleMousePressed = true;
}

void Input::onMiddleMouseUp(const MouseEvent&) {
    middleMouseDown = false;
    middleMouseUp = true;
    middleMouseReleased = true;
}

void Input::onMouseWheel(const MouseEvent& e) {
    mouseWheel = true;
    mouseWheelDelta = e.delta;
}

void Input::onTouchBegin(const TouchEvent& e) {
    rt::Dynamic value = eventValue(e);
    // Listeners run before the point is stored, so multiTouchPoints does not yet contain the new
    // touch when they look.
    runWithEvent(&Engine::whenMTStartListeners, value);
    if (multiTouchPoints) multiTouchPoints->set(std::to_string(e.touchPointID), value);
    ++numTouches;
}

void Input::onTouchMove(const TouchEvent& e) {
    rt::Dynamic value = eventValue(e);
    // During this call the table still has the touch's previous position, which lets a listener
    // compare it with the new one.
    runWithEvent(&Engine::whenMTDragListeners, value);
    if (multiTouchPoints) multiTouchPoints->set(std::to_string(e.touchPointID), value);
}

void Input::onTouchEnd(const TouchEvent& e) {
    // The point is removed after the listeners have run, so they can still look up its last stored
    // position.
    runWithEvent(&Engine::whenMTEndListeners, eventValue(e));
    if (multiTouchPoints) multiTouchPoints->remove(std::to_string(e.touchPointID));
    --numTouches;
}

// Only notes the direction; update() sets the flag and calls the listeners. A second swipe before
// that replaces the first. x = -8, y = 3 gives 0, left; x = 5, y = -5 is a tie and gives 2, up.
void Input::onSwipe(const GestureEvent& e) {
    double x = e.extra.x;
    double y = e.extra.y;
    // A tie goes to the vertical direction.
    if (std::fabs(y) >= std::fabs(x))
        swipeDirection = y <= 0 ? 2 : 3;
    else
        swipeDirection = x <= 0 ? 0 : 1;
}

// --- gamepads ---

namespace {

bool deviceReady(int d) { return Input::_joyControllerReady->get(d).toFlag(); }

rt::Ref<rt::Array> stateOf(const rt::Ref<rt::IntMap>& map, int d) {
    // A list made here is filed at once, so what the caller writes into it is kept.
    auto list = map->get(d).array();
    if (!list) {
        list = rt::Array::make();
        map->set(d, list);
    }
    return list;
}

void ensureDevice(const JoystickEvent& e) {
    if (!deviceReady(e.device)) Input::initJoyController(e);
}

// Device 0, axis 1, pushed negative gives "0, -axis 1". Such texts are keys of _joyControlMap, are
// written to saved configurations and are parsed by JoystickButton::fromID(), so their form must
// not change.
std::string axisId(int d, int i, int direction) {
    return std::to_string(d) + (direction < 0 ? ", -axis " : ", +axis ") + std::to_string(i);
}

// The limits themselves count as centred: with s = 0.12, 0.12 gives 0, 0.13 gives 1 and -0.5 gives
// -1.
int axisState(double v, double s) {
    if (v < -s) return -1;
    if (v > s) return 1;
    return 0;
}

// Moves one hat component from old to now: the old direction goes up first.
void moveHat(int d, int old, int now, const char* negative, const char* positive) {
    // Going from -1 straight to 1 on device 0 releases "0, left hat" and then presses "0, right
    // hat", so the two are not held together.
    std::string device = std::to_string(d);
    if (old == -1) Input::joyRelease(device + negative);
    if (old == 1) Input::joyRelease(device + positive);
    if (now == -1) Input::joyPress(device + negative);
    if (now == 1) Input::joyPress(device + positive);
}

// Drops the fraction toward zero: 0.7 and -0.7 both count as centred.
int hatValue(double v) { return rt::intPart(std::trunc(v)); }

void reportGamepad(rt::Ref<rt::Array> Engine::*list, const std::string& id, bool press) {
    // A mapped id first acts as the key of its control. The any-gamepad listeners then get the id,
    // mapped or not, which is what a screen for assigning buttons needs.
    auto control = Input::_joyControlMap->get(id);
    if (control.isString()) {
        if (press)
            Input::simulateKeyPress(control.stringValue());
        else
            Input::simulateKeyRelease(control.stringValue());
    }
    runWithEvent(list, rt::Dynamic(id));
}

// Answers in two ways: a held button or hat returns 1, while an axis returns -1 and raises result
// to its strength if that is greater. The caller can thus stop at the first 1 and otherwise use
// the strongest axis.
double buttonPressure(const JoystickButton& b, double& result) {
    const auto& a = b.a;
    // A device that has sent no event yet has no state to read.
    if (a.size() < 3 || !deviceReady(a[0])) return -1;
    int d = a[0], type = a[1], index = a[2];
    if (type == JoystickButton::AXIS && a.size() >= 4) {
        auto state = Input::_joyAxisState->get(d).array();
        // The axis must be pushed the way that was mapped. A control mapped to the negative side
        // reads nothing while the stick is on the positive side.
        if (state && state->get(index).toInt() == a[3]) {
            auto values = Input::_joyAxisPressure->get(d).array();
            double v = values ? std::fabs(values->get(index).toNumber()) : 0;
            // A value that is not a number is passed over, so result stays fit for comparing.
            if (!std::isnan(v)) result = std::max(result, v);
        }
        return -1;
    }
    // A hat with no known direction (sign 0) would read as held whenever the hat is centred.
    if (type == JoystickButton::HAT && a.size() >= 4 && a[3] != 0) {
        auto state = Input::_joyHatState->get(d).array();
        return state && state->get(index).toInt() == a[3] ? 1 : -1;
    }
    if (type == JoystickButton::BUTTON) {
        auto state = Input::_joyButtonState->get(d).array();
        return state && state->get(index).toFlag() ? 1 : -1;
    }
    return -1;
}

// A restored hat id whose direction word is unknown gives no usable button.
bool usable(const JoystickButton& b) { return !(b.a.size() >= 4 && b.a[1] == JoystickButton::HAT && b.a[3] == 0); }

// Put before the configuration name on saving and on loading; changing it would leave existing
// configurations unfound.
const char* STORE_PREFIX = "_jc-";
const char* UTILS_CLASS = "com.brevant.utils.Utils";

bool validConfigName(const std::string& name) {
    // Tested with the prefix in place, because that is the name the store is opened under.
    if (platform::system::SharedObject::isValidName(STORE_PREFIX + name)) return true;
    rt::traceHere("Invalid joystick configuration name: " + name);
    return false;
}

// The saved-data helpers when they are there; the same store written directly otherwise.
void saveStore(const rt::Ref<rt::StringMap>& map, const std::string& store) {
    // Looked up by name at run time, so this code works whether or not that class is registered.
    const rt::Class* utils = rt::findClass(UTILS_CLASS);
    if (utils && utils->findStaticMethod("saveMap")) {
        rt::callStatic(*utils, "saveMap", {map, store, rt::Dynamic()});
        return;
    }
    try {
        auto so = platform::system::SharedObject::getLocal(store);
        // Entries are added or overwritten; other entries already in the store stay.
        for (const auto& [key, value] : map->entries()) so->data->set(key, value);
        so->flush();
    } catch (const rt::TextError& e) {
        // Failing to save is reported in the trace and does not stop the game.
        rt::traceHere(std::string("Could not save ") + store + ": " + e.what());
    }
}

void loadStore(const std::string& store, const rt::Ref<rt::StringMap>& map, const rt::Function& done) {
    const rt::Class* utils = rt::findClass(UTILS_CLASS);
    if (utils && utils->findStaticMethod("loadMap")) {
        rt::callStatic(*utils, "loadMap", {map, store, done});
        return;
    }
    try {
        auto so = platform::system::SharedObject::getLocal(store);
        for (const auto& name : so->data->fieldNames()) map->set(name, so->data->get(name));
    } catch (const rt::TextError& e) {
        rt::traceHere(std::string("Could not load ") + store + ": " + e.what());
    }
    // Runs after a failed read too. The map is then empty or partly filled, and applyJoyData()
    // makes no change unless it finds a mapping.
    done({true});
}

void applyJoyData() {
    // Rebuilds both mapping tables from the loaded record. Only the id to control table is stored;
    // the reverse one is derived from it by parsing the ids.
    auto data = Input::joyData;
    if (!data || data->size() == 0) return;
    // A record without a usable mapping leaves the current one alone.
    auto controls = data->get("_joyControlMap").stringMap();
    if (!controls) return;
    auto byControl = rt::StringMap::make();
    for (const auto& [id, value] : controls->entries()) {
        if (!value.isString()) continue;
        auto button = JoystickButton::fromID(id);
        auto list = byControl->get(value.stringValue()).array();
        // Several ids may name the same control, so they share one list.
        if (!list) {
            list = rt::Array::make();
            // The list is filed before the button is judged, so a control whose ids are all
            // unusable has an empty list and getButtonPressure() falls back to its keys.
            byControl->set(value.stringValue(), list);
        }
        if (usable(*button)) list->push(button);
    }
    // Both tables are swapped after the loop is done, so no half-built mapping is visible.
    Input::_joyControlMap = controls;
    Input::_controlButtonMap = byControl;
    Input::joySensitivity = data->get("joySensitivity").toNumber();
    // A record without a usable number gives 0, at which the slightest axis movement counts as a
    // push.
    if (std::isnan(Input::joySensitivity)) Input::joySensitivity = 0;
}

}  // namespace

void Input::enableJoystick() {
    auto stage = Engine::stage;
    // Separate from enable(), with its own flag, so gamepads can be switched on independently. As
    // there, a call without a stage can be repeated later.
    if (_joystickEnabled || !stage) return;
    _joystickEnabled = true;
    listen<JoystickEvent>(stage, JoystickEvent::AXIS_MOVE, &Input::onJoyAxisMove, 2);
    listen<JoystickEvent>(stage, JoystickEvent::BALL_MOVE, &Input::onJoyBallMove, 2);
    listen<JoystickEvent>(stage, JoystickEvent::HAT_MOVE, &Input::onJoyHatMove, 2);
    listen<JoystickEvent>(stage, JoystickEvent::BUTTON_DOWN, &Input::onJoyButtonDown, 2);
    listen<JoystickEvent>(stage, JoystickEvent::BUTTON_UP, &Input::onJoyButtonUp, 2);
}

// Gives a device its starting state: axes centred, hat centred, no button down. ensureDevice()
// calls it on the first event of a device. Calling it again forgets what was held without sending
// releases.
void Input::initJoyController(const JoystickEvent& e) {
    int d = e.device;
    _joyControllerReady->set(d, true);
    auto axes = rt::Array::make();
    for (std::size_t i = 0; i < e.axis.size(); ++i) axes->push(0);
    _joyAxisState->set(d, axes);
    _joyHatState->set(d, rt::Array::make({0, 0}));
    _joyButtonState->set(d, rt::Array::make());
}

void Input::onJoyAxisMove(const JoystickEvent& e) {
    ensureDevice(e);
    int d = e.device;
    double s = joySensitivity;
    auto old = stateOf(_joyAxisState, d);
    for (std::size_t n = 0; n < e.axis.size(); ++n) {
        int i = static_cast<int>(n);
        int now = axisState(e.axis[n], s);
        int before = old->get(i).toInt();
        if (now != before) {
            // Crossing the centre in one event is a release and a press. With sensitivity 0.12,
            // axis 0 going from -0.5 to 0.9 releases "0, -axis 0" and presses "0, +axis 0". Moving
            // from 0.5 to 0.9 sends nothing, as the direction is the same.
            if (before != 0) joyRelease(axisId(d, i, before));
            if (now != 0) joyPress(axisId(d, i, now));
        }
        // Stored after the reports, so a listener that reads the state while they run still finds
        // the previous direction.
        old->set(i, now);
    }
    auto values = rt::Array::make();
    for (double v : e.axis) values->push(v);
    // Replaced on each event, even when no direction changed, so getButtonPressure() follows the
    // stick between its limits.
    _joyAxisPressure->set(d, values);
}

// A ball has no state here; the event merely makes the device known.
void Input::onJoyBallMove(const JoystickEvent& e) { ensureDevice(e); }

void Input::onJoyHatMove(const JoystickEvent& e) {
    ensureDevice(e);
    int d = e.device;
    auto old = stateOf(_joyHatState, d);
    int ox = old->get(0).toInt(), oy = old->get(1).toInt();
    int x = hatValue(e.x), y = hatValue(e.y);
    // The comparison uses the raw value. 0.5 differs from a stored 0 but is cut to 0 as well, so
    // moveHat() has nothing to send.
    if (e.x != ox) moveHat(d, ox, x, ", left hat", ", right hat");
    if (e.y != oy) moveHat(d, oy, y, ", up hat", ", down hat");
    // Saved after both components were reported; the next event is compared with the truncated
    // values.
    _joyHatState->set(d, rt::Array::make({x, y}));
}

void Input::onJoyButtonDown(const JoystickEvent& e) {
    // A negative button id names no button; it must not reach the state arrays.
    if (e.id < 0) return;
    ensureDevice(e);
    // Set before the report, so a listener that asks for the pressure already finds the button
    // held. The id text is "0, 3" for button 3 of device 0.
    stateOf(_joyButtonState, e.device)->set(e.id, true);
    joyPress(std::to_string(e.device) + ", " + std::to_string(e.id));
}

void Input::onJoyButtonUp(const JoystickEvent& e) {
    if (e.id < 0) return;
    ensureDevice(e);
    // Cleared before the release is reported, for the same reason.
    stateOf(_joyButtonState, e.device)->set(e.id, false);
    joyRelease(std::to_string(e.device) + ", " + std::to_string(e.id));
}

void Input::joyPress(const std::string& id) { reportGamepad(&Engine::whenAnyGamepadPressedListeners, id, true); }

void Input::joyRelease(const std::string& id) { reportGamepad(&Engine::whenAnyGamepadReleasedListeners, id, false); }

// Strength of a control from 0 up. A held button or hat gives 1 at once; otherwise the strongest
// mapped axis counts, so a stick at -0.6 mapped to its negative side gives 0.6. With neither, the
// control's keys decide between 1 and 0.
double Input::getButtonPressure(const std::string& control) {
    auto buttons = _controlButtonMap->get(control).array();
    // A control without gamepad buttons is answered by its keys alone.
    if (!buttons) return check(control) ? 1.0 : 0.0;
    double result = 0;
    for (const auto& value : *buttons) {
        auto b = value.objectAs<JoystickButton>();
        if (b && buttonPressure(*b, result) > 0) return 1;
    }
    if (result != 0) return result;
    // Also reached when the mapped axes rest inside the sensitivity limit, so the keyboard still
    // works beside a mapped gamepad.
    return check(control) ? 1.0 : 0.0;
}

// Ties a gamepad id to a control so that each has one partner. If "0, 1" was mapped to "jump" and
// "0, 2" is now given to it, "0, 1" loses its entry and the button list of "jump" holds just the
// new button.
void Input::mapJoystickButton(const std::string& id, const std::string& control) {
    auto b = JoystickButton::fromID(id);
    auto previous = _joyControlMap->get(id);
    if (previous.isString()) {
        if (auto list = _controlButtonMap->get(previous.stringValue()).array()) {
            auto& items = list->items();
            // The button leaves the list of the control it served before; otherwise that control
            // would still show its pressure.
            std::erase_if(items, [&](const rt::Dynamic& v) { return b->equals(v.objectAs<JoystickButton>()); });
        }
    }
    for (const auto& key : _joyControlMap->keys())
        if (_joyControlMap->get(key).toText() == control) _joyControlMap->remove(key);
    _controlButtonMap->set(control, rt::Array::make({b}));
    // Must follow the loop above, which removes whatever ids point at this control and would take
    // the new entry with it.
    _joyControlMap->set(id, control);
}

void Input::setJoySensitivity(double value) { joySensitivity = value; }

void Input::saveJoystickConfig(const std::string& name) {
    if (!validConfigName(name)) return;
    joyData = rt::StringMap::make();
    // The names used here must match those read by applyJoyData().
    joyData->set("_joyControlMap", _joyControlMap);
    joyData->set("joySensitivity", joySensitivity);
    saveStore(joyData, STORE_PREFIX + name);
    joyData = nullptr;
}

void Input::loadJoystickConfig(const std::string& name) {
    if (!validConfigName(name)) return;
    joyData = rt::StringMap::make();
    // applyJoyData() reads joyData, so it has to run inside the callback before the field is
    // cleared.
    loadStore(STORE_PREFIX + name, joyData, rt::Function([](const rt::Args&) {
                  applyJoyData();
                  joyData = nullptr;
                  return rt::Dynamic();
              }));
    joyData = nullptr;
}

void Input::clearJoystickConfig() {
    _joyControlMap = rt::StringMap::make();
    _controlButtonMap = rt::StringMap::make();
    // The same value the static starts with. Key definitions in _control are left as they are.
    joySensitivity = 0.12;
}

void Input::resetStatics() {
    // A target that no longer exists has no listener to remove, so it is skipped.
    for (auto& r : registrations())
        if (auto target = r.target.lock()) target->removeEventListener(r.type, r.listener);
    // Emptied with the handlers gone, so that a later enable() starts a new list and a second
    // reset does not remove them again.
    registrations().clear();
    keyString.clear();
    lastEvent = rt::Dynamic();
    lastKey = 0;
    mouseX = mouseY = 0;
    mouseDown = mouseUp = mousePressed = mouseReleased = mouseWheel = false;
    rightMouseDown = rightMouseUp = rightMousePressed = rightMouseReleased = false;
    middleMouseDown = middleMouseUp = middleMousePressed = middleMouseReleased = false;
    mouseWheelDelta = 0;
    accelX = accelY = accelZ = 0;
    joySensitivity = 0.12;
    multiTouchEnabled = false;
    multiTouchPoints = nullptr;
    numTouches = 0;
    swipeDirection = 0;
    swipedUp = swipedDown = swipedLeft = swipedRight = false;
    joyData = nullptr;
    // Cleared so that enable() and enableJoystick() will add their handlers again.
    _joystickEnabled = _enabled = false;
    _key.clear();
    _keyNum = 0;
    _press.clear();
    _pressNum = 0;
    _release.clear();
    _releaseNum = 0;
    // New empty maps and not null: the gamepad code uses these without testing them.
    _joyControllerReady = rt::IntMap::make();
    _joyHatState = rt::IntMap::make();
    _joyAxisState = rt::IntMap::make();
    _joyAxisPressure = rt::IntMap::make();
    _joyButtonState = rt::IntMap::make();
    _joyControlMap = rt::StringMap::make();
    _controlButtonMap = rt::StringMap::make();
    _control = rt::StringMap::make();
}

// --- by name ---

namespace {

// Turns a reference into a pointer to const, so code that reaches the field by name through this
// pointer can read it but not write it.
template <class V>
const V* readOnly(V& v) {
    return &v;
}

using Raw = std::function<rt::Dynamic(const rt::Args&)>;

// Wraps a typed handler for calls by name: make builds the event from the first argument, the
// handler runs, and the result is a null value. The event type is fixed at registration and not
// read from the argument.
template <class E>
Raw handlerByName(void (*handler)(const E&), E (*make)(const rt::Args&, const char*), const char* type) {
    return [handler, make, type](const rt::Args& a) {
        handler(make(a, type));
        return rt::Dynamic();
    };
}

JoystickEvent joyEventOf(const rt::Args& a, const char* type) {
    const rt::Dynamic& v = rt::detail::argAt(a, 0);
    JoystickEvent e(type, false, false, rt::getProperty(v, "device").toInt(), rt::getProperty(v, "id").toInt(),
                    rt::getProperty(v, "x").toNumber(), rt::getProperty(v, "y").toNumber());
    // An argument without an axis array gives an event with no axes, on which onJoyAxisMove()
    // reports nothing.
    if (auto axis = rt::getProperty(v, "axis").array())
        for (const auto& value : *axis) e.axis.push_back(value.toNumber());
    return e;
}

// Needs its own wrapper because the distances sit one level down, in the argument's extra field.
Raw swipeByName() {
    return [](const rt::Args& a) {
        rt::Dynamic extra = rt::getProperty(rt::detail::argAt(a, 0), "extra");
        GestureEvent e(GestureEvent::SWIPE,
                       {rt::getProperty(extra, "x").toNumber(), rt::getProperty(extra, "y").toNumber()});
        Input::onSwipe(e);
        return rt::Dynamic();
    };
}

}  // namespace

// Publishes the class to code that works by name. Fields go through readOnly(), so they change
// through the methods alone. Event handlers are registered raw, since a caller by name passes a
// plain value that must first become a typed event. initJoyController() is given the axis event
// type, which it does not look at; it needs the device and the axis count.
void Input::describe(rt::ClassBuilder<Input>& c) {
    c.name("com.brevant.Input")
        .staticField("keyString", readOnly(keyString))
        .staticField("lastEvent", readOnly(lastEvent))
        .staticField("lastKey", readOnly(lastKey))
        .staticField("mouseX", readOnly(mouseX))
        .staticField("mouseY", readOnly(mouseY))
        .staticField("mouseDown", readOnly(mouseDown))
        .staticField("mouseUp", readOnly(mouseUp))
        .staticField("mousePressed", readOnly(mousePressed))
        .staticField("mouseReleased", readOnly(mouseReleased))
        .staticField("mouseWheel", readOnly(mouseWheel))
        .staticField("rightMouseDown", readOnly(rightMouseDown))
        .staticField("rightMouseUp", readOnly(rightMouseUp))
        .staticField("rightMousePressed", readOnly(rightMousePressed))
        .staticField("rightMouseReleased", readOnly(rightMouseReleased))
        .staticField("middleMouseDown", readOnly(middleMouseDown))
        .staticField("middleMouseUp", readOnly(middleMouseUp))
        .staticField("middleMousePressed", readOnly(middleMousePressed))
        .staticField("middleMouseReleased", readOnly(middleMouseReleased))
        .staticField("mouseWheelDelta", readOnly(mouseWheelDelta))
        .staticField("accelX", readOnly(accelX))
        .staticField("accelY", readOnly(accelY))
        .staticField("accelZ", readOnly(accelZ))
        .staticField("joySensitivity", readOnly(joySensitivity))
        .staticField("multiTouchEnabled", readOnly(multiTouchEnabled))
        .staticField("multiTouchPoints", readOnly(multiTouchPoints))
        .staticField("numTouches", readOnly(numTouches))
        .staticField("swipeDirection", readOnly(swipeDirection))
        .staticField("swipedUp", readOnly(swipedUp))
        .staticField("swipedDown", readOnly(swipedDown))
        .staticField("swipedLeft", readOnly(swipedLeft))
        .staticField("swipedRight", readOnly(swipedRight))
        .staticField("joyData", readOnly(joyData))
        .staticField("_joystickEnabled", readOnly(_joystickEnabled))
        .staticField("_enabled", readOnly(_enabled))
        .staticField("_key", readOnly(_key))
        .staticField("_keyNum", readOnly(_keyNum))
        .staticField("_press", readOnly(_press))
        .staticField("_pressNum", readOnly(_pressNum))
        .staticField("_release", readOnly(_release))
        .staticField("_releaseNum", readOnly(_releaseNum))
        .staticField("_joyControllerReady", readOnly(_joyControllerReady))
        .staticField("_joyHatState", readOnly(_joyHatState))
        .staticField("_joyAxisState", readOnly(_joyAxisState))
        .staticField("_joyAxisPressure", readOnly(_joyAxisPressure))
        .staticField("_joyButtonState", readOnly(_joyButtonState))
        .staticField("_joyControlMap", readOnly(_joyControlMap))
        .staticField("_controlButtonMap", readOnly(_controlButtonMap))
        .staticField("_control", readOnly(_control))
        .staticMethod("enable", &Input::enable)
        .staticMethod("define", &Input::define)
        .staticMethod("getControlMap", &Input::getControlMap)
        .staticMethod("check", &Input::check)
        .staticMethod("pressed", &Input::pressed)
        .staticMethod("released", &Input::released)
        .staticMethod("indexOf", &Input::indexOf)
        .staticMethod("simulateKeyPress", &Input::simulateKeyPress)
        .staticMethod("simulateKeyRelease", &Input::simulateKeyRelease)
        .staticMethod("update", &Input::update)
        .staticMethod("enableSwipeDetection", &Input::enableSwipeDetection)
        .staticMethod("disableSwipeDetection", &Input::disableSwipeDetection)
        .rawStaticMethod("onKeyDown", handlerByName(&Input::onKeyDown, &keyEventOf, KeyboardEvent::KEY_DOWN))
        .rawStaticMethod("onKeyUp", handlerByName(&Input::onKeyUp, &keyEventOf, KeyboardEvent::KEY_UP))
        .rawStaticMethod("onMouseDown", handlerByName(&Input::onMouseDown, &mouseEventOf, MouseEvent::MOUSE_DOWN))
        .rawStaticMethod("onMouseUp", handlerByName(&Input::onMouseUp, &mouseEventOf, MouseEvent::MOUSE_UP))
        .rawStaticMethod("onRightMouseDown",
                         handlerByName(&Input::onRightMouseDown, &mouseEventOf, MouseEvent::RIGHT_MOUSE_DOWN))
        .rawStaticMethod("onRightMouseUp",
                         handlerByName(&Input::onRightMouseUp, &mouseEventOf, MouseEvent::RIGHT_MOUSE_UP))
        .rawStaticMethod("onMiddleMouseDown",
                         handlerByName(&Input::onMiddleMouseDown, &mouseEventOf, MouseEvent::MIDDLE_MOUSE_DOWN))
        .rawStaticMethod("onMiddleMouseUp",
                         handlerByName(&Input::onMiddleMouseUp, &mouseEventOf, MouseEvent::MIDDLE_MOUSE_UP))
        .rawStaticMethod("onMouseWheel", handlerByName(&Input::onMouseWheel, &mouseEventOf, MouseEvent::MOUSE_WHEEL))
        .rawStaticMethod("onTouchBegin", handlerByName(&Input::onTouchBegin, &touchEventOf, TouchEvent::TOUCH_BEGIN))
        .rawStaticMethod("onTouchMove", handlerByName(&Input::onTouchMove, &touchEventOf, TouchEvent::TOUCH_MOVE))
        .rawStaticMethod("onTouchEnd", handlerByName(&Input::onTouchEnd, &touchEventOf, TouchEvent::TOUCH_END))
        .rawStaticMethod("onSwipe", swipeByName())
        .staticMethod("enableJoystick", &Input::enableJoystick)
        .rawStaticMethod("initJoyController",
                         handlerByName(&Input::initJoyController, &joyEventOf, JoystickEvent::AXIS_MOVE))
        .rawStaticMethod("onJoyAxisMove", handlerByName(&Input::onJoyAxisMove, &joyEventOf, JoystickEvent::AXIS_MOVE))
        .rawStaticMethod("onJoyBallMove", handlerByName(&Input::onJoyBallMove, &joyEventOf, JoystickEvent::BALL_MOVE))
        .rawStaticMethod("onJoyHatMove", handlerByName(&Input::onJoyHatMove, &joyEventOf, JoystickEvent::HAT_MOVE))
        .rawStaticMethod("onJoyButtonDown",
                         handlerByName(&Input::onJoyButtonDown, &joyEventOf, JoystickEvent::BUTTON_DOWN))
        .rawStaticMethod("onJoyButtonUp", handlerByName(&Input::onJoyButtonUp, &joyEventOf, JoystickEvent::BUTTON_UP))
        .staticMethod("joyPress", &Input::joyPress)
        .staticMethod("joyRelease", &Input::joyRelease)
        .staticMethod("getButtonPressure", &Input::getButtonPressure)
        .staticMethod("mapJoystickButton", &Input::mapJoystickButton)
        .staticMethod("setJoySensitivity", &Input::setJoySensitivity)
        .staticMethod("saveJoystickConfig", &Input::saveJoystickConfig)
        .staticMethod("loadJoystickConfig", &Input::loadJoystickConfig)
        .staticMethod("clearJoystickConfig", &Input::clearJoystickConfig);
}

}  // namespace com::brevant
