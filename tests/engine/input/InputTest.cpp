/*
 * Covers the keyboard, mouse, wheel and swipe state that Input keeps between steps, along with the
 * names Key gives to codes. Tests call the handlers to record events, read the state through
 * queries or statics, and call update to end a step. Presses and releases last until that update,
 * whereas held keys stay until their release. The order of events, queries and update is therefore
 * what most of these cases are about.
 */
#include <string>

#include "InputFixture.h"
#include "com/brevant/Key.h"
#include "platform/events/GestureEvent.h"
#include "platform/events/MouseEvent.h"
#include "runtime/Reflect.h"

using com::brevant::Input;
using com::brevant::Key;

namespace {

class InputTest : public InputFixture {};

TEST_F(InputTest, APressIsSeenByOneStepOnlyWhileTheKeyStaysDown) {
    Input::define("jump", rt::Array::make({32}));
    keyDown(32);
    keyDown(32);  // a repeat records nothing new
    EXPECT_TRUE(Input::check("jump"));
    EXPECT_TRUE(Input::pressed("jump"));
    EXPECT_FALSE(Input::released("jump"));
    Input::update();
    EXPECT_TRUE(Input::check("jump"));
    EXPECT_FALSE(Input::pressed("jump"));
    keyUp(32);
    EXPECT_TRUE(Input::released("jump"));
    EXPECT_FALSE(Input::check("jump"));
    Input::update();
    EXPECT_FALSE(Input::released("jump"));
    EXPECT_EQ(Input::_keyNum, 0);
}

TEST_F(InputTest, DownAndUpBetweenStepsIsPressedAndReleasedButNotDown) {
    // Each release lets the next press count again, so two taps in one step give a count of 2,
    // unlike the repeat of a held key.
    keyDown(65);
    keyUp(65);
    keyDown(65);
    keyUp(65);
    EXPECT_TRUE(Input::pressed(65));
    EXPECT_TRUE(Input::released(65));
    EXPECT_FALSE(Input::check(65));
    EXPECT_EQ(Input::_pressNum, 2);
}

TEST_F(InputTest, QueriesByNameCodeAndAnyKey) {
    Input::define("any", rt::Array::make({Key::ANY}));
    Input::define("both", rt::Array::make({37, 65}));
    Input::define("none", rt::Array::make());
    EXPECT_FALSE(Input::check("undefined"));
    EXPECT_FALSE(Input::check("none"));
    // A negative code asks for any key, so it is false while nothing is held and true once 65 is
    // down. The same goes for -5 below.
    EXPECT_FALSE(Input::check(-1));
    EXPECT_FALSE(Input::check("any"));
    keyDown(65);
    EXPECT_TRUE(Input::check("both"));
    EXPECT_TRUE(Input::check("any"));
    EXPECT_TRUE(Input::check(-1));
    EXPECT_TRUE(Input::pressed(-5));
    // The fraction is dropped, so 65.7 asks for key 65.
    EXPECT_TRUE(Input::check(65.7));
    EXPECT_FALSE(Input::check(rt::Dynamic()));  // null asks for key 0
}

TEST_F(InputTest, TypedKeyStringKeepsTheNewest101Characters) {
    // The codes run from A to Z and start over. The 102nd character pushes out the first, an A,
    // which leaves 101 characters starting with B.
    for (int i = 0; i < 102; ++i) keyDown(65 + i % 26);
    EXPECT_EQ(Input::keyString.size(), 101u);
    EXPECT_EQ(Input::keyString.front(), 'B');
    Input::keyString.clear();
    // Backspace on an empty string must leave it empty.
    keyDown(8);
    EXPECT_EQ(Input::keyString, "");
    // Only 49, 32 and 90 add text here, giving "1", a space and "Z". Codes 97, 122 and 13 add
    // nothing.
    for (int code : {49, 97, 32, 122, 90, 13}) keyDown(code);
    EXPECT_EQ(Input::keyString, "1 Z");
}

TEST_F(InputTest, CodesAbove7000AreIgnoredButStillTheLastKey) {
    keyDown(7001);
    EXPECT_EQ(Input::lastKey, 7001);
    EXPECT_EQ(Input::_keyNum, 0);
    EXPECT_TRUE(log.empty());
}

TEST_F(InputTest, SimulatedKeyActsAsTheControlsFirstKey) {
    Input::define("Key C", rt::Array::make({67}));
    Input::simulateKeyPress("Key C");
    EXPECT_EQ(Input::keyString, "C");
    EXPECT_TRUE(Input::pressed("Key C"));
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0], "anyKeyDown 67");
    Input::simulateKeyRelease("Key C");
    EXPECT_TRUE(Input::released("Key C"));
    Input::simulateKeyPress("not defined");  // no key to act for
    // The count stays at 2, from the one press and one release above.
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(InputTest, WheelAndMouseFlagsAcrossAStep) {
    platform::events::MouseEvent wheel("mouseWheel");
    wheel.delta = 3;
    Input::onMouseWheel(wheel);
    wheel.delta = -2;
    Input::onMouseWheel(wheel);
    Input::onMouseUp(platform::events::MouseEvent("mouseUp"));
    // The delta is that of the last wheel event, not the sum of 3 and -2.
    EXPECT_EQ(Input::mouseWheelDelta, -2);
    EXPECT_TRUE(Input::mouseReleased);
    EXPECT_TRUE(Input::mouseUp);
    // Ending the step clears the delta and the release flag, but mouseWheel and mouseUp stay set.
    Input::update();
    EXPECT_EQ(Input::mouseWheelDelta, 0);
    EXPECT_TRUE(Input::mouseWheel);
    EXPECT_FALSE(Input::mouseReleased);
    EXPECT_TRUE(Input::mouseUp);
}

TEST_F(InputTest, SwipeDirectionsTieToVerticalAndLastOneWins) {
    // The larger distance picks the axis, and equal distances count as vertical, so (3, -3) is a
    // swipe up. The flag is raised by the first update after the swipe and lowered by the second.
    struct Case {
        double x, y;
        bool* flag;
    } cases[] = {
        {3, -3, &Input::swipedUp}, {-0.5, 0.2, &Input::swipedLeft}, {0, 4, &Input::swipedDown}, {5, 1, &Input::swipedRight}};
    for (const auto& c : cases) {
        Input::onSwipe(platform::events::GestureEvent(platform::events::GestureEvent::SWIPE, {c.x, c.y}));
        Input::update();
        EXPECT_TRUE(*c.flag) << c.x << "," << c.y;
        EXPECT_EQ(Input::swipeDirection, -1);
        Input::update();
        EXPECT_FALSE(*c.flag);
    }
}

TEST_F(InputTest, StaticsReadByNameButNotWritten) {
    const rt::Class* cls = rt::findClass("com.brevant.Input");
    ASSERT_TRUE(cls);
    keyDown(40);
    EXPECT_EQ(rt::getStatic(*cls, "lastKey"), rt::Dynamic(40));
    // Reflection can read this static but refuses to write it, and a constant that was not exposed
    // is reported as not found.
    EXPECT_FALSE(rt::setStatic(*cls, "lastKey", 3));
    bool found = true;
    rt::getStatic(*cls, "kKeyStringMax", &found);
    EXPECT_FALSE(found);
}

TEST(KeyNames, NameOfKeyTable) {
    // Codes 97, 112 and 122 give lower-case letters, so the function keys in this table begin with
    // F12 at 123.
    struct Case {
        int code;
        const char* name;
    } cases[] = {{112, "p"}, {122, "z"}, {123, "F12"}, {126, "F15"}, {96, "NUMPAD 0"}, {97, "a"},
                 {107, "k"}, {20, "CAPS LOCK"}, {65, "A"}, {49, "1"}, {34, "PAGE DOWN"}, {8, "BACKSPACE"}};
    for (const auto& c : cases) EXPECT_EQ(Key::nameOfKey(c.code), c.name) << c.code;
}

}  // namespace
