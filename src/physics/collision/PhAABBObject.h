#pragma once

#include "physics/collision/PhAABB.h"
#include "physics/common/math/PhValueObject.h"

namespace physics::collision {

// A box by name ("physics.collision.PhAABB"), shared with its owner: moving the corners of the
// world's screen bounds by name moves the world's box.
class PhAABBObject : public common::math::PhValueObject<rt::Ref<PhAABB>> {
public:
    using PhValueObject::PhValueObject;
    static void describe(rt::ClassBuilder<PhAABBObject>& c);
};

} // namespace physics::collision

template <>
struct rt::ValueTraits<rt::Ref<physics::collision::PhAABB>> : physics::common::math::PhValueTraits<physics::collision::PhAABBObject> {};
