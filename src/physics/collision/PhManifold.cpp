#include "physics/collision/PhManifold.h"

namespace physics::collision {

void PhManifold::reset() {
    for (PhManifoldPoint& p : m_points) p.reset();
    m_localPlaneNormal.setZero();
    m_localPoint.setZero();
    m_type = 0;
    m_pointCount = 0;
}

void PhManifold::set(const PhManifold& other) {
    m_pointCount = other.m_pointCount;
    for (size_t i = 0; i < m_points.size(); ++i) m_points[i].set(other.m_points[i]);
    m_localPlaneNormal = other.m_localPlaneNormal;
    m_localPoint = other.m_localPoint;
    m_type = other.m_type;
}

} // namespace physics::collision
