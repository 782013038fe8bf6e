#pragma once

#include "physics/common/math/PhVec2.h"
#include "physics/dynamics/joints/PhJointDef.h"

namespace physics::dynamics::joints {

// Glues two bodies together at an anchor and a fixed relative angle.
class PhWeldJointDef : public PhJointDef {
public:
    common::math::PhVec2 localAnchorA;
    common::math::PhVec2 localAnchorB;
    double referenceAngle = 0;

    PhWeldJointDef() {
        type = PhJoint::e_weldJoint;
    }

    // Fills both bodies and the local anchors from one world anchor.
    void initialize(const rt::Ref<PhBody>& bA, const rt::Ref<PhBody>& bB, const common::math::PhVec2& anchor);
    static void describe(rt::ClassBuilder<PhWeldJointDef>& c);
};

} // namespace physics::dynamics::joints
