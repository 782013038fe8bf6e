#include "physics/dynamics/joints/PhFrictionJointDef.h"

#include "physics/common/math/PhVec2Object.h"
#include "runtime/ClassBuilder.h"

namespace physics::dynamics::joints {

void PhFrictionJointDef::describe(rt::ClassBuilder<PhFrictionJointDef>& c) {
    c.name("physics.dynamics.joints.PhFrictionJointDef")
        .base<PhJointDef>()
        .field("localAnchorA", &PhFrictionJointDef::localAnchorA)
        .field("localAnchorB", &PhFrictionJointDef::localAnchorB)
        .field("maxForce", &PhFrictionJointDef::maxForce)
        .field("maxTorque", &PhFrictionJointDef::maxTorque);
}

} // namespace physics::dynamics::joints
