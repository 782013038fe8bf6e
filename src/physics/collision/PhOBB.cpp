/*
 * Registers the rotation, centre and extents of an oriented box as plain fields that can be read
 * and written by name.
 */
#include "physics/collision/PhOBB.h"

#include "physics/common/math/PhMat22Object.h"
#include "physics/common/math/PhVec2Object.h"
#include "runtime/ClassBuilder.h"

namespace physics::collision {

void PhOBB::describe(rt::ClassBuilder<PhOBB>& c) {
    c.name("physics.collision.PhOBB")
        .field("R", &PhOBB::R)
        .field("center", &PhOBB::center)
        .field("extents", &PhOBB::extents);
}

} // namespace physics::collision
