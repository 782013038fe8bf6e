#pragma once

#include <memory>

#include <cstdint>

#include "physics/common/math/PhTransform.h"
#include "physics/common/math/PhVec2.h"
#include "runtime/Object.h"

namespace physics::collision {

class PhDistanceProxy;
class PhSimplexCache;

// The signed separation of two proxies along the axis a distance query found: between two points,
// or from a face of A (or of B) to the other shape's deepest vertex.
class PhSeparationFunction : public rt::Object {
public:
    static constexpr int32_t e_points = 1;
    static constexpr int32_t e_faceA = 2;
    static constexpr int32_t e_faceB = 4;

    // The proxies are the caller's and must outlive every evaluate.
    const PhDistanceProxy* m_proxyA = nullptr;
    const PhDistanceProxy* m_proxyB = nullptr;
    // Keeps alive the proxies given by name, which the function only points at.
    std::shared_ptr<const void> m_heldA;
    std::shared_ptr<const void> m_heldB;
    int32_t m_type = 0;
    common::math::PhVec2 m_localPoint;
    common::math::PhVec2 m_axis;

    // Fails with "Assertion Failed" unless the cache holds one or two vertices.
    void initialize(const PhSimplexCache& cache, const PhDistanceProxy& proxyA,
                    const common::math::PhTransform& transformA, const PhDistanceProxy& proxyB,
                    const common::math::PhTransform& transformB);
    // Positive means apart.
    double evaluate(const common::math::PhTransform& transformA, const common::math::PhTransform& transformB) const;

    static void describe(rt::ClassBuilder<PhSeparationFunction>& c);
};

} // namespace physics::collision
