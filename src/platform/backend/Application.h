#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/backend/LaunchOptions.h"

namespace platform::display {
class Stage;
class Sprite;
}  // namespace platform::display

namespace platform::events {
class Event;
}

namespace platform::media {
class BitmapData;
}

namespace platform::backend {

class Backend;

// The one application of the process: opens the window (or runs headless),
// builds the stage and its root, and runs the frame loop. Each frame: input
// reaches the stage, the clock moves, timers tick, asset libraries poll,
// finished sounds report, tweens advance, "enterFrame" goes out, the stage is
// rendered and the frame shown.
class Application {
public:
    // Takes the platform's options; call once, before createWindow.
    static void init(const LaunchOptions& options);
    static const LaunchOptions& options();

    // The program's identity; the storage folder defaults from company and file.
    static void registerPackage(const std::string& company, const std::string& file, const std::string& package,
                                const std::string& version);

    // Opens the window (width x height at fps frames per second, background
    // colour 0xRRGGBB, WindowFlags bits, title), calls onReady once the stage
    // exists, then runs frames until the program quits or the --frames count
    // is reached. Errors escaping onReady or a frame propagate to the caller
    // after the window is closed; the screenshot is written in both cases.
    static void createWindow(int width, int height, double fps, uint32_t color, int flags, const std::string& title,
                             const std::function<void()>& onReady);

    // Null before createWindow.
    static std::shared_ptr<display::Stage> stage();
    // The framework's root display object, the stage's first child.
    static std::shared_ptr<display::Sprite> root();
    static Backend* backend();
    // The last frame rendered (null before the first).
    static std::shared_ptr<media::BitmapData> lastFrame();
    static int64_t frameCount();

    // Feeds an event in where the window's input enters: the stage sees it at
    // the start of the next frame, exactly like a real key or button.
    static void injectEvent(const events::Event& event);

    // The framework's exit request: runs the stage's quit handler. Without a
    // stage it throws rt::TextError.
    static void exit();

    // A modal error box (on the window backend) and always a line on standard
    // error; runs with no window too.
    static void showMessageBox(const std::string& title, const std::string& text);

    // Shows or hides the system mouse cursor over the window. A choice made
    // before the window opens is applied when it does.
    static void setCursorVisible(bool visible);
    static bool cursorVisible();

    // Ends the frame loop after the current frame.
    static void requestQuit();
    // Forgets the stage and backend (for tests that build several applications).
    static void reset();
};

}  // namespace platform::backend
