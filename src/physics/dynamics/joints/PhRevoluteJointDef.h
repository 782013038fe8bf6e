#pragma once

#include "physics/common/math/PhVec2.h"
#include "physics/dynamics/joints/PhJointDef.h"

namespace physics::dynamics::joints {

// Pins a point of body A to a point of body B; optional angle limit and motor.
class PhRevoluteJointDef : public PhJointDef {
public:
    common::math::PhVec2 localAnchorA;
    common::math::PhVec2 localAnchorB;
    // Body B's angle minus body A's at which the joint angle is 0.
    double referenceAngle = 0;
    bool enableLimit = false;
    double lowerAngle = 0;
    double upperAngle = 0;
    bool enableMotor = false;
    // Target relative angular speed, body B minus body A.
    double motorSpeed = 0;
    double maxMotorTorque = 0;

    PhRevoluteJointDef() {
        type = PhJoint::e_revoluteJoint;
    }

    // Pins both bodies at one world anchor; the current relative angle becomes the reference.
    void initialize(const rt::Ref<PhBody>& bA, const rt::Ref<PhBody>& bB, const common::math::PhVec2& anchor);
    static void describe(rt::ClassBuilder<PhRevoluteJointDef>& c);
};

} // namespace physics::dynamics::joints
