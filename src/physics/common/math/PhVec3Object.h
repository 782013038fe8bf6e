#pragma once

#include <memory>

#include "physics/common/math/PhVec3.h"
#include "runtime/ValueTraits.h"

namespace physics::common::math {

// How a vector is seen by name ("physics.common.math.PhVec3"). A 3D vector is a value in the engine,
// so reading one by name gives a boxed copy, and writing one copies the box's value in.
class PhVec3Object : public rt::Object {
public:
    PhVec3 value;

    PhVec3Object() = default;
    explicit PhVec3Object(const PhVec3& v) : value(v) {}

    static void describe(rt::ClassBuilder<PhVec3Object>& c);
};

} // namespace physics::common::math

namespace rt {

template <>
struct ValueTraits<physics::common::math::PhVec3> {
    static Dynamic toDynamic(const physics::common::math::PhVec3& v) {
        return Dynamic(Ref<Object>(std::make_shared<physics::common::math::PhVec3Object>(v)));
    }
    // Anything but a boxed vector reads as the default vector.
    static physics::common::math::PhVec3 fromDynamic(const Dynamic& v) {
        auto box = v.objectAs<physics::common::math::PhVec3Object>();
        return box ? box->value : physics::common::math::PhVec3();
    }
};

} // namespace rt
