#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "physics/common/math/PhVec2.h"
#include "runtime/Object.h"

namespace physics::collision {

namespace shapes {
class PhShape;
}

// A convex shape as the distance routine sees it: a vertex set and a radius.
class PhDistanceProxy : public rt::Object {
public:
    // For a polygon this points at the polygon's own vertices (shared, not copied), so the proxy
    // is valid only while the polygon lives unchanged; circles and edges are copied into m_own.
    const common::math::PhVec2* m_vertices = nullptr;
    int32_t m_count = 0;
    double m_radius = 0;

    PhDistanceProxy() = default;
    PhDistanceProxy(const PhDistanceProxy& other) : rt::Object() { *this = other; }
    PhDistanceProxy& operator=(const PhDistanceProxy& other);

    // Fails with "Assertion Failed" for a shape that is no circle, polygon or edge.
    void set(const shapes::PhShape& shape);
    // A copy that owns its vertices: a proxy the engine filled crosses by name only as this. A
    // polygon's vertices are copied while the polygon still has them where this proxy points;
    // otherwise the copy has none.
    PhDistanceProxy ownCopy() const;
    // The first vertex with the largest dot product with d.
    int32_t getSupport(const common::math::PhVec2& d) const;
    const common::math::PhVec2& getSupportVertex(const common::math::PhVec2& d) const;
    int32_t getVertexCount() const { return m_count; }
    // Fails with "Assertion Failed" outside 0 .. count - 1.
    const common::math::PhVec2& getVertex(int32_t index) const;

    static void describe(rt::ClassBuilder<PhDistanceProxy>& c);

    // Vertices readable at m_vertices: a count written by name never reaches past them.
    int32_t m_available = 0;
    // Keeps alive what a proxy filled by name points into (the shape, or a list of vertices).
    std::shared_ptr<const void> m_held;
    // The shape set() read, not held: a polygon's vertices stay its own.
    const shapes::PhShape* m_source = nullptr;

private:
    std::array<common::math::PhVec2, 2> m_own{};
};

} // namespace physics::collision
