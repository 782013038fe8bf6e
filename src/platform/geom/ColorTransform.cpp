/*
 * Combines colour transforms and applies them to packed ARGB pixels, one channel at a time.
 */
#include "platform/geom/ColorTransform.h"

#include <cstdint>

namespace platform::geom {

namespace {

// The clamps come before the cast because converting a negative or too large double to uint32_t is
// undefined. The fraction is cut off: 101 * 0.5 + 20 = 70.5 gives 70.
uint32_t channel(uint32_t v, double mul, double off) {
    double r = v * mul + off;
    if (!(r > 0)) return 0;  // also catches NaN
    if (r >= 255) return 255;
    return static_cast<uint32_t>(r);
}

}  // namespace

void ColorTransform::concat(const ColorTransform& s) {
    // Offsets go first, as they need the old multipliers. With 0.5 and +10 here and 2 and +20 in
    // s, the result is 1 and +20.
    redOffset += redMultiplier * s.redOffset;
    greenOffset += greenMultiplier * s.greenOffset;
    blueOffset += blueMultiplier * s.blueOffset;
    alphaOffset += alphaMultiplier * s.alphaOffset;
    redMultiplier *= s.redMultiplier;
    greenMultiplier *= s.greenMultiplier;
    blueMultiplier *= s.blueMultiplier;
    alphaMultiplier *= s.alphaMultiplier;
}

bool ColorTransform::isIdentity() const {
    return redMultiplier == 1 && greenMultiplier == 1 && blueMultiplier == 1 && alphaMultiplier == 1 &&
           redOffset == 0 && greenOffset == 0 && blueOffset == 0 && alphaOffset == 0;
}

uint32_t ColorTransform::getColor() const {
    // Keeps the low eight bits instead of clamping, so an offset of 300 reads as 44.
    auto c = [](double v) { return static_cast<uint32_t>(static_cast<int64_t>(v) & 0xFF); };
    return (c(redOffset) << 16) | (c(greenOffset) << 8) | c(blueOffset);
}

void ColorTransform::setColor(uint32_t rgb) {
    // With zero multipliers the old colour drops out and only the offsets count; alpha is left
    // alone.
    redMultiplier = greenMultiplier = blueMultiplier = 0;
    redOffset = (rgb >> 16) & 0xFF;
    greenOffset = (rgb >> 8) & 0xFF;
    blueOffset = rgb & 0xFF;
}

uint32_t ColorTransform::apply(uint32_t argb) const {
    uint32_t a = channel(argb >> 24, alphaMultiplier, alphaOffset);
    uint32_t r = channel((argb >> 16) & 0xFF, redMultiplier, redOffset);
    uint32_t g = channel((argb >> 8) & 0xFF, greenMultiplier, greenOffset);
    uint32_t b = channel(argb & 0xFF, blueMultiplier, blueOffset);
    return (a << 24) | (r << 16) | (g << 8) | b;
}

}  // namespace platform::geom
