#pragma once

#include "com/brevant/graphics/shaders/BasicShader.h"

namespace com::brevant::graphics::shaders {

// Glow from squared neighbourhood sums, stronger where red is high.
class BloomShader : public BasicShader {
public:
    static void describe(rt::ClassBuilder<BloomShader>& c);
    static const char* const PROGRAM;

    explicit BloomShader(double currPixelWeight = 0.25, double neighborPixelWeight = 0.004, double sampleX = 4, double sampleY = 3, double lowThreshold = 0.4, double mediumThreshold = 0.6, double lowMultiplier = 0.012, double mediumMultiplier = 0.009, double highMultiplier = 0.0075);
};

}  // namespace com::brevant::graphics::shaders
