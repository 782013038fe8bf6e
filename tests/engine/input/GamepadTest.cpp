/*
 * Feeds built joystick events to Input's handlers and checks the results: ids in the any-gamepad
 * log, control state, pressure and the two mapping tables. GamepadTest adds short senders for axes
 * and hats and a filter over the fixture's log. GamepadStoreTest adds a temporary storage
 * directory for the tests that save and load mappings. One id text, such as "0, +axis 1", links
 * the parts: it is what the log shows, what a mapping is keyed by and what JoystickButton parses.
 */
#include <string>
#include <vector>


#include "InputFixture.h"
#include "TestTempDir.h"
#include "com/brevant/JoystickButton.h"
#include "platform/display/Stage.h"
#include "platform/system/FileSystem.h"
#include "platform/system/SharedObject.h"
#include "runtime/AnonObject.h"
#include "runtime/StringMap.h"

using com::brevant::Input;
using com::brevant::JoystickButton;
using platform::events::JoystickEvent;

namespace {

class GamepadTest : public InputFixture {
protected:
    // The position in the list is the axis number, so axes({0, 0.6}) moves axis 1 and leaves axis
    // 0 centred.
    void axes(std::vector<double> values, int device = 0) {
        Input::onJoyAxisMove(joy(JoystickEvent::AXIS_MOVE, device, 0, std::move(values)));
    }
    void hat(double x, double y, int device = 0) {
        Input::onJoyHatMove(joy(JoystickEvent::HAT_MOVE, device, 0, {}, x, y));
    }
    // Any-key entries start with "anyKey" and are dropped, while the gamepad entries keep the
    // order in which they were logged.
    std::vector<std::string> pads() const {
        std::vector<std::string> out;
        for (const auto& line : log)
            if (line.rfind("pad", 0) == 0) out.push_back(line);
        return out;
    }
};

TEST_F(GamepadTest, AxisThresholdIsStrictAndDirectionChangesReleaseFirst) {
    // The default sensitivity is 0.12, so a value equal to it in either direction stays silent and
    // 0.13 is the first to press. Jumping straight from 0.13 to -0.5 must release the positive
    // half before pressing the negative one.
    axes({0.12, -0.12});
    EXPECT_TRUE(pads().empty());
    axes({0.13, 0});
    axes({-0.5, 0});
    std::vector<std::string> expected = {"padDown 0, +axis 0", "padUp 0, +axis 0", "padDown 0, -axis 0"};
    EXPECT_EQ(pads(), expected);
}

TEST_F(GamepadTest, HatMovesReleaseOldDirectionsThenPressNewOnes) {
    hat(-1, 0, 1);
    // Dropping the "left hat" press leaves only the entries caused by the change of direction.
    // Moving from (-1, 0) to (1, 1) releases left, then presses right, then down, since positive y
    // means down.
    log.clear();
    hat(1, 1, 1);
    std::vector<std::string> expected = {"padUp 1, left hat", "padDown 1, right hat", "padDown 1, down hat"};
    EXPECT_EQ(pads(), expected);
}

TEST_F(GamepadTest, MappedButtonPressesTheControlsFirstKeyInThatStep) {
    // The control needs a key before the button can act, because the mapped button works through
    // key 67.
    Input::define("Key C", rt::Array::make({67}));
    Input::mapJoystickButton("0, 3", "Key C");
    Input::onJoyButtonDown(joy(JoystickEvent::BUTTON_DOWN, 0, 3));  // first event of an unseen device
    EXPECT_TRUE(Input::_joyControllerReady->get(0).toFlag());
    EXPECT_TRUE(Input::pressed("Key C"));
    EXPECT_TRUE(Input::check("Key C"));
    // A plain button has no partial travel, so holding it reads as full pressure.
    EXPECT_EQ(Input::getButtonPressure("Key C"), 1.0);
    // Ending the step clears the press, so the next button event is seen as a release only.
    Input::update();
    EXPECT_FALSE(Input::pressed("Key C"));
    Input::onJoyButtonUp(joy(JoystickEvent::BUTTON_UP, 0, 3));
    EXPECT_TRUE(Input::released("Key C"));
    std::vector<std::string> expected = {"padDown 0, 3", "padUp 0, 3"};
    EXPECT_EQ(pads(), expected);
}

TEST_F(GamepadTest, StageEventsReachInputOnceEnabled) {
    // The stage has to exist before joystick input is enabled, since the events arrive through it.
    com::brevant::Engine::stage = platform::display::Stage::create(1024, 704);
    Input::define("down", rt::Array::make({40}));
    Input::mapJoystickButton("2, +axis 1", "down");
    auto move = joy(JoystickEvent::AXIS_MOVE, 2, 0, {0, 0.9});
    com::brevant::Engine::stage->dispatchEvent(move);
    EXPECT_FALSE(Input::check("down"));  // not listening yet
    // Enabling twice still leaves a single padDown entry for the one move that follows.
    Input::enableJoystick();
    Input::enableJoystick();
    com::brevant::Engine::stage->dispatchEvent(move);
    EXPECT_TRUE(Input::pressed("down"));
    EXPECT_DOUBLE_EQ(Input::getButtonPressure("down"), 0.9);
    EXPECT_EQ(pads(), std::vector<std::string>{"padDown 2, +axis 1"});
}

TEST_F(GamepadTest, PressureFromAxesHatsAndKeys) {
    Input::define("right", rt::Array::make({39}));
    Input::define("up", rt::Array::make({38}));
    EXPECT_EQ(Input::getButtonPressure("right"), 0.0);
    keyDown(39);
    EXPECT_EQ(Input::getButtonPressure("right"), 1.0);  // no gamepad mapping: the keys decide
    keyUp(39);
    Input::mapJoystickButton("0, +axis 1", "right");
    // The control is mapped to the positive half of axis 1, so 0.6 reads as 0.6 while -0.6 reads
    // as 0, not as a negative pressure.
    axes({0, 0.6});
    EXPECT_DOUBLE_EQ(Input::getButtonPressure("right"), 0.6);
    axes({0, -0.6});
    EXPECT_EQ(Input::getButtonPressure("right"), 0.0);
    Input::mapJoystickButton("0, up hat", "up");
    // A hat direction is either held or not, so up, which is y = -1, gives 1.0.
    hat(0, -1);
    EXPECT_EQ(Input::getButtonPressure("up"), 1.0);
}

TEST_F(GamepadTest, FromIdTable) {
    // The numbers are device, type and then the position on that device, where type 0 is an axis,
    // 1 a hat and 2 a button. Axes and hats carry a fourth number for the direction: "0, -axis 2"
    // becomes {0, 0, 2, -1}, while "12, 4" stops at {12, 2, 4}. An unknown hat direction still
    // parses, but with zeros in the last two places.
    struct Case {
        const char* id;
        std::vector<int> a;
    } cases[] = {
        {"0, +axis 2", {0, 0, 2, 1}},    {"0, -axis 2", {0, 0, 2, -1}}, {"3, up hat", {3, 1, 1, -1}},
        {"0, 11", {0, 2, 11}},           {"12, 4", {12, 2, 4}},         {"10, +axis 3", {10, 0, 3, 1}},
        {"2, down hat", {2, 1, 1, 1}},   {"0, sideways hat", {0, 1, 0, 0}},
    };
    for (const auto& c : cases) {
        auto b = JoystickButton::fromID(c.id);
        EXPECT_EQ(b->a, c.a) << c.id;
        EXPECT_EQ(b->id, c.id);
    }
    EXPECT_TRUE(JoystickButton::fromID("0, 3")->equals(JoystickButton::fromID("0, 3")));
    // The space after the comma counts: "0, 3" and "0,3" are not equal.
    EXPECT_FALSE(JoystickButton::fromID("0, 3")->equals(JoystickButton::fromID("0,3")));
}

TEST_F(GamepadTest, MappingIsExclusiveBothWays) {
    Input::mapJoystickButton("0, 3", "Key C");
    // Giving the control a new button drops the old button's entry, so "0, 3" no longer maps to
    // anything.
    Input::mapJoystickButton("0, 4", "Key C");
    EXPECT_FALSE(Input::_joyControlMap->exists("0, 3"));
    auto c = Input::_controlButtonMap->get("Key C").array();
    ASSERT_EQ(c->length(), 1);
    EXPECT_EQ(c->get(0).objectAs<JoystickButton>()->id, "0, 4");
    // Moving the button to another control takes it from the first one, whose list stays in the
    // table but is empty.
    Input::mapJoystickButton("0, 4", "Key E");
    EXPECT_EQ(Input::_controlButtonMap->get("Key C").array()->length(), 0);
    EXPECT_EQ(Input::_joyControlMap->get("0, 4"), rt::Dynamic("Key E"));
    EXPECT_EQ(Input::_joyControlMap->size(), 1);
}

TEST_F(GamepadTest, NegativeButtonIdsAndBallsChangeNothing) {
    // A negative id is dropped before any button state is made for device 0, while the ball event
    // still marks device 1 as ready.
    Input::onJoyButtonDown(joy(JoystickEvent::BUTTON_DOWN, 0, -4));
    Input::onJoyBallMove(joy(JoystickEvent::BALL_MOVE, 1, 0, {}, 3, 4));
    EXPECT_TRUE(pads().empty());
    EXPECT_FALSE(Input::_joyButtonState->exists(0));
    EXPECT_TRUE(Input::_joyControllerReady->get(1).toFlag());
}

// Sends shared objects to a directory of the test's own and puts the earlier one back afterwards.
// The directory is a member, so it outlives TearDown and is still there when the old path is
// restored.
class GamepadStoreTest : public GamepadTest {
protected:
    void SetUp() override {
        GamepadTest::SetUp();
        previous_ = platform::system::SharedObject::storageDirectory();
        platform::system::SharedObject::setStorageDirectory(dir_.str());
    }
    void TearDown() override {
        platform::system::SharedObject::setStorageDirectory(previous_);
        GamepadTest::TearDown();
    }
    std::string previous_;
    TestTempDir dir_{"gamepad-store"};
};

TEST_F(GamepadStoreTest, SavedMappingReloadsToTheSameControls) {
    Input::mapJoystickButton("0, 3", "Key C");
    Input::mapJoystickButton("1, +axis 0", "right");
    Input::setJoySensitivity(0.3);
    Input::saveJoystickConfig("pad");
    EXPECT_FALSE(Input::joyData);
    // Clearing first puts the sensitivity back to 0.12, so the 0.3 and the mappings found after
    // loading can only come from the store.
    Input::clearJoystickConfig();
    EXPECT_EQ(Input::joySensitivity, 0.12);
    Input::loadJoystickConfig("pad");
    EXPECT_FALSE(Input::joyData);
    EXPECT_EQ(Input::joySensitivity, 0.3);
    EXPECT_EQ(Input::_joyControlMap->get("0, 3"), rt::Dynamic("Key C"));
    EXPECT_EQ(Input::_joyControlMap->get("1, +axis 0"), rt::Dynamic("right"));
    auto right = Input::_controlButtonMap->get("right").array();
    ASSERT_TRUE(right && right->length() == 1);
    // The reloaded button is complete again: device 1, type axis, axis 0, positive direction.
    EXPECT_EQ(right->get(0).objectAs<JoystickButton>()->a, (std::vector<int>{1, 0, 0, 1}));
}

TEST_F(GamepadStoreTest, UnsavedOrUnsafeNamesChangeNothing) {
    Input::mapJoystickButton("0, 3", "Key C");
    // The refusal is reported on standard output, so the output is captured around both calls.
    // Neither a missing save nor a refused name may touch the mapping already in memory.
    testing::internal::CaptureStdout();
    Input::loadJoystickConfig("never-saved");
    Input::saveJoystickConfig("../escape");
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("Invalid joystick configuration name: ../escape"), std::string::npos);
    EXPECT_EQ(Input::_joyControlMap->get("0, 3"), rt::Dynamic("Key C"));
    EXPECT_FALSE(platform::system::FileSystem::exists(dir_.str() + "/../escape.sol"));
}

TEST_F(GamepadStoreTest, RestoredHatWithUnknownDirectionGivesNoButton) {
    // The store is written by hand under "_jc-odd", the name that loading "odd" reads, so that it
    // can hold an id with an unknown direction.
    auto so = platform::system::SharedObject::getLocal("_jc-odd");
    auto map = rt::StringMap::make();
    map->set("0, sideways hat", "up");
    so->data->set("_joyControlMap", map);
    so->data->set("joySensitivity", 0.2);
    so->flush();
    Input::define("up", rt::Array::make({38}));
    Input::loadJoystickConfig("odd");
    hat(0, 0);  // a centred hat must not read as held
    EXPECT_EQ(Input::getButtonPressure("up"), 0.0);
    EXPECT_EQ(Input::_controlButtonMap->get("up").array()->length(), 0);
}

}  // namespace
