#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace platform::media {

class BitmapData;

// Full-screen effects computed on a frame's own words the way a GL pass over
// an 8-bit target computes them. Where the GL driver rasterises on the CPU
// anyway, a pass through it (upload, draw, read back) costs far more.
// Source and target are the same size and may be the same bitmap; both
// results are opaque.
class FrameEffects {
public:
    // Rows for red, green and blue, each (r, g, b, constant) on 0..1 channels.
    using ColourMatrix = std::array<float, 12>;
    // The picture sampled (x, y) pixels away from the one being computed,
    // linear between pixel centres, the edge pixels repeated beyond the edges.
    struct Tap {
        double x = 0;
        double y = 0;
        double weight = 0;
    };

    // Each pixel becomes the matrix times its colour, clamped to 0..1 and
    // rounded to 8 bits.
    void colourMatrix(const BitmapData& source, BitmapData& target, const ColourMatrix& m) const;

    // Each pixel becomes the weighted sum of its taps. Negative weights count
    // as 0; weights adding up to more than 1 are scaled down to 1.
    void filter(const BitmapData& source, BitmapData& target, const std::vector<Tap>& taps);

    // False: the plain loops, which give the very same words as the vector ones.
    bool vectors = true;

private:
    // Source rows being read, kept between frames: a pass's one large buffer
    // is allocated once, not every frame.
    std::vector<uint32_t> ring_;
};

}  // namespace platform::media
