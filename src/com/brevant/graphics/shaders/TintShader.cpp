/*
 * Blends every pixel towards one colour, with the same blend given as a fragment program and as a
 * colour matrix. The constructor builds the model and its matrix step first, then fills in the
 * four uniforms through setColor and setAmount. Both forms read those uniforms, so their names
 * must stay the same throughout.
 */
#include "com/brevant/graphics/shaders/TintShader.h"

#include <cmath>

#include "runtime/ClassBuilder.h"

namespace com::brevant::graphics::shaders {

const char* const TintShader::PROGRAM =
    "varying vec2 vTexCoord;\n"
    "uniform sampler2D uImage0;\n"
    "uniform float red;\n"
    "uniform float green;\n"
    "uniform float blue;\n"
    "uniform float amount;\n"
    "void main() {\n"
    "    vec4 c = texture2D(uImage0, vTexCoord);\n"
    "    gl_FragColor = vec4(mix(c.rgb, vec3(red, green, blue), amount), 1.0);\n"
    "}\n";

TintShader::TintShader(int color, double amount) {
    model = std::make_shared<PostProcess>(PROGRAM, true);
    model->stepAsColourMatrix([](const PostProcess& p) {
        // Writes mix() as a matrix: each channel is scaled by 1 - a, and the tint times a is added
        // in the fourth column. With a 0.25, red 1 and a source of 0.4, that is 0.75 * 0.4 + 0.25
        // = 0.55.
        const float a = p.uniformValue("amount"), keep = 1 - a;
        return platform::media::FrameEffects::ColourMatrix{keep, 0, 0, p.uniformValue("red") * a,
                                                           0, keep, 0, p.uniformValue("green") * a,
                                                           0, 0, keep, p.uniformValue("blue") * a};
    });
    setColor(color);
    setAmount(amount);
}

void TintShader::setAmount(double amount) {
    setProperty("amount", amount);
}

// Splits 0xRRGGBB into fractions and ignores the top byte: 0xFF8000 gives 1, about 0.502 and 0.
void TintShader::setColor(int color) {
    setProperty("red", ((color >> 16) & 255) / 255.0);
    setProperty("green", ((color >> 8) & 255) / 255.0);
    setProperty("blue", (color & 255) / 255.0);
}

void TintShader::describe(rt::ClassBuilder<TintShader>& c) {
    c.name("com.brevant.graphics.shaders.TintShader")
        .base<BasicShader>()
        .factory([](const rt::Args& a) {
            auto arg = [&a](std::size_t i) { return i < a.size() ? a[i] : rt::Dynamic(); };
            return std::make_shared<TintShader>(arg(0).toInt(), arg(1).isNull() ? 1 : arg(1).toNumber());
        })
        .method("setAmount", &TintShader::setAmount)
        .method("setColor", &TintShader::setColor);
}

}  // namespace com::brevant::graphics::shaders
