/*
 * Registers the distance result's members by name as plain fields, so a script can pass in an
 * output object and read it after the call.
 */
#include "physics/collision/PhDistanceOutput.h"

#include "physics/common/math/PhVec2Object.h"
#include "runtime/ClassBuilder.h"

namespace physics::collision {

void PhDistanceOutput::describe(rt::ClassBuilder<PhDistanceOutput>& c) {
    using T = PhDistanceOutput;
    c.name("physics.collision.PhDistanceOutput")
        .field("pointA", &T::pointA)
        .field("pointB", &T::pointB)
        .field("distance", &T::distance)
        .field("iterations", &T::iterations);
}

} // namespace physics::collision
