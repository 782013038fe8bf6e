#pragma once

#include "physics/common/math/PhVec3.h"
#include "physics/common/math/PhValueObject.h"

namespace physics::common::math {

// A 3D vector by name ("physics.common.math.PhVec3"), a boxed copy.
class PhVec3Object : public PhValueObject<PhVec3> {
public:
    using PhValueObject::PhValueObject;
    static void describe(rt::ClassBuilder<PhVec3Object>& c);
};

} // namespace physics::common::math

template <>
struct rt::ValueTraits<physics::common::math::PhVec3> : physics::common::math::PhValueTraits<physics::common::math::PhVec3Object> {};
