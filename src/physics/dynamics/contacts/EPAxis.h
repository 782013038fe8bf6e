#pragma once

#include <cstdint>

#include "runtime/Enum.h"
#include "runtime/Object.h"

namespace physics::dynamics::contacts {

// An axis of the polygon-edge collider, as a record reached by name. The collider itself keeps its
// axes on its own stack; this is the same record for behaviours and data.
class EPAxis : public rt::Object {
public:
    // A value of the enumeration "physics.dynamics.contacts.Type"; null until first set.
    rt::Ref<rt::EnumValue> type;
    int32_t index = 0;
    double separation = 0;

    // The axis kinds, in order: UNKNOWN, EDGE_A, EDGE_B.
    static const rt::EnumType& typeEnum();

    static void describe(rt::ClassBuilder<EPAxis>& c);
};

} // namespace physics::dynamics::contacts
