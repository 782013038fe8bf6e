/*
 * Runs the application headless for a set number of frames and checks the clock, the order of work
 * within a frame, input, exit, full screen, screenshots and errors. Each test passes run a
 * callback that is called once the stage exists and before the first frame; there it adds
 * listeners that record what happens. run returns when the loop has ended, so the results are
 * checked after it. The application's state is static, so TearDown has to reset it between tests.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/backend/Application.h"
#include "platform/backend/Backend.h"
#include "platform/backend/WindowFlags.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/events/EventDispatcher.h"
#include "platform/events/KeyboardEvent.h"
#include "platform/events/MouseEvent.h"
#include "platform/media/BitmapData.h"
#include "platform/system/Assets.h"
#include "platform/system/Capabilities.h"
#include "platform/system/FrameClock.h"
#include "platform/system/Timer.h"
#include "runtime/TextError.h"
#include "TestTempDir.h"

using platform::backend::Application;
using platform::backend::LaunchOptions;
using platform::events::Event;
using platform::events::makeListener;
using platform::system::getTimer;

namespace {

class ApplicationTest : public ::testing::Test {
protected:
    // The test's locals are already gone here, and a RecordingLibrary refers to one of them, so
    // libraries are unregistered first, before anything could poll them again. The virtual clock
    // is given up last.
    void TearDown() override {
        platform::system::Assets::unregisterAll();
        Application::reset();
        platform::system::FrameClock::useRealClock();
    }

    // init has to come before createWindow, which runs the whole loop. The 65 is the frame rate
    // that the expected times in the tests rest on.
    static void run(int64_t frames, const std::function<void()>& onReady, const std::string& screenshot = "",
                    int flags = 0) {
        LaunchOptions o;
        o.headless = true;
        o.frames = frames;
        o.screenshot = screenshot;
        Application::init(o);
        Application::createWindow(1024, 704, 65, 0x102030, flags, "test", onReady);
    }

    // Needs the root, so it can be called only once the window exists, which in these tests means
    // from within onReady.
    static void onEnterFrame(const std::function<void()>& f) {
        Application::root()->addEventListener(Event::ENTER_FRAME, makeListener([f](Event&) { f(); }));
    }
};

class RecordingLibrary : public platform::system::AssetLibrary {
public:
    // Keeps a reference to the caller's log, which has to outlive the library's last poll.
    explicit RecordingLibrary(std::vector<std::string>& log) : log_(log) {}
    void poll() override { log_.push_back("poll"); }
    void finishPending() override { log_.push_back("finish"); }

private:
    std::vector<std::string>& log_;
};

}  // namespace

TEST_F(ApplicationTest, HeadlessRunsTheRequestedFramesOnTheVirtualClock) {
    std::vector<int> times;
    bool ready = false;
    run(4, [&] {
        ready = true;
        auto stage = Application::stage();
        ASSERT_TRUE(stage);
        EXPECT_EQ(stage->stageWidth, 1024);
        EXPECT_EQ(stage->stageHeight, 704);
        EXPECT_EQ(Application::root()->parent().get(), stage.get());
        EXPECT_EQ(getTimer(), 0);
        onEnterFrame([&] { times.push_back(getTimer()); });
    });
    EXPECT_TRUE(ready);
    // At 65 frames a second a frame lasts 1000 / 65 = 15.38 ms. Its multiples 15.38, 30.77, 46.15
    // and 61.54 are cut to whole milliseconds, so the gaps are not all equal.
    EXPECT_EQ(times, (std::vector<int>{15, 30, 46, 61}));
    EXPECT_EQ(Application::frameCount(), 4);
    ASSERT_TRUE(Application::lastFrame());
    // The background colour fills the frame, opaque.
    EXPECT_EQ(Application::lastFrame()->getPixel32(5, 5), 0xFF102030u);
}

// A headless frame also finishes the libraries' pending loads before their poll.
TEST_F(ApplicationTest, EachFrameRunsTimersThenLibrariesThenEnterFrame) {
    std::vector<std::string> log;
    std::shared_ptr<platform::system::Timer> timer;
    run(2, [&] {
        platform::system::Assets::registerLibrary("default", std::make_shared<RecordingLibrary>(log));
        // Created at time 0 with a 15 ms period, the timer is due at 15 and 30, the times of the
        // two frames, so it fires once in each.
        timer = platform::system::Timer::create(15, [&] { log.push_back("timer"); });
        onEnterFrame([&] { log.push_back("enterFrame"); });
    });
    EXPECT_EQ(log, (std::vector<std::string>{"timer", "finish", "poll", "enterFrame", "timer", "finish", "poll",
                                             "enterFrame"}));
}

TEST_F(ApplicationTest, InjectedInputArrivesAtTheNextFrame) {
    std::vector<std::string> log;
    int frames = 0;
    run(3, [&] {
        auto stage = Application::stage();
        stage->addEventListener("keyDown", makeListener([&](Event& e) {
                                    auto& key = dynamic_cast<platform::events::KeyboardEvent&>(e);
                                    log.push_back("key " + std::to_string(key.keyCode));
                                }),
                                false, 2);
        onEnterFrame([&] {
            log.push_back("frame");
            if (++frames == 1) {
                platform::events::MouseEvent move("mouseMove");
                move.stageX = 300;
                move.stageY = 200;
                // Injected during the first frame's handler, so it is the second frame that
                // delivers it. The position is read from the stage after the run.
                Application::injectEvent(move);
            }
        });
        platform::events::KeyboardEvent down("keyDown");
        down.keyCode = 65;
        Application::injectEvent(down);
        EXPECT_TRUE(log.empty());  // not before the next frame
    });
    EXPECT_EQ(log, (std::vector<std::string>{"key 65", "frame", "frame", "frame"}));
    EXPECT_EQ(Application::stage()->mouseX(), 300);
    EXPECT_EQ(Application::stage()->mouseY(), 200);
}

TEST_F(ApplicationTest, ExitNeedsAStageAndEndsTheLoopAfterTheFrame) {
    try {
        Application::exit();
        FAIL() << "exit without a stage must fail";
    } catch (const rt::TextError& e) {
        EXPECT_STREQ(e.what(), "Error : stage can't be accessed until init is called");
    }
    int frames = 0;
    run(100, [&] {
        onEnterFrame([&] {
            // The third frame is still completed and counted after this call, so frameCount is 3
            // although 100 frames were asked for.
            if (++frames == 3) Application::exit();
        });
    });
    EXPECT_EQ(frames, 3);
    EXPECT_EQ(Application::frameCount(), 3);
}

TEST_F(ApplicationTest, FullScreenTakesTheDisplaySize) {
    int resized = 0;
    run(2, [&] {
        auto stage = Application::stage();
        stage->addEventListener(Event::RESIZE, makeListener([&](Event&) { ++resized; }));
        EXPECT_EQ(platform::system::Capabilities::screenResolutionX, 1280);
        EXPECT_EQ(platform::system::Capabilities::screenResolutionY, 720);
        // The stage takes the new size within this call, as the next two lines show. Width and
        // height change together and send a single RESIZE.
        stage->setDisplayState(platform::display::Stage::FULL_SCREEN_INTERACTIVE);
        EXPECT_EQ(stage->stageWidth, 1280);
        EXPECT_EQ(stage->stageHeight, 720);
    });
    EXPECT_EQ(resized, 1);
    EXPECT_EQ(Application::lastFrame()->width(), 1280);
}

TEST_F(ApplicationTest, ScreenshotIsWrittenAsPngWhereverTheProgramMoves) {
    TestTempDir tmp("app-test");
    const std::filesystem::path& dir = tmp.path();
    std::filesystem::create_directories(dir / "elsewhere");
    auto saved = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    // Relative to the folder the program started in, although it changes folder.
    run(2, [&] { std::filesystem::current_path(dir / "elsewhere"); }, "sub/shot.png");
    // The current folder belongs to the whole process, so it is put back before the temporary
    // folder goes away and later tests run.
    std::filesystem::current_path(saved);
    std::string path = (dir / "sub" / "shot.png").string();
    std::ifstream in(path, std::ios::binary);
    // Zeroed, so a file that couldn't be opened fails the comparison below. A PNG file starts with
    // one non-text byte followed by the letters PNG, hence the offset of 1.
    char signature[8] = {};
    in.read(signature, 8);
    EXPECT_EQ(std::string(signature + 1, 3), "PNG");
}

TEST_F(ApplicationTest, ErrorsEscapeAfterTheWindowIsClosed) {
    EXPECT_THROW(run(5, [] { throw rt::TextError("broken start"); }), rt::TextError);
    EXPECT_EQ(Application::backend(), nullptr);
    // The second run needs a fresh application, as TearDown comes only after the whole test.
    Application::reset();
    int frames = 0;
    EXPECT_THROW(run(5, [&] {
        onEnterFrame([&] {
            if (++frames == 2) throw std::runtime_error("broken frame");
        });
    }),
                 std::runtime_error);
    // The error in the second frame ends the loop, so the remaining three of the five frames never
    // run.
    EXPECT_EQ(frames, 2);
}
