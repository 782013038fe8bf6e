/*
 * Sharpens the picture by pushing each pixel away from its four neighbours in a fragment program.
 * The constructor builds the model from PROGRAM and then sets the strength through setAmount,
 * under the same name as the uniform.
 */
#include "com/brevant/graphics/shaders/SharpenShader.h"

#include <cmath>

#include "runtime/ClassBuilder.h"

namespace com::brevant::graphics::shaders {

// n is the sum of the four neighbours, so in a flat area 4c - n is 0 and the colour stays. With
// amount 2, a centre of 0.5 and n of 1.9, the result is 0.5 + 2 * 0.1 = 0.7. Alpha is written as 1
// whatever the source had.
const char* const SharpenShader::PROGRAM =
    "varying vec2 vTexCoord;\n"
    "uniform sampler2D uImage0;\n"
    "uniform vec2 uResolution;\n"
    "uniform float amount;\n"
    "void main() {\n"
    "    // One step across for both directions, as the effect always had it.\n"
    "    float s = 1.0 / uResolution.x;\n"
    "    vec4 c = texture2D(uImage0, vTexCoord);\n"
    "    vec3 n = texture2D(uImage0, vTexCoord + vec2(s, 0.0)).rgb + texture2D(uImage0, vTexCoord - vec2(s, 0.0)).rgb +\n"
    "             texture2D(uImage0, vTexCoord + vec2(0.0, s)).rgb + texture2D(uImage0, vTexCoord - vec2(0.0, s)).rgb;\n"
    "    gl_FragColor = vec4(c.rgb + amount * (4.0 * c.rgb - n), 1.0);\n"
    "}\n";

SharpenShader::SharpenShader(double amount) {
    model = std::make_shared<PostProcess>(PROGRAM, true);
    setAmount(amount);
}

void SharpenShader::setAmount(double amount) {
    setProperty("amount", amount);
}

void SharpenShader::describe(rt::ClassBuilder<SharpenShader>& c) {
    c.name("com.brevant.graphics.shaders.SharpenShader")
        .base<BasicShader>()
        .factory([](const rt::Args& a) {
            auto arg = [&a](std::size_t i) { return i < a.size() ? a[i] : rt::Dynamic(); };
            return std::make_shared<SharpenShader>(arg(0).isNull() ? 2 : arg(0).toNumber());
        })
        .method("setAmount", &SharpenShader::setAmount);
}

}  // namespace com::brevant::graphics::shaders
