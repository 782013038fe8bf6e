#pragma once

#include "physics/collision/Features.h"
#include "physics/common/math/PhValueObject.h"

namespace physics::collision {

// A contact id's features by name ("physics.collision.Features"), shared with their owner.
class FeaturesObject : public common::math::PhValueObject<rt::Ref<Features>> {
public:
    using PhValueObject::PhValueObject;
    static void describe(rt::ClassBuilder<FeaturesObject>& c);
};

} // namespace physics::collision

template <>
struct rt::ValueTraits<rt::Ref<physics::collision::Features>> : physics::common::math::PhValueTraits<physics::collision::FeaturesObject> {};
