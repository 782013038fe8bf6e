#pragma once

#include <cstdint>

#include "physics/common/math/PhVec2.h"
#include "runtime/Object.h"

namespace physics::collision {

// A vertex of the Minkowski difference: support points of A and of B in world coordinates,
// w = wB - wA, its barycentric weight and the vertex indices in the two proxies.
class PhSimplexVertex : public rt::Object {
public:
    common::math::PhVec2 wA;
    common::math::PhVec2 wB;
    common::math::PhVec2 w;
    double a = 0;
    int32_t indexA = 0;
    int32_t indexB = 0;

    void set(const PhSimplexVertex& other) { *this = other; }

    static void describe(rt::ClassBuilder<PhSimplexVertex>& c);
};

} // namespace physics::collision
