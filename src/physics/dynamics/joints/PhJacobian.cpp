/*
 * Publishes the constraint row by name: its four parts, and the methods that clear it, fill it and
 * take its dot product with two bodies' linear and angular values.
 */
#include "physics/dynamics/joints/PhJacobian.h"

#include "physics/common/math/PhVec2Object.h"
#include "runtime/ClassBuilder.h"

namespace physics::dynamics::joints {

void PhJacobian::describe(rt::ClassBuilder<PhJacobian>& c) {
    c.name("physics.dynamics.joints.PhJacobian")
        .field("linearA", &PhJacobian::linearA)
        .field("angularA", &PhJacobian::angularA)
        .field("linearB", &PhJacobian::linearB)
        .field("angularB", &PhJacobian::angularB)
        .method("setZero", &PhJacobian::setZero)
        .method("set", &PhJacobian::set)
        .method("compute", &PhJacobian::compute);
}

} // namespace physics::dynamics::joints
