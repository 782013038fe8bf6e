#include "physics/dynamics/contacts/ClipVertex.h"

#include "physics/collision/PhContactIDObject.h"
#include "physics/common/math/PhVec2Object.h"
#include "runtime/ClassBuilder.h"

namespace physics::dynamics::contacts {

void ClipVertex::set(ClipVertex* other) {
    v = other->v;
    id->set(*other->id);
}

void ClipVertex::describe(rt::ClassBuilder<ClipVertex>& c) {
    c.name("physics.dynamics.contacts.ClipVertex")
        .field("v", &ClipVertex::v)
        // The vertex always has an id: a write copies the given one's value in.
        .property("id", [](ClipVertex& cv) { return rt::toDynamic(cv.id); },
                  [](ClipVertex& cv, const rt::Dynamic& value) {
                      if (auto from = rt::fromDynamic<rt::Ref<collision::PhContactID>>(value)) *cv.id = *from;
                  })
        .method("set", &ClipVertex::set);
}

} // namespace physics::dynamics::contacts
