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

void PhJointEdge::describe(rt::ClassBuilder<PhJointEdge>& c) {
    c.name("physics.dynamics.joints.PhJointEdge")
        .field("other", &PhJointEdge::other)
        .field("joint", &PhJointEdge::joint)
        .field("prev", &PhJointEdge::prev)
        .field("next", &PhJointEdge::next);
}

} // namespace physics::dynamics::joints
