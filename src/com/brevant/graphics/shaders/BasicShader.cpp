/*
 * Forwards named values, tweens and switching on or off to the pass in model, which the subclasses
 * create in their constructors. Setting a value while model is null does nothing, so a subclass
 * has to create the pass before it sets any property.
 */
#include "com/brevant/graphics/shaders/BasicShader.h"

#include "com/brevant/Engine.h"
#include "runtime/ClassBuilder.h"

namespace com::brevant::graphics::shaders {

void BasicShader::setProperty(const std::string& name, double value) {
    if (model) model->setUniform(name, value);
}

// Without a model the result is -1, which a caller cannot tell from a uniform that holds -1.
double BasicShader::getProperty(const std::string& name) { return model ? model->getUniform(name) : -1; }

void BasicShader::tweenProperty(const std::string& name, double value, double duration,
                                platform::tween::EasingFunction easing) {
    if (model) model->tweenUniform(name, value, duration, easing);
}

void BasicShader::enable() {
    if (Engine::engine && model) Engine::engine->addShader(model, true);
}

// The engine call names no pass, so it is not limited to this effect; the pass is then detached
// only if it still has a parent.
void BasicShader::disable() {
    if (Engine::engine) Engine::engine->clearShaders();
    if (model && model->hasParent()) model->removeFromParent();
}

void BasicShader::setTimeScale(double scale) {
    if (model) model->timeScale = scale;
}

// Adds this pass to the engine, links it to the next one and returns next, so in
// a.combine(b).combine(c).enable() each call adds its own left side and enable adds c. A null next
// ends the link and is returned as null.
rt::Ref<BasicShader> BasicShader::combine(const rt::Ref<BasicShader>& next) {
    if (Engine::engine && model) Engine::engine->addShader(model, true);
    if (model) model->set_to(next ? next->model : nullptr);
    return next;
}

void BasicShader::describe(rt::ClassBuilder<BasicShader>& c) {
    using B = BasicShader;
    c.name("com.brevant.graphics.shaders.BasicShader")
        .field("model", &B::model)
        .method("setProperty", &B::setProperty)
        .method("getProperty", &B::getProperty)
        .rawMethod("tweenProperty",
                   [](B& b, const rt::Args& a) {
                       auto arg = [&a](std::size_t i) { return i < a.size() ? a[i] : rt::Dynamic(); };
                       // A missing or null duration becomes 1, but an explicit 0 is kept; an
                       // easing counts only when given as a name.
                       b.tweenProperty(arg(0).toText(), arg(1).toNumber(), arg(2).isNull() ? 1 : arg(2).toNumber(),
                                       arg(3).isString() ? platform::tween::Easing::byName(arg(3).stringValue())
                                                         : nullptr);
                       return rt::Dynamic();
                   })
        .method("enable", &B::enable)
        .method("disable", &B::disable)
        .method("setTimeScale", &B::setTimeScale)
        .method("combine", &B::combine);
}

}  // namespace com::brevant::graphics::shaders
