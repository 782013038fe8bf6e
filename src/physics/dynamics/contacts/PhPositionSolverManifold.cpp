/*
 * Turns a contact constraint's body-local points into a world-space normal, contact points and
 * separations, using the bodies' transforms at the moment of the call. The constraint's type
 * decides which body carries the reference geometry, and the other body's points are measured
 * against it.
 */
#include "physics/dynamics/contacts/PhPositionSolverManifold.h"

#include <cmath>

#include "physics/collision/PhManifold.h"
#include "physics/common/math/PhMath.h"
#include "physics/dynamics/PhBody.h"
#include "physics/dynamics/contacts/PhContactConstraint.h"

namespace physics::dynamics::contacts {

using collision::PhManifold;
using common::math::PhMath;
using common::math::PhVec2;

void PhPositionSolverManifold::initialize(const PhContactConstraint& cc) {
    common::PhSettings::phAssert(cc.pointCount > 0);
    const auto& xfA = cc.bodyA->m_xf;
    const auto& xfB = cc.bodyB->m_xf;
    switch (cc.type) {
    case PhManifold::e_circles: {
        const PhVec2 pointA = PhMath::mulX(xfA, cc.localPoint);
        const PhVec2 pointB = PhMath::mulX(xfB, cc.points[0].localPoint);
        const PhVec2 d = pointB - pointA;
        const double dd = PhMath::dot(d, d);
        if (dd > 0) {
            const double len = std::sqrt(dd);
            m_normal.set(d.x / len, d.y / len);
        } else {
            // Coincident centres give no direction, and dividing by a zero length would give NaN,
            // so a fixed unit normal is used. The separation then comes out as minus the radius.
            m_normal.set(1, 0);
        }
        m_points[0] = 0.5 * (pointA + pointB);
        // With centres 1.5 apart and a radius of 2 this gives -0.5, an overlap of 0.5.
        m_separations[0] = PhMath::dot(d, m_normal) - cc.radius;
        break;
    }
    case PhManifold::e_faceA: {
        m_normal = PhMath::mulMV(xfA.R, cc.localPlaneNormal);
        const PhVec2 planePoint = PhMath::mulX(xfA, cc.localPoint);
        for (int32_t i = 0; i < cc.pointCount; ++i) {
            const PhVec2 clipPoint = PhMath::mulX(xfB, cc.points[i].localPoint);
            m_separations[i] = PhMath::dot(clipPoint - planePoint, m_normal) - cc.radius;
            m_points[i] = clipPoint;
        }
        break;
    }
    case PhManifold::e_faceB: {
        m_normal = PhMath::mulMV(xfB.R, cc.localPlaneNormal);
        const PhVec2 planePoint = PhMath::mulX(xfB, cc.localPoint);
        for (int32_t i = 0; i < cc.pointCount; ++i) {
            const PhVec2 clipPoint = PhMath::mulX(xfA, cc.points[i].localPoint);
            // Measured along B's own face normal, so it has to come before the flip below;
            // flipping first would reverse the sign of the distance.
            m_separations[i] = PhMath::dot(clipPoint - planePoint, m_normal) - cc.radius;
            m_points[i] = clipPoint;
        }
        // Points from A to B like the other types.
        m_normal.negativeSelf();
        break;
    }
    default:
        break;
    }
}

} // namespace physics::dynamics::contacts
