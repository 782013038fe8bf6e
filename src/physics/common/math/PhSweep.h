#pragma once

#include "physics/common/math/PhTransform.h"
#include "physics/common/math/PhVec2.h"

namespace physics::common::math {

// The motion of a body's centre of mass over one step, for time-of-impact queries.
class PhSweep {
public:
    PhVec2 localCenter;
    PhVec2 c0;
    PhVec2 c;
    double a0 = 0;
    double a = 0;
    double t0 = 0;

    void set(const PhSweep& other) { *this = other; }
    PhSweep copy() const { return *this; }
    // Writes the body transform at fraction alpha of the step into xf.
    void getTransform(PhTransform& xf, double alpha) const;
    // Moves the start of the sweep to time t.
    void advance(double t);
};

} // namespace physics::common::math
