/*
 * Blacks out alternate bands of rows in a fragment program run as a PostProcess. The constructor
 * builds the model from PROGRAM, then sends the band height through setScale. The name given to
 * setProperty has to match the uniform in the program text.
 */
#include "com/brevant/graphics/shaders/ScanlineShader.h"

#include <cmath>

#include "runtime/ClassBuilder.h"

namespace com::brevant::graphics::shaders {

// scale is the band height in rows. At 2, rows 0 and 1 give band 0 and turn black, while rows 2
// and 3 give band 1 and keep the picture.
const char* const ScanlineShader::PROGRAM =
    "varying vec2 vTexCoord;\n"
    "uniform sampler2D uImage0;\n"
    "uniform vec2 uResolution;\n"
    "uniform float scale;\n"
    "void main() {\n"
    "    float band = floor(vTexCoord.y * uResolution.y / scale);\n"
    "    if (mod(band, 2.0) == 0.0) gl_FragColor = vec4(0.0, 0.0, 0.0, 1.0);\n"
    "    else gl_FragColor = texture2D(uImage0, vTexCoord);\n"
    "}\n";

ScanlineShader::ScanlineShader(double scale) {
    model = std::make_shared<PostProcess>(PROGRAM, true);
    setScale(scale);
}

void ScanlineShader::setScale(double scale) {
    setProperty("scale", scale);
}

void ScanlineShader::describe(rt::ClassBuilder<ScanlineShader>& c) {
    c.name("com.brevant.graphics.shaders.ScanlineShader")
        .base<BasicShader>()
        .factory([](const rt::Args& a) {
            auto arg = [&a](std::size_t i) { return i < a.size() ? a[i] : rt::Dynamic(); };
            return std::make_shared<ScanlineShader>(arg(0).isNull() ? 1 : arg(0).toNumber());
        })
        .method("setScale", &ScanlineShader::setScale);
}

}  // namespace com::brevant::graphics::shaders
