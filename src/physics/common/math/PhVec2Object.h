#pragma once

#include "physics/common/math/PhVec2.h"
#include "physics/common/math/PhValueObject.h"

namespace physics::common::math {

// A vector by name ("physics.common.math.PhVec2"), a boxed copy.
class PhVec2Object : public PhValueObject<PhVec2> {
public:
    using PhValueObject::PhValueObject;
    static void describe(rt::ClassBuilder<PhVec2Object>& c);
};

} // namespace physics::common::math

template <>
struct rt::ValueTraits<physics::common::math::PhVec2> : physics::common::math::PhValueTraits<physics::common::math::PhVec2Object> {};
