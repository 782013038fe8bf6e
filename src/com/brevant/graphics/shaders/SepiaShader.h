#pragma once

#include "com/brevant/graphics/shaders/BasicShader.h"

namespace com::brevant::graphics::shaders {

// Tones the picture in sepia.
class SepiaShader : public BasicShader {
public:
    static void describe(rt::ClassBuilder<SepiaShader>& c);
    static const char* const PROGRAM;

    SepiaShader();
};

}  // namespace com::brevant::graphics::shaders
