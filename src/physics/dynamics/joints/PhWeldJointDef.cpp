/*
 * Turns one shared world anchor and the bodies' current poses into the body-relative values a weld
 * joint is defined by, and lists those values and the initializer for the runtime's class builder.
 */
#include "physics/dynamics/joints/PhWeldJointDef.h"

#include "physics/common/math/PhVec2Object.h"
#include "physics/dynamics/PhBody.h"
#include "runtime/ClassBuilder.h"

namespace physics::dynamics::joints {

void PhWeldJointDef::initialize(const rt::Ref<PhBody>& bA, const rt::Ref<PhBody>& bB, const common::math::PhVec2& anchor) {
    requireBodies(bA, bB, "PhWeldJointDef");
    bodyA = bA;
    bodyB = bB;
    localAnchorA = bodyA->getLocalPoint(anchor);
    localAnchorB = bodyB->getLocalPoint(anchor);
    // B relative to A: angles of 0.5 and 0.75 give 0.25, so the pose held at this call becomes the
    // reference.
    referenceAngle = bodyB->getAngle() - bodyA->getAngle();
}

void PhWeldJointDef::describe(rt::ClassBuilder<PhWeldJointDef>& c) {
    c.name("physics.dynamics.joints.PhWeldJointDef")
        .base<PhJointDef>()
        .field("localAnchorA", &PhWeldJointDef::localAnchorA)
        .field("localAnchorB", &PhWeldJointDef::localAnchorB)
        .field("referenceAngle", &PhWeldJointDef::referenceAngle)
        .method("initialize", &PhWeldJointDef::initialize);
}

} // namespace physics::dynamics::joints
