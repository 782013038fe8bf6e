#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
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
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << SDL_GetError();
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

}  // namespace
