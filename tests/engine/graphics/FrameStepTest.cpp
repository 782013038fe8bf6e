#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "com/brevant/Engine.h"
#include "com/brevant/graphics/shaders/BlurShader.h"
#include "com/brevant/graphics/shaders/CSBShader.h"
#include "com/brevant/graphics/shaders/GrayscaleShader.h"
#include "com/brevant/graphics/shaders/HueShader.h"
#include "com/brevant/graphics/shaders/InvertShader.h"
#include "com/brevant/graphics/shaders/SepiaShader.h"
#include "com/brevant/graphics/shaders/TintShader.h"
#include "engine/graphics/ShaderStage.h"
#include "platform/display/Bitmap.h"
#include "platform/media/BitmapData.h"
#include "platform/gl/GlRequired.h"

using com::brevant::Engine;
using namespace com::brevant::graphics::shaders;
using platform::media::BitmapData;

namespace {

// Odd sizes, neither a multiple of the vector widths; wider than high, so the
// blur's step down is a fraction of a row.
constexpr int PICTURE_W = 61;
constexpr int PICTURE_H = 37;

// The same passes over the same picture, once through GL and once on the
// frame's words: the pictures must match.
class FrameStepTest : public ::testing::Test {
protected:
    void SetUp() override {
        picture = BitmapData::create(PICTURE_W, PICTURE_H, false, 0xFF000000u);
        uint32_t seed = 12345;
        for (int y = 0; y < PICTURE_H; ++y) {
            for (int x = 0; x < PICTURE_W; ++x) {
                seed = seed * 1664525u + 1013904223u;
                // Noise, with black and white columns at the edges and a white bar inside.
                uint32_t c = seed >> 8;
                if (x == 0) c = 0xFFFFFF;
                if (x == PICTURE_W - 1 || y == PICTURE_H - 1) c = 0;
                if (x == 20 && y > 5) c = 0xFFFFFF;
                picture->setPixel32(x, y, 0xFF000000u | c);
            }
        }
        auto shown = std::make_shared<platform::display::Bitmap>(picture);
        if (!shaders.open(PICTURE_W, PICTURE_H, shown)) WG_SKIP_WITHOUT_GL("no OpenGL context can be made here");
    }
    void TearDown() override {
        PostProcess::frameSteps = PostProcess::FrameSteps::OnSoftwareDrivers;
        shaders.close();
    }
    // One frame as the engine and the window make it, through the given path.
    std::shared_ptr<BitmapData> frame(PostProcess::FrameSteps steps) {
        PostProcess::frameSteps = steps;
        return shaders.frame();
    }
    // The largest difference of a channel, and where.
    static int largestDifference(const BitmapData& a, const BitmapData& b, std::string& where) {
        int most = 0;
        for (int y = 0; y < PICTURE_H; ++y) {
            for (int x = 0; x < PICTURE_W; ++x) {
                for (int shift : {0, 8, 16}) {
                    const int d = std::abs(int((a.getPixel32(x, y) >> shift) & 255) -
                                           int((b.getPixel32(x, y) >> shift) & 255));
                    if (d > most) {
                        most = d;
                        where = std::to_string(x) + "," + std::to_string(y);
                    }
                }
            }
        }
        return most;
    }

    ShaderStage shaders;
    std::shared_ptr<BitmapData> picture;
};

TEST_F(FrameStepTest, EachEffectGivesTheGlPicture) {
    // Effects the engine's list no longer holds, kept for the frame.
    using Kept = std::vector<rt::Ref<BasicShader>>;
    // Colour matrices round differently only where a channel lands within a
    // hair of a half: 1 at most. The blur's GL sampling weighs with 8-bit
    // fractions: 2 at most.
    struct Case {
        const char* name;
        std::function<void(Kept&)> enable;
        int tolerance;
    } cases[] = {
        {"greyscale", [](Kept&) { std::make_shared<GrayscaleShader>()->enable(); }, 1},
        {"sepia", [](Kept&) { std::make_shared<SepiaShader>()->enable(); }, 1},
        {"invert", [](Kept&) { std::make_shared<InvertShader>()->enable(); }, 1},
        {"tint", [](Kept&) { std::make_shared<TintShader>(0x7FFF8000, 0.3)->enable(); }, 1},
        {"tint changed after", [](Kept&) {
             auto t = std::make_shared<TintShader>(0x2040C0, 1);
             t->setAmount(0.65);
             t->enable();
         }, 1},
        {"contrast, brightness and saturation", [](Kept&) { std::make_shared<CSBShader>(1.3, 0.9, 0.4)->enable(); }, 1},
        {"saturation past 1", [](Kept&) { std::make_shared<CSBShader>(0.8, 1.2, 2.5)->enable(); }, 1},
        {"hue 100 degrees", [](Kept&) { std::make_shared<HueShader>(100)->enable(); }, 1},
        {"hue -2 radians", [](Kept&) { std::make_shared<HueShader>(-2, false)->enable(); }, 1},
        {"blur, the diagonal", [](Kept&) { std::make_shared<BlurShader>()->enable(); }, 2},
        {"blur across", [](Kept&) { std::make_shared<BlurShader>(3, 1, 0)->enable(); }, 2},
        {"blur down", [](Kept&) { std::make_shared<BlurShader>(2, 0, 1)->enable(); }, 2},
        {"blur, fractions both ways", [](Kept&) { std::make_shared<BlurShader>(1.3, -0.7, 0.45)->enable(); }, 2},
        {"blur past the edges", [](Kept&) { std::make_shared<BlurShader>(40, 1, 1)->enable(); }, 2},
        {"blur without direction", [](Kept&) { std::make_shared<BlurShader>(2, 0, 0)->enable(); }, 2},
        {"blur, radius changed after", [](Kept&) {
             auto b = std::make_shared<BlurShader>();
             b->setRadius(4.5);
             b->enable();
         }, 2},
        {"invert, then blur, then grey", [](Kept&) {
             auto grey = std::make_shared<GrayscaleShader>();
             std::make_shared<InvertShader>()->combine(std::make_shared<BlurShader>(2, 1, -1))->combine(grey);
             grey->enable();
         }, 2},
        // The last pass is not drawn: nothing processed reaches the frame.
        {"combined into a pass no longer drawn", [](Kept& kept) {
             auto grey = std::make_shared<GrayscaleShader>();
             kept.push_back(grey);
             grey->enable();
             std::make_shared<InvertShader>()->combine(grey);
         }, 0},
    };
    for (const Case& c : cases) {
        Kept kept;
        c.enable(kept);
        auto gl = frame(PostProcess::FrameSteps::Never);
        auto words = frame(PostProcess::FrameSteps::Always);
        std::string where;
        EXPECT_LE(largestDifference(*gl, *words, where), c.tolerance) << c.name << " at " << where;
        Engine::engine->clearShaders();
    }
}

TEST_F(FrameStepTest, AReplacedRenderStepRunsInstead) {
    auto grey = std::make_shared<GrayscaleShader>();
    grey->enable();
    int calls = 0;
    grey->model->render = [&calls](const platform::geom::Rectangle&) { ++calls; };
    auto f = frame(PostProcess::FrameSteps::Always);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(f->getPixel32(3, 3), picture->getPixel32(3, 3)) << "the replacement drew nothing";
}

}  // namespace
