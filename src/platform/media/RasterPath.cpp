/*
 * Collects polygon contours as two parallel coordinate arrays plus the index at which each contour
 * begins. Closing adds no point and only drops the open flag, which the next lineTo checks.
 */
#include "platform/media/RasterPath.h"

namespace platform::media {

void RasterPath::clear() {
    xs_.clear();
    ys_.clear();
    starts_.clear();
    open_ = false;
}

void RasterPath::moveTo(double x, double y) {
    starts_.push_back(xs_.size());
    xs_.push_back(x);
    ys_.push_back(y);
    open_ = true;
}

void RasterPath::lineTo(double x, double y) {
    // With no contour yet, the line starts at 0, 0.
    if (!open_) {
        // A line after close() continues from the closed contour's first point.
        double sx = starts_.empty() ? 0 : xs_[starts_.back()];
        double sy = starts_.empty() ? 0 : ys_[starts_.back()];
        moveTo(sx, sy);
    }
    xs_.push_back(x);
    ys_.push_back(y);
}

void RasterPath::close() { open_ = false; }

void RasterPath::addRect(double x, double y, double w, double h) {
    moveTo(x, y);
    lineTo(x + w, y);
    lineTo(x + w, y + h);
    lineTo(x, y + h);
    close();
}

void RasterPath::transform(const geom::Matrix& m) {
    for (size_t i = 0; i < xs_.size(); ++i) {
        // Both old coordinates are read first, because the y row still needs the old x.
        double x = xs_[i];
        double y = ys_[i];
        xs_[i] = m.a * x + m.c * y + m.tx;
        ys_[i] = m.b * x + m.d * y + m.ty;
    }
}

}  // namespace platform::media
