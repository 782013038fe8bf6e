#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace rt {

class Dynamic;

// The text <-> value rules every reader and by-name write goes through.

// Leading integer of a text: optional blanks and sign, then decimal digits or
// hexadecimal digits after "0x"; 0 when there is none. Out-of-range values wrap
// to 32 bits like the integer arithmetic of the data's origin.
std::int32_t parseInt(std::string_view text);

// Leading decimal number of a text (optional blanks, sign, digits, point,
// exponent); NaN when there is none.
double parseFloat(std::string_view text);

// True exactly when the text is "true".
bool parseBool(std::string_view text);

// Integer part of a double, toward zero: NaN gives 0, values beyond the 32-bit
// range clamp to its ends.
std::int32_t intPart(double value);

// Sum of two integers wrapped to 32 bits, as the runtime's integer arithmetic does.
inline std::int32_t addInt(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

// Text form of a number: whole values without a point, otherwise up to 15
// significant digits; "NaN", "Infinity", "-Infinity".
std::string floatToText(double value);

// Text form of any value: "null", "true"/"false", numbers as above, texts as
// they are, arrays as "[a,b]", anonymous objects as "{ x : 1, y : 2 }", maps
// as "{k => v, ...}", objects by their class name. Nested values stop at a
// depth ("...") and the text of a structure at MAX_TEXT_FORM characters, then "...".
std::string toText(const Dynamic& value);
inline constexpr std::size_t MAX_TEXT_FORM = std::size_t(1) << 20;

// Number conversion: null 0, numbers as they are, booleans 1 or 0, texts
// parsed as floats, anything else its text form parsed (NaN).
double toNumber(const Dynamic& value);

// Integer conversion: null 0, Int as is, Float by its integer part, booleans
// 1 or 0, texts by parseInt, anything else 0.
std::int32_t toInt(const Dynamic& value);

// Flag conversion of by-name writes: the integer conversion is not 0.
bool toFlag(const Dynamic& value);

} // namespace rt
