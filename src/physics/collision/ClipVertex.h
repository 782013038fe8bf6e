#pragma once

#include "physics/collision/PhContactID.h"
#include "physics/common/math/PhVec2.h"
#include "runtime/Object.h"

namespace physics::collision {

// A vertex of an incident edge while it is clipped against a reference face.
class ClipVertex : public rt::Object {
public:
    common::math::PhVec2 v;
    PhContactID id;

    void set(const ClipVertex& other) {
        v = other.v;
        id.set(other.id);
    }

    static void describe(rt::ClassBuilder<ClipVertex>& c);
};

} // namespace physics::collision
