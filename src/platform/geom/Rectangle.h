#pragma once

#include "platform/geom/Point.h"

namespace platform::geom {

// An axis-aligned rectangle: top-left corner and size. A rectangle with a
// width or height of zero or less is empty.
class Rectangle {
public:
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    Rectangle() = default;
    Rectangle(double x_, double y_, double w, double h) : x(x_), y(y_), width(w), height(h) {}

    double left() const { return x; }
    double top() const { return y; }
    double right() const { return x + width; }
    double bottom() const { return y + height; }
    Point topLeft() const { return {x, y}; }
    Point bottomRight() const { return {right(), bottom()}; }
    Point size() const { return {width, height}; }

    bool isEmpty() const { return width <= 0 || height <= 0; }
    void setEmpty();
    void setTo(double x_, double y_, double w, double h);
    void copyFrom(const Rectangle& r) { *this = r; }
    Rectangle clone() const { return *this; }
    bool equals(const Rectangle& r) const;

    bool contains(double px, double py) const;
    bool containsPoint(const Point& p) const { return contains(p.x, p.y); }
    bool containsRect(const Rectangle& r) const;
    bool intersects(const Rectangle& r) const;
    // The overlap, or an all-zero rectangle when there is none.
    Rectangle intersection(const Rectangle& r) const;
    // The smallest rectangle holding both; an empty one adds nothing.
    Rectangle unionWith(const Rectangle& r) const;

    void offset(double dx, double dy);
    void offsetPoint(const Point& p) { offset(p.x, p.y); }

    bool operator==(const Rectangle& r) const { return equals(r); }
};

}  // namespace platform::geom
