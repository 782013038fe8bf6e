/*
 * Lays moving film grain over the picture, in one shade or with separate noise for each colour
 * channel. The program makes gradient noise from a hash that includes the time, weakens it by the
 * pixel's luminance and adds it to the colour. The setters only store uniforms, so they can be
 * called in any order once the constructor has made the pass.
 */
#include "com/brevant/graphics/shaders/GrainShader.h"

#include <cmath>

#include "runtime/ClassBuilder.h"

namespace com::brevant::graphics::shaders {

// pnoise3D blends gradients from the eight corners of a cell, with fade giving weights that level
// off at both ends so that cell edges do not show. The z values 0, 1 and 2 pick different noise
// for the channels, and each channel is also turned by its own angle. rotate works around the
// centre and allows for the aspect ratio, so the pattern is not skewed. In main, lum reaches 1 for
// black and, with lumamount 1, for white, so neither gets grain; at luminance 0.2 the factor is 1
// - 0.0016, almost full strength.
const char* const GrainShader::PROGRAM =
    "varying vec2 vTexCoord;\n"
    "uniform sampler2D uImage0;\n"
    "uniform float uTime;\n"
    "uniform vec2 uResolution;\n"
    "uniform float grainamount;\n"
    "uniform float colored;\n"
    "uniform float coloramount;\n"
    "uniform float grainsize;\n"
    "uniform float lumamount;\n"
    "vec4 rnm(vec2 p) {\n"
    "    float k = sin((p.x + uTime) * 12.9898 + (p.y + uTime) * 78.233) * 43758.5453;\n"
    "    return vec4(fract(k), fract(k * 1.2154), fract(k * 1.3453), fract(k * 1.3647)) * 2.0 - 1.0;\n"
    "}\n"
    "float fade(float x) { return x * x * x * (x * (x * 6.0 - 15.0) + 10.0); }\n"
    "float corner(float perm, float z, vec3 f) { return dot(rnm(vec2(perm, z)).rgb * 4.0 - 1.0, f); }\n"
    "float pnoise3D(vec3 p) {\n"
    "    float u = 1.0 / 256.0;\n"
    "    vec3 q = u * floor(p) + 0.5 / 256.0;\n"
    "    vec3 f = fract(p);\n"
    "    float p00 = rnm(q.xy).a;\n"
    "    float p01 = rnm(q.xy + vec2(0.0, u)).a;\n"
    "    float p10 = rnm(q.xy + vec2(u, 0.0)).a;\n"
    "    float p11 = rnm(q.xy + vec2(u, u)).a;\n"
    "    vec4 n0 = vec4(corner(p00, q.z, f), corner(p00, q.z + u, f - vec3(0.0, 0.0, 1.0)),\n"
    "                   corner(p01, q.z, f - vec3(0.0, 1.0, 0.0)), corner(p01, q.z + u, f - vec3(0.0, 1.0, 1.0)));\n"
    "    vec4 n1 = vec4(corner(p10, q.z, f - vec3(1.0, 0.0, 0.0)), corner(p10, q.z + u, f - vec3(1.0, 0.0, 1.0)),\n"
    "                   corner(p11, q.z, f - vec3(1.0, 1.0, 0.0)), corner(p11, q.z + u, f - vec3(1.0, 1.0, 1.0)));\n"
    "    vec4 nx = mix(n0, n1, fade(f.x));\n"
    "    vec2 nxy = mix(nx.xy, nx.zw, fade(f.y));\n"
    "    return mix(nxy.x, nxy.y, fade(f.z));\n"
    "}\n"
    "vec2 rotate(vec2 t, float a) {\n"
    "    float aspect = uResolution.x / uResolution.y;\n"
    "    float x = (t.x * 2.0 - 1.0) * aspect * cos(a) - (t.y * 2.0 - 1.0) * sin(a);\n"
    "    float y = (t.y * 2.0 - 1.0) * cos(a) + (t.x * 2.0 - 1.0) * aspect * sin(a);\n"
    "    return vec2(x / aspect * 0.5 + 0.5, y * 0.5 + 0.5);\n"
    "}\n"
    "void main() {\n"
    "    vec4 c = texture2D(uImage0, vTexCoord);\n"
    "    vec2 cells = uResolution / grainsize;\n"
    "    vec3 noise = vec3(pnoise3D(vec3(rotate(vTexCoord, uTime + 1.425) * cells, 0.0)));\n"
    "    if (colored == 1.0) {\n"
    "        noise.g = mix(noise.r, pnoise3D(vec3(rotate(vTexCoord, uTime + 3.892) * cells, 1.0)), coloramount);\n"
    "        noise.b = mix(noise.r, pnoise3D(vec3(rotate(vTexCoord, uTime + 5.835) * cells, 2.0)), coloramount);\n"
    "    }\n"
    "    float luminance = dot(c.rgb, vec3(0.299, 0.587, 0.114)) * lumamount;\n"
    "    float s = clamp((0.2 - luminance) / 0.2, 0.0, 1.0);\n"
    "    float lum = s * s * (3.0 - 2.0 * s) + luminance;\n"
    "    noise = noise * (1.0 - lum * lum * lum * lum);\n"
    "    gl_FragColor = vec4(c.rgb + noise * grainamount, 1.0);\n"
    "}\n";

GrainShader::GrainShader(double grainAmount, bool colored, double colorAmount, double grainSize, double luminance) {
    model = std::make_shared<PostProcess>(PROGRAM, true);
    setGrainAmount(grainAmount);
    setColorAmount(colorAmount);
    setGrainSize(grainSize);
    setLuminance(luminance);
    // The flag is stored as a number because properties are floats.
    if (colored) enableColor();
    else disableColor();
}

// The program tests for exactly 1.0; any other value set through setProperty gives grain of one
// shade and saves two noise calculations per pixel.
void GrainShader::enableColor() {
    setProperty("colored", 1);
}

void GrainShader::disableColor() {
    setProperty("colored", 0);
}

void GrainShader::setGrainAmount(double amount) {
    setProperty("grainamount", amount);
}

// Has an effect only while colour is enabled: 0 makes green and blue follow the red noise, 1 gives
// them noise of their own, and values between mix the two.
void GrainShader::setColorAmount(double amount) {
    setProperty("coloramount", amount);
}

// The size is a cell's width in pixels, as the resolution is divided by it: 1.6 on an 800 pixel
// wide frame makes 500 cells across. It must not be 0.
void GrainShader::setGrainSize(double size) {
    setProperty("grainsize", size);
}

// Scales the luminance that weakens the grain. At 0 every pixel counts as black, so the grain
// disappears altogether.
void GrainShader::setLuminance(double amount) {
    setProperty("lumamount", amount);
}

void GrainShader::describe(rt::ClassBuilder<GrainShader>& c) {
    c.name("com.brevant.graphics.shaders.GrainShader")
        .base<BasicShader>()
        .factory([](const rt::Args& a) {
            auto arg = [&a](std::size_t i) { return i < a.size() ? a[i] : rt::Dynamic(); };
            // Only missing or null arguments fall back to the defaults, which repeat those of a
            // light, uncoloured grain; an explicit 0 is passed on.
            return std::make_shared<GrainShader>(arg(0).isNull() ? 0.05 : arg(0).toNumber(), arg(1).isNull() ? false : arg(1).toFlag(), arg(2).isNull() ? 0.6 : arg(2).toNumber(), arg(3).isNull() ? 1.6 : arg(3).toNumber(), arg(4).isNull() ? 1 : arg(4).toNumber());
        })
        .method("enableColor", &GrainShader::enableColor)
        .method("disableColor", &GrainShader::disableColor)
        .method("setGrainAmount", &GrainShader::setGrainAmount)
        .method("setColorAmount", &GrainShader::setColorAmount)
        .method("setGrainSize", &GrainShader::setGrainSize)
        .method("setLuminance", &GrainShader::setLuminance);
}

}  // namespace com::brevant::graphics::shaders
