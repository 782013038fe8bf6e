#pragma once

#include <cstdint>

#include "physics/common/math/PhVec2.h"
#include "runtime/Object.h"

namespace physics::collision {

// The closest points on A and on B in world coordinates, their distance and the support steps taken.
class PhDistanceOutput : public rt::Object {
public:
    common::math::PhVec2 pointA;
    common::math::PhVec2 pointB;
    double distance = 0;
    int32_t iterations = 0;

    static void describe(rt::ClassBuilder<PhDistanceOutput>& c);
};

} // namespace physics::collision
