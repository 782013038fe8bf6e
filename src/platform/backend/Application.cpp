/*
 * Runs the program's single window session over one process-wide state: it picks a backend, builds
 * the stage, loops over frames and tears everything down again. A frame gathers window and
 * injected events, moves the clocks, delivers finished background work, then updates and draws the
 * stage into a bitmap that the backend presents. Initialization has to come before the window is
 * created, because the choice of backend and the length of the run are read from the stored
 * options. Quitting is a flag that the loop tests, so a request made inside a handler does not cut
 * that handler short.
 */
#include "platform/backend/Application.h"

#include <SDL_messagebox.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

#include "platform/backend/Backend.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/backend/SdlBackend.h"
#include "platform/backend/WindowFlags.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/events/KeyboardEvent.h"
#include "platform/events/MouseEvent.h"
#include "platform/media/BitmapData.h"
#include "platform/media/Mixer.h"
#include "platform/media/PngCodec.h"
#include "platform/system/Assets.h"
#include "platform/system/Capabilities.h"
#include "platform/system/FileSystem.h"
#include "platform/system/FrameClock.h"
#include "platform/system/SharedObject.h"
#include "platform/system/System.h"
#include "platform/system/Timer.h"
#include "platform/system/URLLoader.h"
#include "platform/tween/Tweener.h"
#include "runtime/TextError.h"

namespace platform::backend {

namespace {

using display::Stage;
using system::FrameClock;

// A non-null backend is what "the window is open" means throughout. The stage, root and last frame
// outlive the backend, so they can still be read after the loop ends, until reset or the next
// window.
struct AppState {
    LaunchOptions options;
    std::unique_ptr<Backend> backend;
    std::shared_ptr<Stage> stage;
    std::shared_ptr<display::Sprite> root;
    std::shared_ptr<media::BitmapData> frame;
    // Guards the injected list alone; the other members are used without a lock.
    std::mutex injectedMutex;
    std::vector<std::shared_ptr<events::Event>> injected;
    bool quit = false;
    bool cursorVisible = true;
    int64_t frames = 0;
    // Clock reading of the previous frame, kept so that the headless mixer can be moved by the
    // difference.
    double lastClockMs = 0;
};

// Built on first use, which avoids depending on the initialization order of globals in other
// source files.
AppState& app() {
    static AppState s;
    return s;
}

// Runs that stop by themselves are scripted: a modal box there would wait
// for a click that never comes.
bool isScriptedRun() { return app().options.frames > 0 || std::getenv("CI") != nullptr; }

// Only a TextError leads to the headless fallback; other exceptions reach the caller. The failed
// SDL backend is destroyed at the end of the if block, before its replacement is made.
std::unique_ptr<Backend> openBackend(const WindowSettings& settings) {
    const LaunchOptions& o = app().options;
    if (!o.headless) {
        auto sdl = std::make_unique<SdlBackend>();
        try {
            sdl->open(settings);
            return sdl;
        } catch (const rt::TextError& e) {
            std::fprintf(stderr, "%s; running headless instead.\n", e.what());
        }
    }
    auto headless = std::make_unique<HeadlessBackend>(o.displayWidth, o.displayHeight);
    headless->open(settings);
    return headless;
}

void readDisplay(Backend& backend) {
    int w = 0, h = 0;
    double dpi = 96;
    backend.displayResolution(w, h, dpi);
    system::Capabilities::screenResolutionX = w;
    system::Capabilities::screenResolutionY = h;
    system::Capabilities::screenDPI = dpi;
}

// Growing from 800x600 to 1024x768 sends one RESIZE; a second call at the same size sends none, so
// calling this both on a display change and in each frame does not repeat the event. An empty size
// leaves the stage as it was. The new size is stored before dispatch so that listeners read
// current values.
void syncStageSize() {
    AppState& s = app();
    int w = 0, h = 0;
    s.backend->surfaceSize(w, h);
    if (w <= 0 || h <= 0) return;
    if (w == s.stage->stageWidth && h == s.stage->stageHeight) return;
    s.stage->stageWidth = w;
    s.stage->stageHeight = h;
    events::Event resized(events::Event::RESIZE);
    s.stage->dispatchEvent(resized);
}

// Keyboard and mouse events go through the stage's own entry points, and focus changes become its
// active state. Whatever is left, joystick events included, is dispatched on the stage as it is.
void dispatch(events::Event& e) {
    Stage& stage = *app().stage;
    if (auto* key = dynamic_cast<events::KeyboardEvent*>(&e)) {
        stage.dispatchKeyboardEvent(*key);
    } else if (auto* mouse = dynamic_cast<events::MouseEvent*>(&e)) {
        stage.dispatchMouseEvent(*mouse);
    } else if (e.type == events::Event::ACTIVATE || e.type == events::Event::DEACTIVATE) {
        stage.setActive(e.type == events::Event::ACTIVATE);
    } else {
        stage.dispatchEvent(e);
    }
}

void deliverInput() {
    AppState& s = app();
    Backend::EventList events;
    bool quit = false;
    s.backend->pollEvents(events, quit);
    {
        // The lock covers only the copy and the clear. Handlers run after it is released, so one
        // that injects another event does not deadlock, and its event waits for the next frame.
        std::lock_guard<std::mutex> lock(s.injectedMutex);
        events.insert(events.end(), s.injected.begin(), s.injected.end());
        s.injected.clear();
    }
    for (auto& e : events) dispatch(*e);
    // Applied after dispatch, so input that came together with the close request is still
    // delivered. The flag is only ever raised here, which keeps a quit requested by a handler.
    if (quit) s.quit = true;
}

void renderFrame() {
    AppState& s = app();
    // At least one pixel each way, so a stage with a zero side still yields a bitmap.
    int w = std::max(1, s.stage->stageWidth), h = std::max(1, s.stage->stageHeight);
    // The bitmap is reused while the size holds, so a pointer obtained from lastFrame sees later
    // frames drawn into it. After a size change that holder keeps the old bitmap.
    if (!s.frame || s.frame->width() != w || s.frame->height() != h) {
        s.frame = media::BitmapData::create(w, h, false, 0xFF000000u | s.stage->color);
    }
    s.stage->render(*s.frame);
    s.backend->present(s.frame->data(), w, h);
}

void runFrame() {
    AppState& s = app();
    deliverInput();
    // A quit seen during input ends the frame here: the clock stays put, nothing is drawn and the
    // frame is not counted.
    if (s.quit) return;
    FrameClock::advanceFrame();
    double now = FrameClock::milliseconds();
    system::Timer::advanceAll(now);
    // Headless frames are scripted: a load must never still be running when
    // the script's next frame comes, or a slow machine would play another game.
    system::Assets::pollLibraries(s.backend->isHeadless());
    // With the last reading at 100 ms and this one at 120, the mixer moves by 20 ms. This has to
    // happen before the reading is overwritten below, or the step would be zero, and before
    // completions are delivered, so that they reflect this frame's time.
    if (s.backend->isHeadless()) media::Mixer::advanceVirtualClock(now - s.lastClockMs);
    s.lastClockMs = now;
    media::Mixer::deliverCompletions();
    system::URLLoader::deliverCompletions();
    tween::Tweener::update();
    // Comes before enterFrame so that the program's frame code and the drawing after it work with
    // the same stage size.
    syncStageSize();
    s.stage->enterFrame();
    renderFrame();
    ++s.frames;
}

void writeScreenshot() {
    AppState& s = app();
    const std::string& path = s.options.screenshot;
    if (path.empty()) return;
    if (!s.frame) throw rt::TextError("No frame was rendered, so no screenshot was written to \"" + path + "\"");
    system::FileSystem::createDirectory(system::FileSystem::directory(path));
    media::PngCodec::encodeFile(*s.frame, path);
}

// Closes the window and the audio whichever way the frame loop ends.
struct SessionGuard {
    // Timers, loaders and the mixer are shut down before the backend goes. Dropping the backend
    // also allows a later createWindow call to succeed.
    ~SessionGuard() {
        AppState& s = app();
        system::Timer::stopAll();
        system::URLLoader::closeAll();
        media::Mixer::close();
        s.backend.reset();
    }
};

void setUpStage(int width, int height, double fps, uint32_t color, int flags) {
    AppState& s = app();
    int w = width, h = height;
    // The stage takes the size the backend really gave, which in full screen can differ from the
    // request. A side that comes back as zero falls back to the requested one.
    s.backend->surfaceSize(w, h);
    s.stage = Stage::create(w > 0 ? w : width, h > 0 ? h : height);
    s.stage->color = color & 0xFFFFFFu;
    s.stage->frameRate = fps;
    // Set before the change callback is installed below: the window was already opened with this
    // flag, so the backend need not be switched a second time.
    if (flags & WindowFlags::FULLSCREEN) s.stage->setDisplayState(Stage::FULL_SCREEN_INTERACTIVE);
    s.stage->onQuit = [] { Application::requestQuit(); };
    s.stage->onDisplayStateChange = [](const std::string& state) {
        if (!app().backend) return;  // the window is already closed
        app().backend->setFullScreen(state != Stage::NORMAL);
        syncStageSize();
    };
    s.root = std::make_shared<display::Sprite>();
    s.stage->addChild(s.root);
}

}  // namespace

void Application::init(const LaunchOptions& options) {
    AppState& s = app();
    s.options = options;
    // The program moves into its own folder at start-up; paths given on the
    // command line mean the folder it was started from.
    if (!s.options.storage.empty()) s.options.storage = system::FileSystem::fullPath(s.options.storage);
    if (!s.options.screenshot.empty()) s.options.screenshot = system::FileSystem::fullPath(s.options.screenshot);
    system::System::setArgs(options.programArgs);
    // Without the option, the storage directory is left at its default.
    if (!s.options.storage.empty()) system::SharedObject::setStorageDirectory(s.options.storage);
}

const LaunchOptions& Application::options() { return app().options; }

void Application::registerPackage(const std::string&, const std::string&, const std::string&, const std::string&) {
    // The storage folder's default already names this company and program;
    // nothing else of the package is used on this platform.
}

void Application::createWindow(int width, int height, double fps, uint32_t color, int flags, const std::string& title,
                               const std::function<void()>& onReady) {
    AppState& s = app();
    if (s.backend) throw rt::TextError("The window is already open");
    if (width <= 0 || height <= 0) throw rt::TextError("Window size must be positive");
    WindowSettings settings{width, height, fps > 0 ? fps : 60, flags, title};
    s.backend = openBackend(settings);
    // Created directly after the backend, so a failure in any later step, stage set-up included,
    // still closes the session.
    SessionGuard guard;
    s.backend->setCursorVisible(s.cursorVisible);
    bool headless = s.backend->isHeadless();
    if (headless) {
        // The virtual clock takes a whole rate, so 59.94 becomes 60.
        FrameClock::useVirtualClock(static_cast<int>(std::lround(settings.frameRate)));
    } else {
        FrameClock::useRealClock();
    }
    // The starting point for the first frame's difference; without it the mixer would jump by all
    // the time on the clock so far.
    s.lastClockMs = FrameClock::milliseconds();
    s.quit = false;
    s.frames = 0;
    media::Mixer::open(headless);
    std::fprintf(stderr, "Display backend: %s\n", s.backend->description().c_str());
    readDisplay(*s.backend);
    setUpStage(width, height, settings.frameRate, color, flags);
    try {
        if (onReady) onReady();
        while (!s.quit) {
            runFrame();
            // Tested before the wait, so a run of three frames waits twice and ends without a
            // pause after the last one.
            if (s.options.frames > 0 && s.frames >= s.options.frames) break;
            if (!s.quit) s.backend->waitForNextFrame();
        }
    } catch (...) {
        // The last good frame still helps to see what went wrong.
        try {
            writeScreenshot();
        } catch (const rt::TextError&) {
        }
        // The inner handler has finished by now, so this rethrows the error from the loop and not
        // one from the screenshot.
        throw;
    }
    // Outside the try block, so a failed write on a normal exit does reach the caller.
    writeScreenshot();
}

std::shared_ptr<display::Stage> Application::stage() { return app().stage; }

std::shared_ptr<display::Sprite> Application::root() { return app().root; }

Backend* Application::backend() { return app().backend.get(); }

void Application::setCursorVisible(bool visible) {
    AppState& s = app();
    s.cursorVisible = visible;
    if (s.backend) s.backend->setCursorVisible(visible);
}

bool Application::cursorVisible() {
    AppState& s = app();
    // An open backend is asked for its actual state; otherwise the remembered choice is the
    // answer.
    return s.backend ? s.backend->cursorVisible() : s.cursorVisible;
}

std::shared_ptr<media::BitmapData> Application::lastFrame() { return app().frame; }

int64_t Application::frameCount() { return app().frames; }

void Application::injectEvent(const events::Event& event) {
    AppState& s = app();
    std::lock_guard<std::mutex> lock(s.injectedMutex);
    // Stores a clone, so the caller's event need not live until the next frame.
    s.injected.push_back(event.clone());
}

void Application::exit() {
    auto stage = app().stage;
    if (!stage) throw rt::TextError("Error : stage can't be accessed until init is called");
    // The stage may take the request over by returning true; on false the loop is told to stop
    // directly.
    if (!stage->quit()) requestQuit();
}

void Application::showMessageBox(const std::string& title, const std::string& text) {
    AppState& s = app();
    if (s.backend && !isScriptedRun()) {
        s.backend->showMessageBox(title, text);
        return;
    }
    std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
    std::fflush(stderr);
    // A scripted run or a headless launch has to make do with the line on standard error.
    if (s.backend || s.options.headless || isScriptedRun()) return;
    // Start-up failed before a window existed: SDL can still show a box.
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), nullptr);
}

void Application::requestQuit() { app().quit = true; }

// The launch options are kept, so another window can be created without a new init.
void Application::reset() {
    AppState& s = app();
    s.backend.reset();
    s.stage.reset();
    s.root.reset();
    s.frame.reset();
    std::lock_guard<std::mutex> lock(s.injectedMutex);
    s.injected.clear();
    s.quit = false;
    s.cursorVisible = true;
    s.frames = 0;
}

}  // namespace platform::backend
