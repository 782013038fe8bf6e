#pragma once

#include "physics/common/math/PhMat22.h"
#include "physics/common/math/PhVec2.h"

namespace physics::collision {

// An oriented box: the columns of R are its axes, extents its half-widths along them.
class PhOBB {
public:
    common::math::PhMat22 R;
    common::math::PhVec2 center;
    common::math::PhVec2 extents;
};

} // namespace physics::collision
