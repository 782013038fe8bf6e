#pragma once

#include <cstdint>

#include "runtime/Object.h"

namespace physics::dynamics {

// Category, mask and group-index filter values. Carried and copied with a fixture; the engine's
// own contact filter decides by collision groups instead.
class PhFilterData : public rt::Object {
public:
    int32_t categoryBits = 1;
    int32_t maskBits = 0xFFFF;
    int32_t groupIndex = 0;

    rt::Ref<PhFilterData> copy() const { return std::make_shared<PhFilterData>(*this); }

    static void describe(rt::ClassBuilder<PhFilterData>& c);
};

} // namespace physics::dynamics
