#include "physics/dynamics/joints/PhDistanceJointDef.h"

#include "physics/common/math/PhVec2Object.h"
#include "runtime/ClassBuilder.h"

namespace physics::dynamics::joints {

void PhDistanceJointDef::describe(rt::ClassBuilder<PhDistanceJointDef>& c) {
    c.name("physics.dynamics.joints.PhDistanceJointDef")
        .base<PhJointDef>()
        .field("localAnchorA", &PhDistanceJointDef::localAnchorA)
        .field("localAnchorB", &PhDistanceJointDef::localAnchorB)
        .field("length", &PhDistanceJointDef::length)
        .field("frequencyHz", &PhDistanceJointDef::frequencyHz)
        .field("dampingRatio", &PhDistanceJointDef::dampingRatio);
}

} // namespace physics::dynamics::joints
