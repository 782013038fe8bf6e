#pragma once

#include <cstdint>

namespace platform::media::raster {

// Straight pixels over straight pixels, the tile-layer case: runs of opaque
// or empty source pixels are the norm, so they are copied or skipped sixteen
// at a time when they can be.
void blendRowOver(uint32_t* d, const uint32_t* s, int n);

}  // namespace platform::media::raster
