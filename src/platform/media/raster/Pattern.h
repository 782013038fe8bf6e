#pragma once

#include <cstdint>

#include "platform/media/BitmapData.h"

namespace platform::media::raster {

// Samples a bitmap pattern at (u, v) in its pixel space, premultiplied:
// wrapped or clamped at its edges, nearest or bilinear.
uint32_t samplePattern(const BitmapData& bmp, double u, double v, bool repeat, bool smooth);

}  // namespace platform::media::raster
