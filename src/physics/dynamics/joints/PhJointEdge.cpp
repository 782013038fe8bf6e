#include "physics/dynamics/joints/PhJointEdge.h"

#include "physics/dynamics/PhBody.h"
#include "physics/dynamics/PhLockedByName.h"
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
    // Something else, of any class, may have been made where a freed edge was.
    if (!rt::liveAs<PhJointEdge>(edge)) return rt::Dynamic();
    // One made by name stands alone and is held for itself.
    if (rt::Ref<PhJointEdge> self = rt::lockAs<PhJointEdge>(edge)) return rt::Dynamic(rt::Ref<rt::Object>(self));
    rt::Ref<PhJoint> joint = rt::lockAs<PhJoint>(edge->joint);
    if (!joint || (&joint->m_edgeA != edge && &joint->m_edgeB != edge)) return rt::Dynamic();
    return rt::Dynamic(rt::Ref<rt::Object>(joint, const_cast<PhJointEdge*>(edge)));
}

void PhJointEdge::describe(rt::ClassBuilder<PhJointEdge>& c) {
    c.name("physics.dynamics.joints.PhJointEdge")
        .owner([](PhJointEdge& e) { return byname::worldOfJoint(e.joint); })
        .field("other", &PhJointEdge::other)
        .field("joint", &PhJointEdge::joint)
        .field("prev", &PhJointEdge::prev)
        .field("next", &PhJointEdge::next);
}

} // namespace physics::dynamics::joints
