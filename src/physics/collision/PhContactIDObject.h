#pragma once

#include "physics/collision/PhContactID.h"
#include "physics/common/math/PhValueObject.h"

namespace physics::collision {

// A contact id by name ("physics.collision.PhContactID"), shared with its owner.
class PhContactIDObject : public common::math::PhValueObject<rt::Ref<PhContactID>> {
public:
    using PhValueObject::PhValueObject;
    static void describe(rt::ClassBuilder<PhContactIDObject>& c);
};

} // namespace physics::collision

template <>
struct rt::ValueTraits<rt::Ref<physics::collision::PhContactID>> : physics::common::math::PhValueTraits<physics::collision::PhContactIDObject> {};
