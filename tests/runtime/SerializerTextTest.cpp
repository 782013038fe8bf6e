#include "runtime/Serializer.h"
#include "runtime/Unserializer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

struct FloatCase {
    double value;
    const char* text;
};

TEST(SerializerText, FloatTextIsFifteenDigitsWithThreeDigitExponent) {
    const FloatCase cases[] = {
        {0.0, "0"},         {-0.0, "-0"},           {0.5, "0.5"},          {3.0, "3"},
        {0.25, "0.25"},     {1e15, "1e+015"},       {1e20, "1e+020"},      {0.00001, "1e-005"},
        {0.0001, "0.0001"}, {1e100, "1e+100"},      {1e-300, "1e-300"},    {123456789012345.0, "123456789012345"},
        {0.1, "0.1"},       {1.0 / 3, "0.333333333333333"}, {-2.5e-7, "-2.5e-007"},
        {1234567890123456.0, "1.23456789012346e+015"},
        {std::numeric_limits<double>::max(), "1.79769313486232e+308"},
        {std::numeric_limits<double>::denorm_min(), "4.94065645841247e-324"},
    };
    for (const auto& c : cases) EXPECT_EQ(rt::Serializer::formatFloat(c.value), c.text) << c.text;
}

TEST(SerializerText, UrlEncodingKeepsOnlyTheSafeBytes) {
    EXPECT_EQ(rt::Serializer::urlEncode("Az09-_."), "Az09-_.");
    EXPECT_EQ(rt::Serializer::urlEncode("x y"), "x%20y");
    EXPECT_EQ(rt::Serializer::urlEncode("%:+~/"), "%25%3A%2B%7E%2F");
    EXPECT_EQ(rt::Serializer::urlEncode("\xC3\xA9"), "%C3%A9");
    EXPECT_EQ(rt::Serializer::urlEncode(std::string("a\0b", 3)), "a%00b");
    EXPECT_EQ(rt::Serializer::urlEncode(""), "");
}

TEST(SerializerText, UrlDecodingIsLenientAsTheFormatAllows) {
    struct Case {
        const char* in;
        std::string out;
    } cases[] = {
        {"x%20y", "x y"},    {"a+b", "a b"},        {"%c3%A9", "\xC3\xA9"},
        {"ab%4", "ab%4"},    // a '%' among the last two bytes stays
        {"ab%", "ab%"},      {"%zz1", std::string("\0", 1) + "1"},
        {"%z5", "\x05"},     {"%5z", "\x50"},       {"plain", "plain"},
    };
    for (const auto& c : cases) EXPECT_EQ(rt::Unserializer::urlDecode(c.in), c.out) << c.in;
}

TEST(SerializerText, BytesUseTheFormatsOwnAlphabetWithoutPadding) {
    auto bytes = [](const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); };
    EXPECT_EQ(rt::Serializer::encodeBytes(bytes("abc")), "YWJj");
    EXPECT_EQ(rt::Serializer::encodeBytes(bytes("ab")), "YWI");
    EXPECT_EQ(rt::Serializer::encodeBytes(bytes("a")), "YQ");
    EXPECT_EQ(rt::Serializer::encodeBytes({}), "");
    EXPECT_EQ(rt::Serializer::encodeBytes({0xFF, 0xFF, 0xFE}), ":::%");

    std::vector<uint8_t> all;
    for (int i = 0; i < 256; ++i) all.push_back(static_cast<uint8_t>(i));
    for (size_t n : {0u, 1u, 2u, 3u, 4u, 5u, 256u}) {
        std::vector<uint8_t> part(all.begin(), all.begin() + n);
        EXPECT_EQ(rt::Unserializer::decodeBytes(rt::Serializer::encodeBytes(part)), part) << n;
    }
    // A lone trailing character carries no whole byte; foreign characters count as 0.
    EXPECT_EQ(rt::Unserializer::decodeBytes("YWJjY"), bytes("abc"));
    EXPECT_EQ(rt::Unserializer::decodeBytes("!!!!"), std::vector<uint8_t>({0, 0, 0}));
}

TEST(SerializerText, DigitsAndFloatRuns) {
    struct Case {
        const char* in;
        int value;
        int end;
    } digits[] = {
        {"123x", 123, 3}, {"-12", -12, 3}, {"", 0, 0}, {"-", 0, 1}, {"x", 0, 0},
        {"--1", 0, 1},    {"2147483647", 2147483647, 10}, {"2147483648", -2147483647 - 1, 10},
        {"4294967297", 1, 10},
    };
    for (const auto& c : digits) {
        rt::Unserializer u(c.in);
        EXPECT_EQ(u.readDigits(), c.value) << c.in;
        EXPECT_EQ(u.pos, c.end) << c.in;
    }

    struct FloatRun {
        const char* in;
        double value;
        int end;
    } floats[] = {
        {"0.25g", 0.25, 4}, {"1e+020h", 1e20, 6}, {"-0", -0.0, 2}, {"+5", 5.0, 2},
        {"1.5,2", 1.5, 5},  {"1e999", INFINITY, 5}, {"2.5e", 2.5, 4},
    };
    for (const auto& c : floats) {
        rt::Unserializer u(c.in);
        EXPECT_EQ(u.readFloat(), c.value) << c.in;
        EXPECT_EQ(u.pos, c.end) << c.in;
    }
    for (const char* none : {"", "e", "+-1", "/", "x"}) {
        rt::Unserializer u(none);
        EXPECT_TRUE(std::isnan(u.readFloat())) << none;
    }
}

} // namespace
