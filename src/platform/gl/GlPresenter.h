#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/gl/GlFunctions.h"
#include "platform/gl/GlProgram.h"

namespace platform::gl {

// Shows a software-rendered frame in the current GL context: uploads it as a
// texture and draws it scaled to fit the drawable, centred, black around it.
class GlPresenter {
public:
    // A pass between upload and drawing: gets the frame texture and its size,
    // returns the texture to show (the same one for no change).
    using PostProcess = std::function<GLuint(GLuint frameTexture, int width, int height)>;

    explicit GlPresenter(const GlFunctions& gl);
    ~GlPresenter();
    GlPresenter(const GlPresenter&) = delete;
    GlPresenter& operator=(const GlPresenter&) = delete;

    // pixels are 0xAARRGGBB words, row by row, width * height of them.
    void present(const uint32_t* pixels, int width, int height, int drawableWidth, int drawableHeight);
    void setPostProcess(PostProcess pass) { postProcess_ = std::move(pass); }

    // Where a frame of this size lands in the drawable (x, y, w, h), for
    // mapping the mouse back into the frame.
    static void fitRect(int width, int height, int drawableWidth, int drawableHeight, int out[4]);

    const GlFunctions& functions() const { return gl_; }

private:
    void upload(const uint32_t* pixels, int width, int height);

    const GlFunctions& gl_;
    std::unique_ptr<GlProgram> program_;
    GLuint texture_ = 0;
    GLuint quad_ = 0;
    int textureWidth_ = 0;
    int textureHeight_ = 0;
    PostProcess postProcess_;
};

}  // namespace platform::gl
