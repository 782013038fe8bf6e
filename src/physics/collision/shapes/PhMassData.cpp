/*
 * Publishes the mass, centre and inertia to the runtime under their own names, so by-name code can
 * reach what a shape's computeMass fills in.
 */
#include "physics/collision/shapes/PhMassData.h"

#include "physics/common/math/PhVec2Object.h"
#include "runtime/ClassBuilder.h"

namespace physics::collision::shapes {

void PhMassData::describe(rt::ClassBuilder<PhMassData>& c) {
    c.name("physics.collision.shapes.PhMassData")
        .field("mass", &PhMassData::mass)
        .field("center", &PhMassData::center)
        .field("I", &PhMassData::I);
}

} // namespace physics::collision::shapes
