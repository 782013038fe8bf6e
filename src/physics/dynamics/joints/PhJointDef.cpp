#include "physics/dynamics/joints/PhJointDef.h"

#include "runtime/ClassBuilder.h"

namespace physics::dynamics::joints {

void PhJointDef::describe(rt::ClassBuilder<PhJointDef>& c) {
    c.name("physics.dynamics.joints.PhJointDef")
        .field("type", &PhJointDef::type)
        .field("userData", &PhJointDef::userData)
        .field("bodyA", &PhJointDef::bodyA)
        .field("bodyB", &PhJointDef::bodyB)
        .field("collideConnected", &PhJointDef::collideConnected)
        .field("ID", &PhJointDef::ID)
        .field("actor1", &PhJointDef::actor1)
        .field("actor2", &PhJointDef::actor2)
        .staticProperty("CENTER", [] { return rt::Dynamic(CENTER); });
}

} // namespace physics::dynamics::joints
