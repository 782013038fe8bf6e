/*
 * Limits drawing to a pixel box and merges runs of premultiplied colour into the target. The box
 * comes first, since composite writes n pixels from dst without a bounds check. composite then
 * takes a one-colour loop, a plain source-over loop or a general loop for colour transforms and
 * other blend modes, all with weights where 256 is full strength.
 */
#include "platform/media/Raster.h"

#include <algorithm>
#include <cmath>

#include "platform/media/raster/PixelOps.h"

// The rasteriser's shared steps; paths are filled in RasterFill.cpp and
// bitmaps drawn in RasterBitmaps.cpp, their SIMD loops under raster/.
namespace platform::media {

using raster::overPremultiplied;
using raster::premultiply;
using raster::scale256;
using raster::unpremultiply;

Raster::Raster(BitmapData& target) : target_(target) {}

Raster::Box Raster::clipBox(const RasterOptions& options) const {
    Box box{0, 0, target_.width(), target_.height()};
    if (!options.clip) return box;
    const geom::Rectangle& c = *options.clip;
    // A clip with an infinite or NaN member gives an empty box, so nothing is drawn.
    if (!std::isfinite(c.x) || !std::isfinite(c.y) || !std::isfinite(c.width) || !std::isfinite(c.height)) return {0, 0, 0, 0};
    // A clip edge takes the pixels whose centres it holds.
    auto edge = [](double v) { return int(std::clamp(std::floor(v + 0.5), -1e9, 1e9)); };
    // A clip from 1.6 to 3.4 becomes 2 to 3: pixel 2, whose centre is 2.5.
    box.x0 = std::max(box.x0, edge(c.x));
    box.y0 = std::max(box.y0, edge(c.y));
    box.x1 = std::min(box.x1, edge(c.x + c.width));
    box.y1 = std::min(box.y1, edge(c.y + c.height));
    return box;
}

void Raster::composite(uint32_t* dst, const uint32_t* src, int step, const uint16_t* cover, int n,
                       uint32_t alpha256, const RasterOptions& options, bool applyTransform) {
    BlendMode mode = options.blend;
    bool normal = mode == BlendMode::NORMAL || mode == BlendMode::LAYER;
    if (normal && !applyTransform && step == 0 && !cover) {
        // One colour at one weight: a plain store or one blend per pixel.
        uint32_t sp = alpha256 == 256 ? src[0] : scale256(src[0], alpha256);
        uint32_t sa = sp >> 24;
        // At full alpha premultiplied and straight colour are equal, so the value can be stored
        // unchanged.
        if (sa == 255) {
            std::fill(dst, dst + n, sp);
        } else if (sa != 0) {
            for (int i = 0; i < n; ++i) dst[i] = overPremultiplied(sp, dst[i]);
        }
        return;
    }
    if (normal && !applyTransform) {
        for (int i = 0; i < n; ++i) {
            // Half coverage at half alpha, 128 and 128, gives (16384 + 128) >> 8 = 64, a quarter.
            uint32_t k = cover ? (cover[i] * alpha256 + 128) >> 8 : alpha256;
            if (k == 0) continue;
            uint32_t sp = src[i * step];
            if (k != 256) sp = scale256(sp, k);
            uint32_t sa = sp >> 24;
            if (sa == 255) {
                dst[i] = sp;
            } else if (sa != 0) {
                dst[i] = overPremultiplied(sp, dst[i]);
            }
        }
        return;
    }
    uint32_t keepOpaque = target_.transparent() ? 0 : 0xFF000000u;
    for (int i = 0; i < n; ++i) {
        uint32_t k = cover ? (cover[i] * alpha256 + 128) >> 8 : alpha256;
        if (k == 0) continue;
        uint32_t sp = src[i * step];
        // The transform takes straight colour, hence the round trip; options.colorTransform must
        // not be null when applyTransform is set.
        if (applyTransform) sp = premultiply(options.colorTransform->apply(unpremultiply(sp)));
        if (k != 256) sp = scale256(sp, k);
        if (normal) {
            dst[i] = overPremultiplied(sp, dst[i]);
        } else {
            dst[i] = blendPixel(mode, unpremultiply(sp), dst[i]) | keepOpaque;
        }
    }
}

}  // namespace platform::media
