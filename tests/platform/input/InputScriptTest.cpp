/*
 * Feeds InputScript small texts and checks the typed events they yield for a frame, or the error
 * they raise. A line holds a frame number, an event name and its values; parse reads the text,
 * then eventsFor hands out one frame's events.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/events/JoystickEvent.h"
#include "platform/events/KeyboardEvent.h"
#include "platform/input/InputScript.h"
#include "runtime/TextError.h"

using platform::events::JoystickEvent;
using platform::input::InputScript;

namespace {

TEST(InputScript, EventsComeOutOnTheirFrameInOrder) {
    auto script = InputScript::parse("# comment\n\n3 buttonDown 12 4\n3 axisMove 0 0.5 -1\n7 hatMove 1 -1 1\n"
                                     "7 keyUp 67\n",
                                     "s");
    InputScript::EventList out;
    script.eventsFor(1, out);
    EXPECT_TRUE(out.empty());
    // Two lines share frame 3 and must come out in script order.
    script.eventsFor(3, out);
    ASSERT_EQ(out.size(), 2u);
    auto* button = dynamic_cast<JoystickEvent*>(out[0].get());
    ASSERT_TRUE(button);
    EXPECT_EQ(button->type, JoystickEvent::BUTTON_DOWN);
    EXPECT_EQ(button->device, 12);
    EXPECT_EQ(button->id, 4);
    auto* axis = dynamic_cast<JoystickEvent*>(out[1].get());
    ASSERT_TRUE(axis);
    EXPECT_EQ(axis->axis, (std::vector<double>{0.5, -1}));
    // Emptied so that the size below counts frame 7 alone.
    out.clear();
    script.eventsFor(7, out);
    ASSERT_EQ(out.size(), 2u);
    auto* hat = dynamic_cast<JoystickEvent*>(out[0].get());
    // The first value of the line is the device; the two after it are x and y.
    EXPECT_EQ(hat->x, -1);
    EXPECT_EQ(hat->y, 1);
    EXPECT_EQ(dynamic_cast<platform::events::KeyboardEvent*>(out[1].get())->keyCode, 67);
}

TEST(InputScript, BadLinesNameTheSourceAndLine) {
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"1 buttonDown zero 3", "s:1: \"zero\" is not a number"},
        {"\n0 buttonDown 0 3", "s:2: \"0\" is not a frame number"},
        {"2 jump 0", "s:1: unknown event \"jump\""},
        {"2 buttonDown 0 -3", "s:1: \"-3\" is not a whole number"},
        {"2 axisMove 0 1.5", "s:1: axis value 1.5 is outside -1 to 1"},
        {"2 hatMove 0 1", "s:1: hatMove takes 3 values"},
        {"2", "s:1: a line needs a frame and an event"},
    };
    for (const auto& c : cases) {
        try {
            InputScript::parse(c.text, "s");
            // Reached only if parse accepts the bad text.
            ADD_FAILURE() << c.text;
        } catch (const rt::TextError& e) {
            // Searching at position 0 only makes this a prefix test, so a message may go on after
            // the expected words.
            EXPECT_EQ(std::string(e.what()).rfind(c.error, 0), 0u) << e.what();
        }
    }
    EXPECT_THROW(InputScript::load("/nonexistent/input"), rt::TextError);
}

}  // namespace
