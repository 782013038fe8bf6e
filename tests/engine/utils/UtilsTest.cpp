/*
 * Calls the general helper functions by name with dynamic arguments and pins their results, edge
 * cases included: omitted arguments, reversed bounds, values out of range, empty lists and text
 * that is no number. The calls go through utilsCall, which registers the classes and then looks up
 * the helper. Most checks need nothing but their arguments, but volume and pan are class-wide, so
 * their test resets them at the start and again near the end.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "RootClasses.h"
#include "com/brevant/EngineClasses.h"
#include "com/brevant/utils/Utils.h"
#include "runtime/AnonObject.h"
#include "runtime/Class.h"
#include "runtime/Reflect.h"
#include "runtime/StringMap.h"

using com::brevant::utils::Utils;

namespace {

// Helpers are reached by name with dynamic arguments, as the scripting layer calls them.
rt::Dynamic utilsCall(const char* name, rt::Args args) {
    // Registration is repeated on each call, so a test can run alone or in any order without a
    // setup step.
    com::brevant::registerEngineClasses();
    registerRootClasses();
    return rt::callStatic(*rt::findClass("com.brevant.utils.Utils"), name, std::move(args));
}

// Angles are in degrees and not negative: straight up, y = -1, is 270 and not -90. clamp accepts
// its bounds in either order, approach stops at the target, and lerp without a fraction goes all
// the way. For distanceRectPoint, (13,14) lies 3 and 4 beyond the corner (10,10), which makes 5.
TEST(UtilsTest, NumbersAndAngles) {
    struct Case {
        const char* fn;
        rt::Args args;
        double expected;
    } cases[] = {
        {"angle", {0, 0, 0, -1}, 270},
        {"angle", {0, 0, 1, 0}, 0},
        {"angle", {0, 0, -1, 0}, 180},
        {"clamp", {5, 10, 0}, 5},
        {"clamp", {-1, 10, 0}, 0},
        {"clamp", {12, 0, 10}, 10},
        {"approach", {3, 10, 10}, 10},
        {"approach", {3, 0, 1}, 2},
        {"lerp", {2, 4}, 4},
        {"lerp", {2, 4, 0.5}, 3},
        {"scale", {5, 0, 10, 0, 100}, 50},
        {"scaleClamp", {20, 0, 10, 0, 100}, 100},
        {"distanceRects", {0, 0, 10, 10, 20, 0, 5, 5}, 10},
        {"distanceRects", {0, 0, 10, 10, 5, 5, 10, 10}, 0},
        {"distanceRectPoint", {13, 14, 0, 0, 10, 10}, 5},
        {"distanceRectPoint", {5, 5, 0, 0, 10, 10}, 0},
        {"sign", {-3}, -1},
        {"sign", {0}, 0},
    };
    for (const Case& c : cases) EXPECT_NEAR(utilsCall(c.fn, c.args).toNumber(), c.expected, 1e-9) << c.fn;
}

TEST(UtilsTest, ColoursTakeTheIntegerPartTowardZero) {
    // Colours travel as signed 32-bit integers, so one with full alpha is negative on the way; the
    // casts keep the bits and bring back the unsigned form for comparison.
    auto lerp = [](std::uint32_t from, std::uint32_t to, rt::Dynamic t) {
        return static_cast<std::uint32_t>(utilsCall("colorLerp", {static_cast<int>(from), static_cast<int>(to), t}).toInt());
    };
    // The change is cut, not the final channel: upward, 0 + 127.5 becomes 0 + 127 = 0x7F;
    // downward, 255 - 127.5 becomes 255 - 127 = 0x80.
    EXPECT_EQ(lerp(0xFF000000u, 0xFFFFFFFFu, 0.5), 0xFF7F7F7Fu);
    EXPECT_EQ(lerp(0xFFFFFFFFu, 0xFF000000u, 0.5), 0xFF808080u);
    // A null fraction counts as 1 and gives the end colour; below, -1 is held at 0 and gives the
    // start colour.
    EXPECT_EQ(lerp(0xFF000000u, 0xFFFFFFFFu, rt::Dynamic()), 0xFFFFFFFFu);
    EXPECT_EQ(lerp(0xFF000000u, 0xFFFFFFFFu, -1), 0xFF000000u);
    EXPECT_EQ(lerp(0xFF102030u, 0xFFFFFFFFu, std::nan("")), 0xFF102030u) << "no number counts as 0";
    EXPECT_EQ(lerp(0xFF102030u, 0xFFFFFFFFu, "half"), 0xFF102030u);
    EXPECT_EQ(utilsCall("getColorRGB", {1, 2, 3}).toInt(), 0x010203);
    EXPECT_EQ(utilsCall("getGreen", {0x123456}).toInt(), 0x34);
}

TEST(UtilsTest, ListsAndMaps) {
    auto texts = [](const rt::Dynamic& v) {
        std::vector<std::string> out;
        for (const rt::Dynamic& e : *v.array()) out.push_back(rt::toText(e));
        return out;
    };
    using V = std::vector<std::string>;
    EXPECT_EQ(texts(utilsCall("frames", {5, 1})), (V{"5", "4", "3", "2", "1"}));
    // The third argument is how many numbers to leave out between two frames, so 2 means steps of
    // 3. Both ends are included, and a start above the end counts down.
    EXPECT_EQ(texts(utilsCall("frames", {0, 9, 2})), (V{"0", "3", "6", "9"}));
    EXPECT_EQ(texts(utilsCall("frames", {3, 3})), (V{"3"}));
    auto options = rt::Array::make({"a", "b", "c"});
    // Stepping past either end wraps round unless the third argument is false, in which case the
    // value stays. A value not in the list leads to the first entry, and an empty list gives null.
    EXPECT_EQ(utilsCall("next", {"c", options}).toText(), "a");
    EXPECT_EQ(utilsCall("next", {"c", options, false}).toText(), "c");
    EXPECT_EQ(utilsCall("prev", {"a", options, false}).toText(), "a");
    EXPECT_EQ(utilsCall("prev", {"a", options}).toText(), "c");
    EXPECT_EQ(utilsCall("next", {"zz", options}).toText(), "a");
    EXPECT_TRUE(utilsCall("next", {"a", rt::Array::make()}).isNull());
    EXPECT_FALSE(utilsCall("toBoolean", {"True"}).toFlag());
    EXPECT_TRUE(utilsCall("toBoolean", {"true"}).toFlag());
    auto list = rt::Array::make({1, 2, 1, 3});
    // Removes both 1s from the caller's own list, so the lines after it work on {2, 3}.
    utilsCall("removeValueFromArray", {list, 1});
    EXPECT_EQ(texts(rt::Dynamic(list)), (V{"2", "3"}));
    EXPECT_EQ(utilsCall("indexOf", {list, 3}).toInt(), 1);
    EXPECT_FALSE(utilsCall("contains", {list, 1}).toFlag());
    auto map = rt::StringMap::make();
    map->set("k", 5);
    EXPECT_TRUE(utilsCall("mapContainsValue", {map, 5}).toFlag());
    EXPECT_EQ(utilsCall("mapCount", {map}).toInt(), 1);
    EXPECT_EQ(texts(utilsCall("mapToList", {map, "keys"})), (V{"k"}));
    EXPECT_EQ(utilsCall("copyMap", {map}).stringMap()->get("k").toInt(), 5);
}

TEST(UtilsTest, ObjectsMoveByTheirXAndY) {
    auto o = rt::AnonObject::make();
    o->set("x", 0);
    o->set("y", 0);
    utilsCall("stepTowards", {o, 10, 0, 4});
    EXPECT_DOUBLE_EQ(o->get("x").toNumber(), 4);
    // Just 2 remain to the target, less than the step of 4, so the object lands on 6 and does not
    // overshoot.
    utilsCall("stepTowards", {o, 6, 0, 4});
    EXPECT_DOUBLE_EQ(o->get("x").toNumber(), 6);
    // The margin of 1 narrows the 0 to 5 range to 1 to 4: x comes down from 6 to 4 and y goes up
    // from 0 to 1.
    utilsCall("clampInRect", {o, 0, 0, 5, 5, 1});
    EXPECT_DOUBLE_EQ(o->get("x").toNumber(), 4);
    EXPECT_DOUBLE_EQ(o->get("y").toNumber(), 1);
}

TEST(UtilsTest, VolumeAndPanStayInRange) {
    Utils::resetStatics();
    EXPECT_EQ(utilsCall("set_volume", {-3}).toNumber(), 0);
    // Setting the volume must also reach the shared sound transform, not just the stored number.
    EXPECT_EQ(Utils::soundTransform.volume, 0);
    EXPECT_EQ(utilsCall("set_pan", {2}).toNumber(), 1);
    EXPECT_EQ(utilsCall("get_pan", {}).toNumber(), 1);
    Utils::resetStatics();
    EXPECT_EQ(Utils::volume, 1);
    // This direct lookup relies on the utilsCall lines above having registered the class.
    EXPECT_EQ(rt::getStatic(*rt::findClass("com.brevant.utils.Utils"), "INTEGER_MAX").toInt(), 100000000);
}

}  // namespace
