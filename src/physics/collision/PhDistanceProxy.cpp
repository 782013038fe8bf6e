#include "physics/collision/PhDistanceProxy.h"

#include <algorithm>

#include "physics/collision/shapes/PhCircleShape.h"
#include "physics/collision/shapes/PhEdgeShape.h"
#include "physics/collision/shapes/PhPolygonShape.h"
#include "physics/common/PhSettings.h"
#include "physics/common/math/PhMath.h"

namespace physics::collision {

using common::PhSettings;
using common::math::PhMath;
using common::math::PhVec2;
using shapes::PhCircleShape;
using shapes::PhEdgeShape;
using shapes::PhPolygonShape;
using shapes::PhShape;

PhDistanceProxy& PhDistanceProxy::operator=(const PhDistanceProxy& other) {
    m_own = other.m_own;
    m_count = other.m_count;
    m_radius = other.m_radius;
    // A copied proxy of a circle or an edge must read its own copy of the vertices.
    m_vertices = other.m_vertices == other.m_own.data() ? m_own.data() : other.m_vertices;
    return *this;
}

void PhDistanceProxy::set(const PhShape& shape) {
    switch (shape.getType()) {
    case PhShape::e_circleShape:
        m_own[0] = static_cast<const PhCircleShape&>(shape).m_p;
        m_vertices = m_own.data();
        m_count = 1;
        break;
    case PhShape::e_polygonShape: {
        const auto& polygon = static_cast<const PhPolygonShape&>(shape);
        m_vertices = polygon.m_vertices.data();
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
}

int32_t PhDistanceProxy::getSupport(const PhVec2& d) const {
    int32_t best = 0;
    double bestValue = m_count > 0 ? PhMath::dot(m_vertices[0], d) : 0;
    for (int32_t i = 1; i < m_count; ++i) {
        double value = PhMath::dot(m_vertices[i], d);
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

} // namespace physics::collision
