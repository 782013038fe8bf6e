/*
 * Presents circles, polygons and edges to the distance routine as one vertex array plus a radius.
 * The array lives in one of three places: inside the proxy for circles and edges, in the polygon
 * itself, or in a list kept alive by m_held. Copying and setting must keep m_vertices, m_count,
 * m_available and m_held in step, since the support search reads straight through the pointer.
 * By-name access switches to held lists so that it does not depend on a polygon's lifetime.
 */
#include "physics/collision/PhDistanceProxy.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "physics/collision/shapes/PhCircleShape.h"
#include "physics/collision/shapes/PhEdgeShape.h"
#include "physics/collision/shapes/PhPolygonShape.h"
#include "physics/common/PhInnerLink.h"
#include "physics/common/PhSettings.h"
#include "physics/common/math/PhBoxArgs.h"
#include "physics/common/math/PhMath.h"
#include "physics/common/math/PhVec2Object.h"
#include "runtime/ByNameError.h"
#include "runtime/Array.h"
#include "runtime/ClassBuilder.h"

namespace physics::collision {

using common::PhSettings;
using common::math::PhMath;
using common::math::PhVec2;
using shapes::PhCircleShape;
using shapes::PhEdgeShape;
using shapes::PhPolygonShape;
using shapes::PhShape;

// The copy constructor runs through here as well. A pointer to a polygon's vertices or to a held
// list is shared as it is, with m_held copied to keep the list alive.
PhDistanceProxy& PhDistanceProxy::operator=(const PhDistanceProxy& other) {
    m_own = other.m_own;
    m_count = other.m_count;
    m_radius = other.m_radius;
    m_available = other.m_available;
    m_held = other.m_held;
    m_source = other.m_source;
    // A copied proxy of a circle or an edge must read its own copy of the vertices.
    m_vertices = other.m_vertices == other.m_own.data() ? m_own.data() : other.m_vertices;
    return *this;
}

void PhDistanceProxy::set(const PhShape& shape) {
    switch (shape.getType()) {
    case PhShape::e_circleShape:
        // A circle is a single point, its centre, with the extent carried by m_radius.
        m_own[0] = static_cast<const PhCircleShape&>(shape).m_p;
        m_vertices = m_own.data();
        m_count = 1;
        break;
    case PhShape::e_polygonShape: {
        const auto& polygon = static_cast<const PhPolygonShape&>(shape);
        m_vertices = polygon.m_vertices.data();
        // The smaller of the two counts, so a polygon claiming 4 vertices but storing 3 yields 3
        // and reads stay inside its array.
        m_count = std::min<int32_t>(polygon.m_vertexCount, static_cast<int32_t>(polygon.m_vertices.size()));
        break;
    }
    case PhShape::e_edgeShape: {
        const auto& edge = static_cast<const PhEdgeShape&>(shape);
        m_own[0] = edge.m_v1;
        m_own[1] = edge.m_v2;
        m_vertices = m_own.data();
        m_count = 2;
        break;
    }
    default:
        PhSettings::phAssert(false);
    }
    m_radius = shape.m_radius;
    m_available = m_count;
    // Releases a list from earlier use; m_vertices already points elsewhere by now.
    m_held.reset();
    // Remembered without ownership so that ownCopy can check whether the polygon still has its
    // vertices at m_vertices.
    m_source = &shape;
}

PhDistanceProxy PhDistanceProxy::ownCopy() const {
    PhDistanceProxy copy(*this);
    // Inline vertices were duplicated by the copy, a held list is shared safely through m_held,
    // and an empty proxy has nothing to copy.
    if (m_vertices == m_own.data() || m_held || m_count <= 0) return copy;
    const PhVec2* at = common::innerLink<PhPolygonShape>(m_source, m_vertices, static_cast<std::size_t>(m_count),
                                                         [](const PhPolygonShape& polygon) {
                                                             return std::pair(polygon.m_vertices.data(),
                                                                              polygon.m_vertices.size());
                                                         });
    auto vertices = std::make_shared<std::vector<PhVec2>>();
    if (at) vertices->assign(at, at + m_count);
    // Taken after the list is filled, because filling may allocate. Moving the shared pointer
    // below leaves the elements where they are.
    copy.m_vertices = vertices->data();
    // Counted from the list, so the copy is empty rather than dangling when the polygon's vertices
    // could not be found.
    copy.m_count = copy.m_available = static_cast<int32_t>(vertices->size());
    copy.m_held = std::move(vertices);
    return copy;
}

// Linear scan over the vertices, with d in the same local frame as they are. An empty proxy
// returns 0, an index that getVertex then rejects.
int32_t PhDistanceProxy::getSupport(const PhVec2& d) const {
    int32_t best = 0;
    double bestValue = m_count > 0 ? PhMath::dot(m_vertices[0], d) : 0;
    for (int32_t i = 1; i < m_count; ++i) {
        double value = PhMath::dot(m_vertices[i], d);
        // Strictly greater, so ties keep the earliest index: products 3, 5, 5 give index 1. This
        // makes equal inputs return the same index, which the distance loop's repeat test relies
        // on.
        if (value > bestValue) {
            best = i;
            bestValue = value;
        }
    }
    return best;
}

const PhVec2& PhDistanceProxy::getSupportVertex(const PhVec2& d) const { return getVertex(getSupport(d)); }

const PhVec2& PhDistanceProxy::getVertex(int32_t index) const {
    PhSettings::phAssert(0 <= index && index < m_count);
    return m_vertices[index];
}

void PhDistanceProxy::describe(rt::ClassBuilder<PhDistanceProxy>& c) {
    namespace ba = common::math::boxargs;
    using T = PhDistanceProxy;
    c.name("physics.collision.PhDistanceProxy")
        // A polygon's vertices are copied: a polygon rebuilt later may move its own, and a proxy
        // made by name must never read where they were.
        .rawMethod("set", [](T& p, const rt::Args& a) {
            auto shape = a.empty() ? nullptr : a[0].objectAs<PhShape>();
            // A missing argument or one that is no shape is reported before the proxy is touched.
            if (!shape) rt::argumentError("PhDistanceProxy.set", 1);
            p.set(*shape);
            if (shape->getType() == PhShape::e_polygonShape) {
                auto vertices = std::make_shared<std::vector<PhVec2>>(p.m_vertices, p.m_vertices + p.m_count);
                p.m_vertices = vertices->data();
                // Besides keeping the list alive, this makes ownCopy share the list instead of
                // looking for the polygon again.
                p.m_held = vertices;
            }
            return rt::Dynamic();
        })
        .rawMethod("getSupport", [](T& p, const rt::Args& a) { return rt::Dynamic(p.getSupport(ba::value<PhVec2>(a, 0))); })
        .rawMethod("getSupportVertex",
                   [](T& p, const rt::Args& a) { return rt::toDynamic(p.getSupportVertex(ba::value<PhVec2>(a, 0))); })
        .method("getVertexCount", &T::getVertexCount)
        .rawMethod("getVertex", [](T& p, const rt::Args& a) {
            return rt::toDynamic(p.getVertex(a.empty() ? 0 : rt::fromDynamic<int32_t>(a[0])));
        })
        // Read as copies of the vertices in use; a list written by name becomes the proxy's own.
        .property("m_vertices",
                  [](T& p) {
                      auto list = rt::Array::make();
                      for (int32_t i = 0; i < p.m_count; ++i) list->push(rt::toDynamic(p.m_vertices[i]));
                      return rt::Dynamic(list);
                  },
                  [](T& p, const rt::Dynamic& v) {
                      // Converted in full into a new list before the proxy changes; m_radius is
                      // left alone.
                      auto vertices = std::make_shared<std::vector<PhVec2>>(rt::fromDynamic<std::vector<PhVec2>>(v));
                      p.m_vertices = vertices->data();
                      p.m_count = static_cast<int32_t>(vertices->size());
                      // The upper bound for later writes to m_count: after a list of 5, writing 8
                      // gives 5 and writing -1 gives 0.
                      p.m_available = p.m_count;
                      p.m_held = vertices;
                  })
        .property("m_count", [](T& p) { return rt::Dynamic(p.m_count); },
                  [](T& p, const rt::Dynamic& v) { p.m_count = std::clamp(rt::fromDynamic<int32_t>(v), 0, p.m_available); })
        .field("m_radius", &T::m_radius);
}

} // namespace physics::collision
