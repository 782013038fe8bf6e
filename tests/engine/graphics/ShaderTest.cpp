/*
 * Runs each shader effect through a real OpenGL context on a tiny two-colour picture and compares
 * the pixels read back with the same formula worked out here on the CPU. An effect joins the
 * engine's shader list through enable, frame() captures the scene into the first pass and renders
 * the stage, and disable or clearShaders empties the list again. Further tests cover chaining and
 * replacing effects, broken programs, uniforms by name, the release of GL objects, and a render
 * callback that changes the display list being walked. The list and the layer are shared engine
 * state, so a test that loops over effects clears them between rounds.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "com/brevant/Engine.h"
#include "com/brevant/graphics/GraphicsClasses.h"
#include "com/brevant/graphics/shaders/BloomShader.h"
#include "com/brevant/graphics/shaders/BlurShader.h"
#include "com/brevant/graphics/shaders/CSBShader.h"
#include "com/brevant/graphics/shaders/ExternalShader.h"
#include "com/brevant/graphics/shaders/GrainShader.h"
#include "com/brevant/graphics/shaders/GrayscaleShader.h"
#include "com/brevant/graphics/shaders/HueShader.h"
#include "com/brevant/graphics/shaders/InlineShader.h"
#include "com/brevant/graphics/shaders/InvertShader.h"
#include "com/brevant/graphics/shaders/ScanlineShader.h"
#include "com/brevant/graphics/shaders/SepiaShader.h"
#include "com/brevant/graphics/shaders/SharpenShader.h"
#include "com/brevant/graphics/shaders/TintShader.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/gl/GlSurface.h"
#include "platform/media/BitmapData.h"
#include "platform/system/FileSystem.h"
#include "runtime/Reflect.h"
#include "TestTempDir.h"
#include "engine/graphics/ShaderStage.h"
#include "platform/gl/GlRequired.h"

using com::brevant::Engine;
using namespace com::brevant::graphics::shaders;
using platform::media::BitmapData;

namespace {

// With 16 columns the colours meet between columns 7 and 8, so a probe at 2 or 12 lies well inside
// one colour and a probe at 7 has one foreign neighbour.
constexpr int W = 16;
constexpr int H = 8;
// The picture: left half A, right half B.
constexpr uint32_t A = 0x336699;
// As fractions A is (0.2, 0.4, 0.6) and B is (0.8, 0.2, 0), which differ in each channel.
constexpr uint32_t B = 0xCC3300;

struct Rgb {
    double r, g, b;
};

// The top byte is dropped, so a colour with or without alpha gives the same result.
Rgb rgbOf(uint32_t c) { return {((c >> 16) & 255) / 255.0, ((c >> 8) & 255) / 255.0, (c & 255) / 255.0}; }

// Linear blend as in GLSL: k = 0 gives a, k = 1 gives b.
Rgb mix(Rgb a, Rgb b, double k) {
    return {a.r * (1 - k) + b.r * k, a.g * (1 - k) + b.g * k, a.b * (1 - k) + b.b * k};
}

// The picture at a texel column (rows are all alike), clamped at the edges.
Rgb texel(int x) { return rgbOf(std::clamp(x, 0, W - 1) < W / 2 ? A : B); }

// Post-processing of the picture through EGL.
class ShaderTest : public ::testing::Test {
protected:
    // A skip here keeps the test body from running, but TearDown still follows. The stage helper's
    // close() therefore looks for an engine before it clears any shaders.
    void SetUp() override {
        auto picture = std::make_shared<platform::display::Shape>();
        picture->graphics()->beginFill(A);
        picture->graphics()->drawRect(0, 0, W / 2, H);
        picture->graphics()->beginFill(B);
        picture->graphics()->drawRect(W / 2, 0, W / 2, H);
        picture->graphics()->endFill();
        if (!shaders.open(W, H, picture)) WG_SKIP_WITHOUT_GL("no OpenGL context can be made here");
    }
    void TearDown() override { shaders.close(); }
    std::shared_ptr<BitmapData> frame() { return shaders.frame(); }
    // The wanted value is clamped first, as an 8-bit target clamps what a shader writes.
    // Sharpening A beside B asks for red 0.2 + 2 * (0.2 - 0.8) = -1, which becomes 0, and blue 0.6
    // + 2 * 0.6 = 1.8, which becomes 255. The margin of 2 steps in 255 leaves room for rounding on
    // different GL drivers.
    static void expectNear(uint32_t got, Rgb want, const std::string& what) {
        auto channel = [](double v) { return static_cast<int>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
        int r = (got >> 16) & 255, g = (got >> 8) & 255, b = got & 255;
        EXPECT_NEAR(r, channel(want.r), 2) << what << " red";
        EXPECT_NEAR(g, channel(want.g), 2) << what << " green";
        EXPECT_NEAR(b, channel(want.b), 2) << what << " blue";
    }

    ShaderStage shaders;
};

// The weights add up to 1, so white stays white. A gives 0.0598 + 0.2348 + 0.0684 = 0.363, or 93
// of 255.
Rgb grey(Rgb c) {
    double g = 0.299 * c.r + 0.587 * c.g + 0.114 * c.b;
    return {g, g, g};
}

// Turns the colour in YIQ space: y, the brightness, is kept, while i and q are treated as a point
// and rotated by h radians. At h = 0 the colour comes back apart from the rounding of the
// matrices, and at pi both i and q change sign. Results may leave 0..1; expectNear clamps them.
Rgb hue(Rgb c, double h) {
    double y = 0.299 * c.r + 0.587 * c.g + 0.114 * c.b;
    double i = 0.595716 * c.r - 0.274453 * c.g - 0.321263 * c.b;
    double q = 0.211456 * c.r - 0.522591 * c.g + 0.311135 * c.b;
    double a = std::atan2(q, i) + h, chroma = std::hypot(i, q);
    i = chroma * std::cos(a);
    q = chroma * std::sin(a);
    return {y + 0.9563 * i + 0.6210 * q, y - 0.2721 * i - 0.6474 * q, y - 1.1070 * i + 1.7046 * q};
}

// Nine weighted samples, radius texels apart; the weights add up to 1, so a flat area keeps its
// colour. For x = 7 and radius 2 the samples fall on columns -1, 1, 3, 5, 7, 9, 11, 13 and 15. The
// first is clamped to 0, five are A and four are B, so B gets a share of about 0.386.
Rgb blurAlongX(int x, double radius) {
    const double w[] = {0.0162162162, 0.0540540541, 0.1216216216, 0.1945945946, 0.2270270270,
                        0.1945945946, 0.1216216216, 0.0540540541, 0.0162162162};
    Rgb sum{0, 0, 0};
    for (int k = -4; k <= 4; ++k) {
        Rgb s = texel(x + static_cast<int>(k * radius));
        sum = {sum.r + w[k + 4] * s.r, sum.g + w[k + 4] * s.g, sum.b + w[k + 4] * s.b};
    }
    return sum;
}

TEST_F(ShaderTest, EachEffectComputesItsFormula) {
    const Rgb a = rgbOf(A), b = rgbOf(B);
    // This holds only where the surroundings are one flat colour, which is why the probe sits at
    // column 3. The factor depends on red alone: A has red 0.2, below 0.4, so k is 0.012 and red
    // becomes 144 * 0.04 * 0.012 + 0.2 = 0.269.
    auto bloom = [](Rgb c) {
        double k = c.r < 0.4 ? 0.012 : (c.r < 0.6 ? 0.009 : 0.0075);
        auto one = [k](double v) { return 144 * v * v * k + v; };
        return Rgb{one(c.r), one(c.g), one(c.b)};
    };
    struct Probe {
        int x, y;
        Rgb want;
    };
    // make is a function so that each effect is built in its own turn of the loop and not while
    // the table is filled. Several rows use settings that must give the picture back unchanged,
    // such as hue 0, tint amount 0 or a blur with no direction. The orange tint carries a top byte
    // of 7F, which must not affect the result. Saturation 0 uses its own brightness weights, not
    // those of grey().
    struct Case {
        const char* name;
        std::function<rt::Ref<BasicShader>()> make;
        std::vector<Probe> probes;
    } cases[] = {
        {"grayscale", [] { return std::make_shared<GrayscaleShader>(); }, {{2, 3, grey(a)}, {12, 3, grey(b)}}},
        {"invert", [] { return std::make_shared<InvertShader>(); }, {{2, 3, {1 - a.r, 1 - a.g, 1 - a.b}}}},
        {"sepia", [] { return std::make_shared<SepiaShader>(); },
         {{2, 3, {0.393 * a.r + 0.769 * a.g + 0.189 * a.b, 0.349 * a.r + 0.686 * a.g + 0.168 * a.b,
                  0.272 * a.r + 0.534 * a.g + 0.131 * a.b}}}},
        {"tint orange", [] { return std::make_shared<TintShader>(0x7FFF8000, 1); }, {{2, 3, {1, 128 / 255.0, 0}}}},
        {"tint half", [] { return std::make_shared<TintShader>(0xFFFFFF, 0.5); }, {{12, 3, mix(b, {1, 1, 1}, 0.5)}}},
        {"tint none", [] { return std::make_shared<TintShader>(0xFF8000, 0); }, {{2, 3, a}}},
        {"hue 0", [] { return std::make_shared<HueShader>(0); }, {{2, 3, a}, {12, 3, b}}},
        {"hue 180", [] { return std::make_shared<HueShader>(180); }, {{2, 3, hue(a, M_PI)}, {12, 3, hue(b, M_PI)}}},
        {"hue 3 radians", [] { return std::make_shared<HueShader>(3, false); }, {{12, 3, hue(b, 3)}}},
        {"saturation 0", [] { return CSBShader::create("saturation", 0); },
         {{2, 3, {0.2125 * a.r + 0.7154 * a.g + 0.0721 * a.b, 0.2125 * a.r + 0.7154 * a.g + 0.0721 * a.b,
                  0.2125 * a.r + 0.7154 * a.g + 0.0721 * a.b}}}},
        {"brightness by any name", [] { return CSBShader::create("nothing", 0.5); },
         {{2, 3, {a.r * 0.5, a.g * 0.5, a.b * 0.5}}}},
        {"contrast 0", [] { return CSBShader::create("contrast", 0); }, {{2, 3, {0.5, 0.5, 0.5}}}},
        {"neutral", [] { return CSBShader::create(); }, {{2, 3, a}}},
        // Rows count from the bottom: rows 7 and 6 are band 0, black.
        {"scanlines of 2", [] { return std::make_shared<ScanlineShader>(2); },
         {{2, 7, {0, 0, 0}}, {2, 6, {0, 0, 0}}, {2, 5, a}, {2, 4, a}, {2, 3, {0, 0, 0}}, {2, 0, a}}},
        // Next to the edge: one neighbour differs (the vertical ones are alike).
        {"sharpen", [] { return std::make_shared<SharpenShader>(); },
         {{7, 3, {a.r + 2 * (a.r - b.r), a.g + 2 * (a.g - b.g), a.b + 2 * (a.b - b.b)}}, {3, 3, a}}},
        {"blur across the edge", [] { return std::make_shared<BlurShader>(2, 1, 0); },
         {{7, 3, blurAlongX(7, 2)}, {9, 3, blurAlongX(9, 2)}}},
        {"blur without direction", [] { return std::make_shared<BlurShader>(2, 0, 0); }, {{7, 3, a}, {8, 3, b}}},
        {"bloom", [] { return std::make_shared<BloomShader>(); }, {{3, 4, bloom(a)}}},
        {"bloom without samples", [] { return std::make_shared<BloomShader>(0.25, 0.004, 0); }, {{3, 4, a}}},
        {"grain without amount", [] { return std::make_shared<GrainShader>(0); }, {{3, 4, a}, {12, 2, b}}},
    };
    for (const Case& c : cases) {
        auto effect = c.make();
        // A second enable without the disable below would print the replacement message and clear
        // the earlier effect itself, so each round ends with an empty list.
        effect->enable();
        auto f = frame();
        for (const Probe& p : c.probes)
            expectNear(f->getPixel32(p.x, p.y), p.want, std::string(c.name) + " at " + std::to_string(p.x) + "," +
                                                            std::to_string(p.y));
        effect->disable();
    }
}

TEST_F(ShaderTest, GrainMovesWithTimeAndFadesOnLight) {
    auto grain = std::make_shared<GrainShader>(0.5, true);
    grain->enable();
    // Each frame moves uTime on by elapsedTime, so two frames in a row are drawn at different
    // times.
    Engine::elapsedTime = 15;
    auto first = frame();
    auto second = frame();
    int changed = 0, moved = 0;
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            // A comparison counts as 0 or 1. Alpha is masked off because the picture's colours
            // carry none. There are 128 pixels, so more than 64 have to differ from the plain
            // picture.
            changed += (first->getPixel32(x, y) & 0xFFFFFF) != (x < W / 2 ? A : B);
            moved += first->getPixel32(x, y) != second->getPixel32(x, y);
        }
    }
    EXPECT_GT(changed, W * H / 2);
    EXPECT_GT(moved, 0) << "the noise follows uTime";
    // The switch is an ordinary uniform, read back as the number 1 or 0.
    EXPECT_DOUBLE_EQ(grain->getProperty("colored"), 1);
    grain->disableColor();
    EXPECT_DOUBLE_EQ(grain->getProperty("colored"), 0);
}

TEST_F(ShaderTest, ChainedEffectsApplyInOrderAndOnlyTheFirstIsCaptured) {
    auto invert = std::make_shared<InvertShader>();
    auto greyed = std::make_shared<GrayscaleShader>();
    // combine returns its argument, so calls can be strung together; enabling that last effect
    // brings the whole chain into the list.
    EXPECT_EQ(invert->combine(greyed), greyed);
    greyed->enable();
    ASSERT_EQ(Engine::engine->shaders->length(), 2);
    EXPECT_EQ(Engine::engine->shaderLayer->numChildren(), 2);
    const Rgb a = rgbOf(A);
    // The inverse of A is (0.8, 0.6, 0.4), whose grey is 0.637, or 162 of 255. The captured scene
    // enters at the first pass, and the second reads what the first drew.
    expectNear(frame()->getPixel32(2, 3), grey({1 - a.r, 1 - a.g, 1 - a.b}), "grey of the inverse");
    // disable clears every effect, not only its own.
    invert->disable();
    EXPECT_EQ(Engine::engine->shaders->length(), 0);
    EXPECT_EQ(Engine::engine->shaderLayer->numChildren(), 0);
    EXPECT_EQ(frame()->getPixel32(2, 3) & 0xFFFFFF, A);
}

TEST_F(ShaderTest, ASecondEffectOnItsOwnReplacesTheFirst) {
    auto invert = std::make_shared<InvertShader>();
    auto greyed = std::make_shared<GrayscaleShader>();
    invert->enable();
    testing::internal::CaptureStdout();
    greyed->enable();
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("Enabling a shader over an existing shader. Clearing existing shader first."), std::string::npos);
    EXPECT_EQ(Engine::engine->shaders->length(), 1);
    // Grey of the untouched A is 93; had the invert pass stayed in the chain it would be 162.
    expectNear(frame()->getPixel32(2, 3), grey(rgbOf(A)), "only the second");
}

TEST_F(ShaderTest, BrokenProgramsTraceAndLeaveThePictureAlone) {
    TestTempDir tmp("shader-data");
    const std::string dir = tmp.str();
    // External shaders are looked up in assets/data under the working directory, so the test
    // builds that folder in a temporary place and moves there.
    std::filesystem::create_directories(dir + "/assets/data");
    platform::system::FileSystem::writeText(dir + "/assets/data/empty.frag", "");
    platform::system::FileSystem::writeText(
        dir + "/assets/data/red.frag",
        "varying vec2 vTexCoord;\nuniform sampler2D uImage0;\nuniform float level;\n"
        "void main() { gl_FragColor = vec4(level, texture2D(uImage0, vTexCoord).g, 0.0, 1.0); }\n");
    platform::system::FileSystem::writeText(
        dir + "/assets/data/blue.glslx",
        "<shader><fragment><![CDATA[\nvoid main() { gl_FragColor = vec4(0.0, 0.0, 1.0, 1.0); }\n]]></fragment></shader>");
    // The working directory belongs to the whole process, so it is kept here and put back at the
    // end, before later tests resolve relative paths.
    const std::string before = platform::system::FileSystem::workingDirectory();
    platform::system::FileSystem::setWorkingDirectory(dir);
    // Failing rows expect A, the picture as if no effect were on. The link error row declares a
    // function without a body, which compiles and fails only when the program is linked. The two
    // path rows must be turned down for leaving the data folder, with a different message from the
    // one for a missing file.
    struct Case {
        const char* name;
        std::function<rt::Ref<BasicShader>()> make;
        const char* trace;  // "" for none
        uint32_t pixel;
    } cases[] = {
        {"syntax error", [] { return std::make_shared<InlineShader>("void main() { this is not a program }"); },
         "error", A},
        {"link error", [] { return std::make_shared<InlineShader>("void helper();\nvoid main() { helper(); }"); },
         "VALIDATE_STATUS: ", A},
        {"outside the folder", [] { return std::make_shared<ExternalShader>("../../red.frag"); }, "not inside", A},
        {"absolute", [] { return std::make_shared<ExternalShader>("/etc/hostname"); }, "not inside", A},
        {"missing", [] { return std::make_shared<ExternalShader>("nothing.frag"); }, "missing or empty", A},
        {"empty", [] { return std::make_shared<ExternalShader>("empty.frag"); }, "missing or empty", A},
        {"program file",
         [] {
             // The program puts level into red, keeps the picture's green of 0x66 and writes 0 to
             // blue, hence 0xFF6600. This also shows that a property set before enable reaches the
             // program.
             auto e = std::make_shared<ExternalShader>("red.frag");
             e->setProperty("level", 1);
             return e;
         },
         "", 0xFF6600},
        {"description file", [] { return std::make_shared<ExternalShader>("blue.glslx"); }, "", 0x0000FF},
    };
    for (const Case& c : cases) {
        // Capturing starts before the effect is built, because the message may come from the
        // constructor, from enable or from the first frame.
        testing::internal::CaptureStdout();
        auto effect = c.make();
        effect->enable();
        auto f = frame();
        std::string out = testing::internal::GetCapturedStdout();
        // An empty expectation is strict: a working program must print nothing at all.
        if (*c.trace) EXPECT_NE(out.find(c.trace), std::string::npos) << c.name << ": " << out;
        else EXPECT_EQ(out, "") << c.name;
        EXPECT_EQ(f->getPixel32(2, 3) & 0xFFFFFF, c.pixel) << c.name;
        effect->disable();
    }
    platform::system::FileSystem::setWorkingDirectory(before);
}

TEST_F(ShaderTest, UniformsByName) {
    auto sepia = std::make_shared<SepiaShader>();
    sepia->setProperty("amount", 1);
    EXPECT_EQ(sepia->getProperty("amount"), -1) << "a name the program lacks is not stored";
    // The constructor and setHue take degrees by default while the uniform holds radians, so 180
    // reads back as pi.
    auto hueEffect = std::make_shared<HueShader>(180);
    EXPECT_DOUBLE_EQ(hueEffect->getProperty("hue"), M_PI);
    hueEffect->setHue(90);
    EXPECT_DOUBLE_EQ(hueEffect->getProperty("hue"), M_PI / 2);
    auto tint = rt::createInstance("com.brevant.graphics.shaders.TintShader", {0xFF8000});
    ASSERT_TRUE(tint);
    // The green byte of 0xFF8000 is 0x80, or 128. The amount was not given and defaults to 1.
    EXPECT_DOUBLE_EQ(rt::callMethod(tint, "getProperty", {"green"}).toNumber(), 128 / 255.0);
    EXPECT_DOUBLE_EQ(rt::callMethod(tint, "getProperty", {"amount"}).toNumber(), 1);
    auto bloomByName = rt::createInstance("com.brevant.graphics.shaders.BloomShader", {});
    EXPECT_DOUBLE_EQ(rt::callMethod(bloomByName, "getProperty", {"highMultiplier"}).toNumber(), 0.0075);
    // A custom entry for a built-in name wins over the running time.
    auto inline_ = std::make_shared<InlineShader>(
        "varying vec2 vTexCoord;\nuniform float uTime;\nvoid main() { gl_FragColor = vec4(uTime / 255.0, 0.0, 0.0, 1.0); }");
    // The program writes uTime / 255 into red, so the red byte read back is the time itself.
    inline_->enable();
    Engine::elapsedTime = 10;
    EXPECT_EQ((frame()->getPixel32(0, 0) >> 16) & 255, 10u);
    // The time stays at 10 and does not fall back to 0: the scale applies to what a frame adds,
    // not to the total.
    inline_->setTimeScale(0);
    EXPECT_EQ((frame()->getPixel32(0, 0) >> 16) & 255, 10u) << "time scale 0 freezes uTime";
    inline_->setProperty("uTime", 100);
    EXPECT_EQ((frame()->getPixel32(0, 0) >> 16) & 255, 100u);
}

TEST_F(ShaderTest, PassesReleaseTheirObjectsOnceRemoved) {
    auto surface = platform::gl::GlSurface::shared();
    // The surface is shared by the whole process and may already own objects, so only the growth
    // from here is judged.
    const int baseline = surface->liveObjects();
    int most = 0;
    // Each round stands for a scene that enables its own effect: the new one
    // replaces the old, whose GL objects go with it.
    testing::internal::CaptureStdout();
    // 200 rounds make even one object left behind per round go far beyond the limit of 12. The
    // effect's own pointer ends with the round, but the engine keeps the pass until the next
    // enable replaces it.
    for (int round = 0; round < 200; ++round) {
        auto effect = std::make_shared<GrayscaleShader>();
        effect->enable();
        frame();
        most = std::max(most, surface->liveObjects() - baseline);
    }
    testing::internal::GetCapturedStdout();
    EXPECT_LE(most, 12) << "at most two passes' objects at once";
    Engine::engine->clearShaders();
    // Clearing removes the last pass too, so the count has to return exactly to where it began.
    EXPECT_EQ(surface->liveObjects(), baseline);
}

TEST_F(ShaderTest, StaticsAndRebuild) {
    auto vertices = PostProcess::get_vertices();
    ASSERT_EQ(vertices->length(), 24);
    EXPECT_EQ(vertices->get(2).toNumber(), 0);
    EXPECT_EQ(vertices->get(19).toNumber(), 1);
    auto pass = std::make_shared<PostProcess>("void main() { gl_FragColor = vec4(1.0); }", true);
    GLuint texture = pass->texture;
    pass->time = 5;
    // The program has no such uniform; setting it must neither fail nor disturb the rebuild.
    pass->setUniform("nothing", 1);
    pass->rebuild();
    // GL may hand out the same texture name again after a rebuild, so the test asks only for a
    // valid one, which is not 0. The pass's time has to survive.
    EXPECT_NE(pass->texture, 0u);
    EXPECT_EQ(pass->time, 5);
    (void)texture;
    auto next = std::make_shared<PostProcess>("void main() { gl_FragColor = vec4(1.0); }", true);
    // Chaining points this pass at the next one's framebuffer. A null target goes back to 0, which
    // in OpenGL is the default framebuffer.
    pass->set_to(next);
    EXPECT_EQ(pass->renderTo, next->framebuffer);
    pass->set_to(nullptr);
    EXPECT_EQ(pass->renderTo, 0u);
}

}  // namespace

// A render function given by name changes the container its pass's view is
// drawn from while the renderer walks it: the walk goes on over what it holds,
// and what the function added is drawn from the next frame on.
TEST_F(ShaderTest, ARenderFunctionThatChangesItsPassContainerLeavesTheWalkWhole) {
    struct Row {
        const char* what;
        std::function<void(const rt::Ref<platform::display::Sprite>& layer)> change;
    };
    const Row rows[] = {
        {"adds children past the list's room",
         [](const rt::Ref<platform::display::Sprite>& layer) {
             // 64 additions make it very likely that the child list has to move to larger storage
             // during the walk, which would break a renderer holding a pointer or iterator into
             // it.
             for (int i = 0; i < 64; ++i) layer->addChild(std::make_shared<platform::display::Sprite>());
         }},
        {"empties it, the view and its siblings let go",
         [](const rt::Ref<platform::display::Sprite>& layer) { layer->removeChildren(); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        auto layer = Engine::engine->shaderLayer;
        for (int i = 0; i < 3; ++i) layer->addChild(std::make_shared<platform::display::Sprite>());
        auto effect = std::make_shared<GrayscaleShader>();
        effect->enable();
        // Siblings after the view, drawn after it in the same walk.
        for (int i = 0; i < 3; ++i) layer->addChild(std::make_shared<platform::display::Shape>());
        auto pass = effect->model;
        int calls = 0;
        // The callback changes the container only on its first call, so the second frame walks a
        // settled list. It refers to row, layer and calls by reference, which is sound because the
        // shaders are cleared before this round ends.
        rt::setField(pass, "render", rt::Dynamic(rt::Function([&](const std::vector<rt::Dynamic>&) {
                         if (calls++ == 0) row.change(layer);
                         return rt::Dynamic();
                     })));
        // Without these two references the pass is held by the engine and the layer alone, so
        // emptying the layer really lets go of what is being drawn.
        effect.reset();
        pass.reset();
        frame();
        EXPECT_EQ(calls, 1);
        frame();
        // Both the shader list and the layer are emptied, so the next row starts with only its own
        // children.
        Engine::engine->clearShaders();
        layer->removeChildren();
    }
}
