#pragma once

#include "physics/collision/PhContactID.h"
#include "physics/common/math/PhVec2.h"
#include "runtime/Object.h"

namespace physics::collision {

// One contact point of a manifold; what m_localPoint means depends on the manifold's type.
class PhManifoldPoint : public rt::Object {
public:
    common::math::PhVec2 m_localPoint;
    // Accumulated by the contact solver and carried between steps.
    double m_normalImpulse = 0;
    double m_tangentImpulse = 0;
    PhContactID m_id;

    void reset();
    void set(const PhManifoldPoint& other);

    static void describe(rt::ClassBuilder<PhManifoldPoint>& c);
};

} // namespace physics::collision
