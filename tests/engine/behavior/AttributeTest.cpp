/*
 * Checks how an Attribute turns its raw value and type name into the typed value that getRealValue
 * returns. A throwaway Attribute is built for each conversion, while the last test reads one
 * Attribute repeatedly to show that the first result is stored.
 */
#include <cmath>
#include <cstdint>

#include "engine/behavior/BehaviorTestKit.h"
#include "com/brevant/behavior/Attribute.h"

using com::brevant::behavior::Attribute;
using namespace behaviortest;

namespace {

rt::Dynamic convert(const char* type, const rt::Dynamic& value) {
    Attribute a(1, "_x", "x", value, type, rt::Dynamic(), false);
    return a.getRealValue();
}

struct Row {
    const char* type;
    rt::Dynamic value;
    rt::Dynamic expected;
};

class AttributeTest : public EngineFixture {};

TEST_F(AttributeTest, ConvertsEachTypeByItsRule) {
    const rt::Dynamic none;
    // Integers take the leading digits: 12abc gives 12 and abc gives null. Colours are written
    // red, green, blue, alpha but packed with alpha on top, and unreadable or absent parts count
    // as 0, so 1,x,3,4 becomes 0x04010003. An empty or null colour gives opaque black.
    const Row rows[] = {
        {"int", "12abc", 12},
        {"int", "abc", none},
        {"int", "-7", -7},
        {"float", "2.5", 2.5},
        {"bool", "true", true},
        {"bool", "True", false},
        {"boolean", "1", false},
        {"color", "255,0,0,255", static_cast<std::int32_t>(0xffff0000u)},
        {"color", "10,20", 0x000a1400},
        {"color", "", static_cast<std::int32_t>(0xff000000u)},
        {"color", none, static_cast<std::int32_t>(0xff000000u)},
        {"color", "1,x,3,4", 0x04010003},
        {"sound", "null", none},
        {"font", "", none},
        {"actortype", none, none},
        {"actorgroup", "4", 4},
        {"text", "hello", "hello"},
        {"control", "jump", "jump"},
        {"actor", "12", 12},
        {"region", "3x", 3},
        {"joint", "abc", none},
        {"actor", none, none},
        {"mystery", "5", none},
    };
    for (const Row& r : rows) {
        rt::Dynamic got = convert(r.type, r.value);
        // Nullness is checked on its own, so the test does not depend on how Dynamic compares null
        // with other values.
        EXPECT_EQ(got.isNull(), r.expected.isNull()) << r.type << " " << r.value.toText();
        EXPECT_EQ(got, r.expected) << r.type << " " << r.value.toText() << " gave " << got.toText();
    }
}

TEST_F(AttributeTest, NumbersAndContainersWithoutValue) {
    // NaN does not equal itself, so this case cannot be a row in the table above.
    EXPECT_TRUE(std::isnan(convert("number", "x").toNumber()));
    for (const rt::Dynamic& empty : {rt::Dynamic(), rt::Dynamic("")}) {
        EXPECT_TRUE(convert("list", empty).isArray());
        EXPECT_TRUE(convert("map", empty).isStringMap());
    }
    auto list = rt::Array::make({1});
    EXPECT_EQ(convert("list", list), rt::Dynamic(list));
}

TEST_F(AttributeTest, ConvertedValueIsKeptOnceMade) {
    Attribute a(1, "_x", "x", rt::Dynamic(""), "list", rt::Dynamic(), false);
    rt::Dynamic first = a.getRealValue();
    // The first read has already stored the converted list, so this change has no effect. The
    // identity check rules out an equal but newly made list.
    a.value = "changed";
    EXPECT_EQ(a.getRealValue(), first);
    EXPECT_EQ(a.getRealValue().identity(), first.identity());
}

}  // namespace
