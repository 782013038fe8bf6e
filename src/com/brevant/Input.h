#pragma once

#include <string>
#include <vector>

#include "runtime/Array.h"
#include "runtime/IntMap.h"
#include "runtime/Object.h"
#include "runtime/StringMap.h"

namespace platform::events {
class KeyboardEvent;
class MouseEvent;
class TouchEvent;
class GestureEvent;
class JoystickEvent;
}  // namespace platform::events

namespace com::brevant {

// The keyboard, mouse, touch and swipe state, statics only. Handlers record
// events between frames; queries by control name see a key press during the
// first fixed step after it, and update() ends that step.
class Input : public rt::Object {
public:
    static void describe(rt::ClassBuilder<Input>& c);

    // --- statics, in declaration order ---
    static std::string keyString;
    static rt::Dynamic lastEvent;
    static int lastKey;
    static double mouseX;
    static double mouseY;
    static bool mouseDown;
    static bool mouseUp;
    static bool mousePressed;
    static bool mouseReleased;
    static bool mouseWheel;
    static bool rightMouseDown;
    static bool rightMouseUp;
    static bool rightMousePressed;
    static bool rightMouseReleased;
    static bool middleMouseDown;
    static bool middleMouseUp;
    static bool middleMousePressed;
    static bool middleMouseReleased;
    static int mouseWheelDelta;
    static double accelX;
    static double accelY;
    static double accelZ;
    static double joySensitivity;
    static bool multiTouchEnabled;
    static rt::Ref<rt::StringMap> multiTouchPoints;
    static int numTouches;
    static int swipeDirection;
    static bool swipedUp;
    static bool swipedDown;
    static bool swipedLeft;
    static bool swipedRight;
    static rt::Ref<rt::StringMap> joyData;
    static constexpr int kKeyStringMax = 100;
    static bool _joystickEnabled;
    static bool _enabled;
    static std::vector<bool> _key;
    static int _keyNum;
    static std::vector<int> _press;
    static int _pressNum;
    static std::vector<int> _release;
    static int _releaseNum;
    static rt::Ref<rt::IntMap> _joyControllerReady;
    static rt::Ref<rt::IntMap> _joyHatState;
    static rt::Ref<rt::IntMap> _joyAxisState;
    static rt::Ref<rt::IntMap> _joyAxisPressure;
    static rt::Ref<rt::IntMap> _joyButtonState;
    static rt::Ref<rt::StringMap> _joyControlMap;
    static rt::Ref<rt::StringMap> _controlButtonMap;
    static rt::Ref<rt::StringMap> _control;

    // Codes above this are the platform's own and are ignored.
    static constexpr int MAX_KEY_CODE = 7000;

    // --- keyboard, mouse, touch and swipe ---
    static void enable();
    // Stores keys itself (not a copy); a second call for a name replaces its list.
    static void define(const std::string& control, const rt::Ref<rt::Array>& keys);
    static rt::Ref<rt::StringMap> getControlMap();
    // control: a control name, a key code, or a negative number for any key.
    static bool check(const rt::Dynamic& control);
    static bool pressed(const rt::Dynamic& control);
    static bool released(const rt::Dynamic& control);
    static int indexOf(const rt::Ref<rt::Array>& list, int value);
    static void simulateKeyPress(const std::string& control);
    static void simulateKeyRelease(const std::string& control);
    static void update();
    static void enableSwipeDetection() {}
    static void disableSwipeDetection() {}

    static void onKeyDown(const platform::events::KeyboardEvent& e);
    static void onKeyUp(const platform::events::KeyboardEvent& e);
    static void onMouseDown(const platform::events::MouseEvent& e);
    static void onMouseUp(const platform::events::MouseEvent& e);
    static void onRightMouseDown(const platform::events::MouseEvent& e);
    static void onRightMouseUp(const platform::events::MouseEvent& e);
    static void onMiddleMouseDown(const platform::events::MouseEvent& e);
    static void onMiddleMouseUp(const platform::events::MouseEvent& e);
    static void onMouseWheel(const platform::events::MouseEvent& e);
    static void onTouchBegin(const platform::events::TouchEvent& e);
    static void onTouchMove(const platform::events::TouchEvent& e);
    static void onTouchEnd(const platform::events::TouchEvent& e);
    static void onSwipe(const platform::events::GestureEvent& e);

    // --- gamepads (the shape is here; the mapping work comes later) ---
    static void enableJoystick();
    static void initJoyController(const platform::events::JoystickEvent& e);
    static void onJoyAxisMove(const platform::events::JoystickEvent& e);
    static void onJoyBallMove(const platform::events::JoystickEvent& e);
    static void onJoyHatMove(const platform::events::JoystickEvent& e);
    static void onJoyButtonDown(const platform::events::JoystickEvent& e);
    static void onJoyButtonUp(const platform::events::JoystickEvent& e);
    static void joyPress(const std::string& id);
    static void joyRelease(const std::string& id);
    static double getButtonPressure(const std::string& control);
    static void mapJoystickButton(const std::string& id, const std::string& control);
    static void setJoySensitivity(double value);
    static void saveJoystickConfig(const std::string& name);
    static void loadJoystickConfig(const std::string& name);
    static void clearJoystickConfig();

    // Back to the start-up state with no handlers registered (tests run several engines).
    static void resetStatics();

    // The event as the listener lists see it: an anonymous object with its fields.
    static rt::Dynamic eventValue(const platform::events::KeyboardEvent& e);
    static rt::Dynamic eventValue(const platform::events::TouchEvent& e);
};

}  // namespace com::brevant
