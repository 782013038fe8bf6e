/*
 * Adjusts brightness, saturation and contrast, in that order, for every pixel. The same sum is
 * written as a shader program and as a colour matrix built from the current uniforms, so a change
 * to the formula or the luminance weights belongs in both. With all three values at 1 the colours
 * come out unchanged.
 */
#include "com/brevant/graphics/shaders/CSBShader.h"

#include <cmath>

#include "runtime/ClassBuilder.h"

namespace com::brevant::graphics::shaders {

// Saturation 0 leaves only the luminance and values above 1 push colours away from it; contrast
// does the same around middle grey. Alpha is written as 1.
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
    model->stepAsColourMatrix([](const PostProcess& p) {
        // Brightness, then a mix with the luminance, then a mix with grey, all linear.
        const float c = p.uniformValue("contrast"), b = p.uniformValue("brightness"), s = p.uniformValue("saturation");
        // These weights add up to 1, so a grey pixel stays the same grey at any saturation.
        const float luminance[3] = {0.2125f, 0.7154f, 0.0721f};
        platform::media::FrameEffects::ColourMatrix m{};
        // Each row yields one output channel: three factors for red, green and blue, then a
        // constant. Contrast comes last, so the constant depends on it alone. With contrast 2 and
        // the others at 1, the diagonal is 2 and the constant -0.5, which takes 0.75 to 1 and 0.25
        // to 0.
        for (int row = 0; row < 3; ++row) {
            for (int col = 0; col < 3; ++col)
                m[row * 4 + col] = c * b * ((row == col ? s : 0) + (1 - s) * luminance[col]);
            m[row * 4 + 3] = 0.5f * (1 - c);
        }
        return m;
    });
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

// The comparison is case-sensitive, so "Contrast" with a capital sets the brightness.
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
            // An argument left out or null is neutral, so scripts can set just the ones they need.
            return std::make_shared<CSBShader>(arg(0).isNull() ? 1 : arg(0).toNumber(), arg(1).isNull() ? 1 : arg(1).toNumber(), arg(2).isNull() ? 1 : arg(2).toNumber());
        })
        .method("setContrast", &CSBShader::setContrast)
        .method("setBrightness", &CSBShader::setBrightness)
        .method("setSaturation", &CSBShader::setSaturation)
        .staticMethod("create", &CSBShader::create, {"contrast", 1});
}

}  // namespace com::brevant::graphics::shaders
