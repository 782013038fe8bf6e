#include "physics/dynamics/joints/PhJointEdge.h"

#include "physics/dynamics/PhBody.h"
#include "physics/dynamics/joints/PhJoint.h"
#include "runtime/ClassBuilder.h"

namespace physics::dynamics::joints {

rt::Dynamic PhJointEdge::byName(PhJointEdge* edge, const PhJoint* owner) {
    if (!edge || !owner) return rt::Dynamic();
    rt::Ref<const rt::Object> held = owner->weak_from_this().lock();
    if (!held) return rt::Dynamic();
    // Shares the joint's ownership, so the edge lives as long as anyone holds it by name.
    return rt::Dynamic(rt::Ref<rt::Object>(std::const_pointer_cast<rt::Object>(held), edge));
}

rt::Dynamic PhJointEdge::linked(const PhJointEdge* edge) {
    if (!edge || !rt::isLive(edge)) return rt::Dynamic();
    // Something else may have been made where a freed edge was.
    const rt::Object* object = edge;
    if (dynamic_cast<const PhJointEdge*>(object) != edge) return rt::Dynamic();
    // One made by name stands alone and is held for itself.
    if (rt::Ref<rt::Object> self = rt::lockIfLive(edge)) return rt::Dynamic(self);
    rt::Ref<rt::Object> held = rt::lockIfLive(edge->joint);
    auto* joint = dynamic_cast<PhJoint*>(held.get());
    if (!joint || joint != edge->joint || (&joint->m_edgeA != edge && &joint->m_edgeB != edge)) return rt::Dynamic();
    return rt::Dynamic(rt::Ref<rt::Object>(held, const_cast<PhJointEdge*>(edge)));
}

void PhJointEdge::describe(rt::ClassBuilder<PhJointEdge>& c) {
    c.name("physics.dynamics.joints.PhJointEdge")
        .field("other", &PhJointEdge::other)
        .field("joint", &PhJointEdge::joint)
        .field("prev", &PhJointEdge::prev)
        .field("next", &PhJointEdge::next);
}

} // namespace physics::dynamics::joints
