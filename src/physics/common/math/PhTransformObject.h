#pragma once

#include <memory>

#include "physics/common/math/PhTransform.h"
#include "runtime/ValueTraits.h"

namespace physics::common::math {

// How a transform is seen by name ("physics.common.math.PhTransform"). A transform is a value in the engine,
// so reading one by name gives a boxed copy, and writing one copies the box's value in.
class PhTransformObject : public rt::Object {
public:
    PhTransform value;

    PhTransformObject() = default;
    explicit PhTransformObject(const PhTransform& v) : value(v) {}

    static void describe(rt::ClassBuilder<PhTransformObject>& c);
};

} // namespace physics::common::math

namespace rt {

template <>
struct ValueTraits<physics::common::math::PhTransform> {
    static Dynamic toDynamic(const physics::common::math::PhTransform& v) {
        return Dynamic(Ref<Object>(std::make_shared<physics::common::math::PhTransformObject>(v)));
    }
    // Anything but a boxed transform reads as the default transform.
    static physics::common::math::PhTransform fromDynamic(const Dynamic& v) {
        auto box = v.objectAs<physics::common::math::PhTransformObject>();
        return box ? box->value : physics::common::math::PhTransform();
    }
};

} // namespace rt
