/*
 * Turns a world anchor and a world axis into the body-local values a line joint is built from, and
 * registers the definition's fields by name.
 */
#include "physics/dynamics/joints/PhLineJointDef.h"

#include "physics/common/math/PhVec2Object.h"
#include "physics/dynamics/PhBody.h"
#include "runtime/ClassBuilder.h"

namespace physics::dynamics::joints {

void PhLineJointDef::initialize(const rt::Ref<PhBody>& bA, const rt::Ref<PhBody>& bB,
                                const common::math::PhVec2& anchor, const common::math::PhVec2& axis) {
    // Both bodies are checked before anything is stored, because the lines below dereference them.
    requireBodies(bA, bB, "PhLineJointDef");
    bodyA = bA;
    bodyB = bB;
    // The same world point is stored once per body. With unrotated bodies at (1, 0) and (5, 0), an
    // anchor at (3, 0) becomes (2, 0) on A and (-2, 0) on B.
    localAnchorA = bodyA->getLocalPoint(anchor);
    localAnchorB = bodyB->getLocalPoint(anchor);
    localAxisA = bodyA->getLocalVector(axis);
}

void PhLineJointDef::describe(rt::ClassBuilder<PhLineJointDef>& c) {
    c.name("physics.dynamics.joints.PhLineJointDef")
        .base<PhJointDef>()
        .field("localAnchorA", &PhLineJointDef::localAnchorA)
        .field("localAnchorB", &PhLineJointDef::localAnchorB)
        .field("localAxisA", &PhLineJointDef::localAxisA)
        .field("enableLimit", &PhLineJointDef::enableLimit)
        .field("lowerTranslation", &PhLineJointDef::lowerTranslation)
        .field("upperTranslation", &PhLineJointDef::upperTranslation)
        .field("enableMotor", &PhLineJointDef::enableMotor)
        .field("maxMotorForce", &PhLineJointDef::maxMotorForce)
        .field("motorSpeed", &PhLineJointDef::motorSpeed)
        .method("initialize", &PhLineJointDef::initialize);
}

} // namespace physics::dynamics::joints
