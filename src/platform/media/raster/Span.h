#pragma once

#include <cstdint>

namespace platform::media::raster {

// One target row of a transformed bitmap: pixels [lo, hi), those in
// [inner, innerEnd) sample only inside the source; (u, v) is lo's source
// position in 16.16 fixed point.
struct Span {
    int y, lo, hi, inner, innerEnd;
    int64_t u, v;
};

}  // namespace platform::media::raster
