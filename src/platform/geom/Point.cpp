/*
 * Vector arithmetic on points; add, subtract and interpolate return new points, while normalize,
 * offset and setTo change the object.
 */
#include "platform/geom/Point.h"

#include <cmath>

namespace platform::geom {

double Point::length() const { return std::sqrt(x * x + y * y); }

Point Point::add(const Point& v) const { return {x + v.x, y + v.y}; }

Point Point::subtract(const Point& v) const { return {x - v.x, y - v.y}; }

void Point::normalize(double thickness) {
    double len = length();
    // Without this a zero vector would be divided by zero. Otherwise (3, 4) with thickness 10
    // gives k = 2 and (6, 8).
    if (len == 0) return;
    double k = thickness / len;
    x *= k;
    y *= k;
}

void Point::offset(double dx, double dy) {
    x += dx;
    y += dy;
}

void Point::setTo(double x_, double y_) {
    x = x_;
    y = y_;
}

double Point::distance(const Point& p1, const Point& p2) { return p1.subtract(p2).length(); }

Point Point::interpolate(const Point& p1, const Point& p2, double f) {
    // f is not clamped, so values outside 0..1 continue past the end points.
    return {p2.x + f * (p1.x - p2.x), p2.y + f * (p1.y - p2.y)};
}

}  // namespace platform::geom
