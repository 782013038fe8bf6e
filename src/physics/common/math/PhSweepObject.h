#pragma once

#include "physics/common/math/PhSweep.h"
#include "physics/common/math/PhValueObject.h"

namespace physics::common::math {

// A sweep by name ("physics.common.math.PhSweep"), a boxed copy.
class PhSweepObject : public PhValueObject<PhSweep> {
public:
    using PhValueObject::PhValueObject;
    static void describe(rt::ClassBuilder<PhSweepObject>& c);
};

} // namespace physics::common::math

template <>
struct rt::ValueTraits<physics::common::math::PhSweep> : physics::common::math::PhValueTraits<physics::common::math::PhSweepObject> {};
