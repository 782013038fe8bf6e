/*
 * Implements the transform's out-of-line parts; getAngle relies on R's first column being (cos,
 * sin), as in a rotation matrix.
 */
#include "physics/common/math/PhTransform.h"

#include <cmath>

namespace physics::common::math {

void PhTransform::setIdentity() {
    position.setZero();
    R.setIdentity();
}

double PhTransform::getAngle() const { return std::atan2(R.col1.y, R.col1.x); }

PhVec2 PhTransform::multiply(const PhVec2& v) const {
    PhVec2 p = R.multiplyV(v);
    p.add(position);
    return p;
}

} // namespace physics::common::math
