#pragma once

#include "physics/common/math/PhVec2.h"

namespace physics::collision {

class PhRayCastInput;
class PhRayCastOutput;

// An axis-aligned bounding box. Not normalised automatically: a box is valid only when
// lowerBound <= upperBound on both axes and every coordinate is finite.
class PhAABB {
public:
    common::math::PhVec2 lowerBound;
    common::math::PhVec2 upperBound;

    PhAABB() = default;
    PhAABB(const common::math::PhVec2& lower, const common::math::PhVec2& upper) : lowerBound(lower), upperBound(upper) {}

    bool isValid() const;
    common::math::PhVec2 getCenter() const;
    common::math::PhVec2 getExtents() const;
    // Inside, edges included; a NaN coordinate gives false.
    bool contains(const PhAABB& aabb) const;
    // Slab test. The fraction is not limited to [0, maxFraction]: a ray starting inside reports a
    // negative one, so callers that need the range test it themselves.
    bool rayCast(PhRayCastOutput& output, const PhRayCastInput& input) const;
    // Boxes that only touch overlap.
    bool testOverlap(const PhAABB& other) const {
        const common::math::PhVec2 d1 = other.lowerBound - upperBound;
        const common::math::PhVec2 d2 = lowerBound - other.upperBound;
        if (d1.x > 0 || d1.y > 0) return false;
        if (d2.x > 0 || d2.y > 0) return false;
        return true;
    }
    // The smallest box holding both; this box may be one of the arguments.
    void combine(const PhAABB& aabb1, const PhAABB& aabb2);
};

} // namespace physics::collision
