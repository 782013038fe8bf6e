/*
 * Builds a full-screen pass that replaces each pixel by its weighted brightness, written once as a
 * fragment program and once as a colour matrix for the CPU. Both must keep the same weights.
 */
#include "com/brevant/graphics/shaders/GrayscaleShader.h"

#include <cmath>

#include "runtime/ClassBuilder.h"

namespace com::brevant::graphics::shaders {

const char* const GrayscaleShader::PROGRAM =
    "varying vec2 vTexCoord;\n"
    "uniform sampler2D uImage0;\n"
    "void main() {\n"
    "    float g = dot(texture2D(uImage0, vTexCoord).rgb, vec3(0.299, 0.587, 0.114));\n"
    "    gl_FragColor = vec4(g, g, g, 1.0);\n"
    "}\n";

GrayscaleShader::GrayscaleShader() {
    model = std::make_shared<PostProcess>(PROGRAM, true);
    model->stepAsColourMatrix([](const PostProcess&) {
        // Three equal rows of four: pure red (1, 0, 0) gives 0.299 in each channel.
        return platform::media::FrameEffects::ColourMatrix{0.299f, 0.587f, 0.114f, 0, 0.299f, 0.587f,
                                                           0.114f, 0,      0.299f, 0.587f, 0.114f, 0};
    });
}

void GrayscaleShader::describe(rt::ClassBuilder<GrayscaleShader>& c) {
    c.name("com.brevant.graphics.shaders.GrayscaleShader")
        .base<BasicShader>();
}

}  // namespace com::brevant::graphics::shaders
