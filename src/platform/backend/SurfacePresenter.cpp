#include "platform/backend/SurfacePresenter.h"

#include <SDL.h>

#include <cstring>

#include "platform/gl/GlPresenter.h"

namespace platform::backend {

namespace {

// Copies the frame row by row when the window takes its words as they are
// (the top byte is padding there), else converts them.
bool copyFrameToSurface(const uint32_t* pixels, int width, int height, SDL_Surface* surface) {
    const uint32_t format = surface->format->format;
    if (format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888) {
        const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
        auto* dst = static_cast<uint8_t*>(surface->pixels);
        for (int y = 0; y < height; ++y, dst += surface->pitch)
            std::memcpy(dst, pixels + static_cast<std::size_t>(y) * width, rowBytes);
        return true;
    }
    return SDL_ConvertPixels(width, height, SDL_PIXELFORMAT_ARGB8888, pixels, width * 4, format, surface->pixels,
                             surface->pitch) == 0;
}

// A window of another size than the frame: scaled, nearest pixel, letterboxed.
bool scaleFrameToSurface(const uint32_t* pixels, int width, int height, SDL_Surface* surface) {
    SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(pixels), width, height, 32, width * 4,
                                                            SDL_PIXELFORMAT_ARGB8888);
    if (!frame) return false;
    // The frame is opaque on screen whatever its alpha says.
    SDL_SetSurfaceBlendMode(frame, SDL_BLENDMODE_NONE);
    int rect[4];
    gl::GlPresenter::fitRect(width, height, surface->w, surface->h, rect);
    SDL_Rect to{rect[0], rect[1], rect[2], rect[3]};
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    const bool ok = SDL_BlitScaled(frame, nullptr, surface, &to) == 0;
    SDL_FreeSurface(frame);
    return ok;
}

}  // namespace

bool SurfacePresenter::drawFrame(const uint32_t* pixels, int width, int height, SDL_Surface* surface) {
    if (!pixels || width <= 0 || height <= 0)
        return SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0)) == 0;
    return (width == surface->w && height == surface->h) ? copyFrameToSurface(pixels, width, height, surface)
                                                         : scaleFrameToSurface(pixels, width, height, surface);
}

std::unique_ptr<SurfacePresenter> SurfacePresenter::open(SDL_Window* window, std::string& error) {
    // Else SDL may back the surface by a texture of its own renderer: the
    // very upload this is here to avoid.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (!SDL_GetWindowSurface(window)) {
        error = SDL_GetError();
        return nullptr;
    }
    return std::unique_ptr<SurfacePresenter>(new SurfacePresenter(window));
}

bool SurfacePresenter::present(const uint32_t* pixels, int width, int height, std::string& error) {
    // Asked again every frame: a resized window gets a new buffer.
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface) {
        error = SDL_GetError();
        return false;
    }
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) {
        error = SDL_GetError();
        return false;
    }
    bool ok = drawFrame(pixels, width, height, surface);
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    if (ok) ok = SDL_UpdateWindowSurface(window_) == 0;
    if (!ok) error = SDL_GetError();
    return ok;
}

}  // namespace platform::backend
