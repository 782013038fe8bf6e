#pragma once

#include "com/brevant/graphics/shaders/BasicShader.h"

namespace com::brevant::graphics::shaders {

// Blackens every other band of rows, counted from the bottom.
class ScanlineShader : public BasicShader {
public:
    static void describe(rt::ClassBuilder<ScanlineShader>& c);
    static const char* const PROGRAM;

    explicit ScanlineShader(double scale = 1);
    virtual void setScale(double scale);
};

}  // namespace com::brevant::graphics::shaders
