/*
 * Containment, overlap and union tests on rectangles, built on their edges.
 */
#include "platform/geom/Rectangle.h"

#include <algorithm>

namespace platform::geom {

void Rectangle::setEmpty() { x = y = width = height = 0; }

void Rectangle::setTo(double x_, double y_, double w, double h) {
    x = x_;
    y = y_;
    width = w;
    height = h;
}

bool Rectangle::equals(const Rectangle& r) const {
    return x == r.x && y == r.y && width == r.width && height == r.height;
}

bool Rectangle::contains(double px, double py) const {
    // The right and bottom edges are outside, so a point on the border of two adjoining rectangles
    // belongs to one of them.
    return px >= x && py >= y && px < right() && py < bottom();
}

bool Rectangle::containsRect(const Rectangle& r) const {
    // An empty rectangle is never contained, wherever it lies.
    if (r.isEmpty()) return false;
    return r.x >= x && r.y >= y && r.right() <= right() && r.bottom() <= bottom();
}

bool Rectangle::intersects(const Rectangle& r) const { return !intersection(r).isEmpty(); }

Rectangle Rectangle::intersection(const Rectangle& r) const {
    double l = std::max(x, r.x);
    double t = std::max(y, r.y);
    double rr = std::min(right(), r.right());
    double b = std::min(bottom(), r.bottom());
    // Covers touching edges and empty inputs as well, since these leave no positive span. {0, 0,
    // 10, 10} and {5, 5, 10, 10} pass and give {5, 5, 5, 5}.
    if (rr <= l || b <= t) return {};
    return {l, t, rr - l, b - t};
}

Rectangle Rectangle::unionWith(const Rectangle& r) const {
    // Without these two returns an empty rectangle at the origin would stretch the union to reach
    // it.
    if (isEmpty()) return r;
    if (r.isEmpty()) return *this;
    double l = std::min(x, r.x);
    double t = std::min(y, r.y);
    return {l, t, std::max(right(), r.right()) - l, std::max(bottom(), r.bottom()) - t};
}

void Rectangle::offset(double dx, double dy) {
    x += dx;
    y += dy;
}

}  // namespace platform::geom
