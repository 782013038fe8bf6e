#pragma once

#include "physics/common/math/PhVec2.h"
#include "physics/dynamics/joints/PhJointDef.h"

namespace physics::dynamics::joints {

// Hangs two bodies on ropes over two fixed ground anchors; unlike the other joints, the joined
// bodies collide by default.
class PhPulleyJointDef : public PhJointDef {
public:
    // World point where rope 1 meets the pulley.
    common::math::PhVec2 groundAnchorA{-1, 1};
    // World point where rope 2 meets the pulley.
    common::math::PhVec2 groundAnchorB{1, 1};
    common::math::PhVec2 localAnchorA{-1, 0};
    common::math::PhVec2 localAnchorB{1, 0};
    double lengthA = 0;
    double maxLengthA = 0;
    double lengthB = 0;
    double maxLengthB = 0;
    double ratio = 1;

    PhPulleyJointDef() {
        type = PhJoint::e_pulleyJoint;
        collideConnected = true;
    }

    // Fills the ropes from two ground anchors and two body anchors (world points) and a ratio.
    void initialize(const rt::Ref<PhBody>& bA, const rt::Ref<PhBody>& bB, const common::math::PhVec2& gaA,
                    const common::math::PhVec2& gaB, const common::math::PhVec2& anchorA,
                    const common::math::PhVec2& anchorB, double r);
    static void describe(rt::ClassBuilder<PhPulleyJointDef>& c);
};

} // namespace physics::dynamics::joints
