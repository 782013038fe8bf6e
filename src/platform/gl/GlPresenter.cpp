/*
 * Draws a CPU-rendered frame as one textured quad into the default framebuffer. The constructor
 * makes the program, quad buffer and texture once; each present call clears the drawable, uploads
 * the pixels, lets an optional pass swap in another texture and draws the result in the rectangle
 * fitRect chooses. The context must be current for construction, presenting and destruction, since
 * all of them make GL calls.
 */
#include "platform/gl/GlPresenter.h"

#include <algorithm>

namespace platform::gl {

namespace {

// No #version line: GLSL ES 1.00 on an ES context, GLSL 1.10 on desktop GL.
const char* const VERTEX_SHADER = R"(
attribute vec2 aPosition;
attribute vec2 aTexCoord;
varying vec2 vTexCoord;
void main() {
    vTexCoord = aTexCoord;
    gl_Position = vec4(aPosition, 0.0, 1.0);
}
)";

// The frame's words are B, G, R, A in memory; uploaded as RGBA they arrive
// swizzled, and the shader puts them back for free.
const char* const FRAGMENT_SHADER = R"(
#ifdef GL_ES
precision mediump float;
#endif
varying vec2 vTexCoord;
uniform sampler2D uFrame;
void main() {
    gl_FragColor = vec4(texture2D(uFrame, vTexCoord).bgr, 1.0);
}
)";

// Two triangles covering clip space; texture rows run top to bottom.
const float QUAD[] = {
    -1.f, -1.f, 0.f, 1.f,  1.f, -1.f, 1.f, 1.f,  -1.f, 1.f, 0.f, 0.f,
    -1.f, 1.f,  0.f, 0.f,  1.f, -1.f, 1.f, 1.f,  1.f,  1.f, 1.f, 0.f,
};

}  // namespace

GlPresenter::GlPresenter(const GlFunctions& gl) : gl_(gl) {
    // The program comes first because it can throw: the destructor does not run for a half-built
    // object, and at this point there is no buffer or texture to leak.
    program_ = std::make_unique<GlProgram>(gl_, VERTEX_SHADER, FRAGMENT_SHADER,
                                           std::vector<std::pair<GLuint, std::string>>{{0, "aPosition"}, {1, "aTexCoord"}});
    gl_.GenBuffers(1, &quad_);
    gl_.BindBuffer(GL_ARRAY_BUFFER, quad_);
    gl_.BufferData(GL_ARRAY_BUFFER, sizeof QUAD, QUAD, GL_STATIC_DRAW);
    gl_.GenTextures(1, &texture_);
    gl_.BindTexture(GL_TEXTURE_2D, texture_);
    // The default minifying filter expects mipmaps, which are not made here; without this line the
    // texture would be incomplete and sample as black. ES 2.0 also needs edge clamping for sizes
    // that are not powers of two.
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

GlPresenter::~GlPresenter() {
    if (texture_) gl_.DeleteTextures(1, &texture_);
    if (quad_) gl_.DeleteBuffers(1, &quad_);
}

void GlPresenter::fitRect(int width, int height, int drawableWidth, int drawableHeight, int out[4]) {
    if (width <= 0 || height <= 0) {
        out[0] = out[1] = 0;
        out[2] = drawableWidth;
        out[3] = drawableHeight;
        return;
    }
    // The smaller ratio keeps the whole frame visible. A 640x480 frame in 1920x1080 has ratios 3
    // and 2.25, so it becomes 1440x1080 at x 240, y 0.
    double scale = std::min(static_cast<double>(drawableWidth) / width, static_cast<double>(drawableHeight) / height);
    out[2] = std::max(1, static_cast<int>(width * scale + 0.5));
    out[3] = std::max(1, static_cast<int>(height * scale + 0.5));
    out[0] = (drawableWidth - out[2]) / 2;
    out[1] = (drawableHeight - out[3]) / 2;
}

void GlPresenter::upload(const uint32_t* pixels, int width, int height) {
    gl_.ActiveTexture(GL_TEXTURE0);
    gl_.BindTexture(GL_TEXTURE_2D, texture_);
    gl_.PixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // Storage is allocated anew only when the size changes; the stored sizes start at 0, so the
    // first frame takes this branch.
    if (width != textureWidth_ || height != textureHeight_) {
        gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
        textureWidth_ = width;
        textureHeight_ = height;
        return;
    }
    gl_.TexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
}

void GlPresenter::present(const uint32_t* pixels, int width, int height, int drawableWidth, int drawableHeight) {
    gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl_.Viewport(0, 0, drawableWidth, drawableHeight);
    gl_.ClearColor(0.f, 0.f, 0.f, 1.f);
    gl_.Clear(GL_COLOR_BUFFER_BIT);
    // The clear has already run, so an absent or empty frame shows as black.
    if (!pixels || width <= 0 || height <= 0) return;
    upload(pixels, width, height);
    GLuint shown = postProcess_ ? postProcess_(texture_, width, height) : texture_;
    // The pass may have bound its own framebuffer, program or buffers, so the target and the draw
    // state below are set after it, not before.
    gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
    int rect[4];
    fitRect(width, height, drawableWidth, drawableHeight, rect);
    gl_.Viewport(rect[0], rect[1], rect[2], rect[3]);
    gl_.Disable(GL_BLEND);
    program_->use();
    gl_.Uniform1i(program_->uniform("uFrame"), 0);
    gl_.ActiveTexture(GL_TEXTURE0);
    gl_.BindTexture(GL_TEXTURE_2D, shown);
    gl_.BindBuffer(GL_ARRAY_BUFFER, quad_);
    gl_.EnableVertexAttribArray(0);
    gl_.EnableVertexAttribArray(1);
    gl_.VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), nullptr);
    gl_.VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), reinterpret_cast<void*>(2 * sizeof(float)));
    gl_.DrawArrays(GL_TRIANGLES, 0, 6);
}

}  // namespace platform::gl
