/*
 * Checks blendPixel on single 0xAARRGGBB words, source first and destination second, and the
 * mapping between modes and their names. Opaque colours test the formulas, then partial alpha
 * tests how a result is weighed against the destination. Expected words are exact, so rounding is
 * part of what is fixed here.
 */
#include <gtest/gtest.h>

#include "platform/media/BlendMode.h"

using platform::media::BlendMode;
using platform::media::blendModeFromName;
using platform::media::blendModeName;
using platform::media::blendPixel;

TEST(BlendModeTest, EachModeOnKnownOpaqueColours) {
    const uint32_t src = 0xFFC04000;  // 192, 64, 0
    const uint32_t dst = 0xFF408080;  // 64, 128, 128
    struct Case {
        BlendMode mode;
        uint32_t expected;
    };
    // Red of MULTIPLY is 192 * 64 / 255, about 48 or 0x30, and SCREEN gives 192 + 64 - 48 = 208 or
    // 0xD0. ADD stops at 255 and SUBTRACT at 0. ALPHA and ERASE change the destination's alpha and
    // leave its colour, even where alpha becomes 0.
    const Case cases[] = {
        {BlendMode::NORMAL, 0xFFC04000},     {BlendMode::LAYER, 0xFFC04000},
        {BlendMode::MULTIPLY, 0xFF302000},   {BlendMode::SCREEN, 0xFFD0A080},
        {BlendMode::LIGHTEN, 0xFFC08080},    {BlendMode::DARKEN, 0xFF404000},
        {BlendMode::DIFFERENCE, 0xFF804080}, {BlendMode::ADD, 0xFFFFC080},
        {BlendMode::SUBTRACT, 0xFF004080},   {BlendMode::INVERT, 0xFFBF7F7F},
        {BlendMode::ALPHA, 0xFF408080},      {BlendMode::ERASE, 0x00408080},
        {BlendMode::OVERLAY, 0xFF604101},    {BlendMode::HARDLIGHT, 0xFFA14000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(blendPixel(c.mode, src, dst), c.expected) << blendModeName(c.mode) << std::hex << " got "
                                                             << blendPixel(c.mode, src, dst);
}

TEST(BlendModeTest, PartialAlphaAndTransparentDestination) {
    const uint32_t dst = 0xFF408080;
    // ALPHA keeps the source's share of the alpha, 128 of 255, and ERASE keeps the remainder, 127
    // or 0x7F.
    EXPECT_EQ(blendPixel(BlendMode::ALPHA, 0x80FFFFFF, dst), 0x80408080u);
    EXPECT_EQ(blendPixel(BlendMode::ERASE, 0x80FFFFFF, dst), 0x7F408080u);
    // Half-covered multiply: halfway between the destination and the product.
    EXPECT_EQ(blendPixel(BlendMode::MULTIPLY, 0x80000000, 0xFFFFFFFF), 0xFF7F7F7Fu);
    // Over nothing, every colour mode shows the source as it is.
    for (BlendMode m : {BlendMode::ADD, BlendMode::MULTIPLY, BlendMode::SCREEN, BlendMode::DIFFERENCE})
        EXPECT_EQ(blendPixel(m, 0x80C04000, 0x00000000), 0x80C04000u) << blendModeName(m);
    // A fully transparent source changes nothing.
    EXPECT_EQ(blendPixel(BlendMode::INVERT, 0x00FFFFFF, dst), dst);
}

TEST(BlendModeTest, NamesAreExactLowerCase) {
    EXPECT_EQ(blendModeFromName("hardlight"), BlendMode::HARDLIGHT);
    EXPECT_EQ(blendModeFromName("normal"), BlendMode::NORMAL);
    EXPECT_EQ(blendModeFromName("subtract"), BlendMode::SUBTRACT);
    // Names are neither trimmed nor case-folded; an unknown one yields an empty optional.
    for (const char* bad : {"hard light", "HARDLIGHT", "Normal", "", " add"})
        EXPECT_FALSE(blendModeFromName(bad).has_value()) << bad;
    // Going from name to mode and back must give the same text, so both directions have to be
    // extended together for a new mode.
    for (const char* name : {"add", "alpha", "darken", "difference", "erase", "hardlight", "invert", "lighten",
                             "multiply", "normal", "overlay", "screen", "subtract", "layer"})
        EXPECT_STREQ(blendModeName(*blendModeFromName(name)), name);
}
