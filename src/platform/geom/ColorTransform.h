#pragma once

#include <cstdint>

namespace platform::geom {

// Per-channel colour change: each channel becomes value * multiplier + offset,
// clamped to 0..255. Offsets are in 0..255 units.
class ColorTransform {
public:
    double redMultiplier = 1;
    double greenMultiplier = 1;
    double blueMultiplier = 1;
    double alphaMultiplier = 1;
    double redOffset = 0;
    double greenOffset = 0;
    double blueOffset = 0;
    double alphaOffset = 0;

    ColorTransform() = default;
    ColorTransform(double rm, double gm, double bm, double am, double ro = 0, double go = 0, double bo = 0,
                   double ao = 0)
        : redMultiplier(rm), greenMultiplier(gm), blueMultiplier(bm), alphaMultiplier(am), redOffset(ro),
          greenOffset(go), blueOffset(bo), alphaOffset(ao) {}

    // Combines with `second` so that the result applies `second` first, then this.
    void concat(const ColorTransform& second);
    bool isIdentity() const;
    // Colour as 0xRRGGBB from the offsets; setting it zeroes the colour multipliers.
    uint32_t getColor() const;
    void setColor(uint32_t rgb);
    // Applies the transform to one straight ARGB pixel.
    uint32_t apply(uint32_t argb) const;
};

}  // namespace platform::geom
