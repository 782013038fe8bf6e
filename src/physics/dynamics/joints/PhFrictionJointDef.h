#pragma once

#include "physics/common/math/PhVec2.h"
#include "physics/dynamics/joints/PhJointDef.h"

namespace physics::dynamics::joints {

// Dry friction between two bodies, capped by a maximum force and torque.
class PhFrictionJointDef : public PhJointDef {
public:
    common::math::PhVec2 localAnchorA;
    common::math::PhVec2 localAnchorB;
    double maxForce = 0;
    double maxTorque = 0;

    PhFrictionJointDef() {
        type = PhJoint::e_frictionJoint;
    }

    // Fills both bodies and the local anchors from one world anchor.
    void initialize(const rt::Ref<PhBody>& bA, const rt::Ref<PhBody>& bB, const common::math::PhVec2& anchor);
    static void describe(rt::ClassBuilder<PhFrictionJointDef>& c);
};

} // namespace physics::dynamics::joints
