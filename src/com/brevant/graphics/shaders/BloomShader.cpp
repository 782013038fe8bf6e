/*
 * Adds a glow by summing weighted samples around each pixel, squaring the sum and scaling it by a
 * factor chosen from the pixel's own red value. The constructor turns the program text into a pass
 * and then fills its uniforms through the inherited setProperty, so later changes go the same way,
 * by uniform name.
 */
#include "com/brevant/graphics/shaders/BloomShader.h"

#include <cmath>

#include "runtime/ClassBuilder.h"

namespace com::brevant::graphics::shaders {

// With sampleX 4 and sampleY 3, i runs from -4 to 3 and j from -3 to 2, which makes 48 samples. On
// an even grey of 0.3 with the default weight 0.25 the sum is 48 * 0.25 * 0.3 = 3.6; its square,
// 12.96, times 0.012 adds about 0.16. The default multipliers fall as red rises, because the
// squared sum grows quickly in bright areas.
const char* const BloomShader::PROGRAM =
    "varying vec2 vTexCoord;\n"
    "uniform sampler2D uImage0;\n"
    "uniform float currPixelWeight;\n"
    "uniform float neighborPixelWeight;\n"
    "uniform float sampleX;\n"
    "uniform float sampleY;\n"
    "uniform float lowThreshold;\n"
    "uniform float mediumThreshold;\n"
    "uniform float lowMultiplier;\n"
    "uniform float mediumMultiplier;\n"
    "uniform float highMultiplier;\n"
    "// Loops need constant bounds here: sample counts beyond this are cut to it.\n"
    "const float MAX_SAMPLES = 16.0;\n"
    "void main() {\n"
    "    vec4 o = texture2D(uImage0, vTexCoord);\n"
    "    float n = floor(sampleX);\n"
    "    float m = floor(sampleY);\n"
    "    vec4 sum = vec4(0.0);\n"
    "    for (float i = -MAX_SAMPLES; i < MAX_SAMPLES; i += 1.0) {\n"
    "        if (i < -n) continue;\n"
    "        if (i >= n) break;\n"
    "        for (float j = -MAX_SAMPLES; j < MAX_SAMPLES; j += 1.0) {\n"
    "            if (j < -m) continue;\n"
    "            if (j >= m) break;\n"
    "            sum += texture2D(uImage0, vTexCoord + vec2(j, i) * neighborPixelWeight) * currPixelWeight;\n"
    "        }\n"
    "    }\n"
    "    float k = o.r < lowThreshold ? lowMultiplier : (o.r < mediumThreshold ? mediumMultiplier : highMultiplier);\n"
    "    gl_FragColor = sum * sum * k + o;\n"
    "}\n";

BloomShader::BloomShader(double currPixelWeight, double neighborPixelWeight, double sampleX, double sampleY, double lowThreshold, double mediumThreshold, double lowMultiplier, double mediumMultiplier, double highMultiplier) {
    // The flag says that the first argument is program text and not a file path. The pass must
    // exist before the calls below, which would otherwise be ignored.
    model = std::make_shared<PostProcess>(PROGRAM, true);
    // The strings must match the uniform names in PROGRAM exactly; renaming one means changing
    // both places.
    setProperty("currPixelWeight", currPixelWeight);
    setProperty("neighborPixelWeight", neighborPixelWeight);
    setProperty("sampleX", sampleX);
    setProperty("sampleY", sampleY);
    setProperty("lowThreshold", lowThreshold);
    setProperty("mediumThreshold", mediumThreshold);
    setProperty("lowMultiplier", lowMultiplier);
    setProperty("mediumMultiplier", mediumMultiplier);
    setProperty("highMultiplier", highMultiplier);
}

void BloomShader::describe(rt::ClassBuilder<BloomShader>& c) {
    c.name("com.brevant.graphics.shaders.BloomShader")
        .base<BasicShader>()
        .factory([](const rt::Args& a) {
            auto arg = [&a](std::size_t i) { return i < a.size() ? a[i] : rt::Dynamic(); };
            // Missing and null arguments take the same defaults as the constructor in the header,
            // so the two lists have to be kept equal.
            return std::make_shared<BloomShader>(arg(0).isNull() ? 0.25 : arg(0).toNumber(), arg(1).isNull() ? 0.004 : arg(1).toNumber(), arg(2).isNull() ? 4 : arg(2).toNumber(), arg(3).isNull() ? 3 : arg(3).toNumber(), arg(4).isNull() ? 0.4 : arg(4).toNumber(), arg(5).isNull() ? 0.6 : arg(5).toNumber(), arg(6).isNull() ? 0.012 : arg(6).toNumber(), arg(7).isNull() ? 0.009 : arg(7).toNumber(), arg(8).isNull() ? 0.0075 : arg(8).toNumber());
        });
}

}  // namespace com::brevant::graphics::shaders
