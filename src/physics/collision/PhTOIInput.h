#pragma once

#include "physics/collision/PhDistanceProxy.h"
#include "physics/common/math/PhSweep.h"
#include "runtime/Object.h"

namespace physics::collision {

// Two proxies moving over one step; tolerance is how far short of touching they may stop.
class PhTOIInput : public rt::Object {
public:
    PhDistanceProxy proxyA;
    PhDistanceProxy proxyB;
    common::math::PhSweep sweepA;
    common::math::PhSweep sweepB;
    double tolerance = 0;

    static void describe(rt::ClassBuilder<PhTOIInput>& c);
};

} // namespace physics::collision
