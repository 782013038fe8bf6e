#pragma once

#include <string>

#include "com/brevant/graphics/shaders/PostProcess.h"

namespace com::brevant::graphics::shaders {

// The effect object scripts hold: one pass (model) with named float
// properties, switched on and off through the engine and chained with
// a.combine(b).combine(c).enable().
class BasicShader : public rt::Object {
public:
    static void describe(rt::ClassBuilder<BasicShader>& c);

    BasicShader() = default;

    rt::Ref<PostProcess> model;

    virtual void setProperty(const std::string& name, double value);
    virtual double getProperty(const std::string& name);
    virtual void tweenProperty(const std::string& name, double value, double duration = 1,
                               platform::tween::EasingFunction easing = nullptr);
    virtual void enable();
    virtual void disable();
    virtual void setTimeScale(double scale);
    virtual rt::Ref<BasicShader> combine(const rt::Ref<BasicShader>& next);
};

}  // namespace com::brevant::graphics::shaders
