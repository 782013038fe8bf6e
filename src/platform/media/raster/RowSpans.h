#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/geom/Matrix.h"
#include "platform/media/raster/SimdLevel.h"

namespace platform::media::raster {

// std::llround without the library call, run for every row: halves away
// from zero. x - trunc(x) is exact, so the comparison is too.
[[gnu::always_inline]] inline int64_t roundHalfAway(double x) {
    auto t = static_cast<int64_t>(x);
    double f = x - static_cast<double>(t);
    // Branch-free: the fraction is as good as random from row to row.
    return t + int64_t(f >= 0.5) - int64_t(f <= -0.5);
}

// The pixel range [lo, hi) whose centres c satisfy min <= a * c + b < max.
[[gnu::always_inline]] inline void solveSpan(double a, double b, double min, double max, int& lo, int& hi) {
    if (a == 0) {
        if (!(b >= min && b < max)) hi = lo;
        return;
    }
    double p = (min - b) / a - 0.5;
    double q = (max - b) / a - 0.5;
    double from = a > 0 ? std::ceil(p) : std::floor(q) + 1;
    double to = a > 0 ? std::ceil(q) : std::floor(p) + 1;
    // min and max of doubles rather than clamp: no branches per row.
    lo = std::max(lo, int(std::min(std::max(from, -1e9), 1e9)));
    hi = std::min(hi, int(std::min(std::max(to, -1e9), 1e9)));
}

// What the rows of one transformed bitmap share.
struct RowFrame {
    geom::Matrix inv;           // target pixels to source pixels
    int sx0, sy0, sx1, sy1;     // the source rectangle
    int x0, x1;                 // target columns that may change
    bool interior;              // find the interior spans too
};

#ifdef WG_RASTER_AVX2
// The spans of rows y .. y + 3 as drawTransformed finds them one by one,
// with the same double operations in the same order, lane by lane. Rows
// whose lo is not below hi are empty, and their u and v mean nothing.
void rowSpansWide(const RowFrame& f, int y, int32_t* lo, int32_t* hi, int32_t* inner, int32_t* innerEnd, double* u,
                  double* v);
#endif

}  // namespace platform::media::raster
