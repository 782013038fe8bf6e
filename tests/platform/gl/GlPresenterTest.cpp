#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/gl/EglContext.h"
#include "platform/gl/GlPresenter.h"
#include "runtime/TextError.h"
#include "platform/gl/GlRequired.h"

using platform::gl::EglContext;
using platform::gl::GlPresenter;

namespace {

std::unique_ptr<EglContext> makeContext(int w, int h) {
    try {
        return std::make_unique<EglContext>(w, h);
    } catch (const rt::TextError&) {
        return nullptr;
    }
}

// RGBA bytes of one pixel of the bound framebuffer; y counts from the top.
std::vector<int> readPixel(const EglContext& c, int x, int y) {
    unsigned char rgba[4] = {};
    c.functions().ReadPixels(x, c.height() - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return {rgba[0], rgba[1], rgba[2], rgba[3]};
}

}  // namespace

TEST(GlPresenterTest, FitRectLetterboxesAndCentres) {
    int r[4];
    GlPresenter::fitRect(1024, 704, 1024, 704, r);
    EXPECT_EQ(std::vector<int>(r, r + 4), (std::vector<int>{0, 0, 1024, 704}));
    GlPresenter::fitRect(100, 50, 400, 400, r);
    EXPECT_EQ(std::vector<int>(r, r + 4), (std::vector<int>{0, 100, 400, 200}));
    GlPresenter::fitRect(50, 100, 400, 400, r);
    EXPECT_EQ(std::vector<int>(r, r + 4), (std::vector<int>{100, 0, 200, 400}));
}

// The frame's 0xAARRGGBB words must show as those colours, right way up,
// with black bars where the frame does not reach.
TEST(GlPresenterTest, FrameShowsWithItsColoursUprightAndLetterboxed) {
    auto context = makeContext(8, 8);
    if (!context) WG_SKIP_WITHOUT_GL("no off-screen OpenGL ES context here");
    GlPresenter presenter(context->functions());
    // A 2x1 frame: red on the left, blue on the right, shown in 8x8: rows 2..5.
    const uint32_t frame[] = {0xFFFF0000u, 0xFF0000FFu};
    presenter.present(frame, 2, 1, 8, 8);
    context->functions().Finish();
    EXPECT_EQ(readPixel(*context, 1, 3), (std::vector<int>{255, 0, 0, 255}));
    EXPECT_EQ(readPixel(*context, 6, 3), (std::vector<int>{0, 0, 255, 255}));
    EXPECT_EQ(readPixel(*context, 1, 0), (std::vector<int>{0, 0, 0, 255}));
    // A 1x2 frame keeps its top row on top.
    const uint32_t tall[] = {0xFF00FF00u, 0xFFFFFFFFu};
    presenter.present(tall, 1, 2, 8, 8);
    context->functions().Finish();
    EXPECT_EQ(readPixel(*context, 3, 1), (std::vector<int>{0, 255, 0, 255}));
    EXPECT_EQ(readPixel(*context, 3, 6), (std::vector<int>{255, 255, 255, 255}));
    EXPECT_EQ(readPixel(*context, 0, 3), (std::vector<int>{0, 0, 0, 255}));
}

TEST(GlPresenterTest, PostProcessChoosesTheTextureShown) {
    auto context = makeContext(4, 4);
    if (!context) WG_SKIP_WITHOUT_GL("no off-screen OpenGL ES context here");
    GlPresenter presenter(context->functions());
    int calls = 0;
    presenter.setPostProcess([&](GLuint texture, int w, int h) {
        ++calls;
        EXPECT_EQ(w, 1);
        EXPECT_EQ(h, 1);
        return texture;
    });
    const uint32_t frame[] = {0xFF808080u};
    presenter.present(frame, 1, 1, 4, 4);
    EXPECT_EQ(calls, 1);
}
