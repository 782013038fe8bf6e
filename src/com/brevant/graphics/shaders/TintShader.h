#pragma once

#include "com/brevant/graphics/shaders/BasicShader.h"

namespace com::brevant::graphics::shaders {

// Mixes the picture towards one colour by an amount.
class TintShader : public BasicShader {
public:
    static void describe(rt::ClassBuilder<TintShader>& c);
    static const char* const PROGRAM;

    TintShader(int color, double amount = 1);
    virtual void setAmount(double amount);
    virtual void setColor(int color);
};

}  // namespace com::brevant::graphics::shaders
