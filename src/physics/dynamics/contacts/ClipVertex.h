#pragma once

#include <memory>

#include "physics/collision/PhContactID.h"
#include "physics/common/math/PhVec2.h"
#include "runtime/Object.h"

namespace physics::dynamics::contacts {

// The polygon-edge collider's own clip vertex, as a record reached by name; distinct from the
// collision package's. Its id is its own object, so changes through it by name reach the vertex.
class ClipVertex : public rt::Object {
public:
    common::math::PhVec2 v;
    rt::Ref<collision::PhContactID> id = std::make_shared<collision::PhContactID>();

    // Copies the other vertex's point and id.
    void set(ClipVertex* other);

    static void describe(rt::ClassBuilder<ClipVertex>& c);
};

} // namespace physics::dynamics::contacts
