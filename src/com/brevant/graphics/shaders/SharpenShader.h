#pragma once

#include "com/brevant/graphics/shaders/BasicShader.h"

namespace com::brevant::graphics::shaders {

// Sharpens the picture against its four neighbours.
class SharpenShader : public BasicShader {
public:
    static void describe(rt::ClassBuilder<SharpenShader>& c);
    static const char* const PROGRAM;

    explicit SharpenShader(double amount = 2);
    virtual void setAmount(double amount);
};

}  // namespace com::brevant::graphics::shaders
