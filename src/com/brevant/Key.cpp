/*
 * Turns a key code into text to show for it. nameOfKey tries its number ranges first, then the
 * table of named keys, and last falls back to the character with that code. Nothing is stored
 * between calls, and a code that is no valid code point gives an empty text.
 */
#include "com/brevant/Key.h"

#include "runtime/ClassBuilder.h"

namespace com::brevant {

namespace {

// Returns null for a code without a name, which nameOfKey takes as the sign to go on to the
// character itself.
const char* namedKey(int code) {
    switch (code) {
        case 8: return "BACKSPACE";
        case 9: return "TAB";
        case 13: return "ENTER";
        case 16: return "SHIFT";
        case 17: return "CONTROL";
        case 20: return "CAPS LOCK";
        case 27: return "ESCAPE";
        case 32: return "SPACE";
        case 33: return "PAGE UP";
        case 34: return "PAGE DOWN";
        case 35: return "END";
        case 36: return "HOME";
        case 37: return "LEFT";
        case 38: return "UP";
        case 39: return "RIGHT";
        case 40: return "DOWN";
        case 45: return "INSERT";
        case 46: return "DELETE";
        default: return nullptr;
    }
}

// The character of a code as UTF-8, the way a code point becomes a one-character text.
std::string charText(int code) {
    std::string out;
    auto c = static_cast<unsigned>(code);
    // The signed test is needed for the intent to be plain, and the upper bound is the last
    // Unicode code point; both cases return the empty text.
    if (code < 0 || c > 0x10FFFF) return out;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        // The lead byte carries the high bits and each following byte six more: 233 has 3 above
        // and 41 below, giving the bytes C3 A9.
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

}  // namespace

std::string Key::nameOfKey(int code) {
    if (code >= 97 && code <= 122) return charText(code);
    if (code >= 112 && code <= 126) return "F" + std::to_string(code - 111);
    if (code >= 96 && code <= 105) return "NUMPAD " + std::to_string(code - 96);
    // Must come before the character fallback, or codes such as 8 and 13 would come out as
    // unprintable control characters and 32 as a bare blank.
    if (const char* name = namedKey(code)) return name;
    return charText(code);
}

void Key::describe(rt::ClassBuilder<Key>& c) {
    // The constants are fixed at build time; by name only the naming function is offered.
    c.name("com.brevant.Key").staticMethod("nameOfKey", &Key::nameOfKey);
}

}  // namespace com::brevant
