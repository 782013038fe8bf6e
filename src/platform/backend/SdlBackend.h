#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "platform/backend/Backend.h"
#include "platform/gl/GlFunctions.h"
#include "platform/backend/SurfacePresenter.h"
#include "platform/gl/GlPresenter.h"
#include "platform/input/InputScript.h"
#include "platform/input/SdlEventTranslator.h"

struct SDL_Window;
struct _SDL_Joystick;

namespace platform::backend {

// A desktop window with an OpenGL context (ES 2.0 where the driver offers it,
// else desktop GL 2.1) for the shader passes, the keyboard, mouse and
// joysticks through SDL, and the input script named by WG_INPUT_SCRIPT
// played in by frame as in a run without a window. Each software frame is
// shown through GlPresenter, or where the driver rasterises on the CPU,
// through the window's own pixel buffer (SurfacePresenter).
class SdlBackend : public Backend {
public:
    SdlBackend();
    ~SdlBackend() override;

    const char* name() const override { return "sdl"; }
    bool isHeadless() const override { return false; }
    void open(const WindowSettings& settings) override;
    void pollEvents(EventList& out, bool& quit) override;
    void present(const uint32_t* pixels, int width, int height) override;
    void surfaceSize(int& width, int& height) const override;
    void setFullScreen(bool fullScreen) override;
    void setCursorVisible(bool visible) override;
    bool cursorVisible() const override;
    void displayResolution(int& width, int& height, double& dpi) const override;
    void waitForNextFrame() override;
    void showMessageBox(const std::string& title, const std::string& text) override;
    std::string description() const override;

    // For the shader passes: the GL entry points of the window's context.
    const gl::GlFunctions& glFunctions() const { return gl_; }
    gl::GlPresenter* presenter() { return presenter_.get(); }

private:
    bool createContext(const WindowSettings& settings, bool es);
    void addJoystick(int deviceIndex, EventList& out);
    void removeJoystick(int32_t instanceId, EventList& out);
    void close();
    void presentThroughGl(const uint32_t* pixels, int width, int height);

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool videoStarted_ = false;
    bool es_ = false;
    std::string driver_;
    gl::GlFunctions gl_;
    std::unique_ptr<gl::GlPresenter> presenter_;
    std::unique_ptr<SurfacePresenter> surfacePresenter_;
    input::InputScript script_;
    int64_t polls_ = 0;
    input::SdlEventTranslator translator_;
    std::map<int32_t, _SDL_Joystick*> joysticks_;
    uint64_t nextFrame_ = 0;
    uint64_t framePeriod_ = 0;
};

}  // namespace platform::backend
