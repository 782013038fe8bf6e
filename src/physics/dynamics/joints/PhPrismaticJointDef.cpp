/*
 * Derives the local anchors, local axis and rest angle of a sliding joint from world values and
 * the bodies' present poses, and registers the definition's fields by name.
 */
#include "physics/dynamics/joints/PhPrismaticJointDef.h"

#include "physics/common/math/PhVec2Object.h"
#include "physics/dynamics/PhBody.h"
#include "runtime/ClassBuilder.h"

namespace physics::dynamics::joints {

void PhPrismaticJointDef::initialize(const rt::Ref<PhBody>& bA, const rt::Ref<PhBody>& bB,
                                     const common::math::PhVec2& anchor, const common::math::PhVec2& axis) {
    // This check comes before the assignments because both bodies are dereferenced below.
    requireBodies(bA, bB, "PhPrismaticJointDef");
    bodyA = bA;
    bodyB = bB;
    localAnchorA = bodyA->getLocalPoint(anchor);
    localAnchorB = bodyB->getLocalPoint(anchor);
    // The axis is kept in A's frame alone, so the sliding direction turns with A.
    localAxisA = bodyA->getLocalVector(axis);
    // B's angle minus A's, in the order the joint's own angular error uses. Bodies at 0.5 and 0.2
    // store 0.3, so the joint starts with no angular error.
    referenceAngle = bodyB->getAngle() - bodyA->getAngle();
}

void PhPrismaticJointDef::describe(rt::ClassBuilder<PhPrismaticJointDef>& c) {
    c.name("physics.dynamics.joints.PhPrismaticJointDef")
        .base<PhJointDef>()
        .field("localAnchorA", &PhPrismaticJointDef::localAnchorA)
        .field("localAnchorB", &PhPrismaticJointDef::localAnchorB)
        .field("localAxisA", &PhPrismaticJointDef::localAxisA)
        .field("referenceAngle", &PhPrismaticJointDef::referenceAngle)
        .field("enableLimit", &PhPrismaticJointDef::enableLimit)
        .field("lowerTranslation", &PhPrismaticJointDef::lowerTranslation)
        .field("upperTranslation", &PhPrismaticJointDef::upperTranslation)
        .field("enableMotor", &PhPrismaticJointDef::enableMotor)
        .field("maxMotorForce", &PhPrismaticJointDef::maxMotorForce)
        .field("motorSpeed", &PhPrismaticJointDef::motorSpeed)
        .method("initialize", &PhPrismaticJointDef::initialize);
}

} // namespace physics::dynamics::joints
