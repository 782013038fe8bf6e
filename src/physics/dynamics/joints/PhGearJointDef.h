#pragma once

#include "physics/dynamics/joints/PhJointDef.h"

namespace physics::dynamics::joints {

// Couples two revolute or prismatic joints so that coordinate1 + ratio * coordinate2 stays
// constant. bodyA and bodyB must still name two different bodies.
class PhGearJointDef : public PhJointDef {
public:
    rt::Ref<PhJoint> joint1;
    rt::Ref<PhJoint> joint2;
    double ratio = 1.0;

    PhGearJointDef() {
        type = PhJoint::e_gearJoint;
    }

    static void describe(rt::ClassBuilder<PhGearJointDef>& c);
};

} // namespace physics::dynamics::joints
