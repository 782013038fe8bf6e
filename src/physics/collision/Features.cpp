/*
 * Describes the parts of a contact id's key for by-name access, offering each part in three forms:
 * a get and set method pair, a plain property calling that same pair, and an underscore field
 * bound directly to the storage. The form a caller picks decides whether the owning id's key
 * follows the write.
 */
#include "physics/collision/Features.h"

#include "physics/collision/PhContactID.h"
#include "runtime/ClassBuilder.h"

namespace physics::collision {

void Features::describe(rt::ClassBuilder<Features>& c) {
    using T = Features;
    // Writing 300 to referenceEdge stores 300 in _referenceEdge and puts 44, its low eight bits
    // (300 - 256), into the key. Writing 300 to _referenceEdge changes the field alone, and the
    // key keeps its former byte.
    c.name("physics.collision.Features")
        .method("get_referenceEdge", &T::get_referenceEdge)
        .method("set_referenceEdge", &T::set_referenceEdge)
        .field("_referenceEdge", &T::_referenceEdge)
        .method("get_incidentEdge", &T::get_incidentEdge)
        .method("set_incidentEdge", &T::set_incidentEdge)
        .field("_incidentEdge", &T::_incidentEdge)
        .method("get_incidentVertex", &T::get_incidentVertex)
        .method("set_incidentVertex", &T::set_incidentVertex)
        .field("_incidentVertex", &T::_incidentVertex)
        .method("get_flip", &T::get_flip)
        .method("set_flip", &T::set_flip)
        .field("_flip", &T::_flip)
        // The owning id; read-only by name, since the link is fixed when the id is built.
        .property("_m_id", [](T& f) { return rt::toDynamic(f._m_id); })
        .property("referenceEdge", [](T& f) { return rt::Dynamic(f.get_referenceEdge()); },
                  [](T& f, const rt::Dynamic& v) { f.set_referenceEdge(rt::fromDynamic<int32_t>(v)); })
        .property("incidentEdge", [](T& f) { return rt::Dynamic(f.get_incidentEdge()); },
                  [](T& f, const rt::Dynamic& v) { f.set_incidentEdge(rt::fromDynamic<int32_t>(v)); })
        .property("incidentVertex", [](T& f) { return rt::Dynamic(f.get_incidentVertex()); },
                  [](T& f, const rt::Dynamic& v) { f.set_incidentVertex(rt::fromDynamic<int32_t>(v)); })
        .property("flip", [](T& f) { return rt::Dynamic(f.get_flip()); },
                  [](T& f, const rt::Dynamic& v) { f.set_flip(rt::fromDynamic<int32_t>(v)); });
}

} // namespace physics::collision
