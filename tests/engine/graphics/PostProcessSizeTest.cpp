/*
 * Checks that a post-processing pass refuses target sizes it can't have and keeps working
 * afterwards. The fixture shows a black picture on a small stage with a pass that paints
 * everything white, so a white centre pixel proves that the pass still runs. Around each refused
 * call the tests compare the pass's texture and renderbuffer names and the surface's count of live
 * GL objects. The stage has to be open before a pass is made, and without a GL context the tests
 * are skipped or handled as WG_SKIP_WITHOUT_GL decides.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "ExpectNamedError.h"
#include "com/brevant/graphics/shaders/PostProcess.h"
#include "engine/graphics/ShaderStage.h"
#include "platform/display/Shape.h"
#include "platform/gl/GlRequired.h"
#include "platform/gl/GlSurface.h"
#include "runtime/Reflect.h"
#include "runtime/TextError.h"

using com::brevant::graphics::shaders::PostProcess;

// Named, not anonymous: the tests build in batches of one translation unit.
namespace post_process_size {

constexpr int W = 8;
constexpr int H = 4;
const char* const WHITE = "void main() { gl_FragColor = vec4(1.0); }";

// A pass that paints the frame white over a black picture, through EGL.
class PostProcessSizeTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto picture = std::make_shared<platform::display::Shape>();
        picture->graphics()->beginFill(0x000000);
        picture->graphics()->drawRect(0, 0, W, H);
        picture->graphics()->endFill();
        if (!stage.open(W, H, picture)) WG_SKIP_WITHOUT_GL("no OpenGL context can be made here");
        surface = platform::gl::GlSurface::shared();
    }
    void TearDown() override { stage.close(); }

    // The engine used here must already exist, so this is called only after SetUp has opened the
    // stage.
    std::shared_ptr<PostProcess> enabledPass() {
        auto pass = std::make_shared<PostProcess>(WHITE, true);
        com::brevant::Engine::engine->addShader(pass, true);
        return pass;
    }
    // Renders a frame and looks at its middle pixel, (4, 2). The mask drops the alpha, so only the
    // colour counts.
    bool paintsWhite() { return (stage.frame()->getPixel32(W / 2, H / 2) & 0xFFFFFFu) == 0xFFFFFFu; }

    ShaderStage stage;
    std::shared_ptr<platform::gl::GlSurface> surface;
};

TEST_F(PostProcessSizeTest, TargetSizesTheDriverCannotTakeAreRefusedByNameAndChangeNothing) {
    const int maxTexture = surface->maxTextureSize();
    const int maxRenderbuffer = surface->maxRenderbufferSize();
    ASSERT_GT(maxTexture, 0);
    ASSERT_GT(maxRenderbuffer, 0);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* member;
        rt::Dynamic width, height;
    };
    std::vector<Case> cases;
    for (const char* member : {"createTexture", "createRenderbuffer"}) {
        // Textures and renderbuffers have separate limits in the driver, so the size one past the
        // edge is worked out for each member.
        const int most = std::string(member) == "createTexture" ? maxTexture : maxRenderbuffer;
        cases.push_back({member, 1e9, 1e9});
        cases.push_back({member, std::numeric_limits<std::int32_t>::max(), 1});
        cases.push_back({member, 1, std::numeric_limits<std::int32_t>::min()});
        cases.push_back({member, 1e300, nan});
        cases.push_back({member, -1, H});
        cases.push_back({member, most + 1, 1});
        // Within the driver's side, past what a target may take.
        if (most > 8192) cases.push_back({member, most, most});
    }
    auto pass = enabledPass();
    ASSERT_TRUE(paintsWhite());
    // Counted after the first frame has been rendered, so whatever that frame creates is part of
    // the baseline and is not taken for a leak.
    const int live = surface->liveObjects();
    for (const Case& c : cases) {
        const std::string what = std::string(c.member) + "(" + c.width.toText() + ", " + c.height.toText() + ")";
        // Copied before the call, since a refused call must leave both names as they were.
        const GLuint texture = pass->texture, renderbuffer = pass->renderbuffer;
        wgtest::expectNamedError([&] { rt::callMethod(pass, c.member, {c.width, c.height}); },
                                 std::string("PostProcess.") + c.member);
        EXPECT_EQ(pass->texture, texture) << what;
        EXPECT_EQ(pass->renderbuffer, renderbuffer) << what;
        EXPECT_EQ(surface->liveObjects(), live) << what;
        EXPECT_TRUE(paintsWhite()) << "after " << what;
    }
    // The stage's own size and an empty target are taken (the empty one traces
    // an incomplete framebuffer while it stands).
    testing::internal::CaptureStdout();
    // The stage's size comes last for each member, so the empty target is replaced before the
    // final frame is checked.
    for (const char* member : {"createTexture", "createRenderbuffer"}) {
        EXPECT_NO_THROW(rt::callMethod(pass, member, {0, 0})) << member;
        EXPECT_NO_THROW(rt::callMethod(pass, member, {W, H})) << member;
    }
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(paintsWhite());
}

TEST_F(PostProcessSizeTest, AStageTooLargeForATargetRefusesRebuildAndConstructionWholly) {
    auto pass = enabledPass();
    const int live = surface->liveObjects();
    const GLuint texture = pass->texture;
    // 1 << 20 is 1,048,576 pixels, and rebuild and the constructor have to refuse a target of that
    // width.
    stage.stage->stageWidth = 1 << 20;
    wgtest::expectNamedError([&] { rt::callMethod(pass, "rebuild", {}); }, "PostProcess.rebuild");
    EXPECT_EQ(pass->texture, texture) << "the old targets stay";
    // A pass that cannot be made leaves no GL object behind.
    EXPECT_THROW(std::make_shared<PostProcess>(WHITE, true), rt::TextError);
    // C++ runs no destructor for an object whose constructor throws, so the constructor itself has
    // to release what it had made. The refused rebuild is covered by the same count.
    EXPECT_EQ(surface->liveObjects(), live);
    // Put back before the last frame, which is read at the stage's ordinary size.
    stage.stage->stageWidth = W;
    EXPECT_TRUE(paintsWhite());
}

}  // namespace post_process_size
