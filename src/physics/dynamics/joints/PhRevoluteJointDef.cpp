/*
 * Records the current pose of two bodies as the rest pose of a hinge. The limit and motor settings
 * are left alone, so they may be set before or after initialize.
 */
#include "physics/dynamics/joints/PhRevoluteJointDef.h"

#include "physics/common/math/PhVec2Object.h"
#include "physics/dynamics/PhBody.h"
#include "runtime/ClassBuilder.h"

namespace physics::dynamics::joints {

void PhRevoluteJointDef::initialize(const rt::Ref<PhBody>& bA, const rt::Ref<PhBody>& bB,
                                    const common::math::PhVec2& anchor) {
    requireBodies(bA, bB, "PhRevoluteJointDef");
    bodyA = bA;
    bodyB = bB;
    localAnchorA = bodyA->getLocalPoint(anchor);
    localAnchorB = bodyB->getLocalPoint(anchor);
    // Makes the joint angle start at 0, so the limits count from the pose at this call. With A at
    // 0.5 and B at 0.8 the reference is 0.3, and an upperAngle of 0.2 stops B at 1.0 while A stays
    // put.
    referenceAngle = bodyB->getAngle() - bodyA->getAngle();
}

void PhRevoluteJointDef::describe(rt::ClassBuilder<PhRevoluteJointDef>& c) {
    c.name("physics.dynamics.joints.PhRevoluteJointDef")
        .base<PhJointDef>()
        .field("localAnchorA", &PhRevoluteJointDef::localAnchorA)
        .field("localAnchorB", &PhRevoluteJointDef::localAnchorB)
        .field("referenceAngle", &PhRevoluteJointDef::referenceAngle)
        .field("enableLimit", &PhRevoluteJointDef::enableLimit)
        .field("lowerAngle", &PhRevoluteJointDef::lowerAngle)
        .field("upperAngle", &PhRevoluteJointDef::upperAngle)
        .field("enableMotor", &PhRevoluteJointDef::enableMotor)
        .field("motorSpeed", &PhRevoluteJointDef::motorSpeed)
        .field("maxMotorTorque", &PhRevoluteJointDef::maxMotorTorque)
        .method("initialize", &PhRevoluteJointDef::initialize);
}

} // namespace physics::dynamics::joints
