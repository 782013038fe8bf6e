/*
 * Shows frames in an SDL window and turns SDL input into platform events. Opening starts SDL,
 * creates a context, loads the OpenGL functions and only then builds the presenters; closing
 * undoes this in reverse and also cleans up after a failed open. Frames go through OpenGL, or
 * through the window's pixel buffer when the renderer is a software one. Presenting also tells the
 * event translator where the picture lies in the window, so drawing and input mapping stay in
 * step.
 */
#include "platform/backend/SdlBackend.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "platform/backend/HeadlessBackend.h"
#include "platform/backend/WindowFlags.h"
#include "platform/events/JoystickEvent.h"
#include "platform/gl/DriverPin.h"
#include "platform/gl/GlSurface.h"
#include "runtime/TextError.h"

namespace platform::backend {

namespace {

uint32_t windowFlags(int flags) {
    uint32_t sdl = SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN;
    if (flags & WindowFlags::FULLSCREEN) sdl |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (flags & WindowFlags::BORDERLESS) sdl |= SDL_WINDOW_BORDERLESS;
    if (flags & WindowFlags::RESIZABLE) sdl |= SDL_WINDOW_RESIZABLE;
    return sdl;
}

// SDL reads these attributes when the window and context are created, so they have to be set
// first. The reset clears what an earlier attempt left behind. The request is OpenGL ES 2.0 or
// desktop OpenGL 2.1.
void setContextAttributes(int flags, bool es) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 1);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, (flags & WindowFlags::DEPTH_BUFFER) ? 24 : 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, (flags & WindowFlags::STENCIL_BUFFER) ? 8 : 0);
}

}  // namespace

SdlBackend::SdlBackend() = default;

SdlBackend::~SdlBackend() { close(); }

// Works from any stage of a partial open and can be repeated, since each handle is tested and then
// cleared. The presenters go while the context and window they draw with still exist, and the
// context goes before its window.
void SdlBackend::close() {
    if (presenter_) gl::GlSurface::detachWindow();
    presenter_.reset();
    surfacePresenter_.reset();
    for (auto& [id, joystick] : joysticks_) SDL_JoystickClose(joystick);
    joysticks_.clear();
    if (context_) SDL_GL_DeleteContext(context_);
    context_ = nullptr;
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_JOYSTICK);
    videoStarted_ = false;
}

bool SdlBackend::createContext(const WindowSettings& settings, bool es) {
    setContextAttributes(settings.flags, es);
    window_ = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, settings.width,
                               settings.height, windowFlags(settings.flags));
    if (!window_) return false;
    context_ = SDL_GL_CreateContext(window_);
    if (context_) {
        gl::pinLoadedDrivers();
        return true;
    }
    // The window was made for this profile's attributes, so it is dropped and the next attempt
    // makes its own.
    SDL_DestroyWindow(window_);
    window_ = nullptr;
    return false;
}

void SdlBackend::open(const WindowSettings& settings) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_JOYSTICK) != 0) {
        throw rt::TextError(std::string("Cannot open a display: ") + SDL_GetError());
    }
    // Set only after SDL has started, so that close balances exactly one successful start.
    videoStarted_ = true;
    const char* script = std::getenv(HeadlessBackend::INPUT_SCRIPT_VARIABLE);
    if (script && *script) script_ = input::InputScript::load(script);
    const char* driver = SDL_GetCurrentVideoDriver();
    std::string driverName = driver ? driver : "";
    // SDL falls back to drivers that show nothing; unless asked for by name,
    // that is no display, and the headless backend does the job better.
    const char* requested = SDL_getenv("SDL_VIDEODRIVER");
    // If only "dummy" is available and nothing was requested, opening fails and the caller can
    // fall back. With SDL_VIDEODRIVER=dummy the names match and it goes on.
    if ((driverName == "offscreen" || driverName == "dummy") && !(requested && driverName == requested)) {
        close();
        throw rt::TextError("No display can be opened (only SDL's " + driverName + " video driver is available)");
    }
    driver_ = driverName;
    es_ = createContext(settings, true);
    // OpenGL ES is tried first and desktop OpenGL second; opening fails only when both do.
    if (!es_ && !createContext(settings, false)) {
        // Copied before close, whose SDL calls could replace the message.
        std::string why = SDL_GetError();
        close();
        throw rt::TextError("Cannot create an OpenGL window: " + why);
    }
    // Acts on the current context, which creating the context has just made current.
    SDL_GL_SetSwapInterval((settings.flags & WindowFlags::VSYNC) ? 1 : 0);
    std::string error;
    if (!gl_.load(reinterpret_cast<gl::GlFunctions::GetProcAddress>(SDL_GL_GetProcAddress), error)) {
        close();
        throw rt::TextError(error);
    }
    presenter_ = std::make_unique<gl::GlPresenter>(gl_);
    gl::GlSurface::attachWindow(gl_);
    const char* renderer = reinterpret_cast<const char*>(gl_.GetString(GL_RENDERER));
    if (renderer && gl::GlSurface::isSoftwareRenderer(renderer)) {
        std::string why;
        surfacePresenter_ = SurfacePresenter::open(window_, why);
        // Not fatal: with no surface presenter, frames take the OpenGL path.
        if (!surfacePresenter_) std::fprintf(stderr, "Frames go through OpenGL: the window has no pixel buffer (%s)\n", why.c_str());
    }
    SDL_JoystickEventState(SDL_ENABLE);
    // Counted in performance counter ticks: at 1,000,000,000 ticks a second and 60 frames, a
    // period is 16,666,666 ticks, with the fraction dropped.
    framePeriod_ = static_cast<uint64_t>(SDL_GetPerformanceFrequency() / (settings.frameRate > 0 ? settings.frameRate : 60));
    nextFrame_ = SDL_GetPerformanceCounter() + framePeriod_;
}

std::string SdlBackend::description() const {
    // The function pointer is null until the OpenGL functions are loaded; in that case the text
    // shows question marks.
    const char* renderer = gl_.GetString ? reinterpret_cast<const char*>(gl_.GetString(GL_RENDERER)) : nullptr;
    const char* version = gl_.GetString ? reinterpret_cast<const char*>(gl_.GetString(GL_VERSION)) : nullptr;
    return std::string("sdl (") + driver_ + ", " + (es_ ? "OpenGL ES" : "OpenGL") + ", " + (version ? version : "?") + ", " +
           (renderer ? renderer : "?") + (surfacePresenter_ ? ", frames through the window surface" : "") + ")";
}

void SdlBackend::addJoystick(int deviceIndex, EventList& out) {
    SDL_Joystick* joystick = SDL_JoystickOpen(deviceIndex);
    if (!joystick) {
        std::fprintf(stderr, "Cannot open joystick %d: %s\n", deviceIndex, SDL_GetError());
        return;
    }
    int32_t id = SDL_JoystickInstanceID(joystick);
    // SDL counts opens per device, so for one already held this close only undoes the extra open
    // and the stored handle stays valid.
    if (joysticks_.count(id)) {
        SDL_JoystickClose(joystick);
        return;
    }
    joysticks_[id] = joystick;
    auto e = std::make_shared<events::JoystickEvent>(events::JoystickEvent::DEVICE_ADDED);
    e->device = translator_.addDevice(id, SDL_JoystickNumAxes(joystick));
    out.push_back(e);
}

void SdlBackend::removeJoystick(int32_t instanceId, EventList& out) {
    auto it = joysticks_.find(instanceId);
    if (it == joysticks_.end()) return;
    SDL_JoystickClose(it->second);
    joysticks_.erase(it);
    auto e = std::make_shared<events::JoystickEvent>(events::JoystickEvent::DEVICE_REMOVED);
    // The translator gives the device for this id and forgets it in the same step, matching the
    // addDevice call made on arrival.
    e->device = translator_.removeDevice(instanceId);
    out.push_back(e);
}

void SdlBackend::pollEvents(EventList& out, bool& quit) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
            case SDL_QUIT: quit = true; break;
            // SDL passes a device index when a joystick arrives but an instance id when it leaves,
            // which is why the two helpers take different numbers.
            case SDL_JOYDEVICEADDED: addJoystick(event.jdevice.which, out); break;
            case SDL_JOYDEVICEREMOVED: removeJoystick(event.jdevice.which, out); break;
            default: translator_.translate(event, out);
        }
    }
    // One poll a frame, as without a window: the n-th poll plays the script's frame n.
    script_.eventsFor(++polls_, out);
}

void SdlBackend::present(const uint32_t* pixels, int width, int height) {
    if (!window_) return;
    if (surfacePresenter_) {
        int windowWidth = 0, windowHeight = 0;
        SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
        int rect[4];
        gl::GlPresenter::fitRect(width, height, windowWidth, windowHeight, rect);
        // The surface path measures in window units, so the window size is passed for both the
        // drawable and the window.
        translator_.setViewport(width, height, rect, windowWidth, windowHeight, windowWidth, windowHeight);
        std::string why;
        if (surfacePresenter_->present(pixels, width, height, why)) return;
        std::fprintf(stderr, "Frames go through OpenGL from now on: the window surface failed (%s)\n", why.c_str());
        // Dropping the presenter makes the switch permanent, and falling through shows this same
        // frame by OpenGL, so it is not lost.
        surfacePresenter_.reset();
    }
    presentThroughGl(pixels, width, height);
}

void SdlBackend::presentThroughGl(const uint32_t* pixels, int width, int height) {
    if (!presenter_) return;
    int drawableWidth = 0, drawableHeight = 0, windowWidth = 0, windowHeight = 0;
    // The drawable is measured in pixels and can be larger than the window on high-density
    // displays. The picture is fitted to the drawable, while the translator gets both sizes
    // because mouse positions come in window units.
    SDL_GL_GetDrawableSize(window_, &drawableWidth, &drawableHeight);
    SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
    int rect[4];
    gl::GlPresenter::fitRect(width, height, drawableWidth, drawableHeight, rect);
    translator_.setViewport(width, height, rect, drawableWidth, drawableHeight, windowWidth, windowHeight);
    presenter_->present(pixels, width, height, drawableWidth, drawableHeight);
    SDL_GL_SwapWindow(window_);
}

void SdlBackend::surfaceSize(int& width, int& height) const {
    // Zeros mean there is no window; the application then keeps the size it has.
    width = height = 0;
    if (window_) SDL_GetWindowSize(window_, &width, &height);
}

void SdlBackend::setCursorVisible(bool visible) { SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE); }

// SDL_QUERY reads the state without changing it.
bool SdlBackend::cursorVisible() const { return SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE; }

void SdlBackend::setFullScreen(bool fullScreen) {
    if (!window_) return;
    if (SDL_SetWindowFullscreen(window_, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        // A refused switch is reported and the program goes on in the mode it had.
        std::fprintf(stderr, "Cannot change full screen: %s\n", SDL_GetError());
    }
}

void SdlBackend::displayResolution(int& width, int& height, double& dpi) const {
    int display = window_ ? SDL_GetWindowDisplayIndex(window_) : 0;
    // SDL returns a negative index on failure; the first display is used then.
    if (display < 0) display = 0;
    SDL_DisplayMode mode{};
    if (SDL_GetDesktopDisplayMode(display, &mode) == 0) {
        width = mode.w;
        height = mode.h;
    } else {
        surfaceSize(width, height);
    }
    float ddpi = 0;
    // A failed query or a density of zero gives 96.
    dpi = (SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) == 0 && ddpi > 0) ? ddpi : 96.0;
}

void SdlBackend::waitForNextFrame() {
    uint64_t now = SDL_GetPerformanceCounter();
    if (now < nextFrame_) {
        // The kernel wakes a sleeper within tens of microseconds; spinning
        // for the last millisecond would burn a core for nothing.
        const auto wait = std::chrono::nanoseconds((nextFrame_ - now) * 1000000000ull / SDL_GetPerformanceFrequency());
        std::this_thread::sleep_for(wait);
    }
    // Steps from the due time and not from now, so small oversleeps do not add up and slow the
    // frame rate.
    nextFrame_ += framePeriod_;
    // After a long stall start counting afresh rather than racing to catch up.
    now = SDL_GetPerformanceCounter();
    // With a period of 16 and a frame due at 100, finishing at 120 keeps the next due time of 116,
    // so the following wait is skipped if that time has passed. Finishing at 140 is beyond 116 +
    // 16, so the next frame is due at 156.
    if (nextFrame_ + framePeriod_ < now) nextFrame_ = now + framePeriod_;
}

void SdlBackend::showMessageBox(const std::string& title, const std::string& text) {
    std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
    std::fflush(stderr);
    // The window is passed as the parent; SDL also accepts null here and shows the box without
    // one.
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), window_);
}

}  // namespace platform::backend
