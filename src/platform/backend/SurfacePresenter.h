#pragma once

#include <cstdint>
#include <memory>
#include <string>

struct SDL_Surface;
struct SDL_Window;

namespace platform::backend {

// Shows a software-rendered frame by copying it into the window's own pixel
// buffer (shared memory with the X server where it has it). On a software
// OpenGL driver that costs a fraction of uploading the frame as a texture
// and drawing it through the driver's rasteriser.
class SurfacePresenter {
public:
    // Null, with SDL's reason in error, when the window has no pixel buffer to give.
    static std::unique_ptr<SurfacePresenter> open(SDL_Window* window, std::string& error);

    // pixels are 0xAARRGGBB words, row by row, width * height of them; the
    // frame is scaled to fit the window, centred, black around it. False, with
    // SDL's reason in error, when the window's buffer cannot be had.
    bool present(const uint32_t* pixels, int width, int height, std::string& error);

    // What present does to the window's buffer, for a surface of any pixel
    // format: words copied as they are where the surface takes them so,
    // converted otherwise; scaled and letterboxed when the sizes differ.
    // False when SDL cannot convert to that format. The surface is locked.
    static bool drawFrame(const uint32_t* pixels, int width, int height, SDL_Surface* surface);

private:
    explicit SurfacePresenter(SDL_Window* window) : window_(window) {}

    SDL_Window* window_;
};

}  // namespace platform::backend
