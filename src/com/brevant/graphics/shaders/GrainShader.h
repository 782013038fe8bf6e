#pragma once

#include "com/brevant/graphics/shaders/BasicShader.h"

namespace com::brevant::graphics::shaders {

// Film grain: gradient noise that changes every frame, fading on bright parts.
class GrainShader : public BasicShader {
public:
    static void describe(rt::ClassBuilder<GrainShader>& c);
    static const char* const PROGRAM;

    explicit GrainShader(double grainAmount = 0.05, bool colored = false, double colorAmount = 0.6, double grainSize = 1.6, double luminance = 1);
    virtual void enableColor();
    virtual void disableColor();
    virtual void setGrainAmount(double amount);
    virtual void setColorAmount(double amount);
    virtual void setGrainSize(double size);
    virtual void setLuminance(double amount);
};

}  // namespace com::brevant::graphics::shaders
