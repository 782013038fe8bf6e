#pragma once

#include "com/brevant/graphics/shaders/BasicShader.h"

namespace com::brevant::graphics::shaders {

// A nine-tap blur along one direction (the diagonal by default).
class BlurShader : public BasicShader {
public:
    static void describe(rt::ClassBuilder<BlurShader>& c);
    static const char* const PROGRAM;

    explicit BlurShader(double radius = 2, double dirX = 1, double dirY = 1);
    virtual void setRadius(double v);
    virtual void setDirectionX(double v);
    virtual void setDirectionY(double v);
};

}  // namespace com::brevant::graphics::shaders
