#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/backend/SurfacePresenter.h"

using platform::backend::SurfacePresenter;

namespace {

// SDL's dummy video driver keeps a window's pixels in memory, so what the
// presenter wrote can be read back.
class SurfacePresenterWindow : public ::testing::Test {
protected:
    void SetUp() override {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        // SDL always has its dummy driver: failing to start it is a fault.
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        started_ = true;
    }
    void TearDown() override {
        if (window_) SDL_DestroyWindow(window_);
        if (started_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
        SDL_SetHint(SDL_HINT_VIDEODRIVER, nullptr);
    }

    std::unique_ptr<SurfacePresenter> open(int width, int height) {
        window_ = SDL_CreateWindow("test", 0, 0, width, height, SDL_WINDOW_HIDDEN);
        if (!window_) return nullptr;
        std::string error;
        auto presenter = SurfacePresenter::open(window_, error);
        EXPECT_TRUE(presenter) << error;
        return presenter;
    }

    // The window's pixel at (x, y) as 0xRRGGBB.
    uint32_t shown(int x, int y) const {
        SDL_Surface* s = SDL_GetWindowSurface(window_);
        uint32_t word = 0;
        std::memcpy(&word, static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel,
                    s->format->BytesPerPixel);
        uint8_t r = 0, g = 0, b = 0;
        SDL_GetRGB(word, s->format, &r, &g, &b);
        return uint32_t{r} << 16 | uint32_t{g} << 8 | b;
    }

    SDL_Window* window_ = nullptr;
    bool started_ = false;
};

TEST_F(SurfacePresenterWindow, AFrameOfTheWindowsSizeIsShownAsItIs) {
    auto presenter = open(3, 2);
    ASSERT_TRUE(presenter);
    // Alpha does not matter on screen.
    const std::vector<uint32_t> frame = {0xFF102030, 0x00405060, 0x80708090, 0xFFFFFFFF, 0xFF000000, 0xFFA0B0C0};
    std::string error;
    ASSERT_TRUE(presenter->present(frame.data(), 3, 2, error)) << error;
    for (int i = 0; i < 6; ++i) EXPECT_EQ(shown(i % 3, i / 3), frame[i] & 0xFFFFFF) << i;
}

TEST_F(SurfacePresenterWindow, AnotherSizeIsScaledAndLetterboxedInBlack) {
    auto presenter = open(6, 4);
    ASSERT_TRUE(presenter);
    // 2x1 into 6x4: scaled by 3 to 6x3, one black row split as 0 above, 1 below.
    const std::vector<uint32_t> frame = {0xFFFF0000, 0x4000FF00};
    std::string error;
    ASSERT_TRUE(presenter->present(frame.data(), 2, 1, error)) << error;
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 6; ++x) {
            uint32_t expected = y == 3 ? 0 : x < 3 ? 0xFF0000 : 0x00FF00;
            EXPECT_EQ(shown(x, y), expected) << x << "," << y;
        }
    }
}

// Windows elsewhere take other formats than the dummy driver's: the frame is
// converted to each, at the window's size and scaled.
TEST(SurfacePresenterFormats, AFrameIsConvertedToTheSurfacesFormat) {
    // 2x1 scaled into 4x3: each pixel doubled, the bottom row black.
    const std::vector<uint32_t> frame = {0xFFFF0000, 0x400000FF};
    for (uint32_t format : {SDL_PIXELFORMAT_RGB565, SDL_PIXELFORMAT_RGB24, SDL_PIXELFORMAT_BGR888,
                            SDL_PIXELFORMAT_ABGR8888, SDL_PIXELFORMAT_BGR565}) {
        for (auto [w, h] : {std::pair{2, 1}, std::pair{4, 3}}) {
            const char* name = SDL_GetPixelFormatName(format);
            SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, SDL_BITSPERPIXEL(format), format);
            ASSERT_TRUE(surface) << name << ": " << SDL_GetError();
            SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0x55, 0x55, 0x55));
            EXPECT_TRUE(SurfacePresenter::drawFrame(frame.data(), 2, 1, surface)) << name << ": " << SDL_GetError();
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < w; ++x) {
                    uint32_t word = 0;
                    std::memcpy(&word,
                                static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch +
                                    x * surface->format->BytesPerPixel,
                                surface->format->BytesPerPixel);
                    uint8_t r = 0, g = 0, b = 0;
                    SDL_GetRGB(word, surface->format, &r, &g, &b);
                    uint32_t expected = y == 2 ? 0 : (x * 2 / w == 0 ? 0xFF0000 : 0x0000FF);
                    EXPECT_EQ(uint32_t{r} << 16 | uint32_t{g} << 8 | b, expected)
                        << name << " " << w << "x" << h << " at " << x << "," << y;
                }
            }
            SDL_FreeSurface(surface);
        }
    }
}

}  // namespace
