#pragma once

#include "physics/common/math/PhVec2.h"
#include "runtime/Object.h"

namespace physics::collision {

// A ray hit: the point is p1 + fraction * (p2 - p1), normal the surface normal there.
class PhRayCastOutput : public rt::Object {
public:
    common::math::PhVec2 normal;
    double fraction = 0;

    static void describe(rt::ClassBuilder<PhRayCastOutput>& c);
};

} // namespace physics::collision
