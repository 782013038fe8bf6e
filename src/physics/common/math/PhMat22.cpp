/*
 * Implements the 2x2 matrix operations that are not inline, working on columns, so the first row
 * is (col1.x, col2.x).
 */
#include "physics/common/math/PhMat22.h"

#include <cmath>

namespace physics::common::math {

void PhMat22::addM(const PhMat22& m) {
    col1.add(m.col1);
    col2.add(m.col2);
}

PhVec2 PhMat22::multiplyV(const PhVec2& v) const {
    return PhVec2(col1.x * v.x + col2.x * v.y, col1.y * v.x + col2.y * v.y);
}

void PhMat22::setIdentity() {
    col1.set(1, 0);
    col2.set(0, 1);
}

void PhMat22::setZero() {
    col1.setZero();
    col2.setZero();
}

// Reads col1 only, so the answer describes the whole matrix just when it is a rotation; col1 = (0,
// 1) gives pi/2.
double PhMat22::getAngle() const { return std::atan2(col1.y, col1.x); }

PhMat22& PhMat22::getInverse(PhMat22& out) const {
    // All four entries are read before out is written, which is what lets out be this matrix.
    double a = col1.x, b = col2.x, c = col1.y, d = col2.y;
    double det = a * d - b * c;
    if (det != 0) det = 1.0 / det;
    out.col1.set(det * d, -det * c);
    out.col2.set(-det * b, det * a);
    return out;
}

PhVec2& PhMat22::solve(PhVec2& out, double bX, double bY) const {
    double a11 = col1.x, a12 = col2.x, a21 = col1.y, a22 = col2.y;
    double det = a11 * a22 - a12 * a21;
    if (det != 0) det = 1.0 / det;
    // Cramer's rule: columns (2, 0) and (0, 4) with b = (2, 4) give a factor of 1/8 and the result
    // (1, 1).
    out.set(det * (a22 * bX - a12 * bY), det * (a11 * bY - a21 * bX));
    return out;
}

void PhMat22::abs() {
    col1.abs();
    col2.abs();
}

PhMat22 PhMat22::fromAngle(double angle) {
    PhMat22 m;
    m.set(angle);
    return m;
}

} // namespace physics::common::math
