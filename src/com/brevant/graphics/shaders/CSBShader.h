#pragma once

#include "com/brevant/graphics/shaders/BasicShader.h"

namespace com::brevant::graphics::shaders {

// Contrast, saturation and brightness.
class CSBShader : public BasicShader {
public:
    static void describe(rt::ClassBuilder<CSBShader>& c);
    static const char* const PROGRAM;

    explicit CSBShader(double contrast = 1, double brightness = 1, double saturation = 1);
    virtual void setContrast(double v);
    virtual void setBrightness(double v);
    virtual void setSaturation(double v);
    // One property set, the others neutral: "contrast", "saturation", or any other name for the brightness.
    static rt::Ref<CSBShader> create(const std::string& property = "contrast", double value = 1);
};

}  // namespace com::brevant::graphics::shaders
