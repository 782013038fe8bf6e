/*
 * Builds a full-screen pass that turns each colour channel c into 1 - c, as a fragment program and
 * as a colour matrix that must agree with it.
 */
#include "com/brevant/graphics/shaders/InvertShader.h"

#include <cmath>

#include "runtime/ClassBuilder.h"

namespace com::brevant::graphics::shaders {

const char* const InvertShader::PROGRAM =
    "varying vec2 vTexCoord;\n"
    "uniform sampler2D uImage0;\n"
    "void main() {\n"
    "    vec4 c = texture2D(uImage0, vTexCoord);\n"
    "    gl_FragColor = vec4(1.0 - c.rgb, c.a);\n"
    "}\n";

InvertShader::InvertShader() {
    model = std::make_shared<PostProcess>(PROGRAM, true);
    model->stepAsColourMatrix([](const PostProcess&) {
        // Each row negates one channel and adds 1: red 0.25 becomes 0.75.
        return platform::media::FrameEffects::ColourMatrix{-1, 0, 0, 1, 0, -1, 0, 1, 0, 0, -1, 1};
    });
}

void InvertShader::describe(rt::ClassBuilder<InvertShader>& c) {
    c.name("com.brevant.graphics.shaders.InvertShader")
        .base<BasicShader>();
}

}  // namespace com::brevant::graphics::shaders
