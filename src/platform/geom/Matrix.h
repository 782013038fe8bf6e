#pragma once

#include "platform/geom/Point.h"
#include "platform/geom/Rectangle.h"

namespace platform::geom {

// A 2D affine transform. A point (x, y) maps to
// (a*x + c*y + tx, b*x + d*y + ty). translate, scale, rotate and concat
// apply their transform after the current one.
class Matrix {
public:
    double a = 1;
    double b = 0;
    double c = 0;
    double d = 1;
    double tx = 0;
    double ty = 0;

    Matrix() = default;
    Matrix(double a_, double b_, double c_, double d_, double tx_, double ty_)
        : a(a_), b(b_), c(c_), d(d_), tx(tx_), ty(ty_) {}

    void identity();
    void setTo(double a_, double b_, double c_, double d_, double tx_, double ty_);
    void copyFrom(const Matrix& m) { *this = m; }
    Matrix clone() const { return *this; }
    bool equals(const Matrix& m) const;
    bool isIdentity() const;

    void translate(double dx, double dy);
    void scale(double sx, double sy);
    void rotate(double angle);
    // This transform followed by m.
    void concat(const Matrix& m);
    // Becomes the inverse; a singular matrix becomes a zero scale that keeps
    // its translation negated, so drawing through it shows nothing.
    void invert();
    double determinant() const { return a * d - b * c; }

    Point transformPoint(const Point& p) const;
    Point deltaTransformPoint(const Point& p) const;
    // The axis-aligned box around a rectangle's four mapped corners.
    Rectangle transformBounds(const Rectangle& r) const;

    void createBox(double sx, double sy, double rotation = 0, double dx = 0, double dy = 0);
    // Maps the gradient's unit span (-819.2 .. 819.2) onto a box of the size.
    void createGradientBox(double width, double height, double rotation = 0, double dx = 0, double dy = 0);

    bool operator==(const Matrix& m) const { return equals(m); }
};

}  // namespace platform::geom
