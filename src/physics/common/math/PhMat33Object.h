#pragma once

#include "physics/common/math/PhMat33.h"
#include "physics/common/math/PhValueObject.h"

namespace physics::common::math {

// A 3x3 matrix by name ("physics.common.math.PhMat33"), a boxed copy.
class PhMat33Object : public PhValueObject<PhMat33> {
public:
    using PhValueObject::PhValueObject;
    static void describe(rt::ClassBuilder<PhMat33Object>& c);
};

} // namespace physics::common::math

template <>
struct rt::ValueTraits<physics::common::math::PhMat33> : physics::common::math::PhValueTraits<physics::common::math::PhMat33Object> {};
