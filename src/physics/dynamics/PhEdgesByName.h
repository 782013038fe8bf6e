#pragma once

#include <type_traits>

#include "physics/dynamics/PhByName.h"
#include "physics/dynamics/contacts/PhContact.h"
#include "physics/dynamics/controllers/PhController.h"
#include "physics/dynamics/joints/PhJoint.h"

// The edge records of the body graphs live inside their contact, controller or joint, which keeps
// them alive while a by-name holder walks them.
namespace physics::dynamics::byname {

// The edge is checked (alive, and an edge) before its contact is read, and the contact (alive, a
// contact, and the edge's own) before it is handed out.
inline rt::Dynamic edge(contacts::PhContactEdge* e) {
    if (!rt::liveAs<contacts::PhContactEdge>(e)) return rt::Dynamic();
    rt::Ref<contacts::PhContact> contact = rt::lockAs<contacts::PhContact>(e->contact);
    if (!contact || (&contact->m_nodeA != e && &contact->m_nodeB != e)) return rt::Dynamic();
    return rt::Dynamic(rt::Ref<rt::Object>(contact, e));
}

// A controller edge is an object of its own, held by its controller while it links a body; a
// pointer to one that has gone reads as null.
inline rt::Dynamic edge(controllers::PhControllerEdge* e) { return rt::toDynamic(e); }

// Joint edges are reached by name once the joint's edge record is a runtime object.
template <class E = joints::PhJointEdge>
constexpr bool jointEdgesByName = std::is_base_of_v<rt::Object, E>;

template <class E>
rt::Dynamic edge(E* e) requires std::is_same_v<E, joints::PhJointEdge> {
    if constexpr (jointEdgesByName<E>) {
        return joints::PhJointEdge::linked(e);
    } else {
        return rt::Dynamic();
    }
}

template <class E>
E* edgeArg(const rt::Dynamic& v) {
    if constexpr (std::is_base_of_v<rt::Object, E>) {
        return v.objectAs<E>().get();
    } else {
        return nullptr;
    }
}

} // namespace physics::dynamics::byname
