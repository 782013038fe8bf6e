/*
 * Sets up a distance joint's definition from two world anchors, so that the joint starts with no
 * length error, and lists its fields for use by name.
 */
#include "physics/dynamics/joints/PhDistanceJointDef.h"

#include "physics/common/math/PhVec2Object.h"
#include "physics/dynamics/PhBody.h"
#include "runtime/ClassBuilder.h"

namespace physics::dynamics::joints {

void PhDistanceJointDef::initialize(const rt::Ref<PhBody>& bA, const rt::Ref<PhBody>& bB,
                                    const common::math::PhVec2& anchorA, const common::math::PhVec2& anchorB) {
    // Comes first because both bodies are followed below.
    requireBodies(bA, bB, "PhDistanceJointDef");
    bodyA = bA;
    bodyB = bB;
    localAnchorA = bodyA->getLocalPoint(anchorA);
    localAnchorB = bodyB->getLocalPoint(anchorB);
    // Anchors at (0, 0) and (3, 4) give a rest length of 5.
    length = (anchorB - anchorA).length();
    // A spring has to be set after this call, as earlier settings are cleared here.
    frequencyHz = 0;
    dampingRatio = 0;
}

void PhDistanceJointDef::describe(rt::ClassBuilder<PhDistanceJointDef>& c) {
    c.name("physics.dynamics.joints.PhDistanceJointDef")
        .base<PhJointDef>()
        .field("localAnchorA", &PhDistanceJointDef::localAnchorA)
        .field("localAnchorB", &PhDistanceJointDef::localAnchorB)
        .field("length", &PhDistanceJointDef::length)
        .field("frequencyHz", &PhDistanceJointDef::frequencyHz)
        .field("dampingRatio", &PhDistanceJointDef::dampingRatio)
        .method("initialize", &PhDistanceJointDef::initialize);
}

} // namespace physics::dynamics::joints
