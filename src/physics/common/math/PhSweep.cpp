/*
 * Interpolates a body's centre of mass and angle linearly between c0, a0 and c, a, then subtracts
 * the rotated localCenter to get from the centre to the body's position.
 */
#include "physics/common/math/PhSweep.h"

#include "physics/common/math/PhMath.h"

namespace physics::common::math {

void PhSweep::getTransform(PhTransform& xf, double alpha) const {
    xf.position.set((1.0 - alpha) * c0.x + alpha * c.x, (1.0 - alpha) * c0.y + alpha * c.y);
    xf.R.set((1.0 - alpha) * a0 + alpha * a);
    const PhMat22& r = xf.R;
    xf.position.x -= r.col1.x * localCenter.x + r.col2.x * localCenter.y;
    xf.position.y -= r.col1.y * localCenter.x + r.col2.y * localCenter.y;
}

void PhSweep::advance(double t) {
    if (!(t > t0) || !(1.0 - t0 > PhMath::MIN_VALUE)) return;
    // With t0 = 0.5 and t = 0.75, alpha is 0.5: half of the remaining sweep.
    double alpha = (t - t0) / (1.0 - t0);
    c0.x = alpha * c.x + (1.0 - alpha) * c0.x;
    c0.y = alpha * c.y + (1.0 - alpha) * c0.y;
    a0 = alpha * a + (1.0 - alpha) * a0;
    t0 = t;
}

} // namespace physics::common::math
