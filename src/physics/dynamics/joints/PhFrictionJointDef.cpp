/*
 * Sets up a friction joint's definition from one world anchor and lists its fields for use by
 * name.
 */
#include "physics/dynamics/joints/PhFrictionJointDef.h"

#include "physics/common/math/PhVec2Object.h"
#include "physics/dynamics/PhBody.h"
#include "runtime/ClassBuilder.h"

namespace physics::dynamics::joints {

void PhFrictionJointDef::initialize(const rt::Ref<PhBody>& bA, const rt::Ref<PhBody>& bB, const common::math::PhVec2& anchor) {
    requireBodies(bA, bB, "PhFrictionJointDef");
    bodyA = bA;
    bodyB = bB;
    // One world point is stored in both bodies' coordinates, so the two anchors coincide at the
    // start. The caps are left alone: at their default of 0 the joint resists nothing until they
    // are set.
    localAnchorA = bodyA->getLocalPoint(anchor);
    localAnchorB = bodyB->getLocalPoint(anchor);
}

void PhFrictionJointDef::describe(rt::ClassBuilder<PhFrictionJointDef>& c) {
    c.name("physics.dynamics.joints.PhFrictionJointDef")
        .base<PhJointDef>()
        .field("localAnchorA", &PhFrictionJointDef::localAnchorA)
        .field("localAnchorB", &PhFrictionJointDef::localAnchorB)
        .field("maxForce", &PhFrictionJointDef::maxForce)
        .field("maxTorque", &PhFrictionJointDef::maxTorque)
        .method("initialize", &PhFrictionJointDef::initialize);
}

} // namespace physics::dynamics::joints
