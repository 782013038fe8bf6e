#pragma once

#include <memory>

#include "physics/common/math/PhVec2.h"
#include "runtime/ValueTraits.h"

namespace physics::common::math {

// How a vector is seen by name ("physics.common.math.PhVec2"). Vectors are values in the engine,
// so reading a vector field by name gives a boxed copy, and writing one copies the box's value in.
class PhVec2Object : public rt::Object {
public:
    PhVec2 value;

    PhVec2Object() = default;
    explicit PhVec2Object(const PhVec2& v) : value(v) {}

    static void describe(rt::ClassBuilder<PhVec2Object>& c);
};

} // namespace physics::common::math

namespace rt {

template <>
struct ValueTraits<physics::common::math::PhVec2> {
    static Dynamic toDynamic(const physics::common::math::PhVec2& v) {
        return Dynamic(Ref<Object>(std::make_shared<physics::common::math::PhVec2Object>(v)));
    }
    // Anything but a boxed vector reads as (0, 0).
    static physics::common::math::PhVec2 fromDynamic(const Dynamic& v) {
        auto box = v.objectAs<physics::common::math::PhVec2Object>();
        return box ? box->value : physics::common::math::PhVec2();
    }
};

} // namespace rt
