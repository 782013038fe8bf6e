#pragma once

namespace platform::geom {

// A 2D point or vector in pixels.
class Point {
public:
    double x = 0;
    double y = 0;

    Point() = default;
    Point(double x_, double y_) : x(x_), y(y_) {}

    double length() const;
    Point add(const Point& v) const;
    Point subtract(const Point& v) const;
    Point clone() const { return *this; }
    bool equals(const Point& p) const { return x == p.x && y == p.y; }
    // Scales the vector to the given length; a zero vector stays zero.
    void normalize(double thickness);
    void offset(double dx, double dy);
    void setTo(double x_, double y_);
    void copyFrom(const Point& p) { *this = p; }

    static double distance(const Point& p1, const Point& p2);
    // f = 1 gives p1, f = 0 gives p2.
    static Point interpolate(const Point& p1, const Point& p2, double f);

    bool operator==(const Point& p) const { return equals(p); }
};

}  // namespace platform::geom
