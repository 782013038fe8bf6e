#pragma once

#include "com/brevant/graphics/shaders/BasicShader.h"

namespace com::brevant::graphics::shaders {

// Turns the hue: a rotation of the chroma in YIQ space.
class HueShader : public BasicShader {
public:
    static void describe(rt::ClassBuilder<HueShader>& c);
    static const char* const PROGRAM;

    explicit HueShader(double hue = 0, bool inDegrees = true);
    virtual void setHue(double hue, bool inDegrees = true);
};

}  // namespace com::brevant::graphics::shaders
