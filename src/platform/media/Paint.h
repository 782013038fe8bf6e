#pragma once

#include <cstdint>
#include <vector>

#include "platform/geom/Matrix.h"

namespace platform::media {

class BitmapData;

// What fills a path: a solid colour, a linear gradient or a bitmap pattern.
struct Paint {
    enum class Kind : uint8_t { SOLID, LINEAR_GRADIENT, BITMAP };

    Kind kind = Kind::SOLID;
    // SOLID: the straight ARGB colour, alpha included.
    uint32_t color = 0xFF000000;
    // LINEAR_GRADIENT: straight ARGB stops at ratios 0..255 (non-decreasing);
    // gradient space runs from x = -819.2 to 819.2 and pads beyond.
    std::vector<uint32_t> colors;
    std::vector<double> ratios;
    // LINEAR_GRADIENT and BITMAP: maps paint space to target pixels.
    geom::Matrix matrix;
    // BITMAP: the pattern image; it must outlive the fill call.
    const BitmapData* bitmap = nullptr;
    bool repeat = true;
    bool smooth = false;

    static Paint solid(uint32_t argb) {
        Paint p;
        p.color = argb;
        return p;
    }
};

}  // namespace platform::media
