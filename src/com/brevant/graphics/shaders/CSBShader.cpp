#include "com/brevant/graphics/shaders/CSBShader.h"

#include <cmath>

#include "runtime/ClassBuilder.h"

namespace com::brevant::graphics::shaders {

const char* const CSBShader::PROGRAM =
    "varying vec2 vTexCoord;\n"
    "uniform sampler2D uImage0;\n"
    "uniform float contrast;\n"
    "uniform float brightness;\n"
    "uniform float saturation;\n"
    "void main() {\n"
    "    vec3 b = texture2D(uImage0, vTexCoord).rgb * brightness;\n"
    "    float i = dot(b, vec3(0.2125, 0.7154, 0.0721));\n"
    "    vec3 s = mix(vec3(i), b, saturation);\n"
    "    gl_FragColor = vec4(mix(vec3(0.5), s, contrast), 1.0);\n"
    "}\n";

CSBShader::CSBShader(double contrast, double brightness, double saturation) {
    model = std::make_shared<PostProcess>(PROGRAM, true);
    setContrast(contrast);
    setBrightness(brightness);
    setSaturation(saturation);
}

void CSBShader::setContrast(double v) {
    setProperty("contrast", v);
}

void CSBShader::setBrightness(double v) {
    setProperty("brightness", v);
}

void CSBShader::setSaturation(double v) {
    setProperty("saturation", v);
}

rt::Ref<CSBShader> CSBShader::create(const std::string& property, double value) {
    if (property == "contrast") return std::make_shared<CSBShader>(value, 1, 1);
    if (property == "saturation") return std::make_shared<CSBShader>(1, 1, value);
    return std::make_shared<CSBShader>(1, value, 1);
}

void CSBShader::describe(rt::ClassBuilder<CSBShader>& c) {
    c.name("com.brevant.graphics.shaders.CSBShader")
        .base<BasicShader>()
        .factory([](const rt::Args& a) {
            auto arg = [&a](std::size_t i) { return i < a.size() ? a[i] : rt::Dynamic(); };
            return std::make_shared<CSBShader>(arg(0).isNull() ? 1 : arg(0).toNumber(), arg(1).isNull() ? 1 : arg(1).toNumber(), arg(2).isNull() ? 1 : arg(2).toNumber());
        })
        .method("setContrast", &CSBShader::setContrast)
        .method("setBrightness", &CSBShader::setBrightness)
        .method("setSaturation", &CSBShader::setSaturation)
        .staticMethod("create", &CSBShader::create, {"contrast", 1});
}

}  // namespace com::brevant::graphics::shaders
