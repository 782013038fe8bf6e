#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/events/Event.h"

namespace platform::backend {

// What the application asks of the window when it opens.
struct WindowSettings {
    int width = 0;
    int height = 0;
    double frameRate = 60;
    int flags = 0;
    std::string title;
};

// Where frames go and input comes from: a real window or nothing at all.
class Backend {
public:
    using EventList = std::vector<std::shared_ptr<events::Event>>;

    virtual ~Backend() = default;

    // A short name printed at start ("sdl", "headless").
    virtual const char* name() const = 0;
    virtual bool isHeadless() const = 0;
    // Throws rt::TextError when the window cannot be made.
    virtual void open(const WindowSettings& settings) = 0;
    // Appends the input that arrived since the last call; sets quit when the
    // user asked to close the program.
    virtual void pollEvents(EventList& out, bool& quit) = 0;
    // Shows one frame of 0xAARRGGBB words.
    virtual void present(const uint32_t* pixels, int width, int height) = 0;
    // The size the stage should have now (the window's, or the screen's in full screen).
    virtual void surfaceSize(int& width, int& height) const = 0;
    virtual void setFullScreen(bool fullScreen) = 0;
    // The system mouse cursor over the window.
    virtual void setCursorVisible(bool visible) = 0;
    virtual bool cursorVisible() const = 0;
    virtual void displayResolution(int& width, int& height, double& dpi) const = 0;
    // Waits until the next frame is due; the headless backend never waits.
    virtual void waitForNextFrame() = 0;
    virtual void showMessageBox(const std::string& title, const std::string& text) = 0;
    // A line describing what was opened, for the start-up note.
    virtual std::string description() const { return name(); }
};

}  // namespace platform::backend
