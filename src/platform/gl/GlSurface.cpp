/*
 * Lets GL views draw into a picture that is otherwise rendered on the CPU. For each view,
 * beforeView readies an off-screen target and, at most once per frame, copies the CPU picture into
 * a capture framebuffer; the view calls bindScreen if it draws to the screen, and afterView then
 * copies the target back over the frame. The state behind state() holds the one shared surface and
 * the frame counter that limits the copy. Nothing here locks, so callers must stay on one thread.
 */
#include "platform/gl/GlSurface.h"

#include <cstring>

#include "platform/gl/EglContext.h"
#include "platform/gl/GlProgram.h"
#include "platform/media/BitmapData.h"
#include "runtime/TextError.h"
#include "runtime/Trace.h"

namespace platform::gl {

namespace {

// The process has one GL context at a time, so the surface over it is shared.
struct SharedState {
    std::shared_ptr<GlSurface> surface;
    bool windowAttached = false;
    // Remembers that making an off-screen context failed, so shared() neither tries nor traces
    // again until attachWindow or reset clears it.
    bool failed = false;
    // Starts at 1 while a surface's flushedFrame_ starts at 0, so a view drawn before any
    // frameStarted call still counts as being in a new frame.
    uint64_t frame = 1;
};

SharedState& state() {
    static SharedState s;
    return s;
}

const char* const BLIT_VERTEX = R"(
attribute vec2 aPosition;
attribute vec2 aTexCoord;
varying vec2 vTexCoord;
void main() {
    vTexCoord = aTexCoord;
    gl_Position = vec4(aPosition, 0.0, 1.0);
}
)";

// The frame's words are B, G, R, A in memory. Where the GL takes them as
// they are (a BGRA texture) the blit copies; elsewhere they arrive as RGBA,
// swizzled, and the blit puts them back. The screen has no alpha.
const char* const BLIT_FRAGMENT_BGRA = R"(
#ifdef GL_ES
precision mediump float;
#endif
varying vec2 vTexCoord;
uniform sampler2D uFrame;
void main() {
    gl_FragColor = vec4(texture2D(uFrame, vTexCoord).rgb, 1.0);
}
)";
const char* const BLIT_FRAGMENT_SWIZZLE = R"(
#ifdef GL_ES
precision mediump float;
#endif
varying vec2 vTexCoord;
uniform sampler2D uFrame;
void main() {
    gl_FragColor = vec4(texture2D(uFrame, vTexCoord).bgr, 1.0);
}
)";
constexpr GLenum BGRA = 0x80E1;

// Two triangles over clip space; the frame's top row goes to the top.
const float BLIT_QUAD[] = {
    -1.f, -1.f, 0.f, 1.f, 1.f, -1.f, 1.f, 1.f, -1.f, 1.f, 0.f, 0.f,
    -1.f, 1.f,  0.f, 0.f, 1.f, -1.f, 1.f, 1.f, 1.f,  1.f, 1.f, 0.f,
};

GLuint newTexture(const GlFunctions& gl, int width, int height, GLenum format = GL_RGBA) {
    GLuint t = 0;
    gl.GenTextures(1, &t);
    gl.BindTexture(GL_TEXTURE_2D, t);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // ES 2.0 wants the internal format to match the transfer format, hence one parameter for both.
    // Null data reserves storage without filling it.
    gl.TexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format), width, height, 0, format, GL_UNSIGNED_BYTE, nullptr);
    return t;
}

}  // namespace

std::shared_ptr<GlSurface> GlSurface::shared() {
    SharedState& s = state();
    if (s.surface || s.failed) return s.surface;
    try {
        s.surface = std::shared_ptr<GlSurface>(new GlSurface(std::make_unique<EglContext>(1, 1)));
    } catch (const rt::TextError& e) {
        s.failed = true;
        rt::traceHere(std::string("Shader passes are skipped: no OpenGL context can be made (") + e.what() + ")");
    }
    return s.surface;
}

void GlSurface::attachWindow(const GlFunctions& gl) {
    SharedState& s = state();
    // Others may still hold the old surface, so it is marked dead: alive() then tells them to make
    // no more GL calls, and its destructor skips deleting GL objects.
    if (s.surface) s.surface->alive_ = false;
    s.surface = std::shared_ptr<GlSurface>(new GlSurface(gl));
    s.windowAttached = true;
    s.failed = false;
}

void GlSurface::detachWindow() {
    SharedState& s = state();
    if (!s.windowAttached) return;
    if (s.surface) {
        // This must come before alive_ turns false, which would make releaseObjects return at once
        // and leave the objects undeleted.
        s.surface->releaseObjects();
        s.surface->alive_ = false;
    }
    s.surface.reset();
    s.windowAttached = false;
}

void GlSurface::reset() {
    SharedState& s = state();
    s.surface.reset();
    s.windowAttached = false;
    s.failed = false;
}

void GlSurface::frameStarted() { ++state().frame; }

uint64_t GlSurface::frameNumber() { return state().frame; }

bool GlSurface::isSoftwareRenderer(const std::string& glRenderer) {
    for (const char* name : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast"}) {
        if (glRenderer.find(name) != std::string::npos) return true;
    }
    return false;
}

GlSurface::GlSurface(const GlFunctions& gl) : gl_(gl) {}

// Members are initialised in declaration order, and egl_ stands before gl_; swapping them in the
// class would read egl_ before it is constructed.
GlSurface::GlSurface(std::unique_ptr<EglContext> egl) : egl_(std::move(egl)), gl_(egl_->functions()) {}

GlSurface::~GlSurface() {
    releaseObjects();
    egl_.reset();
}

void GlSurface::releaseObjects() {
    if (!alive_) return;
    if (egl_) egl_->makeCurrent();
    blit_.reset();
    if (quad_) gl_.DeleteBuffers(1, &quad_);
    if (screenFramebuffer_) gl_.DeleteFramebuffers(1, &screenFramebuffer_);
    if (screenTexture_) gl_.DeleteTextures(1, &screenTexture_);
    if (uploadTexture_) gl_.DeleteTextures(1, &uploadTexture_);
    quad_ = screenFramebuffer_ = screenTexture_ = uploadTexture_ = 0;
}

void GlSurface::makeCurrent() {
    if (egl_) egl_->makeCurrent();
}

bool GlSurface::softwareDriver() {
    // -1 means not asked yet. An absent renderer string is stored as 0, not software, and an
    // answer already stored still stands once the context is gone.
    if (softwareDriver_ < 0 && alive_) {
        makeCurrent();
        const char* renderer = reinterpret_cast<const char*>(gl_.GetString(GL_RENDERER));
        softwareDriver_ = renderer && isSoftwareRenderer(renderer);
    }
    return softwareDriver_ > 0;
}

int GlSurface::maxTextureSize() { return driverLimit(maxTextureSize_, GL_MAX_TEXTURE_SIZE); }

int GlSurface::maxRenderbufferSize() { return driverLimit(maxRenderbufferSize_, GL_MAX_RENDERBUFFER_SIZE); }

// A limit of the context, asked of the driver once.
int GlSurface::driverLimit(int& cached, GLenum limit) {
    if (cached < 0 && alive_) {
        makeCurrent();
        GLint v = 0;
        gl_.GetIntegerv(limit, &v);
        cached = v;
    }
    return alive_ ? cached : 0;
}

void GlSurface::prepareScreen(int width, int height) {
    // At an unchanged size the target keeps its earlier content; nothing here clears it between
    // views.
    if (screenFramebuffer_ && width == screenWidth_ && height == screenHeight_) return;
    if (!screenFramebuffer_) gl_.GenFramebuffers(1, &screenFramebuffer_);
    // A new size replaces only the texture and keeps the framebuffer. The clear below is needed
    // because fresh texture storage has undefined content.
    if (screenTexture_) gl_.DeleteTextures(1, &screenTexture_);
    screenTexture_ = newTexture(gl_, width, height);
    screenWidth_ = width;
    screenHeight_ = height;
    gl_.BindFramebuffer(GL_FRAMEBUFFER, screenFramebuffer_);
    gl_.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, screenTexture_, 0);
    gl_.ClearColor(0, 0, 0, 1);
    gl_.Clear(GL_COLOR_BUFFER_BIT);
}

void GlSurface::bindScreen() {
    gl_.BindFramebuffer(GL_FRAMEBUFFER, screenFramebuffer_);
    screenDrawn_ = true;
}

void GlSurface::beforeView(media::BitmapData& frame) {
    makeCurrent();
    GLint bound = 0;
    // prepareScreen may bind its own framebuffer, so the view's binding is read first and put back
    // afterwards.
    gl_.GetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    prepareScreen(frame.width(), frame.height());
    gl_.BindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(bound));
    screenDrawn_ = false;
    const uint64_t frameNumber = state().frame;
    // Only the first view of a frame gets past this, even if it then copies nothing: when it has
    // framebuffer 0 bound, later views of that frame do not copy either.
    if (flushedFrame_ == frameNumber) return;
    flushedFrame_ = frameNumber;
    // A capture bound its framebuffer before the frame was drawn: what the
    // display list drew so far belongs there.
    if (bound != 0 && static_cast<GLuint>(bound) != screenFramebuffer_) composite(frame);
}

void GlSurface::afterView(media::BitmapData& frame) {
    // Without a bindScreen call the view drew elsewhere, and the slow read back from the driver is
    // skipped.
    if (!screenDrawn_) return;
    screenDrawn_ = false;
    readBack(frame);
}

void GlSurface::composite(const media::BitmapData& frame) {
    const int w = frame.width(), h = frame.height();
    if (!blit_) {
        // Uploading the words as they are saves a conversion of every pixel.
        const char* extensions = reinterpret_cast<const char*>(gl_.GetString(GL_EXTENSIONS));
        // Decided once, with the program: shader, texture and upload must agree on the format, or
        // red and blue would be swapped.
        bgraUpload_ = extensions && std::strstr(extensions, "GL_EXT_texture_format_BGRA8888");
        blit_ = std::make_unique<GlProgram>(gl_, BLIT_VERTEX, bgraUpload_ ? BLIT_FRAGMENT_BGRA : BLIT_FRAGMENT_SWIZZLE,
                                            std::vector<std::pair<GLuint, std::string>>{{0, "aPosition"}, {1, "aTexCoord"}});
        gl_.GenBuffers(1, &quad_);
        gl_.BindBuffer(GL_ARRAY_BUFFER, quad_);
        gl_.BufferData(GL_ARRAY_BUFFER, sizeof BLIT_QUAD, BLIT_QUAD, GL_STATIC_DRAW);
    }
    gl_.ActiveTexture(GL_TEXTURE0);
    if (!uploadTexture_ || uploadWidth_ != w || uploadHeight_ != h) {
        if (uploadTexture_) gl_.DeleteTextures(1, &uploadTexture_);
        uploadTexture_ = newTexture(gl_, w, h, bgraUpload_ ? BGRA : GL_RGBA);
        uploadWidth_ = w;
        uploadHeight_ = h;
    }
    gl_.BindTexture(GL_TEXTURE_2D, uploadTexture_);
    gl_.PixelStorei(GL_UNPACK_ALIGNMENT, 4);
    gl_.TexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, w, h, bgraUpload_ ? BGRA : GL_RGBA, GL_UNSIGNED_BYTE, frame.data());
    gl_.Viewport(0, 0, w, h);
    gl_.Disable(GL_BLEND);
    blit_->use();
    gl_.Uniform1i(blit_->uniform("uFrame"), 0);
    gl_.BindBuffer(GL_ARRAY_BUFFER, quad_);
    gl_.EnableVertexAttribArray(0);
    gl_.EnableVertexAttribArray(1);
    gl_.VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), nullptr);
    // A vertex is x, y, u, v as floats: 16 bytes from one to the next, with u 8 bytes in.
    gl_.VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), reinterpret_cast<void*>(2 * sizeof(float)));
    gl_.DrawArrays(GL_TRIANGLES, 0, 6);
    // Views share this context, so the arrays, buffer, texture and program are put away; the
    // viewport and the disabled blending stay changed.
    gl_.DisableVertexAttribArray(0);
    gl_.DisableVertexAttribArray(1);
    gl_.BindBuffer(GL_ARRAY_BUFFER, 0);
    gl_.BindTexture(GL_TEXTURE_2D, 0);
    gl_.UseProgram(0);
}

void GlSurface::readBack(media::BitmapData& frame) {
    const int w = frame.width(), h = frame.height();
    GLint bound = 0;
    gl_.GetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    gl_.BindFramebuffer(GL_FRAMEBUFFER, screenFramebuffer_);
    // Widened before multiplying so that a large frame cannot overflow int. The buffer is a member
    // so that frames of one size reuse its memory.
    readBuffer_.resize(static_cast<std::size_t>(w) * h * 4);
    gl_.PixelStorei(GL_PACK_ALIGNMENT, 4);
    gl_.ReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, readBuffer_.data());
    gl_.BindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(bound));
    uint32_t* out = frame.data();
    // GL rows run bottom to top.
    for (int y = 0; y < h; ++y) {
        // With h = 3, frame row 0 comes from GL row 2. Bytes 12 34 56 in hex become the word
        // 0xFF123456, opaque whatever alpha was drawn.
        const uint8_t* src = readBuffer_.data() + static_cast<std::size_t>(h - 1 - y) * w * 4;
        uint32_t* dst = out + static_cast<std::size_t>(y) * w;
        for (int x = 0; x < w; ++x, src += 4)
            dst[x] = 0xFF000000u | (uint32_t{src[0]} << 16) | (uint32_t{src[1]} << 8) | uint32_t{src[2]};
    }
}

}  // namespace platform::gl
