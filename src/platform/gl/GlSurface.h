#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/gl/GlFunctions.h"

namespace platform::media {
class BitmapData;
}

namespace platform::gl {

class EglContext;
class GlProgram;

// Where OpenGL views of the display list draw. The frame is rendered in
// software; at the first view of a frame, the picture drawn so far goes into
// whichever framebuffer a view bound beforehand (a pass capturing the frame),
// and what views draw on "the screen" (an off-screen target of the frame's
// size) is read back into the frame, so later display objects, screenshots
// and the window all see it.
//
// One surface serves the process: the window's context while a window is
// open, otherwise an off-screen EGL context made on first use.
class GlSurface {
public:
    // Null, with one trace, when no GL context can be made at all.
    static std::shared_ptr<GlSurface> shared();
    // The window's context becomes the shared one (the caller keeps it current).
    static void attachWindow(const GlFunctions& gl);
    // The window's context is going away: GL objects made in it are dead.
    static void detachWindow();
    // Forgets the shared surface (tests); objects still holding it keep it.
    static void reset();
    // Marks the start of a stage render.
    static void frameStarted();
    // Counts stage renders: the number of the one under way, or of the last.
    static uint64_t frameNumber();
    // True for the renderer names of drivers that rasterise on the CPU.
    static bool isSoftwareRenderer(const std::string& glRenderer);

    ~GlSurface();
    GlSurface(const GlSurface&) = delete;
    GlSurface& operator=(const GlSurface&) = delete;

    const GlFunctions& functions() const { return gl_; }
    // False once the context is gone; then no GL call may be made.
    bool alive() const { return alive_; }
    void makeCurrent();
    // Whether the driver rasterises on the CPU (asked once).
    bool softwareDriver();
    // The largest side of a texture and of a renderbuffer the driver takes
    // (asked once per context; 0 once the context is gone).
    int maxTextureSize();
    int maxRenderbufferSize();

    // Binds the stand-in for the default framebuffer, sized to the frame.
    void bindScreen();
    // Called by a view before and after its render step.
    void beforeView(media::BitmapData& frame);
    void afterView(media::BitmapData& frame);

    // Count of GL objects made through track() and not yet untracked.
    int liveObjects() const { return liveObjects_; }
    void track(int count = 1) { liveObjects_ += count; }
    void untrack(int count = 1) { liveObjects_ -= count; }

private:
    int driverLimit(int& cached, GLenum limit);
    explicit GlSurface(const GlFunctions& gl);
    explicit GlSurface(std::unique_ptr<EglContext> egl);
    void prepareScreen(int width, int height);
    void composite(const media::BitmapData& frame);
    void readBack(media::BitmapData& frame);
    void releaseObjects();

    std::unique_ptr<EglContext> egl_;
    GlFunctions gl_;
    bool alive_ = true;
    int liveObjects_ = 0;
    uint64_t flushedFrame_ = 0;
    bool screenDrawn_ = false;
    GLuint screenFramebuffer_ = 0;
    GLuint screenTexture_ = 0;
    int screenWidth_ = 0;
    int screenHeight_ = 0;
    GLuint uploadTexture_ = 0;
    int uploadWidth_ = 0;
    int uploadHeight_ = 0;
    GLuint quad_ = 0;
    std::unique_ptr<GlProgram> blit_;
    bool bgraUpload_ = false;
    std::vector<uint8_t> readBuffer_;
    int softwareDriver_ = -1;
    int maxTextureSize_ = -1;
    int maxRenderbufferSize_ = -1;
};

}  // namespace platform::gl
