#pragma once

#include "physics/common/math/PhMat22.h"
#include "physics/common/math/PhVec2.h"
#include "runtime/Object.h"

namespace physics::collision {

// An oriented box: the columns of R are its axes, extents its half-widths along them.
class PhOBB : public rt::Object {
public:
    common::math::PhMat22 R;
    common::math::PhVec2 center;
    common::math::PhVec2 extents;

    static void describe(rt::ClassBuilder<PhOBB>& c);
};

} // namespace physics::collision
