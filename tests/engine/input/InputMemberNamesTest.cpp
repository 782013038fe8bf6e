/*
 * Checks that the input classes can be used by name at run time, as well as through their C++
 * declarations. The first tests compare lists of member names for the input, key, joystick and
 * event classes. The later ones create objects by class name, set their fields and call handlers
 * through reflection, then read the outcome back the same way. Classes have to be registered
 * before they can be found, so the fixture does this in SetUp and the plain test at the end does
 * it itself.
 */
#include <gtest/gtest.h>

#include "com/brevant/Engine.h"
#include "com/brevant/EngineClasses.h"
#include "com/brevant/Input.h"
#include "MemberTable.h"
#include "runtime/AnonObject.h"
#include "runtime/Array.h"
#include "runtime/Reflect.h"

namespace {

using wgtest::expectMembers;
using wgtest::words;

class InputMemberNames : public ::testing::Test {
protected:
    void SetUp() override { com::brevant::registerEngineClasses(); }
};

TEST_F(InputMemberNames, InputStaticsAndOperations) {
    // The names are plain text, so renaming a member in C++ does not change them here. A mismatch
    // shows up when the test runs, not when it is compiled. Members with a leading underscore are
    // part of the list too.
    expectMembers("com.brevant.Input", words(R"(
        keyString lastEvent lastKey mouseX mouseY mouseDown mouseUp mousePressed mouseReleased mouseWheel
        rightMouseDown rightMouseUp rightMousePressed rightMouseReleased middleMouseDown middleMouseUp
        middleMousePressed middleMouseReleased mouseWheelDelta accelX accelY accelZ joySensitivity multiTouchEnabled
        multiTouchPoints numTouches swipeDirection swipedUp swipedDown swipedLeft swipedRight joyData
        _joystickEnabled _enabled _key _keyNum _press _pressNum _release _releaseNum _joyControllerReady
        _joyHatState _joyAxisState _joyAxisPressure _joyButtonState _joyControlMap _controlButtonMap _control
        enable define getControlMap check pressed released indexOf simulateKeyPress simulateKeyRelease update
        enableSwipeDetection disableSwipeDetection onKeyDown onKeyUp onMouseDown onMouseUp onRightMouseDown
        onRightMouseUp onMiddleMouseDown onMiddleMouseUp onMouseWheel onTouchBegin onTouchMove onTouchEnd onSwipe
        enableJoystick initJoyController onJoyAxisMove onJoyBallMove onJoyHatMove onJoyButtonDown onJoyButtonUp
        joyPress joyRelease getButtonPressure mapJoystickButton setJoySensitivity saveJoystickConfig
        loadJoystickConfig clearJoystickConfig)"));
}

TEST_F(InputMemberNames, KeysGamepadButtonsAndOnScreenJoysticks) {
    expectMembers("com.brevant.Key", words("nameOfKey"));
    expectMembers("com.brevant.JoystickButton",
                  words("id a equals DEVICE TYPE UP DOWN LEFT RIGHT AXIS HAT BUTTON BALL fromID"));
    // The last row holds members of a display object, which have to be found on the joystick as
    // well as its own.
    expectMembers("com.brevant.models.Joystick", words(R"(
        center outerRadius innerRadius joystickBounds joystickTouchID id joystickDistance joystickDirection
        joystickDefaultDirection joystickType hideWhenReleased outerImage innerImage outerAlphaWhenReleased
        outerAlphaWhenPressed innerAlphaWhenReleased innerAlphaWhenPressed isPressed
        start stop onTouchBegin onTouchMove onTouchEnd onMouseDown onMouseMove onMouseUp onBegin onMove onEnd
        joystickMap fixedCenter showWherePressed viewOffsetX viewOffsetY initialized
        addJoystick removeJoystick setJoystickImage setJoystickCenter getJoystickCenter setJoystickRadius
        getJoystickRadius getJoystickDisDir isJoystickPressed setDefaultDirection alwaysHideRJ setJoystickAlpha
        setTouchRegionForRJ getTouchRegionPropertyForRJ
        x y visible addChild)"));
}

// The event fields the handlers read.
TEST_F(InputMemberNames, EventFields) {
    expectMembers("platform.events.KeyboardEvent", words("type keyCode"));
    expectMembers("platform.events.MouseEvent", words("type delta stageX stageY"));
    expectMembers("platform.events.TouchEvent", words("type touchPointID stageX stageY"));
    expectMembers("platform.events.JoystickEvent", words("type device id axis x y"));
    expectMembers("platform.events.GestureEvent", words("type extra"));
}

// The on-screen joystick is a display object: its handlers take event values by
// name, and a touch that begins inside its ring is tracked.
TEST_F(InputMemberNames, JoystickHandlersTakeEventValues) {
    com::brevant::Engine::resetStatics();
    // With both scales at 1, the stage position of the touch needs no conversion to compare it
    // with the radius.
    com::brevant::Engine::screenScaleX = com::brevant::Engine::screenScaleY = 1;
    auto joystick = rt::createInstance("com.brevant.models.Joystick");
    ASSERT_TRUE(joystick);
    EXPECT_TRUE(rt::instanceOf(joystick, rt::findClass("platform.display.Sprite")));
    // The touch used below is 10 from the origin, well inside this radius of 50.
    rt::setField(joystick, "outerRadius", 50);
    rt::setField(joystick, "joystickType", 0);
    // This is a bare object with three fields, not a TouchEvent, so the call works only if the
    // handler reads its argument by field name.
    auto touch = rt::AnonObject::make({{"stageX", 10.0}, {"stageY", 0.0}, {"touchPointID", 4}});
    rt::callMethod(joystick, "onTouchBegin", {rt::Dynamic(touch)});
    EXPECT_EQ(rt::getField(joystick, "joystickTouchID"), rt::Dynamic(4));
    EXPECT_EQ(rt::getField(joystick, "isPressed"), rt::Dynamic(true));
    // The same object ends the touch, so its id 4 matches the one being tracked. The tracked id
    // then returns to -1, which stands for no touch.
    rt::callMethod(joystick, "onTouchEnd", {rt::Dynamic(touch)});
    EXPECT_EQ(rt::getField(joystick, "joystickTouchID"), rt::Dynamic(-1));
    com::brevant::Engine::resetStatics();
}

}  // namespace

namespace {

// Events are objects by name too: a key handler called by name with a keyboard
// event made by name records its key.
TEST(InputEventsByName, KeyHandlerTakesAnEventObject) {
    com::brevant::registerEngineClasses();
    com::brevant::Engine::resetStatics();
    // The control has to be bound to key 65 before the event arrives, because the checks below ask
    // for "jump" and not for a key code.
    rt::callStatic(*rt::findClass("com.brevant.Input"), "define", {"jump", rt::Dynamic(rt::Array::make({65}))});
    // Only the type is given to the constructor, so the key code must be writable by name
    // afterwards.
    auto event = rt::createInstance("platform.events.KeyboardEvent", {"keyDown"});
    ASSERT_TRUE(event);
    rt::setField(event, "keyCode", 65);
    const rt::Class* input = rt::findClass("com.brevant.Input");
    rt::callStatic(*input, "onKeyDown", {rt::Dynamic(event)});
    EXPECT_EQ(rt::callStatic(*input, "check", {"jump"}), rt::Dynamic(true));
    // The event still has the type "keyDown" here. The handler that is called decides that the key
    // is released, not the type stored in the event.
    rt::callStatic(*input, "onKeyUp", {rt::Dynamic(event)});
    EXPECT_EQ(rt::callStatic(*input, "check", {"jump"}), rt::Dynamic(false));
    // No fixture cleans up after this test, so it clears the binding and key state itself.
    com::brevant::Input::resetStatics();
}

}  // namespace
