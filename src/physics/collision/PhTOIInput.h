#pragma once

#include "physics/collision/PhDistanceProxy.h"
#include "physics/common/math/PhSweep.h"

namespace physics::collision {

// Two proxies moving over one step; tolerance is how far short of touching they may stop.
class PhTOIInput {
public:
    PhDistanceProxy proxyA;
    PhDistanceProxy proxyB;
    common::math::PhSweep sweepA;
    common::math::PhSweep sweepB;
    double tolerance = 0;
};

} // namespace physics::collision
