#pragma once

#include "physics/common/math/PhMat22.h"
#include "physics/common/math/PhValueObject.h"

namespace physics::common::math {

// A 2x2 matrix by name ("physics.common.math.PhMat22"), a boxed copy.
class PhMat22Object : public PhValueObject<PhMat22> {
public:
    using PhValueObject::PhValueObject;
    static void describe(rt::ClassBuilder<PhMat22Object>& c);
};

} // namespace physics::common::math

template <>
struct rt::ValueTraits<physics::common::math::PhMat22> : physics::common::math::PhValueTraits<physics::common::math::PhMat22Object> {};
