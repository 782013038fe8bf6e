#include <gtest/gtest.h>

#include <memory>

#include "engine/scenes/HeadlessSample.h"
#include "platform/display/Stage.h"
#include "platform/gl/GlSurface.h"
#include "platform/media/BitmapData.h"
#include "runtime/Array.h"
#include "platform/gl/GlRequired.h"

using com::brevant::Engine;
using platform::media::BitmapData;

namespace {

// The stage rendered as the frame loop renders it.
std::shared_ptr<BitmapData> render() {
    auto stage = platform::backend::Application::stage();
    auto frame = BitmapData::create(stage->stageWidth, stage->stageHeight, false, 0xFF000000u);
    stage->render(*frame);
    return frame;
}

bool allGrey(const BitmapData& f) {
    for (int y = 0; y < f.height(); y += 7) {
        for (int x = 0; x < f.width(); x += 7) {
            uint32_t p = f.getPixel32(x, y);
            int r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
            if (std::abs(r - g) > 1 || std::abs(g - b) > 1) return false;
        }
    }
    return true;
}

// The engine demo run headless with a greyscale effect switched on through
// the scripting interface's classes, as a behaviour would.
TEST(EffectScene, GreyscaleEffectChangesTheScreenshotOfTheSameFrame) {
    HeadlessSample sample;
    ASSERT_TRUE(sample.engine);
    if (!platform::gl::GlSurface::shared()) WG_SKIP_WITHOUT_GL("no OpenGL context can be made here");
    ASSERT_TRUE(sample.switchTo(5));
    for (int i = 0; i < 5; ++i) sample.frame();
    auto plain = render();
    ASSERT_FALSE(allGrey(*plain)) << "the scene has colour to lose";

    auto effect = rt::createInstance("com.brevant.graphics.shaders.GrayscaleShader", {});
    ASSERT_TRUE(effect);
    rt::callMethod(effect, "enable", {});
    // The engine captures at the end of its drawing step; for the very same
    // frame do what that step does.
    rt::callMethod(sample.engine->shaders->get(0).object(), "capture", {});
    auto processed = render();
    EXPECT_TRUE(allGrey(*processed));
    int differing = 0;
    for (int y = 0; y < plain->height(); y += 4)
        for (int x = 0; x < plain->width(); x += 4) differing += plain->getPixel32(x, y) != processed->getPixel32(x, y);
    EXPECT_GT(differing, 0);

    // From here on the engine's own drawing step captures every frame.
    sample.frame();
    EXPECT_TRUE(allGrey(*render()));
}

TEST(EffectScene, SceneSwitchesWithAnEffectOnKeepGlObjectsFlat) {
    HeadlessSample sample;
    ASSERT_TRUE(sample.engine);
    auto surface = platform::gl::GlSurface::shared();
    if (!surface) WG_SKIP_WITHOUT_GL("no OpenGL context can be made here");
    const int base = surface->liveObjects();
    auto effect = rt::createInstance("com.brevant.graphics.shaders.InvertShader", {});
    rt::callMethod(effect, "enable", {});
    sample.frame();
    render();
    const int perPass = surface->liveObjects() - base;
    for (int i = 0; i < 1000; ++i) {
        ASSERT_TRUE(sample.switchTo(i % 2 ? 4 : 5));
        // A scene that makes its own effect each time it starts: it replaces the last one.
        if (i % 10 == 0) {
            testing::internal::CaptureStdout();
            rt::callMethod(rt::createInstance("com.brevant.graphics.shaders.InvertShader", {}), "enable", {});
            testing::internal::GetCapturedStdout();
        }
        if (i % 50 == 0) render();
    }
    EXPECT_EQ(sample.engine->shaders->length(), 1) << "the chain survives scene switches";
    // Only the effect this test still holds and the one switched on remain.
    EXPECT_EQ(surface->liveObjects(), base + 2 * perPass);
    effect = nullptr;
    EXPECT_EQ(surface->liveObjects(), base + perPass);
}

}  // namespace
