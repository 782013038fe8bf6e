#pragma once

#include "physics/collision/PhManifold.h"
#include "physics/common/math/PhValueObject.h"

namespace physics::collision {

// A manifold by name ("physics.collision.PhManifold"), shared with its owner.
class PhManifoldObject : public common::math::PhValueObject<rt::Ref<PhManifold>> {
public:
    using PhValueObject::PhValueObject;
    static void describe(rt::ClassBuilder<PhManifoldObject>& c);
};

} // namespace physics::collision

template <>
struct rt::ValueTraits<rt::Ref<physics::collision::PhManifold>> : physics::common::math::PhValueTraits<physics::collision::PhManifoldObject> {};
