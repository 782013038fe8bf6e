#pragma once

#include <cstdint>

#include "physics/common/math/PhVec2.h"
#include "runtime/Object.h"

namespace physics::dynamics::contacts {

// The reference face of the polygon-edge collider, as a record reached by name (the collider keeps
// its own on its stack).
class ReferenceFace : public rt::Object {
public:
    int32_t i1 = 0, i2 = 0;
    common::math::PhVec2 v1, v2, normal, sideNormal1, sideNormal2;
    double sideOffset1 = 0, sideOffset2 = 0;

    static void describe(rt::ClassBuilder<ReferenceFace>& c);
};

} // namespace physics::dynamics::contacts
