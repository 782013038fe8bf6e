#pragma once

#include "platform/backend/Backend.h"
#include "platform/input/InputScript.h"

namespace platform::backend {

// No window: frames are kept, not shown, and the program runs as fast as it
// can on the virtual frame clock. Its only input is an optional script named
// by the environment variable WG_INPUT_SCRIPT (see InputScript), played in
// through the same path as a window's events.
class HeadlessBackend : public Backend {
public:
    static constexpr const char* INPUT_SCRIPT_VARIABLE = "WG_INPUT_SCRIPT";

    HeadlessBackend(int displayWidth, int displayHeight);

    const char* name() const override { return "headless"; }
    bool isHeadless() const override { return true; }
    void open(const WindowSettings& settings) override;
    void pollEvents(EventList& out, bool& quit) override;
    void present(const uint32_t*, int, int) override {}
    void surfaceSize(int& width, int& height) const override;
    void setFullScreen(bool fullScreen) override { fullScreen_ = fullScreen; }
    // Nothing to show it on: the switch is only remembered.
    void setCursorVisible(bool visible) override { cursorVisible_ = visible; }
    bool cursorVisible() const override { return cursorVisible_; }
    void displayResolution(int& width, int& height, double& dpi) const override;
    void waitForNextFrame() override {}
    void showMessageBox(const std::string& title, const std::string& text) override;

private:
    int displayWidth_;
    int displayHeight_;
    int windowWidth_ = 0;
    int windowHeight_ = 0;
    bool fullScreen_ = false;
    bool cursorVisible_ = true;
    input::InputScript script_;
    int64_t polls_ = 0;
};

}  // namespace platform::backend
