/*
 * Turns a pose given in world points into the local anchors, rope lengths and length limits that
 * PhPulleyJoint takes from its definition. The bodies must already stand where the pulley should
 * start, because the lengths are measured from the given anchors.
 */
#include "physics/dynamics/joints/PhPulleyJointDef.h"

#include "physics/common/math/PhVec2Object.h"
#include "physics/dynamics/PhBody.h"
#include "runtime/ClassBuilder.h"

namespace physics::dynamics::joints {

void PhPulleyJointDef::initialize(const rt::Ref<PhBody>& bA, const rt::Ref<PhBody>& bB,
                                  const common::math::PhVec2& gaA, const common::math::PhVec2& gaB,
                                  const common::math::PhVec2& anchorA, const common::math::PhVec2& anchorB,
                                  double r) {
    requireBodies(bA, bB, "PhPulleyJointDef");
    // Same value as PhPulleyJoint::ph_minPulleyLength; the two must change together.
    constexpr double minPulleyLength = 2.0;
    bodyA = bA;
    bodyB = bB;
    groundAnchorA = gaA;
    groundAnchorB = gaB;
    localAnchorA = bodyA->getLocalPoint(anchorA);
    localAnchorB = bodyB->getLocalPoint(anchorB);
    lengthA = (anchorA - gaA).length();
    lengthB = (anchorB - gaB).length();
    ratio = r;
    const double C = lengthA + r * lengthB;
    // Each maximum is the length one rope reaches when the other is down to the minimum. With
    // lengths 4 and 3 and r = 2, C is 10, so the maxima are 10 - 2 * 2 = 6 and (10 - 2) / 2 = 4. A
    // ratio of zero would make the second division meaningless.
    maxLengthA = C - r * minPulleyLength;
    maxLengthB = (C - minPulleyLength) / r;
}

void PhPulleyJointDef::describe(rt::ClassBuilder<PhPulleyJointDef>& c) {
    c.name("physics.dynamics.joints.PhPulleyJointDef")
        .base<PhJointDef>()
        .field("groundAnchorA", &PhPulleyJointDef::groundAnchorA)
        .field("groundAnchorB", &PhPulleyJointDef::groundAnchorB)
        .field("localAnchorA", &PhPulleyJointDef::localAnchorA)
        .field("localAnchorB", &PhPulleyJointDef::localAnchorB)
        .field("lengthA", &PhPulleyJointDef::lengthA)
        .field("maxLengthA", &PhPulleyJointDef::maxLengthA)
        .field("lengthB", &PhPulleyJointDef::lengthB)
        .field("maxLengthB", &PhPulleyJointDef::maxLengthB)
        .field("ratio", &PhPulleyJointDef::ratio)
        .method("initialize", &PhPulleyJointDef::initialize);
}

} // namespace physics::dynamics::joints
