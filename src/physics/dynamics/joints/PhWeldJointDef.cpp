#include "physics/dynamics/joints/PhWeldJointDef.h"

#include "physics/common/math/PhVec2Object.h"
#include "runtime/ClassBuilder.h"

namespace physics::dynamics::joints {

void PhWeldJointDef::describe(rt::ClassBuilder<PhWeldJointDef>& c) {
    c.name("physics.dynamics.joints.PhWeldJointDef")
        .base<PhJointDef>()
        .field("localAnchorA", &PhWeldJointDef::localAnchorA)
        .field("localAnchorB", &PhWeldJointDef::localAnchorB)
        .field("referenceAngle", &PhWeldJointDef::referenceAngle);
}

} // namespace physics::dynamics::joints
