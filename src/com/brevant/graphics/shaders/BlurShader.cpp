/*
 * Blurs the picture with nine weighted samples along a line through each pixel. The blur exists
 * twice: as a shader program and as a frameStep function that works on bitmaps, and both read the
 * same three uniforms. A change to the weights, the step or the number of samples has to be made
 * in both, or the two results will differ.
 */
#include "com/brevant/graphics/shaders/BlurShader.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/media/BitmapData.h"
#include "runtime/ClassBuilder.h"

namespace com::brevant::graphics::shaders {

// The centre weight plus twice each of the other four comes to 1, so an even area keeps its
// brightness. Alpha is written as 1, whatever the source held.
const char* const BlurShader::PROGRAM =
    "varying vec2 vTexCoord;\n"
    "uniform sampler2D uImage0;\n"
    "uniform vec2 uResolution;\n"
    "uniform float radius;\n"
    "uniform float dirx;\n"
    "uniform float diry;\n"
    "void main() {\n"
    "    // The same step across for both directions.\n"
    "    vec2 d = radius / uResolution.x * vec2(dirx, diry);\n"
    "    vec3 sum = texture2D(uImage0, vTexCoord).rgb * 0.2270270270;\n"
    "    sum += (texture2D(uImage0, vTexCoord - d).rgb + texture2D(uImage0, vTexCoord + d).rgb) * 0.1945945946;\n"
    "    sum += (texture2D(uImage0, vTexCoord - 2.0 * d).rgb + texture2D(uImage0, vTexCoord + 2.0 * d).rgb) * 0.1216216216;\n"
    "    sum += (texture2D(uImage0, vTexCoord - 3.0 * d).rgb + texture2D(uImage0, vTexCoord + 3.0 * d).rgb) * 0.0540540541;\n"
    "    sum += (texture2D(uImage0, vTexCoord - 4.0 * d).rgb + texture2D(uImage0, vTexCoord + 4.0 * d).rgb) * 0.0162162162;\n"
    "    gl_FragColor = vec4(sum, 1.0);\n"
    "}\n";

BlurShader::BlurShader(double radius, double dirX, double dirY) {
    model = std::make_shared<PostProcess>(PROGRAM, true);
    // The values are read from p on each call and not captured, so later calls of the setters take
    // effect, and the function holds no reference back to the pass that owns it.
    model->frameStep = [](PostProcess& p, const platform::media::BitmapData& source,
                          platform::media::BitmapData& target) {
        // The program's step in texture units is radius / the width, the
        // same across as down; rows run the other way in the frame.
        static constexpr double WEIGHTS[] = {0.2270270270, 0.1945945946, 0.1216216216, 0.0540540541, 0.0162162162};
        const float w = float(source.width()), h = float(source.height());
        const float step = p.uniformValue("radius") / w;
        const float dx = step * p.uniformValue("dirx"), dy = step * p.uniformValue("diry");
        std::vector<platform::media::FrameEffects::Tap> taps;
        // Taps are in pixels, so the texture steps are multiplied back by the size. With radius 2,
        // direction 1, 1 and an 800 by 600 frame, step is 0.0025, and k = 4 gives 8 pixels across
        // and -6 down. The weights are symmetric, so abs(k) serves both sides.
        for (int k = -4; k <= 4; ++k) taps.push_back({double(k * dx * w), double(-k * dy * h), WEIGHTS[std::abs(k)]});
        p.frameEffects.filter(source, target, taps);
    };
    setRadius(radius);
    setDirectionX(dirX);
    setDirectionY(dirY);
}

void BlurShader::setRadius(double v) {
    setProperty("radius", v);
}

// The direction is not normalised: it multiplies the radius, so 2 doubles the spread across and 0
// leaves a purely vertical blur.
void BlurShader::setDirectionX(double v) {
    setProperty("dirx", v);
}

void BlurShader::setDirectionY(double v) {
    setProperty("diry", v);
}

void BlurShader::describe(rt::ClassBuilder<BlurShader>& c) {
    c.name("com.brevant.graphics.shaders.BlurShader")
        .base<BasicShader>()
        .factory([](const rt::Args& a) {
            auto arg = [&a](std::size_t i) { return i < a.size() ? a[i] : rt::Dynamic(); };
            // Null or missing arguments give radius 2 along the diagonal, as in the header.
            return std::make_shared<BlurShader>(arg(0).isNull() ? 2 : arg(0).toNumber(), arg(1).isNull() ? 1 : arg(1).toNumber(), arg(2).isNull() ? 1 : arg(2).toNumber());
        })
        .method("setRadius", &BlurShader::setRadius)
        .method("setDirectionX", &BlurShader::setDirectionX)
        .method("setDirectionY", &BlurShader::setDirectionY);
}

}  // namespace com::brevant::graphics::shaders
