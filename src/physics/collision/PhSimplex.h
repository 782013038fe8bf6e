#pragma once

#include <array>
#include <cstdint>

#include "physics/collision/PhSimplexVertex.h"
#include "physics/common/math/PhTransform.h"
#include "physics/common/math/PhVec2.h"
#include "runtime/Object.h"

namespace physics::collision {

class PhDistanceProxy;
class PhSimplexCache;

// The GJK simplex of up to three vertices. The operations fail with "Assertion Failed" for a
// vertex count they do not handle.
class PhSimplex : public rt::Object {
public:
    std::array<PhSimplexVertex, 3> m_vertices{};
    int32_t m_count = 0;

    PhSimplexVertex& m_v1() { return m_vertices[0]; }
    PhSimplexVertex& m_v2() { return m_vertices[1]; }
    PhSimplexVertex& m_v3() { return m_vertices[2]; }

    void readCache(const PhSimplexCache& cache, const PhDistanceProxy& proxyA, const common::math::PhTransform& transformA,
                   const PhDistanceProxy& proxyB, const common::math::PhTransform& transformB);
    void writeCache(PhSimplexCache& cache) const;
    common::math::PhVec2 getSearchDirection() const;
    common::math::PhVec2 getClosestPoint() const;
    void getWitnessPoints(common::math::PhVec2& pA, common::math::PhVec2& pB) const;
    double getMetric() const;
    // Reduce to the sub-simplex closest to the origin and set the weights.
    void solve2();
    void solve3();

    static void describe(rt::ClassBuilder<PhSimplex>& c);
};

} // namespace physics::collision
