/*
 * Publishes the fields of the reference face to the runtime under fixed text names. Those strings
 * are what a lookup by name uses, so they have to stay the same even if a member is renamed.
 */
#include "physics/dynamics/contacts/ReferenceFace.h"

#include "physics/common/math/PhVec2Object.h"
#include "runtime/ClassBuilder.h"

namespace physics::dynamics::contacts {

void ReferenceFace::describe(rt::ClassBuilder<ReferenceFace>& c) {
    using T = ReferenceFace;
    c.name("physics.dynamics.contacts.ReferenceFace")
        .field("i1", &T::i1)
        .field("i2", &T::i2)
        .field("v1", &T::v1)
        .field("v2", &T::v2)
        .field("normal", &T::normal)
        .field("sideNormal1", &T::sideNormal1)
        .field("sideNormal2", &T::sideNormal2)
        .field("sideOffset1", &T::sideOffset1)
        .field("sideOffset2", &T::sideOffset2);
}

} // namespace physics::dynamics::contacts
