/*
 * Rotates the picture's hue by one uniform, in a fragment program and in an equal colour matrix
 * for the CPU. The constructor builds the pass, gives it the matrix function and then sets the
 * angle. The matrix reads the uniform each time it is made, so it follows the current angle; its
 * coefficients must match the program's.
 */
#include "com/brevant/graphics/shaders/HueShader.h"

#include <cmath>

#include "runtime/ClassBuilder.h"

namespace com::brevant::graphics::shaders {

const char* const HueShader::PROGRAM =
    "varying vec2 vTexCoord;\n"
    "uniform sampler2D uImage0;\n"
    "uniform float hue;\n"
    "void main() {\n"
    "    vec4 c = texture2D(uImage0, vTexCoord);\n"
    "    float y = dot(c.rgb, vec3(0.299, 0.587, 0.114));\n"
    "    float i = dot(c.rgb, vec3(0.595716, -0.274453, -0.321263));\n"
    "    float q = dot(c.rgb, vec3(0.211456, -0.522591, 0.311135));\n"
    "    float angle = atan(q, i) + hue;\n"
    "    float chroma = sqrt(i * i + q * q);\n"
    "    i = chroma * cos(angle);\n"
    "    q = chroma * sin(angle);\n"
    "    gl_FragColor = vec4(y + 0.9563 * i + 0.6210 * q, y - 0.2721 * i - 0.6474 * q, y - 1.1070 * i + 1.7046 * q, 1.0);\n"
    "}\n";

HueShader::HueShader(double hue, bool inDegrees) {
    model = std::make_shared<PostProcess>(PROGRAM, true);
    model->stepAsColourMatrix([](const PostProcess& p) {
        // Turning (i, q) by the hue is a rotation, so the whole program is linear.
        const double y[3] = {0.299, 0.587, 0.114}, i[3] = {0.595716, -0.274453, -0.321263},
                     q[3] = {0.211456, -0.522591, 0.311135};
        // Each row holds the weights of i and q for one output channel; y enters all three with
        // weight 1.
        const double back[3][2] = {{0.9563, 0.6210}, {-0.2721, -0.6474}, {-1.1070, 1.7046}};
        const double h = p.uniformValue("hue"), cs = std::cos(h), sn = std::sin(h);
        platform::media::FrameEffects::ColourMatrix m{};
        for (int row = 0; row < 3; ++row) {
            for (int col = 0; col < 3; ++col) {
                // With h = pi/2, cs is 0 and sn is 1, so i becomes -q and q becomes i, just as
                // adding the hue to atan(q, i) does.
                const double turnedI = cs * i[col] - sn * q[col], turnedQ = sn * i[col] + cs * q[col];
                m[row * 4 + col] = float(y[col] + back[row][0] * turnedI + back[row][1] * turnedQ);
            }
        }
        return m;
    });
    // Needs the pass made above. Degrees are already converted here, and false keeps setHue from
    // converting them twice.
    setHue(inDegrees ? hue * M_PI / 180 : hue, false);
}

void HueShader::setHue(double hue, bool inDegrees) {
    setProperty("hue", inDegrees ? hue * M_PI / 180 : hue);
}

void HueShader::describe(rt::ClassBuilder<HueShader>& c) {
    c.name("com.brevant.graphics.shaders.HueShader")
        .base<BasicShader>()
        .factory([](const rt::Args& a) {
            auto arg = [&a](std::size_t i) { return i < a.size() ? a[i] : rt::Dynamic(); };
            return std::make_shared<HueShader>(arg(0).isNull() ? 0 : arg(0).toNumber(), arg(1).isNull() ? true : arg(1).toFlag());
        })
        .method("setHue", &HueShader::setHue, {true});
}

}  // namespace com::brevant::graphics::shaders
