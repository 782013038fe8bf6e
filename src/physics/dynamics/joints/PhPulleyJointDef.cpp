#include "physics/dynamics/joints/PhPulleyJointDef.h"

#include "physics/common/math/PhVec2Object.h"
#include "runtime/ClassBuilder.h"

namespace physics::dynamics::joints {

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
        .field("ratio", &PhPulleyJointDef::ratio);
}

} // namespace physics::dynamics::joints
