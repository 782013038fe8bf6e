#pragma once

#include <array>
#include <cstdint>

#include "physics/collision/PhManifoldPoint.h"
#include "physics/common/PhSettings.h"
#include "physics/common/math/PhVec2.h"
#include "runtime/Object.h"

namespace physics::collision {

// The contact manifold of a shape pair, in local coordinates:
//   e_circles: m_localPoint is circle A's centre (A's frame); point 0 holds circle B's centre.
//   e_faceA:   m_localPoint and m_localPlaneNormal describe A's reference face; points are on B.
//   e_faceB:   the same with A and B exchanged.
class PhManifold : public rt::Object {
public:
    static constexpr int32_t e_circles = 1;
    static constexpr int32_t e_faceA = 2;
    static constexpr int32_t e_faceB = 4;

    std::array<PhManifoldPoint, common::PhSettings::ph_maxManifoldPoints> m_points;
    common::math::PhVec2 m_localPlaneNormal;
    common::math::PhVec2 m_localPoint;
    int32_t m_type = 0;
    // Only the first m_pointCount points mean anything.
    int32_t m_pointCount = 0;

    void reset();
    // Copies every point, counted or not.
    void set(const PhManifold& other);
    PhManifold copy() const { return *this; }

    static void describe(rt::ClassBuilder<PhManifold>& c);
};

} // namespace physics::collision
