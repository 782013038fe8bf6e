#pragma once

#include "com/brevant/graphics/shaders/BasicShader.h"

namespace com::brevant::graphics::shaders {

// Greys the picture by luminance.
class GrayscaleShader : public BasicShader {
public:
    static void describe(rt::ClassBuilder<GrayscaleShader>& c);
    static const char* const PROGRAM;

    GrayscaleShader();
};

}  // namespace com::brevant::graphics::shaders
