#pragma once

#include <memory>

#include "physics/common/math/PhMat33.h"
#include "runtime/ValueTraits.h"

namespace physics::common::math {

// How a matrix is seen by name ("physics.common.math.PhMat33"). A 3x3 matrix is a value in the engine,
// so reading one by name gives a boxed copy, and writing one copies the box's value in.
class PhMat33Object : public rt::Object {
public:
    PhMat33 value;

    PhMat33Object() = default;
    explicit PhMat33Object(const PhMat33& v) : value(v) {}

    static void describe(rt::ClassBuilder<PhMat33Object>& c);
};

} // namespace physics::common::math

namespace rt {

template <>
struct ValueTraits<physics::common::math::PhMat33> {
    static Dynamic toDynamic(const physics::common::math::PhMat33& v) {
        return Dynamic(Ref<Object>(std::make_shared<physics::common::math::PhMat33Object>(v)));
    }
    // Anything but a boxed matrix reads as the default matrix.
    static physics::common::math::PhMat33 fromDynamic(const Dynamic& v) {
        auto box = v.objectAs<physics::common::math::PhMat33Object>();
        return box ? box->value : physics::common::math::PhMat33();
    }
};

} // namespace rt
