#pragma once

#include "physics/common/math/PhVec2.h"
#include "physics/dynamics/joints/PhJointDef.h"

namespace physics::dynamics::joints {

// Drags a point of body B towards a world target with a soft, force-capped constraint.
class PhMouseJointDef : public PhJointDef {
public:
    // The point of body B under it becomes the dragged point.
    common::math::PhVec2 target;
    // No force at all until set.
    double maxForce = 0;
    double frequencyHz = 5.0;
    double dampingRatio = 0.7;

    PhMouseJointDef() {
        type = PhJoint::e_mouseJoint;
    }

    static void describe(rt::ClassBuilder<PhMouseJointDef>& c);
};

} // namespace physics::dynamics::joints
