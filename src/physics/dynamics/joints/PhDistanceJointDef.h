#pragma once

#include "physics/common/math/PhVec2.h"
#include "physics/dynamics/joints/PhJointDef.h"

namespace physics::dynamics::joints {

// Keeps an anchor on each body at a fixed distance, rigidly or as a damped spring.
class PhDistanceJointDef : public PhJointDef {
public:
    // Anchor on body A, in body A's coordinates.
    common::math::PhVec2 localAnchorA;
    // Anchor on body B, in body B's coordinates.
    common::math::PhVec2 localAnchorB;
    // Rest distance between the anchors.
    double length = 1.0;
    // Spring frequency; 0 or less makes the joint rigid.
    double frequencyHz = 0;
    // 1 is critical damping.
    double dampingRatio = 0;

    PhDistanceJointDef() {
        type = PhJoint::e_distanceJoint;
    }

    // Fills bodies, local anchors and the rest length from two world anchors; the spring is reset.
    void initialize(const rt::Ref<PhBody>& bA, const rt::Ref<PhBody>& bB, const common::math::PhVec2& anchorA,
                    const common::math::PhVec2& anchorB);
    static void describe(rt::ClassBuilder<PhDistanceJointDef>& c);
};

} // namespace physics::dynamics::joints
