/*
 * Guards the names under which utility classes and a few others can be reached at run time, and
 * checks that access by name touches the same state as the C++ code. The first test compares
 * tables of expected names with what is registered, the second reads and writes class-wide values,
 * and the third writes object fields and then calls a method that depends on them. Each test
 * registers the engine classes before its first lookup. The class-wide values outlive a test, so
 * the one that changes them resets them before and after.
 */
#include <gtest/gtest.h>

#include "com/brevant/EngineClasses.h"
#include "com/brevant/Engine.h"
#include "runtime/AnonObject.h"
#include "runtime/Enum.h"
#include "MemberTable.h"
#include "runtime/Reflect.h"

namespace {

TEST(UtilsMembersByNameTest, EveryListedMemberResolves) {
    com::brevant::registerEngineClasses();
    // Each row gives a class name, then its instance members, then its statics. The split matters
    // because the two are looked up differently: getIntersection, for example, is called on the
    // class and decompose on an object. A member that is renamed, or moved from one kind to the
    // other, has to change here as well.
    const std::vector<wgtest::MemberTable> tables = {
        {"com.brevant.utils.Utils",
         {},
         {"INTEGER_MAX", "NUMBER_MAX_VALUE", "blackColor", "DEG", "RAD", "rate", "camera", "_volume", "_pan",
          "_soundTransform", "_time", "_seed", "_bitmap", "point", "point2", "zero", "rect", "matrix", "sprite",
          "collision", "width", "height", "elapsed", "time", "bounds", "stage", "_updateTime", "_renderTime",
          "_gameTime", "_flashTime", "_getSeed", "sign", "approach", "lerp", "clamp", "scale", "scaleClamp",
          "distance", "distanceSquared", "distanceRects", "distanceRectPoint", "angle", "angleXY", "rotateAround",
          "anchorTo", "stepTowards", "clampInRect", "getColorRGB", "getRed", "getGreen", "getBlue", "colorLerp",
          "toBoolean", "clear", "removeValueFromArray", "contains", "indexOf", "next", "prev", "swap", "frames",
          "mapContainsValue", "mapCount", "mapToList", "copyMap", "removeAllChildren", "demouse", "setCamera",
          "resetCamera", "get_volume", "set_volume", "get_pan", "set_pan", "timeFlag", "set_time",
          "saveToSharedObject", "loadFromSharedObject", "flushSharedObject", "saveMap", "loadMap"}},
        {"com.brevant.utils.RGB",
         {"r", "g", "b", "set", "lerp", "getR8", "getG8", "getB8", "get24", "set24", "copy"},
         {"getR", "getG", "getB", "getRf", "getGf", "getBf", "setR", "setG", "setB", "setRf", "setGf", "setBf",
          "setRGBi", "setRGBf"}},
        {"com.brevant.utils.ARGB",
         {"a", "r", "g", "b", "set", "lerp", "getA8", "getR8", "getG8", "getB8", "get24", "set24", "get32", "set32",
          "copy"},
         {"getA", "getR", "getG", "getB", "getAf", "getRf", "getGf", "getBf", "setA", "setR", "setG", "setB",
          "setAf", "setRf", "setGf", "setBf", "setARGBi", "setARGBf", "getRGB", "setRGB", "toARGB"}},
        {"com.brevant.utils.Mathematics", {}, {"round", "clamp", "fclamp"}},
        {"com.brevant.utils.ColorMatrix",
         {"m11", "m12", "m13", "m14", "m15", "m21", "m22", "m23", "m24", "m25", "m31", "m32", "m33", "m34", "m35",
          "m41", "m42", "m43", "m44", "m45", "matrix", "preHue", "postHue", "hueInitialized", "identity", "invert",
          "adjustSaturation", "adjustBrightness", "adjustBrightnessRGB", "adjustContrast", "adjustContrastRGB",
          "adjustHue", "luminance2Alpha", "adjustAlphaContrast", "colorize", "rotateHue", "setChannels", "average",
          "threshold", "desaturate", "setMultiplicators", "clearChannels", "thresholdAlpha", "averageRGB2Alpha",
          "invertAlpha", "rgb2Alpha", "setAlpha", "rotateRed", "rotateGreen", "rotateBlue", "shearRed",
          "shearGreen", "shearBlue", "applyColorDeficiency", "applyMatrix", "transformVector", "initHue",
          "toArray", "set", "mul"},
         {"LUMA_R", "LUMA_G", "LUMA_B", "LUMA_R2", "LUMA_G2", "LUMA_B2", "INV3", "mulMatrixMatrix",
          "blendMatrixMatrix"}},
        {"com.brevant.utils.PolyDecompBayazit",
         {"points", "combineColinearPoints", "combineClosePoints", "at", "isReflex", "polyFromRange", "decompose",
          "makeCCW"},
         {"area", "right", "rightOn", "left", "leftOn", "sqdist", "getIntersection"}},
    };
    wgtest::expectMembers(tables);

    // The enum is found by its full dotted name; the assertion stops the test before a null result
    // is used below.
    const rt::EnumType* deficiencies = rt::findEnum("com.brevant.utils.ColorDeficiencyTypes");
    ASSERT_TRUE(deficiencies);
    // The position in this array is the expected index, so Tritanopia must be 4. Adding or
    // reordering a constructor shifts the indices after it, and this list and the count in the
    // loop must follow.
    const char* inIndexOrder[] = {"Protanopia",   "Protanomaly", "Deuteranopia",  "Deuteranomaly",
                                  "Tritanopia",   "Tritanomaly", "Achromatopsia", "Achromatomaly"};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(deficiencies->indexOf(inIndexOrder[i]), i) << inIndexOrder[i];
}

// The statics nothing in the engine uses still read and write by name; "time"
// writes through set_time into "_time", and the sound transform keeps what is written.
TEST(UtilsMembersByNameTest, DeclaredStaticsReadAndWrite) {
    com::brevant::registerEngineClasses();
    // An earlier test in the same process may have written these values; without the reset the
    // zeros expected below would depend on test order.
    com::brevant::Engine::resetStatics();
    const rt::Class* utils = rt::findClass("com.brevant.utils.Utils");
    ASSERT_TRUE(utils);
    // Each name goes through the same round: it starts at 0, accepts 3, and gives 3 back. Checking
    // the result of setStatic as well tells a refused write from one that was accepted and lost.
    for (const char* name : {"width", "height", "elapsed", "_updateTime", "_renderTime", "_gameTime", "_flashTime",
                             "_getSeed"}) {
        EXPECT_EQ(rt::getStatic(*utils, name).toNumber(), 0) << name;
        EXPECT_TRUE(rt::setStatic(*utils, name, 3)) << name;
        EXPECT_EQ(rt::getStatic(*utils, name).toNumber(), 3) << name;
    }
    // These two hold objects and not numbers, so their first value is null and they stay out of
    // the numeric loop above.
    EXPECT_TRUE(rt::getStatic(*utils, "bounds").isNull());
    EXPECT_TRUE(rt::getStatic(*utils, "stage").isNull());

    // Writing and reading this name take different paths: 12.5 arrives in "_time", while reading
    // "time" still gives 0. Code that wants the written value by name has to read "_time".
    EXPECT_TRUE(rt::setStatic(*utils, "time", 12.5));
    EXPECT_EQ(rt::getStatic(*utils, "_time").toNumber(), 12.5);
    EXPECT_EQ(rt::getStatic(*utils, "time").toNumber(), 0);

    rt::Dynamic transform = rt::getStatic(*utils, "_soundTransform");
    // Full volume and centred pan are the values after a reset, before anything has been written.
    EXPECT_EQ(rt::getProperty(transform, "volume").toNumber(), 1);
    EXPECT_EQ(rt::getProperty(transform, "pan").toNumber(), 0);
    // Replaces the whole transform with an anonymous object that has a volume and no pan. The
    // static is then fetched again, because the variable above was read before the replacement.
    EXPECT_TRUE(rt::setStatic(*utils, "_soundTransform", rt::Dynamic(rt::AnonObject::make({{"volume", 0.25}}))));
    EXPECT_EQ(rt::getProperty(rt::getStatic(*utils, "_soundTransform"), "volume").toNumber(), 0.25);
    // Clears the 3s and the replaced transform for later tests. The line after it proves that the
    // engine's reset reaches these otherwise unused statics too.
    com::brevant::Engine::resetStatics();
    EXPECT_EQ(rt::getStatic(*utils, "width").toNumber(), 0);
}

// A field written by name is what the object's own operations then see.
TEST(UtilsMembersByNameTest, FieldWrittenByNameIsSeenByTheObjectsOwnCode) {
    com::brevant::registerEngineClasses();
    // One row is a full scenario: build the object with these arguments, write one field, then
    // call an operation without arguments and compare its result.
    struct Case {
        const char* className;
        rt::Args constructorArgs;
        const char* field;
        rt::Dynamic written;
        const char* operation;
        rt::Dynamic expected;
    };
    // The expected values follow from the written field. A colour channel of 0.5 is 127.5 of 255
    // and is expected as 128; a blue of 0.2 is 51, and get24 returns just 51 because red and green
    // are still 0. Position 1 in "xi42" skips the x, so reading starts at i42 and gives 42. The
    // Label rows write the underscored field directly and read it through its getter.
    const Case cases[] = {
        {"com.brevant.graphics.transitions.Transition", {2.0}, "duration", 5.5, "getDuration", 5.5},
        {"com.brevant.graphics.transitions.Transition", {2.0}, "complete", true, "isComplete", true},
        {"com.brevant.graphics.transitions.Transition", {0.0}, "complete", false, "isComplete", false},
        {"com.brevant.utils.ARGB", {}, "r", 1.0, "getR8", 255},
        {"com.brevant.utils.ARGB", {}, "a", 0.5, "getA8", 128},
        {"com.brevant.utils.RGB", {}, "b", 0.2, "get24", 51},
        {"rt.Unserializer", {"xi42"}, "pos", 1, "unserialize", 42},
        {"rt.Unserializer", {"i1"}, "buf", "77", "readDigits", 77},
        {"com.brevant.graphics.fonts.Label", {}, "_padding", 4, "get_padding", 4},
        {"com.brevant.graphics.fonts.Label", {}, "_shadow", true, "get_shadow", true},
        {"com.brevant.graphics.fonts.Label", {}, "_fontScale", 1.5, "get_fontScale", 1.5},
    };
    for (const Case& c : cases) {
        // A fresh object for each row, so a field written by one cannot affect the next.
        rt::Ref<rt::Object> obj = rt::createInstance(c.className, c.constructorArgs);
        ASSERT_TRUE(obj) << c.className;
        rt::setField(obj, c.field, c.written);
        // Two checks to place a failure: this one shows that the write reached the field, the next
        // that the object's own method reads that same field and not a separate copy.
        EXPECT_EQ(rt::getField(obj, c.field), c.written) << c.className << "." << c.field;
        EXPECT_EQ(rt::callMethod(obj, c.operation, {}), c.expected) << c.className << "." << c.operation;
    }
}

}  // namespace
