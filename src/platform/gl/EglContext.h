#pragma once

#include <string>

#include "platform/gl/GlFunctions.h"

namespace platform::gl {

// An OpenGL ES 2.0 context with no window, drawing into an off-screen
// surface: for shader passes run in tests and in headless runs. Throws
// rt::TextError (with the reason) where no such context can be made.
class EglContext {
public:
    EglContext(int width, int height);
    ~EglContext();
    EglContext(const EglContext&) = delete;
    EglContext& operator=(const EglContext&) = delete;

    const GlFunctions& functions() const { return gl_; }
    int width() const { return width_; }
    int height() const { return height_; }
    void makeCurrent();

private:
    void release();

    void* display_ = nullptr;
    void* context_ = nullptr;
    void* surface_ = nullptr;
    int width_;
    int height_;
    GlFunctions gl_;
};

}  // namespace platform::gl
