/*
 * Registers the gear definition's own fields by name on top of PhJointDef's, so a script can fill
 * in both joints and the ratio before creation.
 */
#include "physics/dynamics/joints/PhGearJointDef.h"

#include "physics/common/math/PhVec2Object.h"
#include "runtime/ClassBuilder.h"

namespace physics::dynamics::joints {

void PhGearJointDef::describe(rt::ClassBuilder<PhGearJointDef>& c) {
    c.name("physics.dynamics.joints.PhGearJointDef")
        .base<PhJointDef>()
        .field("joint1", &PhGearJointDef::joint1)
        .field("joint2", &PhGearJointDef::joint2)
        .field("ratio", &PhGearJointDef::ratio);
}

} // namespace physics::dynamics::joints
