#pragma once

#include "physics/common/math/PhVec2.h"
#include "runtime/Object.h"

namespace physics::collision {

// A ray from p1 through p2; maxFraction limits how far along p1->p2 a hit is reported.
class PhRayCastInput : public rt::Object {
public:
    common::math::PhVec2 p1;
    common::math::PhVec2 p2;
    double maxFraction = 1;

    PhRayCastInput() = default;
    PhRayCastInput(const common::math::PhVec2& p1_, const common::math::PhVec2& p2_, double maxFraction_ = 1)
        : p1(p1_), p2(p2_), maxFraction(maxFraction_) {}

    static void describe(rt::ClassBuilder<PhRayCastInput>& c);
};

} // namespace physics::collision
