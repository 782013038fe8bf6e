/*
 * Bundles what one distance query reads: two proxies with local vertices, the transforms that
 * place them in the world, and the radius switch.
 */
#pragma once

#include "physics/collision/PhDistanceProxy.h"
#include "physics/common/math/PhTransform.h"
#include "runtime/Object.h"

namespace physics::collision {

class PhDistanceInput : public rt::Object {
public:
    PhDistanceProxy proxyA;
    PhDistanceProxy proxyB;
    common::math::PhTransform transformA;
    common::math::PhTransform transformB;
    // When false, the proxies' m_radius values are ignored.
    bool useRadii = false;

    static void describe(rt::ClassBuilder<PhDistanceInput>& c);
};

} // namespace physics::collision
