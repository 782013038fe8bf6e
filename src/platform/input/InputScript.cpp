/*
 * Turns a text script into input events keyed by frame number and hands out copies of them frame
 * by frame. parse splits each line into words, eventOf builds the event and small helpers check
 * the numbers. A bad line throws rt::TextError with the source name and line number, so a script
 * is read whole or not at all; load only adds fetching the text from a path.
 */
#include "platform/input/InputScript.h"

#include <cstdlib>
#include <sstream>

#include "platform/events/JoystickEvent.h"
#include "platform/events/KeyboardEvent.h"
#include "platform/system/FileSystem.h"
#include "runtime/TextError.h"

namespace platform::input {

namespace {

using events::JoystickEvent;
using events::KeyboardEvent;

// Far below 2 to the power 53, up to which a double holds every whole number, so a frame read as a
// double converts exactly.
constexpr int64_t MAX_FRAME = int64_t(1) << 40;

struct Line {
    const std::string& source;
    int number;
    [[noreturn]] void fail(const std::string& what) const {
        throw rt::TextError(source + ":" + std::to_string(number) + ": " + what);
    }
};

double number(const Line& line, const std::string& word) {
    char* end = nullptr;
    double v = std::strtod(word.c_str(), &end);
    // end stops at the first character strtod does not understand, so 12x fails while 1e3 is
    // accepted as 1000. v != v is true only for NaN.
    if (word.empty() || *end != '\0' || v != v) line.fail("\"" + word + "\" is not a number");
    return v;
}

int integer(const Line& line, const std::string& word, int low, int high) {
    double v = number(line, word);
    if (v != static_cast<double>(static_cast<int64_t>(v)) || v < low || v > high)
        line.fail("\"" + word + "\" is not a whole number from " + std::to_string(low) + " to " + std::to_string(high));
    return static_cast<int>(v);
}

void expectCount(const Line& line, const std::vector<std::string>& words, std::size_t count) {
    // The count includes the frame and the event name, so keyDown, which needs 3 words, reports 1
    // value.
    if (words.size() != count) line.fail(words[1] + " takes " + std::to_string(count - 2) + " values");
}

std::shared_ptr<events::Event> eventOf(const Line& line, const std::vector<std::string>& w) {
    const std::string& type = w[1];
    if (type == "keyDown" || type == "keyUp") {
        expectCount(line, w, 3);
        int code = integer(line, w[2], 0, 1 << 30);
        return std::make_shared<KeyboardEvent>(type == "keyDown" ? KeyboardEvent::KEY_DOWN : KeyboardEvent::KEY_UP,
                                               true, false, code, code);
    }
    // Key events carry no device and have returned by now. A two-word line of an unknown type is
    // therefore reported as lacking a device.
    if (w.size() < 3) line.fail(type + " needs a device");
    int device = integer(line, w[2], 0, 1 << 20);
    if (type == "buttonDown" || type == "buttonUp") {
        expectCount(line, w, 4);
        int id = integer(line, w[3], 0, 1 << 20);
        return std::make_shared<JoystickEvent>(type == "buttonDown" ? JoystickEvent::BUTTON_DOWN : JoystickEvent::BUTTON_UP,
                                               false, false, device, id);
    }
    if (type == "hatMove") {
        expectCount(line, w, 5);
        return std::make_shared<JoystickEvent>(JoystickEvent::HAT_MOVE, false, false, device, 0,
                                               integer(line, w[3], -1, 1), integer(line, w[4], -1, 1));
    }
    if (type == "axisMove") {
        // Frame, type and device take three words, so 4 to 68 words mean 1 to 64 axes: "10
        // axisMove 0 0.5 -1" gives axes 0.5 and -1.
        if (w.size() < 4 || w.size() > 4 + 64) line.fail("axisMove takes 1 to 64 axis values");
        auto e = std::make_shared<JoystickEvent>(JoystickEvent::AXIS_MOVE, false, false, device);
        for (std::size_t i = 3; i < w.size(); ++i) {
            double v = number(line, w[i]);
            if (v < -1 || v > 1) line.fail("axis value " + w[i] + " is outside -1 to 1");
            e->axis.push_back(v);
        }
        return e;
    }
    line.fail("unknown event \"" + type + "\"");
}

}  // namespace

InputScript InputScript::parse(const std::string& text, const std::string& source) {
    InputScript script;
    std::istringstream in(text);
    std::string raw;
    for (int n = 1; std::getline(in, raw); ++n) {
        std::istringstream words(raw);
        std::vector<std::string> w;
        for (std::string word; words >> word;) w.push_back(word);
        // Only a # at the start of the first word makes a comment; later in a line it is an
        // ordinary word. Skipped lines still count in n, so error positions match the text.
        if (w.empty() || w[0][0] == '#') continue;
        Line line{source, n};
        if (w.size() < 2) line.fail("a line needs a frame and an event");
        double frame = number(line, w[0]);
        // The range is tested first, so the cast never sees a value too large for int64_t.
        if (frame < 1 || frame > MAX_FRAME || frame != static_cast<double>(static_cast<int64_t>(frame)))
            line.fail("\"" + w[0] + "\" is not a frame number");
        // Lines may come in any frame order; events sharing a frame keep their order in the text.
        script.byFrame_[static_cast<int64_t>(frame)].push_back(eventOf(line, w));
    }
    return script;
}

InputScript InputScript::load(const std::string& path) {
    auto text = system::FileSystem::readTextOrNull(path);
    if (!text) throw rt::TextError(path + ": the input script cannot be read");
    return parse(*text, path);
}

void InputScript::eventsFor(int64_t frame, EventList& out) const {
    auto found = byFrame_.find(frame);
    if (found == byFrame_.end()) return;
    // Handing out clones keeps the stored events for another request of the same frame. out is
    // added to, not cleared.
    for (const auto& e : found->second) out.push_back(e->clone());
}

}  // namespace platform::input
