#pragma once

#include <memory>

#include "physics/common/math/PhMat22.h"
#include "runtime/ValueTraits.h"

namespace physics::common::math {

// How a matrix is seen by name ("physics.common.math.PhMat22"). A 2x2 matrix is a value in the engine,
// so reading one by name gives a boxed copy, and writing one copies the box's value in.
class PhMat22Object : public rt::Object {
public:
    PhMat22 value;

    PhMat22Object() = default;
    explicit PhMat22Object(const PhMat22& v) : value(v) {}

    static void describe(rt::ClassBuilder<PhMat22Object>& c);
};

} // namespace physics::common::math

namespace rt {

template <>
struct ValueTraits<physics::common::math::PhMat22> {
    static Dynamic toDynamic(const physics::common::math::PhMat22& v) {
        return Dynamic(Ref<Object>(std::make_shared<physics::common::math::PhMat22Object>(v)));
    }
    // Anything but a boxed matrix reads as the default matrix.
    static physics::common::math::PhMat22 fromDynamic(const Dynamic& v) {
        auto box = v.objectAs<physics::common::math::PhMat22Object>();
        return box ? box->value : physics::common::math::PhMat22();
    }
};

} // namespace rt
