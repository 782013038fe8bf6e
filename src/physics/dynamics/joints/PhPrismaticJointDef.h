#pragma once

#include "physics/common/math/PhVec2.h"
#include "physics/dynamics/joints/PhJointDef.h"

namespace physics::dynamics::joints {

// Lets body B slide along an axis fixed in body A with the relative angle locked.
class PhPrismaticJointDef : public PhJointDef {
public:
    common::math::PhVec2 localAnchorA;
    common::math::PhVec2 localAnchorB;
    // Used as stored, not normalised.
    common::math::PhVec2 localAxisA{1, 0};
    double referenceAngle = 0;
    bool enableLimit = false;
    double lowerTranslation = 0;
    double upperTranslation = 0;
    bool enableMotor = false;
    double maxMotorForce = 0;
    double motorSpeed = 0;

    PhPrismaticJointDef() {
        type = PhJoint::e_prismaticJoint;
    }

    // Fills bodies, local anchors and the local axis from a world anchor and a world axis, and holds
    // the bodies at the relative angle they have now.
    void initialize(const rt::Ref<PhBody>& bA, const rt::Ref<PhBody>& bB, const common::math::PhVec2& anchor,
                    const common::math::PhVec2& axis);

    static void describe(rt::ClassBuilder<PhPrismaticJointDef>& c);
};

} // namespace physics::dynamics::joints
