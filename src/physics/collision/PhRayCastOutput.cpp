/*
 * Registers the surface normal and the fraction of a ray hit as fields that can be read and
 * written by name.
 */
#include "physics/collision/PhRayCastOutput.h"

#include "physics/common/math/PhVec2Object.h"
#include "runtime/ClassBuilder.h"

namespace physics::collision {

void PhRayCastOutput::describe(rt::ClassBuilder<PhRayCastOutput>& c) {
    c.name("physics.collision.PhRayCastOutput")
        .field("normal", &PhRayCastOutput::normal)
        .field("fraction", &PhRayCastOutput::fraction);
}

} // namespace physics::collision
