/*
 * Arithmetic of the affine transform: building, chaining, inverting and mapping points and boxes.
 * The chaining methods change the matrix in place, while the mapping ones leave it as it is.
 */
#include "platform/geom/Matrix.h"

#include <algorithm>
#include <cmath>

namespace platform::geom {

void Matrix::identity() { *this = Matrix(); }

void Matrix::setTo(double a_, double b_, double c_, double d_, double tx_, double ty_) {
    a = a_;
    b = b_;
    c = c_;
    d = d_;
    tx = tx_;
    ty = ty_;
}

bool Matrix::equals(const Matrix& m) const {
    return a == m.a && b == m.b && c == m.c && d == m.d && tx == m.tx && ty == m.ty;
}

bool Matrix::isIdentity() const { return equals(Matrix()); }

void Matrix::translate(double dx, double dy) {
    tx += dx;
    ty += dy;
}

// Scales the output, so a, c and tx, which make up the new x, take sx, and b, d and ty take sy.
void Matrix::scale(double sx, double sy) {
    a *= sx;
    c *= sx;
    tx *= sx;
    b *= sy;
    d *= sy;
    ty *= sy;
}

// The angle is in radians. The translation is turned too, as the rotation is about the origin.
void Matrix::rotate(double angle) {
    double cs = std::cos(angle);
    double sn = std::sin(angle);
    concat(Matrix(cs, sn, -sn, cs, 0, 0));
}

void Matrix::concat(const Matrix& m) {
    // Built aside because the products need the old values; this also lets m be the matrix itself.
    Matrix r(a * m.a + b * m.c, a * m.b + b * m.d, c * m.a + d * m.c, c * m.b + d * m.d,
             tx * m.a + ty * m.c + m.tx, tx * m.b + ty * m.d + m.ty);
    *this = r;
}

void Matrix::invert() {
    double det = determinant();
    // Avoids dividing by zero. The test is exact, so a nearly singular matrix is still inverted,
    // with very large entries.
    if (det == 0) {
        setTo(0, 0, 0, 0, -tx, -ty);
        return;
    }
    double ia = d / det;
    double ib = -b / det;
    double ic = -c / det;
    double id = a / det;
    // The old translation is undone through the inverse. Scale 2 with tx = 10 gives ia = 0.5 and
    // itx = -5, so 16 maps back to 3.
    double itx = -(ia * tx + ic * ty);
    double ity = -(ib * tx + id * ty);
    setTo(ia, ib, ic, id, itx, ity);
}

Rectangle Matrix::transformBounds(const Rectangle& r) const {
    double xs[4] = {r.x, r.right(), r.x, r.right()};
    double ys[4] = {r.y, r.y, r.bottom(), r.bottom()};
    // Starting values beyond usual coordinates, so the first corner replaces them. Turning a 10 by
    // 20 box at the origin by 90 degrees gives about {-20, 0, 20, 10}.
    double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
    for (int i = 0; i < 4; ++i) {
        double px = a * xs[i] + c * ys[i] + tx;
        double py = b * xs[i] + d * ys[i] + ty;
        minX = std::min(minX, px);
        maxX = std::max(maxX, px);
        minY = std::min(minY, py);
        maxY = std::max(maxY, py);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

Point Matrix::transformPoint(const Point& p) const {
    return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty};
}

// Leaves out tx and ty, for vectors and distances rather than positions.
Point Matrix::deltaTransformPoint(const Point& p) const { return {a * p.x + c * p.y, b * p.x + d * p.y}; }

void Matrix::createBox(double sx, double sy, double rotation, double dx, double dy) {
    double cs = std::cos(rotation);
    double sn = std::sin(rotation);
    // Same as rotating, then scaling, then translating, so dx and dy are not scaled.
    setTo(cs * sx, sn * sy, -sn * sx, cs * sy, dx, dy);
}

void Matrix::createGradientBox(double width, double height, double rotation, double dx, double dy) {
    // A width of 200 turns -819.2 into -100, and adding dx + 100 puts it at dx.
    createBox(width / 1638.4, height / 1638.4, rotation, dx + width / 2, dy + height / 2);
}

}  // namespace platform::geom
