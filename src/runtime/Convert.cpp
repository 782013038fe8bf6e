/*
 * Converts between dynamic values, numbers and text. The parsers read the longest number at the
 * start of a text and ignore what follows it; the to... functions pick a conversion by the value's
 * type and lean on those parsers for strings. Nested values go through TextForm, which appends to
 * one buffer and is bounded by depth and by length. Objects supply their own text, which may come
 * back into toText, so a counter per thread bounds that recursion too.
 */
#include "runtime/Convert.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "runtime/AnonObject.h"
#include "runtime/Array.h"
#include "runtime/Dynamic.h"
#include "runtime/IntMap.h"
#include "runtime/Object.h"
#include "runtime/ObjectMap.h"
#include "runtime/StringMap.h"

namespace rt {

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The -1 for any other character doubles as the end-of-digits test in parseInt.
int convertHexValue(char c) {
    if (isDigit(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::size_t skipBlanks(std::string_view t, std::size_t i) {
    while (i < t.size() && isBlank(t[i])) ++i;
    return i;
}

// Length of the leading decimal number starting at i (sign already skipped), 0 when none.
std::size_t decimalNumberLength(std::string_view t, std::size_t i) {
    std::size_t j = i;
    bool digits = false;
    while (j < t.size() && isDigit(t[j])) ++j, digits = true;
    if (j < t.size() && t[j] == '.') {
        std::size_t k = j + 1;
        while (k < t.size() && isDigit(t[k])) ++k, digits = true;
        // A dot counts only with a digit on one side at least: "5." and ".5" both have length 2, a
        // lone "." has 0.
        if (digits) j = k;
    }
    if (!digits) return 0;
    if (j < t.size() && (t[j] == 'e' || t[j] == 'E')) {
        std::size_t k = j + 1;
        if (k < t.size() && (t[k] == '+' || t[k] == '-')) ++k;
        // An exponent without digits is left out, so "1e+" has length 1 and "1e+5" has length 4.
        if (k < t.size() && isDigit(t[k])) {
            while (k < t.size() && isDigit(t[k])) ++k;
            j = k;
        }
    }
    return j - i;
}

constexpr int kMaxTextDepth = 32;

// Writes the text form of nested values into one buffer. A list that holds
// itself stops at a depth; one that holds itself twice would still have 2^33
// branches at that depth, so the text stops at a length too, and every branch
// met after it is left at once.
class TextForm {
public:
    std::string out;

    // The outermost value has depth 0, so values down to depth 32 are written and one at depth 33
    // becomes "...".
    void add(const Dynamic& v, int depth) {
        if (full()) return;
        if (depth > kMaxTextDepth) {
            out += "...";
            return;
        }
        switch (v.type()) {
        case Dynamic::Type::Null: out += "null"; return;
        case Dynamic::Type::Bool: out += v.boolValue() ? "true" : "false"; return;
        case Dynamic::Type::Int: out += std::to_string(v.intValue()); return;
        case Dynamic::Type::Float: out += floatToText(v.floatValue()); return;
        case Dynamic::Type::String: out += v.stringValue(); return;
        case Dynamic::Type::Array: return addArray(*v.array(), depth);
        case Dynamic::Type::Anon: return addAnon(*v.anon(), depth);
        case Dynamic::Type::StringMap:
            return addMap(v.stringMap()->entries(), depth, [this](const std::string& k, int) { out += k; });
        case Dynamic::Type::IntMap:
            return addMap(v.intMap()->entries(), depth, [this](std::int32_t k, int) { out += std::to_string(k); });
        case Dynamic::Type::ObjectMap:
            // Keys here are values themselves and may hold the map again, so they go one level
            // deeper like the entries.
            return addMap(v.objectMap()->entries(), depth, [this](const Dynamic& k, int d) { add(k, d + 1); });
        case Dynamic::Type::Function: out += "#function"; return;
        // This runs the object's own code and appends its text whole, whatever its length; toText
        // cuts the excess afterwards.
        case Dynamic::Type::Object: out += v.object()->toString(); return;
        }
        out += "null";
    }

    // Tested between pieces, not inside them, so the buffer can end up longer than the limit.
    // Closing brackets are still added once it is reached.
    bool full() const { return out.size() >= MAX_TEXT_FORM; }

private:
    void addArray(const Array& a, int depth) {
        out += '[';
        for (int i = 0; i < a.length() && !full(); ++i) {
            if (i > 0) out += ',';
            add(a.get(i), depth + 1);
        }
        out += ']';
    }

    void addAnon(const AnonObject& o, int depth) {
        if (o.size() == 0) {
            out += "{}";
            return;
        }
        out += "{ ";
        bool first = true;
        for (const auto& [name, value] : o.fields()) {
            if (full()) break;
            if (!first) out += ", ";
            first = false;
            out += name + " : ";
            add(value, depth + 1);
        }
        out += " }";
    }

    template <class Entries, class KeyText>
    void addMap(const Entries& entries, int depth, KeyText keyText) {
        out += '{';
        bool first = true;
        for (const auto& [key, value] : entries) {
            if (full()) break;
            if (!first) out += ", ";
            first = false;
            keyText(key, depth);
            out += " => ";
            add(value, depth + 1);
        }
        out += '}';
    }
};

} // namespace

// Text without leading digits gives 0, "12px" gives 12 and " -0x1F" gives -31. Overflow wraps:
// "4294967297" gives 1.
std::int32_t parseInt(std::string_view t) {
    std::size_t i = skipBlanks(t, 0);
    bool negative = false;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) negative = t[i++] == '-';
    // Unsigned arithmetic wraps without undefined behaviour; the result keeps the low 32 bits.
    std::uint32_t value = 0;
    // The prefix needs a hex digit after it; "0x" alone is read as decimal and stops at the x with
    // 0.
    bool hex = i + 2 < t.size() && t[i] == '0' && (t[i + 1] == 'x' || t[i + 1] == 'X') && convertHexValue(t[i + 2]) >= 0;
    if (hex) {
        for (i += 2; i < t.size() && convertHexValue(t[i]) >= 0; ++i) value = value * 16u + static_cast<std::uint32_t>(convertHexValue(t[i]));
    } else {
        for (; i < t.size() && isDigit(t[i]); ++i) value = value * 10u + static_cast<std::uint32_t>(t[i] - '0');
    }
    if (negative) value = 0u - value;
    return static_cast<std::int32_t>(value);
}

// Gives NaN when no number leads the text, where parseInt gives 0.
double parseFloat(std::string_view t) {
    std::size_t i = skipBlanks(t, 0);
    bool negative = false;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) negative = t[i++] == '-';
    std::size_t len = decimalNumberLength(t, i);
    if (len == 0) return std::numeric_limits<double>::quiet_NaN();
    const char* first = t.data() + i;
    double value = 0.0;
    // from_chars accepts no leading plus, so the sign was taken off above and is put back at the
    // end; "-0" thus keeps its negative zero.
    auto [ptr, ec] = std::from_chars(first, first + len, value);
    (void)ptr;
    if (ec == std::errc::result_out_of_range) {
        // Too large or too small for a double: the C conversion gives infinity or 0.
        value = std::strtod(std::string(first, len).c_str(), nullptr);
    }
    return negative ? -value : value;
}

// Exact match only: "True" and " true" are false.
bool parseBool(std::string_view t) {
    return t == "true";
}

// Drops the fraction toward zero, so -2.9 gives -2. NaN and values out of range are settled before
// the cast, which would be undefined for them.
std::int32_t intPart(double value) {
    if (std::isnan(value)) return 0;
    if (value >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
    if (value <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

std::string floatToText(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    char buf[32];
    // Fifteen significant digits hide binary rounding: 0.1 + 0.2 prints as "0.3", and 3.0 as "3".
    // The longest result, with sign, point and exponent, fits the buffer.
    std::snprintf(buf, sizeof buf, "%.15g", value);
    return buf;
}

std::string toText(const Dynamic& value) {
    // A text or an object's own text form is given whole; only nested values are bounded.
    if (value.isString()) return value.stringValue();
    if (value.isObject()) return value.object()->toString();
    // An object's own text form may hold the text of a structure that holds the
    // object (an enum value's arguments): such forms nest on this thread, and stop.
    thread_local int formsRunning = 0;
    if (formsRunning > kMaxTextDepth) return "...";
    // A guard object, so the count also drops when an object's text form throws.
    struct Running {
        Running() { ++formsRunning; }
        ~Running() { --formsRunning; }
    } running;
    TextForm text;
    text.add(value, 0);
    // A text of exactly the limit also gets the dots, since full() can't tell whether anything was
    // left out.
    if (text.full()) {
        text.out.resize(MAX_TEXT_FORM);
        text.out += "...";
    }
    // A member of a local is not moved on return by itself; without the move the buffer would be
    // copied.
    return std::move(text.out);
}

double toNumber(const Dynamic& value) {
    switch (value.type()) {
    case Dynamic::Type::Null: return 0.0;
    case Dynamic::Type::Int:
    case Dynamic::Type::Float: return value.floatValue();
    case Dynamic::Type::Bool: return value.boolValue() ? 1.0 : 0.0;
    case Dynamic::Type::String: return parseFloat(value.stringValue());
    // Other values go by their text: a list starts with '[' and gives NaN, while an object whose
    // text is "7" gives 7.
    default: return parseFloat(toText(value));
    }
}

// Strings go through parseInt, so "1e3" gives 1 here but 1000 in toNumber. Null, lists, maps,
// functions and objects give 0.
std::int32_t toInt(const Dynamic& value) {
    switch (value.type()) {
    case Dynamic::Type::Int: return value.intValue();
    case Dynamic::Type::Float: return intPart(value.floatValue());
    case Dynamic::Type::Bool: return value.boolValue() ? 1 : 0;
    case Dynamic::Type::String: return parseInt(value.stringValue());
    default: return 0;
    }
}

// The fraction is dropped before the test, so 0.5 is false. A string counts by its leading
// integer: "1" is true, "true" is false.
bool toFlag(const Dynamic& value) {
    return toInt(value) != 0;
}

} // namespace rt
