#pragma once
#include "runtime/Object.h"
#include "physics/common/math/PhVec2.h"

namespace physics::dynamics::contacts {

class PhContactConstraintPoint : public rt::Object {
public:
    common::math::PhVec2 localPoint;
    common::math::PhVec2 rA;
    common::math::PhVec2 rB;
    double normalImpulse = 0;
    double tangentImpulse = 0;
    double normalMass = 0;
    double tangentMass = 0;
    double equalizedMass = 0;
    double velocityBias = 0;
    // The arms crossed with the normal and the tangent, which the velocity iterations reuse.
    double rnA = 0;
    double rnB = 0;
    double rtA = 0;
    double rtB = 0;
};

} // namespace physics::dynamics::contacts
