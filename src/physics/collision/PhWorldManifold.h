#pragma once

#include <array>

#include "physics/common/PhSettings.h"
#include "physics/common/math/PhTransform.h"
#include "physics/common/math/PhVec2.h"
#include "runtime/Object.h"

namespace physics::collision {

class PhManifold;

// A manifold in world coordinates: the normal points from A to B.
class PhWorldManifold : public rt::Object {
public:
    common::math::PhVec2 m_normal;
    std::array<common::math::PhVec2, common::PhSettings::ph_maxManifoldPoints> m_points{};

    void reset();
    // Leaves everything as it was for a manifold without points.
    void initialize(const PhManifold& manifold, const common::math::PhTransform& xfA, double radiusA,
                    const common::math::PhTransform& xfB, double radiusB);
    // The midpoint of the first two points (a point not in use reads as (0, 0)).
    common::math::PhVec2 getPoint() const;

    static void describe(rt::ClassBuilder<PhWorldManifold>& c);
};

} // namespace physics::collision
