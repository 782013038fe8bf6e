/*
 * Recolours each pixel with three fixed weighted sums of its red, green and blue. The constructor
 * supplies the effect twice, as a fragment program and as a colour matrix, so a change to one set
 * of weights has to be made in the other.
 */
#include "com/brevant/graphics/shaders/SepiaShader.h"

#include <cmath>

#include "runtime/ClassBuilder.h"

namespace com::brevant::graphics::shaders {

const char* const SepiaShader::PROGRAM =
    "varying vec2 vTexCoord;\n"
    "uniform sampler2D uImage0;\n"
    "void main() {\n"
    "    vec4 c = texture2D(uImage0, vTexCoord);\n"
    "    gl_FragColor = vec4(dot(c.rgb, vec3(0.393, 0.769, 0.189)), dot(c.rgb, vec3(0.349, 0.686, 0.168)),\n"
    "                        dot(c.rgb, vec3(0.272, 0.534, 0.131)), c.a);\n"
    "}\n";

SepiaShader::SepiaShader() {
    model = std::make_shared<PostProcess>(PROGRAM, true);
    // Each row holds three channel weights and an added constant, here 0. White gives 1.351, 1.203
    // and 0.937.
    model->stepAsColourMatrix([](const PostProcess&) {
        return platform::media::FrameEffects::ColourMatrix{0.393f, 0.769f, 0.189f, 0, 0.349f, 0.686f,
                                                           0.168f, 0,      0.272f, 0.534f, 0.131f, 0};
    });
}

void SepiaShader::describe(rt::ClassBuilder<SepiaShader>& c) {
    c.name("com.brevant.graphics.shaders.SepiaShader")
        .base<BasicShader>();
}

}  // namespace com::brevant::graphics::shaders
