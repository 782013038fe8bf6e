#pragma once

#include "physics/collision/PhManifoldPoint.h"
#include "physics/common/math/PhValueObject.h"

namespace physics::collision {

// A manifold point by name ("physics.collision.PhManifoldPoint"), shared with its owner.
class PhManifoldPointObject : public common::math::PhValueObject<rt::Ref<PhManifoldPoint>> {
public:
    using PhValueObject::PhValueObject;
    static void describe(rt::ClassBuilder<PhManifoldPointObject>& c);
};

} // namespace physics::collision

template <>
struct rt::ValueTraits<rt::Ref<physics::collision::PhManifoldPoint>> : physics::common::math::PhValueTraits<physics::collision::PhManifoldPointObject> {};
