/*
 * Sets up off-screen OpenGL ES 2.0 rendering through EGL. The constructor opens a display, chooses
 * a configuration, creates a pbuffer surface and a context, makes them current and then loads the
 * GL functions into gl_. Failing steps are reported as rt::TextError. release() tears everything
 * down, for the destructor as well as for several failure branches of the constructor.
 */
#include "platform/gl/EglContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstring>

#include "platform/gl/DriverPin.h"
#include "runtime/TextError.h"

namespace platform::gl {

namespace {

// The surfaceless platform needs neither X nor a GPU; the default display
// is the fallback for drivers without it.
EGLDisplay openDisplay() {
    // Asked without a display, this lists the client extensions; it returns null where EGL does
    // not support that query, hence the null test below.
    const char* extensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (extensions && std::strstr(extensions, "EGL_MESA_platform_surfaceless") && getPlatformDisplay) {
        EGLDisplay d = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        if (d != EGL_NO_DISPLAY && eglInitialize(d, nullptr, nullptr)) {
            // Pinned only after eglInitialize has succeeded, as pinning covers just the drivers
            // loaded by then.
            pinLoadedDrivers();
            return d;
        }
    }
    EGLDisplay d = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    if (d != EGL_NO_DISPLAY && eglInitialize(d, nullptr, nullptr)) {
        pinLoadedDrivers();
        return d;
    }
    return EGL_NO_DISPLAY;
}

void* getProc(const char* name) { return reinterpret_cast<void*>(eglGetProcAddress(name)); }

}  // namespace

EglContext::EglContext(int width, int height) : width_(width), height_(height) {
    EGLDisplay display = openDisplay();
    if (display == EGL_NO_DISPLAY) throw rt::TextError("No EGL display can be opened");
    display_ = display;
    const EGLint configAttributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT,
                                       EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 8,
                                       EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // eglChooseConfig can succeed with no match, so count is checked too.
    if (!eglChooseConfig(display, configAttributes, &config, 1, &count) || count < 1) {
        // The destructor does not run when a constructor throws, so the display has to be released
        // here.
        release();
        throw rt::TextError("No EGL configuration for an off-screen OpenGL ES 2.0 surface");
    }
    const EGLint surfaceAttributes[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
    surface_ = eglCreatePbufferSurface(display, config, surfaceAttributes);
    // Selects the API that eglCreateContext uses; the EGL default is also OpenGL ES, but the
    // thread may have been bound to another.
    eglBindAPI(EGL_OPENGL_ES_API);
    const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    context_ = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
    if (surface_ == EGL_NO_SURFACE || context_ == EGL_NO_CONTEXT) {
        release();
        throw rt::TextError("Cannot create an off-screen OpenGL ES 2.0 context");
    }
    // Comes before loading, so the functions are looked up with this context current.
    makeCurrent();
    std::string error;
    if (!gl_.load(getProc, error)) {
        release();
        throw rt::TextError(error);
    }
}

EglContext::~EglContext() { release(); }

void EglContext::makeCurrent() {
    if (!eglMakeCurrent(display_, surface_, surface_, context_)) {
        throw rt::TextError("Cannot make the off-screen OpenGL context current");
    }
}

void EglContext::release() {
    // Makes a second call harmless, as display_ is cleared at the end.
    if (!display_) return;
    // Unbound first, because EGL puts off destroying a context or surface that is still current.
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (context_ && context_ != EGL_NO_CONTEXT) eglDestroyContext(display_, context_);
    if (surface_ && surface_ != EGL_NO_SURFACE) eglDestroySurface(display_, surface_);
    eglTerminate(display_);
    display_ = context_ = surface_ = nullptr;
}

}  // namespace platform::gl
