/*
 * Pins down the text format for plain values and registered instances, and the limits that writer
 * and reader share. Values are built with the two small helpers, written with Serializer::run and
 * compared with exact texts, or read back and written again to compare the two texts. Comparing
 * texts lets nested values be checked without walking through them. Apart from the one writer that
 * sets its own useCache, the tests count on the class-wide USE_CACHE being off.
 */
#include "runtime/AnonObject.h"
#include "runtime/Array.h"
#include "runtime/ClassBuilder.h"
#include "runtime/IntMap.h"
#include "runtime/ObjectMap.h"
#include "runtime/Serializer.h"
#include "runtime/StringMap.h"
#include "runtime/TextError.h"
#include "runtime/Unserializer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using rt::Dynamic;

Dynamic anon(std::vector<rt::AnonObject::Field> fields) { return Dynamic(rt::AnonObject::make(std::move(fields))); }
Dynamic array(std::vector<Dynamic> items) { return Dynamic(rt::Array::make(std::move(items))); }

struct WriteCase {
    const char* name;
    Dynamic value;
    const char* text;
};

TEST(Serializer, WritesEachKindByteForByte) {
    auto smap = rt::StringMap::make();
    // Key k goes in before j, yet the text has j first. The value "k" is thus written in full as
    // string 1, and the key k after it becomes R1.
    smap->set("k", 1);
    smap->set("j", "k");
    auto imap = rt::IntMap::make();
    // Here too 2 is set first, but -1 comes first in the text.
    imap->set(2, Dynamic());
    imap->set(-1, 5);
    auto omap = rt::ObjectMap::make();
    omap->set(Dynamic(1), "x");
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();

    // Lengths after y count escaped bytes, so the two bytes of the non-ASCII case give y6. In an
    // array a single null is n and a longer run is u with its count: 1, null, null, 2, null gives
    // i1u2i2n. Strings are numbered across the whole text: in the last case id is 0, a is 1 and b
    // is 2, so the final "a" is R1.
    const WriteCase cases[] = {
        {"null", Dynamic(), "n"},
        {"true", Dynamic(true), "t"},
        {"false", Dynamic(false), "f"},
        {"int zero", Dynamic(0), "z"},
        {"negative int", Dynamic(-12), "i-12"},
        {"int max", Dynamic(2147483647), "i2147483647"},
        {"float zero", Dynamic(0.0), "d0"},
        {"whole float stays float", Dynamic(3.0), "d3"},
        {"float", Dynamic(0.25), "d0.25"},
        {"big float", Dynamic(1e20), "d1e+020"},
        {"NaN", Dynamic(nan), "k"},
        {"infinity", Dynamic(inf), "p"},
        {"minus infinity", Dynamic(-inf), "m"},
        {"empty string", Dynamic(""), "y0:"},
        {"non-ASCII", Dynamic("\xC3\xA9"), "y6:%C3%A9"},
        {"specials", Dynamic("%:+"), "y9:%25%3A%2B"},
        {"object", anon({{"a", 1}, {"b", "x y"}}), "oy1:ai1y1:by5:x%20yg"},
        {"store", anon({{"goofy", true}}), "oy5:goofytg"},
        {"empty object", anon({}), "og"},
        {"field name reused as value", anon({{"ab", "ab"}}), "oy2:abR0g"},
        {"array with null runs", array({1, Dynamic(), Dynamic(), 2, Dynamic()}), "ai1u2i2nh"},
        {"repeated string", array({"ab", "ab"}), "ay2:abR0h"},
        {"three trailing nulls", array({1, Dynamic(), Dynamic(), Dynamic()}), "ai1u3h"},
        {"only nulls", array({Dynamic(), Dynamic()}), "au2h"},
        {"empty array", array({}), "ah"},
        {"string map", Dynamic(smap), "by1:jy1:kR1i1h"},
        {"int map", Dynamic(imap), "q:-1i5:2nh"},
        {"object map", Dynamic(omap), "Mi1y1:xh"},
        {"strings numbered across the text",
         array({anon({{"id", "a"}}), anon({{"id", "b"}}), "a"}), "aoy2:idy1:agoR0y1:bgR1h"},
    };
    for (const auto& c : cases) EXPECT_EQ(rt::Serializer::run(c.value), c.text) << c.name;
}

TEST(Serializer, RefusesWhatItCannotWrite) {
    rt::Function fn([](const rt::Args&) { return Dynamic(); });
    try {
        // The function sits inside an array, so the error has to come out through a nested write.
        rt::Serializer::run(array({1, Dynamic(fn)}));
        FAIL() << "a function was written";
    } catch (const rt::TextError& e) {
        EXPECT_STREQ(e.what(), "Cannot serialize function");
    }

    struct Unregistered : rt::Object {};
    try {
        rt::Serializer::run(Dynamic(std::make_shared<Unregistered>()));
        FAIL() << "an unregistered object was written";
    } catch (const rt::TextError& e) {
        // Checks only the start of the message, as the rest depends on how the unregistered type
        // is named.
        EXPECT_EQ(std::string(e.what()).rfind("Cannot serialize ", 0), 0u) << e.what();
    }
}

TEST(Serializer, RefusesCyclesAndOverlyDeepGraphsInsteadOfCrashing) {
    auto a = rt::Array::make();
    // The array now contains itself. With the cache off there is no reference to write for the
    // inner one, so the writer goes down until its depth limit stops it.
    a->push(Dynamic(a));
    EXPECT_THROW(rt::Serializer::run(Dynamic(a)), rt::TextError);
    a->clear();  // break the cycle so the test does not leak

    Dynamic deep = array({});
    for (int i = 0; i < rt::Serializer::MAX_DEPTH + 5; ++i) deep = array({deep});
    EXPECT_THROW(rt::Serializer::run(deep), rt::TextError);
}

// Whatever the writer gives out, the reader takes back: at each of the
// reader's limits the writer either writes a readable text or refuses.
TEST(Serializer, WritesOnlyWhatTheReaderTakesBack) {
    const auto limit = static_cast<int>(rt::Unserializer::MAX_NULL_RUN_TOTAL);
    // Setting one index of an empty array leaves that many nulls before it: a last index of 5
    // gives u5i1. No single run here passes the limit, so the refusal must come from the total
    // over all arrays. For an even limit such as 10, 5 + 5 is written and 5 + 6 is refused.
    auto sparse = [](std::vector<int> lastIndexes) {
        std::vector<Dynamic> arrays;
        for (int last : lastIndexes) {
            auto a = rt::Array::make();
            a->set(last, 1);
            arrays.push_back(Dynamic(a));
        }
        return array(arrays);
    };
    // The innermost number counts as a level: nested(1) is 1 and nested(3) is [[1]]. Hence the
    // loop starts at 1.
    auto nested = [](int levels) {
        Dynamic v = 1;
        for (int i = 1; i < levels; ++i) v = array({v});
        return v;
    };
    struct Case {
        const char* name;
        Dynamic value;
        bool writes;
    };
    const Case cases[] = {
        {"null runs up to the limit", sparse({limit / 2, limit / 2}), true},
        {"null runs past the limit", sparse({limit / 2, limit / 2 + 1}), false},
        {"values nested to the limit", nested(rt::Unserializer::MAX_DEPTH), true},
        {"values nested past the limit", nested(rt::Unserializer::MAX_DEPTH + 1), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text;
        try {
            text = rt::Serializer::run(c.value);
        } catch (const rt::TextError&) {
            // A refusal passes only where the case expects one; there is then no text to read
            // back.
            EXPECT_FALSE(c.writes);
            continue;
        }
        EXPECT_TRUE(c.writes);
        // A reader stricter than the writer would throw here and fail the test.
        EXPECT_EQ(rt::Serializer::run(rt::Unserializer::run(text)), text);
    }
}

TEST(Serializer, CacheWritesRepeatedObjectsAsReferences) {
    Dynamic shared = anon({{"x", 1}});
    Dynamic outer = array({shared, shared});
    rt::Serializer s;
    // Set on this writer alone, so no class-wide flag needs restoring, and before the first write,
    // so that objects are numbered from the start. The outer array is 0 and the shared object 1,
    // hence r1.
    s.useCache = true;
    s.serialize(outer);
    EXPECT_EQ(s.toString(), "aoy1:xi1gr1h");

    // The reader needs no matching setting: it follows r records as they come.
    Dynamic back = rt::Unserializer::run(s.toString());
    ASSERT_TRUE(back.isArray());
    EXPECT_EQ(back.array()->get(0), back.array()->get(1));  // one object, reached twice
}

// Everything plain the format carries, nested, survives a write and a read:
// reading gives back a value that writes the very same text.
TEST(Serializer, NestedPlainValuesRoundTrip) {
    auto smap = rt::StringMap::make();
    smap->set("button 1", "jump");
    smap->set("\xE2\x98\x83", array({Dynamic(), 2.5, Dynamic(), Dynamic(), Dynamic()}));
    auto imap = rt::IntMap::make();
    imap->set(7, anon({{"deep", array({array({array({"x"})})})}}));
    auto omap = rt::ObjectMap::make();
    omap->set(Dynamic("k"), Dynamic(-0.0));
    // The texts include the format's own escape characters and one that looks like a string
    // record. The one with a zero byte is given its length, 8, because a bare literal would end at
    // that byte.
    Dynamic value = anon({
        {"_joyControlMap", Dynamic(smap)},
        {"joySensitivity", 0.35},
        {"ints", array({0, -1, 2147483647, -2147483647 - 1})},
        {"floats", array({1e-300, 1e300, 0.1, -2.5e-7, std::numeric_limits<double>::infinity()})},
        {"texts", array({"", "%", "a+b", "x y", std::string("nul\0byte", 8), "y3:abc"})},
        {"imap", Dynamic(imap)},
        {"omap", Dynamic(omap)},
        {"flags", array({true, false, Dynamic()})},
        {"field with space", "ok"},
    });
    std::string text = rt::Serializer::run(value);
    // Maps, arrays and anonymous objects all count as plain, so the stricter reader must accept
    // the whole value.
    Dynamic back = rt::Unserializer::runPlain(text);
    EXPECT_EQ(rt::Serializer::run(back), text);

    auto o = back.anon();
    EXPECT_EQ(o->get("joySensitivity").floatValue(), 0.35);
    EXPECT_EQ(o->get("texts").array()->get(4).stringValue(), std::string("nul\0byte", 8));
    EXPECT_EQ(o->get("_joyControlMap").stringMap()->get("button 1").stringValue(), "jump");
    EXPECT_TRUE(o->get("ints").array()->get(0).isInt());
    // Looks at the sign bit because -0.0 == 0.0 is true, so an equality check would miss a lost
    // sign.
    EXPECT_TRUE(std::signbit(o->get("omap").objectMap()->get(Dynamic("k")).floatValue()));
}

TEST(Serializer, FloatsRoundTripToFifteenDigits) {
    for (double v : {0.1, 1.0 / 3, 123.456, 6.02214076e23, 1.7e308, 5e-324}) {
        Dynamic back = rt::Unserializer::run(rt::Serializer::run(Dynamic(v)));
        ASSERT_TRUE(back.isFloat());
        // The tolerance is relative: 1/3 may come back as 0.333333333333333, about 3e-16 off,
        // where 3e-15 is allowed. For 5e-324 the product underflows to zero, so that value must
        // return exactly.
        EXPECT_NEAR(back.floatValue(), v, std::fabs(v) * 1e-14) << v;
    }
}

class SavedPoint : public rt::Object {
public:
    int x = 0;
    double y = 0;
    std::string label;
    // The order of the field calls is the order in the text: x, y, label.
    static void describe(rt::ClassBuilder<SavedPoint>& c) {
        c.name("tests.SavedPoint")
            .field("x", &SavedPoint::x)
            .field("y", &SavedPoint::y)
            .field("label", &SavedPoint::label);
    }
};

TEST(Serializer, RegisteredInstancesRoundTripByClassName) {
    // Needed before the write as well as the read, since objects of unregistered classes are
    // refused.
    rt::registerClass<SavedPoint>();
    auto p = std::make_shared<SavedPoint>();
    p->x = 3;
    p->y = 0.5;
    p->label = "a b";
    std::string text = rt::Serializer::run(array({Dynamic(p)}));
    EXPECT_EQ(text, "acy16:tests.SavedPointy1:xi3y1:yd0.5y5:labely5:a%20bgh");

    auto back = rt::Unserializer::run(text).array()->get(0).objectAs<SavedPoint>();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->x, 3);
    EXPECT_EQ(back->y, 0.5);
    EXPECT_EQ(back->label, "a b");

    // The same text is refused where only plain values may be read.
    EXPECT_THROW(rt::Unserializer::runPlain(text), rt::TextError);
}

} // namespace
