#pragma once

#include <memory>

#include "physics/common/math/PhSweep.h"
#include "runtime/ValueTraits.h"

namespace physics::common::math {

// How a sweep is seen by name ("physics.common.math.PhSweep"). A sweep is a value in the engine,
// so reading one by name gives a boxed copy, and writing one copies the box's value in.
class PhSweepObject : public rt::Object {
public:
    PhSweep value;

    PhSweepObject() = default;
    explicit PhSweepObject(const PhSweep& v) : value(v) {}

    static void describe(rt::ClassBuilder<PhSweepObject>& c);
};

} // namespace physics::common::math

namespace rt {

template <>
struct ValueTraits<physics::common::math::PhSweep> {
    static Dynamic toDynamic(const physics::common::math::PhSweep& v) {
        return Dynamic(Ref<Object>(std::make_shared<physics::common::math::PhSweepObject>(v)));
    }
    // Anything but a boxed sweep reads as the default sweep.
    static physics::common::math::PhSweep fromDynamic(const Dynamic& v) {
        auto box = v.objectAs<physics::common::math::PhSweepObject>();
        return box ? box->value : physics::common::math::PhSweep();
    }
};

} // namespace rt
