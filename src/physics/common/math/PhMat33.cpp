#include "physics/common/math/PhMat33.h"

namespace physics::common::math {

void PhMat33::addM(const PhMat33& m) {
    col1.add(m.col1);
    col2.add(m.col2);
    col3.add(m.col3);
}

void PhMat33::setIdentity() {
    col1.set(1, 0, 0);
    col2.set(0, 1, 0);
    col3.set(0, 0, 1);
}

void PhMat33::setZero() {
    col1.setZero();
    col2.setZero();
    col3.setZero();
}

void PhMat33::solveBlock(double bX, double bY, double& outX, double& outY) const {
    double a11 = col1.x, a12 = col2.x, a21 = col1.y, a22 = col2.y;
    double det = a11 * a22 - a12 * a21;
    if (det != 0) det = 1.0 / det;
    outX = det * (a22 * bX - a12 * bY);
    outY = det * (a11 * bY - a21 * bX);
}

PhVec2& PhMat33::solve22(PhVec2& out, double bX, double bY) const {
    solveBlock(bX, bY, out.x, out.y);
    return out;
}

PhVec3& PhMat33::solve22(PhVec3& out, double bX, double bY) const {
    solveBlock(bX, bY, out.x, out.y);
    return out;
}

PhVec3& PhMat33::solve33(PhVec3& out, double bX, double bY, double bZ) const {
    double a11 = col1.x, a21 = col1.y, a31 = col1.z;
    double a12 = col2.x, a22 = col2.y, a32 = col2.z;
    double a13 = col3.x, a23 = col3.y, a33 = col3.z;
    double det = a11 * (a22 * a33 - a32 * a23) + a21 * (a32 * a13 - a12 * a33) + a31 * (a12 * a23 - a22 * a13);
    if (det != 0) det = 1.0 / det;
    double x = det * (bX * (a22 * a33 - a32 * a23) + bY * (a32 * a13 - a12 * a33) + bZ * (a12 * a23 - a22 * a13));
    double y = det * (a11 * (bY * a33 - bZ * a23) + a21 * (bZ * a13 - bX * a33) + a31 * (bX * a23 - bY * a13));
    double z = det * (a11 * (a22 * bZ - a32 * bY) + a21 * (a32 * bX - a12 * bZ) + a31 * (a12 * bY - a22 * bX));
    out.set(x, y, z);
    return out;
}

} // namespace physics::common::math
