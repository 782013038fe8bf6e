/*
 * Declares an effect without parameters: its program text is public and its pass is made on
 * construction.
 */
#pragma once

#include "com/brevant/graphics/shaders/BasicShader.h"

namespace com::brevant::graphics::shaders {

// Inverts the colours.
class InvertShader : public BasicShader {
public:
    static void describe(rt::ClassBuilder<InvertShader>& c);
    static const char* const PROGRAM;

    InvertShader();
};

}  // namespace com::brevant::graphics::shaders
