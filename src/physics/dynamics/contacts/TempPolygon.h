#pragma once

#include <array>
#include <cstdint>

#include "physics/common/math/PhVec2.h"
#include "runtime/Object.h"

namespace physics::dynamics::contacts {

// The polygon in the edge's frame, as a record reached by name (the collider keeps its own on its
// stack). Both arrays always hold their 32 vectors.
class TempPolygon : public rt::Object {
public:
    static constexpr int32_t capacity = 32;
    std::array<common::math::PhVec2, capacity> vertices{};
    std::array<common::math::PhVec2, capacity> normals{};
    int32_t count = 0;

    static void describe(rt::ClassBuilder<TempPolygon>& c);
};

} // namespace physics::dynamics::contacts
