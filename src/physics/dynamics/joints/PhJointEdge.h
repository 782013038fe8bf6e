#pragma once
#include "runtime/ValueTraits.h"

namespace physics::dynamics {
class PhBody;
}

namespace physics::dynamics::joints {

class PhJoint;

// One joint in one body's joint list. Edges live inside their joint, so by name an edge is
// reached through the joint that holds it (see ValueTraits below).
class PhJointEdge : public rt::Object {
public:
    // Lives inside its joint (or stands alone, made by name).
    static constexpr bool livesInPlace = true;
    PhBody* other = nullptr;
    PhJoint* joint = nullptr;
    PhJointEdge* prev = nullptr;
    PhJointEdge* next = nullptr;

    // The edge itself as a by-name value, kept alive by its joint; null when the joint is not
    // held by a shared owner (or the edge was never linked to one).
    static rt::Dynamic byName(PhJointEdge* edge, const PhJoint* owner);
    // An edge reached through a link (a body's joint list, another edge's prev or next): the table
    // of live objects vouches for it and for its joint before either is followed; null when gone.
    static rt::Dynamic linked(const PhJointEdge* edge);

    static void describe(rt::ClassBuilder<PhJointEdge>& c);
};

} // namespace physics::dynamics::joints

namespace rt {

// A linked edge crosses by name as the edge itself, shared with the joint that holds it.
template <>
struct ValueTraits<physics::dynamics::joints::PhJointEdge*> {
    static Dynamic toDynamic(physics::dynamics::joints::PhJointEdge* e) {
        return physics::dynamics::joints::PhJointEdge::linked(e);
    }
    static physics::dynamics::joints::PhJointEdge* fromDynamic(const Dynamic& v) {
        return castOrNull<physics::dynamics::joints::PhJointEdge>(v).get();
    }
};

} // namespace rt
