/*
 * Boxes a PhTransform by value for access by name.
 */
#pragma once

#include "physics/common/math/PhTransform.h"
#include "physics/common/math/PhValueObject.h"

namespace physics::common::math {

// A transform by name ("physics.common.math.PhTransform"), a boxed copy.
class PhTransformObject : public PhValueObject<PhTransform> {
public:
    using PhValueObject::PhValueObject;
    static void describe(rt::ClassBuilder<PhTransformObject>& c);
};

} // namespace physics::common::math

// A value that is not a PhTransformObject converts to a default transform, whose R is not the
// identity.
template <>
struct rt::ValueTraits<physics::common::math::PhTransform> : physics::common::math::PhValueTraits<physics::common::math::PhTransformObject> {};
