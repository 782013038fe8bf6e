#pragma once

#include "physics/collision/PhDistanceProxy.h"
#include "physics/common/math/PhTransform.h"

namespace physics::collision {

class PhDistanceInput {
public:
    PhDistanceProxy proxyA;
    PhDistanceProxy proxyB;
    common::math::PhTransform transformA;
    common::math::PhTransform transformB;
    bool useRadii = false;
};

} // namespace physics::collision
