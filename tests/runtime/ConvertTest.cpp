/*
 * Pins down the runtime's conversions between text, numbers, flags and dynamic values with tables
 * of inputs and exact results. The parsers are lenient and read a leading prefix instead of
 * rejecting bad text, and the later tests put the same rules to dynamic values of mixed kinds.
 * Failed rows print their input, so a table entry can be found from the message.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "runtime/AnonObject.h"
#include "runtime/Array.h"
#include "runtime/IntMap.h"
#include "runtime/Object.h"
#include "runtime/StringMap.h"

namespace {

// Leading blanks are skipped, then come an optional sign and decimal or 0x digits, up to the first
// character that does not fit. No digits gives 0. Large values wrap modulo 2^32 instead of
// stopping at the limit: 4294967296 is exactly 2^32 and gives 0, and 0xFFFFFFFF gives -1.
TEST(ConvertTest, ParseInt) {
    struct Case {
        const char* text;
        std::int32_t value;
    };
    const Case cases[] = {
        {"42", 42},           {"  -17abc", -17},     {"+5", 5},          {"\t\n 8", 8},
        {"0x1F", 31},         {"0XfF", 255},         {"-0x10", -16},     {"0x", 0},
        {"0xg", 0},           {"", 0},               {"abc", 0},         {"- 5", 0},
        {"3.9", 3},           {"1e5", 1},            {"2147483647", 2147483647},
        {"-2147483648", std::numeric_limits<std::int32_t>::min()},
        {"0xFFFFFFFF", -1},   {"0xFF000000", static_cast<std::int32_t>(0xFF000000u)},
        {"4294967296", 0},    {"99999999999999999999999", static_cast<std::int32_t>(0xF67FFFFFu)},
    };
    for (const auto& c : cases) EXPECT_EQ(rt::parseInt(c.text), c.value) << '"' << c.text << '"';
}

// The longest leading number counts, so an exponent without digits is dropped and "1e+" reads as
// 1. There is no hexadecimal form here: "0x10" stops after the 0. Too large a value becomes
// infinity, while text without a number gives NaN, and so do the words "NaN" and "inf".
TEST(ConvertTest, ParseFloat) {
    struct Case {
        const char* text;
        double value;
    };
    const Case cases[] = {
        {"2.5", 2.5},    {"  -1.25xyz", -1.25}, {"+3", 3.0},     {".5", 0.5},    {"7.", 7.0},
        {"1e3", 1000.0}, {"1E-2", 0.01},        {"1e", 1.0},     {"1e+", 1.0},   {"0x10", 0.0},
        {"12abc", 12.0}, {"1e400", HUGE_VAL},  {"-1e400", -HUGE_VAL},
    };
    for (const auto& c : cases) EXPECT_EQ(rt::parseFloat(c.text), c.value) << '"' << c.text << '"';
    for (const char* none : {"", "abc", ".", "-", "+.", "e5", "NaN", "inf", "  "})
        EXPECT_TRUE(std::isnan(rt::parseFloat(none))) << '"' << none << '"';
}

// Case and surrounding blanks matter here, unlike the blanks in front of a number.
TEST(ConvertTest, ParseBoolIsExactlyTrue) {
    EXPECT_TRUE(rt::parseBool("true"));
    for (const char* no : {"True", "TRUE", " true", "true ", "1", "yes", ""}) EXPECT_FALSE(rt::parseBool(no)) << no;
}

// Out-of-range values are held at the nearest limit, so 3e9 gives 2147483647, where parseInt would
// wrap. NaN gives 0. A plain C++ cast of such values is undefined behaviour.
TEST(ConvertTest, IntPartTruncatesAndNeverOverflows) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double value;
        std::int32_t result;
    };
    const Case cases[] = {
        {2.9, 2}, {-2.9, -2}, {0.0, 0}, {-0.5, 0}, {std::nan(""), 0},
        {inf, 2147483647}, {-inf, std::numeric_limits<std::int32_t>::min()},
        {3e9, 2147483647}, {-3e9, std::numeric_limits<std::int32_t>::min()}, {2147483646.9, 2147483646},
    };
    for (const auto& c : cases) EXPECT_EQ(rt::intPart(c.value), c.result) << c.value;
}

// The text carries at most 15 significant digits, which hides rounding noise: 0.1 + 0.1 + 0.1 is
// stored as slightly more than 0.3 and still prints "0.3". Whole values print without a decimal
// point.
TEST(ConvertTest, FloatToText) {
    struct Case {
        double value;
        const char* text;
    };
    const Case cases[] = {
        {2.0, "2"},
        {2.5, "2.5"},
        {-3.0, "-3"},
        {0.1 + 0.1 + 0.1, "0.3"},
        {0.005 - 1 + 1, "0.005"},
        {1.0 / 3.0, "0.333333333333333"},
        {123456789012345678.0, "1.23456789012346e+17"},
        {1e-7, "1e-07"},
        {std::nan(""), "NaN"},
        {HUGE_VAL, "Infinity"},
        {-HUGE_VAL, "-Infinity"},
    };
    for (const auto& c : cases) EXPECT_EQ(rt::floatToText(c.value), c.text);
}

class Named : public rt::Object {
public:
    std::string toString() const override { return "[Named]"; }
};

// Containers build their text from the text of their parts, and strings appear without quotes even
// inside them. An object supplies its own through toString.
TEST(ConvertTest, TextFormOfValues) {
    auto arr = rt::Array::make({1, 2.5, "a", rt::Dynamic(), true});
    auto anon = rt::AnonObject::make({{"x", 1}, {"y", "b"}});
    auto sm = rt::StringMap::make();
    sm->set("k", 1);
    auto im = rt::IntMap::make();
    im->set(3, "v");
    struct Case {
        rt::Dynamic value;
        const char* text;
    };
    const Case cases[] = {
        {rt::Dynamic(), "null"},
        {true, "true"},
        {false, "false"},
        {-7, "-7"},
        {3.0, "3"},
        {"as is", "as is"},
        {arr, "[1,2.5,a,null,true]"},
        {rt::Array::make(), "[]"},
        {anon, "{ x : 1, y : b }"},
        {sm, "{k => 1}"},
        {im, "{3 => v}"},
        {std::make_shared<Named>(), "[Named]"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.value.toText(), c.text);
}

// The list is its own second element, so a plain recursive conversion would never return. Reaching
// the check at all is most of the test.
TEST(ConvertTest, TextFormOfSelfContainingListStops) {
    auto arr = rt::Array::make({1});
    arr->push(arr);
    EXPECT_FALSE(rt::toText(arr).empty());
    arr->clear(); // break the cycle
}

// The three conversions can disagree on one value. "0x10" is 0 as a number, since the float parser
// knows no hex, but 16 as an integer. The flag follows the integer: -0.5 is nonzero yet truncates
// to 0 and is false, and the text "true" is false as well.
TEST(ConvertTest, NumberIntAndFlagOfValues) {
    const double nan = std::nan("");
    auto arr = rt::Array::make({5});
    struct Case {
        rt::Dynamic value;
        double number; // NaN means not-a-number expected
        std::int32_t integer;
        bool flag;
    };
    const Case cases[] = {
        {rt::Dynamic(), 0.0, 0, false},
        {true, 1.0, 1, true},
        {false, 0.0, 0, false},
        {7, 7.0, 7, true},
        {2.5, 2.5, 2, true},
        {-0.5, -0.5, 0, false},
        {nan, nan, 0, false},
        {"2.5", 2.5, 2, true},
        {"0x10", 0.0, 16, true},
        {"abc", nan, 0, false},
        {"true", nan, 0, false},
        {arr, nan, 0, false}, // "[5]" holds no leading number
    };
    for (const auto& c : cases) {
        double n = rt::toNumber(c.value);
        // NaN is unequal to itself, so an equality check would fail even on the right answer.
        if (std::isnan(c.number)) EXPECT_TRUE(std::isnan(n)) << c.value.toText();
        else EXPECT_EQ(n, c.number) << c.value.toText();
        EXPECT_EQ(rt::toInt(c.value), c.integer) << c.value.toText();
        EXPECT_EQ(rt::toFlag(c.value), c.flag) << c.value.toText();
    }
}

} // namespace
