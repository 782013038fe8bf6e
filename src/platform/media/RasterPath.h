#pragma once

#include <cstddef>
#include <vector>

#include "platform/geom/Matrix.h"

namespace platform::media {

// Closed polygons in target pixel coordinates, ready for scan conversion.
// Each contour is closed implicitly back to its first point.
class RasterPath {
public:
    void clear();
    void moveTo(double x, double y);
    void lineTo(double x, double y);
    // Ends the current contour; the next lineTo without moveTo starts from its first point.
    void close();
    void addRect(double x, double y, double w, double h);
    // Maps every point through m.
    void transform(const geom::Matrix& m);

    bool empty() const { return xs_.empty(); }
    size_t size() const { return xs_.size(); }
    double x(size_t i) const { return xs_[i]; }
    double y(size_t i) const { return ys_[i]; }
    // Start index of each contour; contour k ends where contour k + 1 starts.
    const std::vector<size_t>& contourStarts() const { return starts_; }

private:
    std::vector<double> xs_;
    std::vector<double> ys_;
    std::vector<size_t> starts_;
    bool open_ = false;
};

}  // namespace platform::media
