/*
 * Parses the text id of a gamepad control into a small integer array and keeps the text beside it.
 * fromID looks for "axis" first, then "hat", and takes whatever is left as a button, while the
 * file-local helpers cut out the words and read the numbers. Malformed text does not fail: a
 * number that cannot be read becomes 0.
 */
#include "com/brevant/JoystickButton.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "runtime/ClassBuilder.h"

namespace com::brevant {

// DEVICE and TYPE are positions in a, in the order fromID fills it.
int JoystickButton::DEVICE = 0;
int JoystickButton::TYPE = 1;
// fromID does not store these four; it writes a hat direction as a component and a sign.
int JoystickButton::UP = 0;
int JoystickButton::DOWN = 1;
int JoystickButton::LEFT = 2;
int JoystickButton::RIGHT = 3;
// These are the values found at a[TYPE]. fromID produces the first three.
int JoystickButton::AXIS = 0;
int JoystickButton::HAT = 1;
int JoystickButton::BUTTON = 2;
int JoystickButton::BALL = 3;

namespace {

// Decimal number after leading blanks; 0 when the text holds none.
int decimalOf(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    // strtoll stops at its own limits on overflow, and the clamp then keeps the cast in range:
    // "99999999999" gives INT_MAX, not a wrapped number.
    long long v = std::strtoll(text.c_str() + i, nullptr, 10);
    // A number too large for a device or index is no device or index we have.
    return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
}

// With no comma, find returns npos and substr keeps the whole text, so a number at its start is
// still read.
int deviceOf(const std::string& id) { return decimalOf(id.substr(0, id.find(','))); }

std::string afterLastBlank(const std::string& id) {
    auto blank = id.rfind(' ');
    return blank == std::string::npos ? id : id.substr(blank + 1);
}

std::string secondWord(const std::string& id) {
    auto first = id.find(' ');
    if (first == std::string::npos) return "";
    auto second = id.find(' ', first + 1);
    return id.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
}

}  // namespace

// Compares the text, not the parsed array: "0, 3" and "0,  3" parse alike but are not equal. A
// null other is simply unequal.
bool JoystickButton::equals(const rt::Ref<JoystickButton>& other) const { return other && other->id == id; }

rt::Ref<JoystickButton> JoystickButton::fromID(const std::string& id) {
    auto b = std::make_shared<JoystickButton>();
    b->id = id;
    int device = deviceOf(id);
    auto axis = id.find("axis");
    if (axis != std::string::npos) {
        // Only a '+' directly before the word gives 1; any other character, or none, gives -1. "0,
        // +axis 1" becomes {0, 0, 1, 1}. The test for axis > 0 keeps the index from going below
        // the start.
        int sign = axis > 0 && id[axis - 1] == '+' ? 1 : -1;
        b->a = {device, AXIS, decimalOf(afterLastBlank(id)), sign};
        return b;
    }
    if (id.find("hat") != std::string::npos) {
        std::string w = secondWord(id);
        // Component 1 is vertical and 0 horizontal, with up and left negative: "1, up hat" becomes
        // {1, 1, 1, -1}. An unknown word leaves the sign at 0, meaning no direction.
        int component = 0, sign = 0;
        if (w == "up") component = 1, sign = -1;
        else if (w == "down") component = 1, sign = 1;
        else if (w == "right") sign = 1;
        else if (w == "left") sign = -1;
        b->a = {device, HAT, component, sign};
        return b;
    }
    auto blank = id.rfind(' ');
    // Just three entries, so check the type before reading a[3]. "0, 3" becomes {0, 2, 3}.
    b->a = {device, BUTTON, decimalOf(blank == std::string::npos ? id : id.substr(blank))};
    return b;
}

void JoystickButton::describe(rt::ClassBuilder<JoystickButton>& c) {
    c.name("com.brevant.JoystickButton")
        .field("id", &JoystickButton::id)
        .field("a", &JoystickButton::a)
        .method("equals", &JoystickButton::equals)
        .staticField("DEVICE", &DEVICE)
        .staticField("TYPE", &TYPE)
        .staticField("UP", &UP)
        .staticField("DOWN", &DOWN)
        .staticField("LEFT", &LEFT)
        .staticField("RIGHT", &RIGHT)
        .staticField("AXIS", &AXIS)
        .staticField("HAT", &HAT)
        .staticField("BUTTON", &BUTTON)
        .staticField("BALL", &BALL)
        .staticMethod("fromID", &JoystickButton::fromID);
}

}  // namespace com::brevant
