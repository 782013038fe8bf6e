#pragma once

#include "platform/backend/Backend.h"

namespace platform::backend {

// No window and no input: frames are kept, not shown, and the program runs
// as fast as it can on the virtual frame clock.
class HeadlessBackend : public Backend {
public:
    HeadlessBackend(int displayWidth, int displayHeight);

    const char* name() const override { return "headless"; }
    bool isHeadless() const override { return true; }
    void open(const WindowSettings& settings) override;
    void pollEvents(EventList&, bool&) override {}
    void present(const uint32_t*, int, int) override {}
    void surfaceSize(int& width, int& height) const override;
    void setFullScreen(bool fullScreen) override { fullScreen_ = fullScreen; }
    void displayResolution(int& width, int& height, double& dpi) const override;
    void waitForNextFrame() override {}
    void showMessageBox(const std::string& title, const std::string& text) override;

private:
    int displayWidth_;
    int displayHeight_;
    int windowWidth_ = 0;
    int windowHeight_ = 0;
    bool fullScreen_ = false;
};

}  // namespace platform::backend
