/*
 * Feeds hand-built SDL events to a translator and inspects the framework events it appends to a
 * list. The translator keeps state between calls: the numbers given to connected devices, the last
 * value of each axis and the viewport used for mouse positions. Devices must therefore be added
 * before their events are translated, and the viewport set before a position is mapped. Since
 * translate appends, the tests clear the list before they look for the next single event.
 */
#include <gtest/gtest.h>

#include "platform/events/JoystickEvent.h"
#include "platform/events/KeyboardEvent.h"
#include "platform/events/MouseEvent.h"
#include "platform/input/SdlEventTranslator.h"

using platform::events::JoystickEvent;
using platform::events::KeyboardEvent;
using platform::events::MouseEvent;
using platform::input::SdlEventTranslator;

namespace {

SDL_Event axisEvent(int32_t which, uint8_t axis, int16_t value) {
    // Zeroing the whole union leaves the fields not set below at 0 instead of at random values.
    SDL_Event e{};
    e.type = SDL_JOYAXISMOTION;
    e.jaxis.which = which;
    e.jaxis.axis = axis;
    e.jaxis.value = value;
    return e;
}

// Returns the sole event of the list as a T. The reference points at an object the list holds, so
// it must not be used after out.clear(). The checks are EXPECT and not ASSERT because gtest's
// fatal assertions need a function returning void.
template <class T>
T& only(SdlEventTranslator::EventList& list) {
    EXPECT_EQ(list.size(), 1u);
    auto* typed = dynamic_cast<T*>(list.back().get());
    EXPECT_NE(typed, nullptr);
    return *typed;
}

}  // namespace

TEST(SdlEventTranslatorTest, AxisEventsCarryEveryAxisScaledToUnitRange) {
    SdlEventTranslator t;
    ASSERT_EQ(t.addDevice(42, 2), 0);
    SdlEventTranslator::EventList out;
    // The 16-bit range is lopsided, yet -32768 must give exactly -1.0 and 32767 exactly 1.0. Axis
    // 0 has not moved so far and reports 0.0.
    t.translate(axisEvent(42, 1, -32768), out);
    auto& e = only<JoystickEvent>(out);
    EXPECT_EQ(e.type, "axisMove");
    EXPECT_EQ(e.device, 0);
    EXPECT_EQ(e.axis, (std::vector<double>{0.0, -1.0}));
    out.clear();
    t.translate(axisEvent(42, 0, 32767), out);
    // The event moved axis 0 alone; the -1.0 for axis 1 is remembered from the event before.
    EXPECT_EQ(only<JoystickEvent>(out).axis, (std::vector<double>{1.0, -1.0}));
    EXPECT_NEAR(SdlEventTranslator::scaleAxis(3932), 0.12, 0.0001);
    EXPECT_EQ(SdlEventTranslator::scaleAxis(0), 0.0);
}

TEST(SdlEventTranslatorTest, HatPositions) {
    struct Case {
        uint8_t hat;
        double x, y;
    };
    const Case cases[] = {{SDL_HAT_CENTERED, 0, 0}, {SDL_HAT_UP, 0, -1},       {SDL_HAT_DOWN, 0, 1},
                          {SDL_HAT_LEFT, -1, 0},    {SDL_HAT_RIGHTDOWN, 1, 1}, {SDL_HAT_LEFTUP, -1, -1}};
    for (const auto& c : cases) {
        // 9 is no valid result, so an output that hatPosition failed to write would show up.
        double x = 9, y = 9;
        SdlEventTranslator::hatPosition(c.hat, x, y);
        EXPECT_EQ(x, c.x) << int(c.hat);
        EXPECT_EQ(y, c.y) << int(c.hat);
    }
}

TEST(SdlEventTranslatorTest, DevicesTakeTheLowestFreeNumber) {
    SdlEventTranslator t;
    EXPECT_EQ(t.addDevice(10, 0), 0);
    EXPECT_EQ(t.addDevice(11, 0), 1);
    EXPECT_EQ(t.addDevice(10, 0), 0);  // known already
    EXPECT_EQ(t.removeDevice(10), 0);
    EXPECT_EQ(t.addDevice(12, 0), 0);  // reconnected pad gets number 0 back
    // Removing gives back the number the device had, or -1 for one that was not added.
    EXPECT_EQ(t.removeDevice(99), -1);
    // Events from an unknown device are dropped.
    SdlEventTranslator::EventList out;
    t.translate(axisEvent(99, 0, 100), out);
    EXPECT_TRUE(out.empty());
}

TEST(SdlEventTranslatorTest, ButtonsAndHatsNameTheirDevice) {
    SdlEventTranslator t;
    t.addDevice(5, 0);
    t.addDevice(6, 1);
    SDL_Event e{};
    e.type = SDL_JOYBUTTONDOWN;
    e.jbutton.which = 6;
    e.jbutton.button = 11;
    SdlEventTranslator::EventList out;
    t.translate(e, out);
    auto& button = only<JoystickEvent>(out);
    EXPECT_EQ(button.type, "buttonDown");
    EXPECT_EQ(button.device, 1);
    EXPECT_EQ(button.id, 11);
    // Button events carry the axis values too: device 6 was added with one axis, hence one entry.
    EXPECT_EQ(button.axis.size(), 1u);
    out.clear();
    // The SDL_Event members share storage, so the button fields are wiped before the hat fields
    // are filled in.
    e = {};
    e.type = SDL_JOYHATMOTION;
    e.jhat.which = 5;
    e.jhat.value = SDL_HAT_LEFT;
    t.translate(e, out);
    auto& hat = only<JoystickEvent>(out);
    EXPECT_EQ(hat.type, "hatMove");
    EXPECT_EQ(hat.x, -1);
    EXPECT_EQ(hat.y, 0);
}

TEST(SdlEventTranslatorTest, MouseIsMappedIntoTheLetterboxedFrame) {
    SdlEventTranslator t;
    // A 1024x704 frame shown in a 2048x1408 drawable of a window with half as many units.
    const int rect[4] = {0, 0, 2048, 1408};
    // The arguments are the frame size, the rectangle it fills in the drawable, the drawable size
    // and the window size. Mouse positions arrive in window units: x 100 becomes drawable pixel
    // 200, and 200 of 2048 across a 1024 wide frame is 100 again.
    t.setViewport(1024, 704, rect, 2048, 1408, 1024, 704);
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_RIGHT;
    e.button.x = 100;
    e.button.y = 50;
    SdlEventTranslator::EventList out;
    t.translate(e, out);
    auto& down = only<MouseEvent>(out);
    EXPECT_EQ(down.type, "rightMouseDown");
    EXPECT_DOUBLE_EQ(down.stageX, 100);
    EXPECT_DOUBLE_EQ(down.stageY, 50);
    // Letterbox: a 100x50 frame in a 400x400 drawable sits at y 150 with scale 4.
    const int box[4] = {0, 150, 400, 200};
    t.setViewport(100, 50, box, 400, 400, 400, 400);
    double x = 0, y = 0;
    // Window and drawable are the same size here, so only the box counts: (200 - 0) * 100 / 400 is
    // 50, and (250 - 150) * 50 / 200 is 25.
    t.windowToStage(200, 250, x, y);
    EXPECT_DOUBLE_EQ(x, 50);
    EXPECT_DOUBLE_EQ(y, 25);
}

TEST(SdlEventTranslatorTest, WheelAndKeys) {
    SdlEventTranslator t;
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = 1;
    // A flipped wheel reports the opposite sign, so y 1 must come out as delta -1.
    e.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    SdlEventTranslator::EventList out;
    t.translate(e, out);
    EXPECT_EQ(only<MouseEvent>(out).delta, -1);
    out.clear();
    e = {};
    e.type = SDL_KEYUP;
    e.key.keysym.sym = SDLK_c;
    // The modifier shows in two places: it sets shiftKey and turns the character into a capital,
    // while keyCode 67 is the code of the key itself.
    e.key.keysym.mod = KMOD_LSHIFT;
    t.translate(e, out);
    auto& key = only<KeyboardEvent>(out);
    EXPECT_EQ(key.type, "keyUp");
    EXPECT_EQ(key.keyCode, 67);
    EXPECT_EQ(key.charCode, 'C');
    EXPECT_TRUE(key.shiftKey);
}

TEST(SdlEventTranslatorTest, FocusBecomesActivateAndDeactivate) {
    SdlEventTranslator t;
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SdlEventTranslator::EventList out;
    t.translate(e, out);
    e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    t.translate(e, out);
    // A window event other than a focus change must add nothing, which is why the list ends with
    // two entries.
    e.window.event = SDL_WINDOWEVENT_MOVED;
    t.translate(e, out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0]->type, "deactivate");
    EXPECT_EQ(out[1]->type, "activate");
}
