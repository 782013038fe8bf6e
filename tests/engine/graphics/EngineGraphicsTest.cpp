/*
 * Starts the whole engine without a visible window and checks what it draws during scene
 * transitions and from a drawing listener. SetUp launches the sample game, and the tests then push
 * it forward one frame at a time with frame(), so timing depends on the virtual clock and not on
 * the machine. Engine, application, clock and working directory are global state shared by the
 * tests, which is why SetUp and TearDown reset or restore them. A new scene opens with a fade, and
 * a test that needs uncovered pixels has to run that out first.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ApplicationMain.h"
#include "Universal.h"
#include "com/brevant/Engine.h"
#include "RootClasses.h"
#include "com/brevant/EngineClasses.h"
#include "com/brevant/graphics/GraphicsClasses.h"
#include "com/brevant/graphics/transitions/FadeInTransition.h"
#include "com/brevant/graphics/transitions/FadeOutTransition.h"
#include "com/brevant/models/Scene.h"
#include "platform/backend/Application.h"
#include "platform/backend/LaunchOptions.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/media/BitmapData.h"
#include "runtime/Function.h"
#include "platform/system/Assets.h"
#include "platform/system/FileSystem.h"
#include "platform/system/FrameClock.h"
#include "runtime/Reflect.h"

using com::brevant::Engine;
using namespace com::brevant::graphics::transitions;
using platform::backend::Application;
using platform::system::FileSystem;
using platform::system::FrameClock;

namespace {

// The real start-up, headless on the sample data, then scene switches by hand
// on the virtual frame clock.
class EngineGraphicsTest : public ::testing::Test {
protected:
    // The order matters: statics are cleared before anything starts, the working directory is set
    // before the application looks for its data, and the classes are registered before the
    // start-up callback looks up "Universal" by name. Start-up output is captured and dropped.
    void SetUp() override {
        Engine::resetStatics();
        previousDir_ = FileSystem::workingDirectory();
        FileSystem::setWorkingDirectory(std::string(WG_SOURCE_DIR) + "/tests/fixtures/engine-demo");
        com::brevant::registerEngineClasses();
        registerRootClasses();
        com::brevant::graphics::registerGraphicsClasses();
        testing::internal::CaptureStdout();
        platform::backend::LaunchOptions o;
        o.headless = true;
        o.frames = 2;
        Application::init(o);
        Application::createWindow(ApplicationMain::WIDTH, ApplicationMain::HEIGHT, ApplicationMain::FPS, 0, 0,
                                  ApplicationMain::TITLE, [] {
                                      if (const rt::Class* universal = rt::findClass("Universal"))
                                          rt::callStatic(*universal, "main", {});
                                  });
        testing::internal::GetCapturedStdout();
    }
    void TearDown() override {
        platform::system::Assets::unregisterAll();
        Application::reset();
        FrameClock::useRealClock();
        FileSystem::setWorkingDirectory(previousDir_);
        Engine::resetStatics();
    }
    // The game's own picture: the root drawn without the window's fit.
    static std::shared_ptr<platform::media::BitmapData> screenshot() {
        // The picture starts as opaque black, so places where the root draws nothing compare equal
        // between two screenshots.
        auto shot = platform::media::BitmapData::create(Engine::screenWidth, Engine::screenHeight, true, 0xFF000000);
        shot->draw(*Engine::engine->root);
        return shot;
    }
    static void runOpeningFade() {
        // The limit of 60 frames keeps a fade that does not end from hanging the test, so a caller
        // that depends on the end should check enter afterwards.
        for (int i = 0; i < 60 && Engine::engine->enter; ++i) frame();
    }
    static void frame() {
        // The clock moves first so that the update sees the new time.
        FrameClock::advanceFrame();
        Engine::engine->onUpdate(rt::Dynamic());
    }
    std::string previousDir_;
};

TEST_F(EngineGraphicsTest, FadeOutThenFadeInCoversTheSwitchAndLeavesNoCover) {
    auto engine = Engine::engine;
    ASSERT_TRUE(engine && engine->scene && engine->transitionLayer);
    // The opening fade-in from black runs first.
    ASSERT_TRUE(engine->enter);
    EXPECT_EQ(engine->enter->className(), "com.brevant.graphics.transitions.FadeInTransition");
    runOpeningFade();
    ASSERT_FALSE(engine->enter);
    EXPECT_EQ(engine->transitionLayer->numChildren(), 0);

    auto out = std::make_shared<FadeOutTransition>(0.2, 0);
    auto in = std::make_shared<FadeInTransition>(0.2, 0);
    // The switch goes to the scene already showing, which is enough to run both transitions. The
    // fade-out's cover must be in the layer at once, before another frame runs.
    engine->switchScene(engine->scene->ID, out, in);
    ASSERT_EQ(engine->transitionLayer->numChildren(), 1);
    auto cover = engine->transitionLayer->getChildAt(0);
    double started = FrameClock::milliseconds();
    while (FrameClock::milliseconds() - started < 100) frame();
    // The fade lasts 0.2 seconds, so progress is the elapsed time over 200 ms. The loop stops at
    // the first frame at or past 100 ms, and the 0.08 allowed around 0.5 leaves 16 ms for that
    // overshoot.
    double progress = (FrameClock::milliseconds() - started) / 200;
    EXPECT_NEAR(cover->alpha, progress, 1e-6);
    EXPECT_NEAR(cover->alpha, 0.5, 0.08);

    for (int i = 0; i < 30 && !in->isActive(); ++i) frame();
    ASSERT_TRUE(in->isActive());
    EXPECT_FALSE(engine->leave);
    // Only the fade-in's cover is left, and it starts opaque.
    ASSERT_EQ(engine->transitionLayer->numChildren(), 1);
    // A count of one could also mean that the old cover stayed, so the object itself is compared,
    // and the fade-out must have let go of its rect.
    EXPECT_NE(engine->transitionLayer->getChildAt(0), cover);
    EXPECT_EQ(out->rect, nullptr);
    for (int i = 0; i < 30 && engine->enter; ++i) frame();
    EXPECT_FALSE(engine->enter);
    EXPECT_EQ(engine->transitionLayer->numChildren(), 0);
}

// A scene's when-drawing listener writes with the default font; the text
// shows in the frame where the expected picture has it, and nowhere else.
TEST_F(EngineGraphicsTest, SceneListenerTextAppearsInTheFrameAtItsPlace) {
    auto engine = Engine::engine;
    ASSERT_TRUE(engine && engine->scene);
    // At scale 1 game coordinates are screenshot pixels, which the comparison below relies on.
    ASSERT_EQ(Engine::SCALE, 1);
    runOpeningFade();
    const int left = 300, top = 200;
    auto listeners = engine->whenDrawingListeners;
    ASSERT_TRUE(listeners);
    listeners->push(rt::Function([](const rt::Args& a) {
        // The text is placed 2 right of and 3 below the corner at 300,200, and the expected
        // picture is laid over the frame from that same corner.
        rt::callMethod(a.at(0).object(), "drawString", {"Hi 42!", left + 2, top + 3});
        return rt::Dynamic();
    }));
    frame();
    auto after = screenshot();
    // The same scene drawn again without the listener is the picture to compare with.
    listeners->pop();
    // Drawing directly instead of calling frame() leaves the clock where it was, so the text
    // should be the one difference between the two pictures.
    engine->draw();
    auto before = screenshot();
    auto want = platform::media::BitmapData::fromPngFile(std::string(WG_TEST_DIR) +
                                                         "/engine/graphics/fixtures/default-font-text.png");
    // Each changed pixel must match ink in the expected picture, which rules out stray drawing.
    // Comparing the two counts at the end rules out missing ink.
    int changed = 0;
    for (int y = 0; y < after->height(); ++y)
        for (int x = 0; x < after->width(); ++x) {
            uint32_t now = after->getPixel32(x, y);
            if (now == before->getPixel32(x, y)) continue;
            ++changed;
            ASSERT_NE(want->getPixel32(x - left, y - top), 0u) << "stray ink at " << x << "," << y;
            EXPECT_EQ(now, want->getPixel32(x - left, y - top)) << x << "," << y;
        }
    int expected = 0;
    for (int y = 0; y < want->height(); ++y)
        for (int x = 0; x < want->width(); ++x) expected += want->getPixel32(x, y) != 0;
    // Guards against an expected picture that is nearly blank, with which the count below would
    // prove little.
    EXPECT_GT(expected, 20);
    // Ink over a white background would not show as a change; the sample's is not white there.
    EXPECT_EQ(changed, expected);
}

}  // namespace
