#include "runtime/AnonObject.h"
#include "runtime/Array.h"
#include "runtime/IntMap.h"
#include "runtime/ObjectMap.h"
#include "runtime/Serializer.h"
#include "runtime/StringMap.h"
#include "runtime/TextError.h"
#include "runtime/Unserializer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ctime>

namespace {

using rt::Dynamic;

std::string unserializeErrorOf(const std::string& text, rt::Unserializer::Mode mode = rt::Unserializer::Mode::Full) {
    try {
        rt::Unserializer(text, mode).unserialize();
    } catch (const rt::TextError& e) {
        return e.what();
    }
    return "(no error)";
}

TEST(Unserializer, ReadsScalars) {
    EXPECT_TRUE(rt::Unserializer::run("n").isNull());
    EXPECT_EQ(rt::Unserializer::run("t"), Dynamic(true));
    EXPECT_TRUE(rt::Unserializer::run("z").isInt());
    EXPECT_EQ(rt::Unserializer::run("i-12").intValue(), -12);
    EXPECT_EQ(rt::Unserializer::run("i").intValue(), 0);  // "i" at the end of the text
    EXPECT_EQ(rt::Unserializer::run("i1i2").intValue(), 1);  // trailing text is ignored
    EXPECT_TRUE(rt::Unserializer::run("d3").isFloat());
    EXPECT_EQ(rt::Unserializer::run("d1e+020").floatValue(), 1e20);
    EXPECT_TRUE(std::isnan(rt::Unserializer::run("k").floatValue()));
    EXPECT_TRUE(std::isnan(rt::Unserializer::run("dx").floatValue()));
    EXPECT_EQ(rt::Unserializer::run("m").floatValue(), -INFINITY);
    EXPECT_EQ(rt::Unserializer::run("y6:%C3%A9").stringValue(), "\xC3\xA9");
    EXPECT_EQ(rt::Unserializer::run("y3:a+b").stringValue(), "a b");
    EXPECT_EQ(rt::Unserializer::run("y0:").stringValue(), "");
}

TEST(Unserializer, ReadsContainers) {
    Dynamic a = rt::Unserializer::run("ai1u2i2nh");
    ASSERT_TRUE(a.isArray());
    EXPECT_EQ(rt::Serializer::run(a), "ai1u2i2nh");
    EXPECT_EQ(a.array()->length(), 5);

    // A run that would not grow the array changes nothing.
    EXPECT_EQ(rt::Serializer::run(rt::Unserializer::run("ai1u0i2u-3h")), "ai1i2h");

    Dynamic q = rt::Unserializer::run("q:1i5:2nh");
    ASSERT_TRUE(q.isIntMap());
    EXPECT_EQ(q.intMap()->get(1).intValue(), 5);
    EXPECT_TRUE(q.intMap()->exists(2));

    Dynamic b = rt::Unserializer::run("bi1y1:ay1:bth");  // keys by their text form
    ASSERT_TRUE(b.isStringMap());
    EXPECT_EQ(b.stringMap()->get("1").stringValue(), "a");
    EXPECT_EQ(b.stringMap()->get("b"), Dynamic(true));

    Dynamic l = rt::Unserializer::run("li1y1:xh");  // lists read as arrays
    ASSERT_TRUE(l.isArray());
    EXPECT_EQ(l.array()->length(), 2);

    Dynamic m = rt::Unserializer::run("Mi1y1:xh");
    ASSERT_TRUE(m.isObjectMap());
    EXPECT_EQ(m.objectMap()->get(Dynamic(1)).stringValue(), "x");

    Dynamic o = rt::Unserializer::run("oy1:ai1y1:by5:x%20yg");
    ASSERT_TRUE(o.isAnon());
    EXPECT_EQ(o.anon()->fieldNames(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(o.anon()->get("b").stringValue(), "x y");
}

TEST(Unserializer, ReadsDatesAsMillisecondsAndBytesAsText) {
    EXPECT_EQ(rt::Unserializer::run("v1518000000000").floatValue(), 1518000000000.0);

    std::tm tm{};
    tm.tm_year = 2018 - 1900;
    tm.tm_mon = 1;
    tm.tm_mday = 7;
    tm.tm_hour = 10;
    tm.tm_min = 20;
    tm.tm_sec = 30;
    tm.tm_isdst = -1;
    double local = static_cast<double>(std::mktime(&tm)) * 1000.0;
    Dynamic d = rt::Unserializer::run("av2018-02-07 10:20:30i1h");
    EXPECT_EQ(d.array()->get(0).floatValue(), local);
    EXPECT_EQ(d.array()->get(1).intValue(), 1);  // the date took exactly 19 bytes

    EXPECT_EQ(rt::Unserializer::run("s4:YWJj").stringValue(), "abc");
    EXPECT_EQ(rt::Unserializer::run("s3:YWI").stringValue(), "ab");
}

struct ErrorCase {
    const char* text;
    const char* error;
};

TEST(Unserializer, MalformedTextFailsWithTheFormatsMessages) {
    const ErrorCase cases[] = {
        {"", "Invalid char  at position 0"},
        {"g", "Invalid char g at position 0"},
        {"h", "Invalid char h at position 0"},
        {"ai1?", "Invalid char ? at position 3"},
        {"ai1", "Invalid char  at position 3"},  // truncated array
        {"y5:ab", "Invalid string length"},
        {"y2ab", "Invalid string length"},
        {"y-1:", "Invalid string length"},
        {"R0", "Invalid string reference"},
        {"ay1:aR1h", "Invalid string reference"},
        {"R-1", "Invalid string reference"},
        {"r0", "Invalid reference"},
        {"oi1i2g", "Invalid object key"},
        {"oy1:ai1", "Invalid object"},
        {"o", "Invalid object"},
        {"oy1:a", "Invalid char  at position 5"},
        {"q:1i5x", "Invalid IntMap format"},
        {"q:1i5", "Invalid IntMap format"},
        {"by1:a", "Invalid char  at position 5"},
        {"li1", "Invalid char  at position 3"},
        {"s5:YWJj", "Invalid bytes length"},
        {"s4YWJj", "Invalid bytes length"},
        {"cy3:Foog", "Class not found Foo"},
        {"Cy3:Foog", "Class not found Foo"},
        {"Ay3:Foo", "Class not found Foo"},
        {"wy3:Fooy1:A:0", "Enum not found Foo"},
        {"jy3:Foo:0:0", "Enum not found Foo"},
        {"By3:Foo", "Enum not found Foo"},
        {"xy4:boom", "boom"},
        {"v2018-02-0x 10:20:30", "Invalid date format : 2018-02-0x 10:20:30"},
        {"v2018-02-07 10:2", "Invalid date format : 2018-02-07 10:2"},
    };
    for (const auto& c : cases) EXPECT_EQ(unserializeErrorOf(c.text), c.error) << c.text;
}

TEST(Unserializer, PlainModeReadsNoRecordsThatNameClassesOrShareObjects) {
    for (const char* text : {"cy3:Foog", "ar0h", "Cy3:Foog", "wy3:Fooy1:A:0", "jy3:Foo:0:0", "Ay3:Foo", "By3:Foo"}) {
        std::string error = unserializeErrorOf(text, rt::Unserializer::Mode::Plain);
        EXPECT_NE(error.find("Unsupported record"), std::string::npos) << text << ": " << error;
    }
    EXPECT_EQ(unserializeErrorOf("oy1:acy3:Foogg", rt::Unserializer::Mode::Plain),
              "Unsupported record c at position 5: only plain values are read here");
}

TEST(Unserializer, LimitsKeepHostileTextCheap) {
    std::string deep(100000, 'a');
    EXPECT_EQ(unserializeErrorOf(deep), "Nesting too deep at position 512");
    std::string deepObjects;
    for (int i = 0; i < 1000; ++i) deepObjects += "oy1:a";
    EXPECT_NE(unserializeErrorOf(deepObjects).find("Nesting too deep"), std::string::npos);

    std::string nested = std::string(500, 'a') + std::string(500, 'h');
    EXPECT_NO_THROW(rt::Unserializer::runPlain(nested));

    EXPECT_NE(unserializeErrorOf("au2000000000h").find("Too many nulls"), std::string::npos);
    std::string manyRuns = "a";
    for (int i = 0; i * 200000 <= rt::Unserializer::MAX_NULL_RUN_TOTAL; ++i) manyRuns += "u200000";
    EXPECT_NE(unserializeErrorOf(manyRuns + "h").find("Too many nulls"), std::string::npos);
    EXPECT_EQ(rt::Unserializer::run("au1000h").array()->length(), 1000);
}

// Back-references let a short text describe a value whose full text form is
// astronomically long; names, keys and errors must not try to spell it out.
TEST(Unserializer, SharedValuesAreNeverSpelledOutAsText) {
    std::string dag = "aah";
    for (int i = 2; i <= 40; ++i) dag += "ar" + std::to_string(i - 1) + "r" + std::to_string(i - 1) + "h";
    EXPECT_EQ(unserializeErrorOf(dag + "wr40y1:A:0h"), "Enum not found [shared value]");
    EXPECT_EQ(unserializeErrorOf(dag + "cr40gh"), "Class not found [shared value]");
    EXPECT_EQ(unserializeErrorOf(dag + "xr40h"), "[shared value]");
    EXPECT_NO_THROW(rt::Unserializer::run(dag + "br40zhh"));
}

// A value holding itself could never be freed, so a reference into a value
// still being read is refused; references to finished values still share.
TEST(Unserializer, ReferencesNeverPointIntoTheValueBeingRead) {
    const char* cyclic[] = {
        "ar0h",              // an array holding itself
        "au1000000r0h",      // the same after a long run of nulls
        "aar0hh",            // an inner array holding the outer one
        "oy1:ar0g",          // an object's field
        "aoy1:ar0gh",        // an object's field holding the array around it
        "lr0h",              // a list
        "by1:ar0h",          // a string-keyed map's value
        "Mr0zh",             // an object-keyed map's key
        "q:1r0h",            // an integer-keyed map's value
    };
    for (const char* text : cyclic) {
        std::string error = unserializeErrorOf(text);
        EXPECT_EQ(error.rfind("Invalid reference at position ", 0), 0u) << text << ": " << error;
        EXPECT_NE(error.find("a value cannot hold itself"), std::string::npos) << text << ": " << error;
    }

    auto shared = rt::Unserializer::run("aahr1h").array();
    ASSERT_EQ(shared->length(), 2);
    EXPECT_EQ(shared->get(0).identity(), shared->get(1).identity());
    auto fields = rt::Unserializer::run("aoy1:xi1gr1h").array();
    EXPECT_EQ(fields->get(0).identity(), fields->get(1).identity());
}

TEST(Unserializer, NullResolverFindsNoClass) {
    rt::Unserializer u("cy14:tests.Anythingg");
    u.setResolver(nullptr);
    try {
        u.unserialize();
        FAIL();
    } catch (const rt::TextError& e) {
        EXPECT_STREQ(e.what(), "Class not found tests.Anything");
    }
}

} // namespace
