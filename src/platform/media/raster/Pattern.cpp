/*
 * Reads one or four pattern pixels and blends them, premultiplying each before the blend so that
 * the colour of transparent pixels cannot bleed into the result.
 */
#include "platform/media/raster/Pattern.h"

#include <algorithm>
#include <cmath>

#include "platform/media/raster/PixelOps.h"

namespace platform::media::raster {

namespace {

// Interpolates two pixels channel by channel, f in 0..256 towards q.
inline uint32_t lerpPixels(uint32_t p, uint32_t q, uint32_t f) {
    uint32_t g = 256 - f;
    // Each channel sum is at most 255 * 256 = 65280, so nothing carries into the neighbouring
    // lane.
    uint32_t rb = (((p & 0x00FF00FFu) * g + (q & 0x00FF00FFu) * f) >> 8) & 0x00FF00FFu;
    uint32_t ag = (((p >> 8) & 0x00FF00FFu) * g + ((q >> 8) & 0x00FF00FFu) * f) & 0xFF00FF00u;
    return rb | ag;
}

int wrapPatternIndex(int i, int n) {
    int r = i % n;
    // C++ remainders take the sign of i: -1 with n = 4 gives -1, moved up to 3.
    return r < 0 ? r + n : r;
}

}  // namespace

uint32_t samplePattern(const BitmapData& bmp, double u, double v, bool repeat, bool smooth) {
    int w = bmp.width();
    int h = bmp.height();
    const uint32_t* px = bmp.data();
    auto at = [&](int x, int y) {
        x = repeat ? wrapPatternIndex(x, w) : std::clamp(x, 0, w - 1);
        y = repeat ? wrapPatternIndex(y, h) : std::clamp(y, 0, h - 1);
        return premultiply(px[size_t(y) * w + x]);
    };
    if (!smooth) return at(int(std::floor(u)), int(std::floor(v)));
    // Pixel centres sit at halves: u = 2.5 gives x0 = 2, fx = 0, pixel 2 alone.
    double fu = u - 0.5;
    double fv = v - 0.5;
    int x0 = int(std::floor(fu));
    int y0 = int(std::floor(fv));
    auto fx = uint32_t((fu - x0) * 256);
    auto fy = uint32_t((fv - y0) * 256);
    uint32_t top = lerpPixels(at(x0, y0), at(x0 + 1, y0), fx);
    uint32_t bottom = lerpPixels(at(x0, y0 + 1), at(x0 + 1, y0 + 1), fx);
    return lerpPixels(top, bottom, fy);
}

}  // namespace platform::media::raster
