/*
 * Registers the settings of a mouse joint definition under their field names on top of those of
 * PhJointDef, so that they can be reached by name at run time.
 */
#include "physics/dynamics/joints/PhMouseJointDef.h"

#include "physics/common/math/PhVec2Object.h"
#include "runtime/ClassBuilder.h"

namespace physics::dynamics::joints {

void PhMouseJointDef::describe(rt::ClassBuilder<PhMouseJointDef>& c) {
    c.name("physics.dynamics.joints.PhMouseJointDef")
        .base<PhJointDef>()
        .field("target", &PhMouseJointDef::target)
        .field("maxForce", &PhMouseJointDef::maxForce)
        .field("frequencyHz", &PhMouseJointDef::frequencyHz)
        .field("dampingRatio", &PhMouseJointDef::dampingRatio);
}

} // namespace physics::dynamics::joints
