/*
 * Makes the filter values reachable by name: scripts can read and write the three numbers and take
 * an independent copy.
 */
#include "physics/dynamics/PhFilterData.h"

#include "runtime/ClassBuilder.h"

namespace physics::dynamics {

void PhFilterData::describe(rt::ClassBuilder<PhFilterData>& c) {
    c.name("physics.dynamics.PhFilterData")
        .field("categoryBits", &PhFilterData::categoryBits)
        .field("maskBits", &PhFilterData::maskBits)
        .field("groupIndex", &PhFilterData::groupIndex)
        .method("copy", &PhFilterData::copy);
}

} // namespace physics::dynamics
