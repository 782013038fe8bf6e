#pragma once

#include "physics/collision/ClipVertex.h"
#include "physics/common/math/PhValueObject.h"

namespace physics::collision {

// A clip vertex by name ("physics.collision.ClipVertex"), shared with its owner.
class ClipVertexObject : public common::math::PhValueObject<rt::Ref<ClipVertex>> {
public:
    using PhValueObject::PhValueObject;
    static void describe(rt::ClassBuilder<ClipVertexObject>& c);
};

} // namespace physics::collision

template <>
struct rt::ValueTraits<rt::Ref<physics::collision::ClipVertex>> : physics::common::math::PhValueTraits<physics::collision::ClipVertexObject> {};
