/*
 * Collides an edge with a circle and writes at most one contact point. The circle's centre is
 * brought into the edge's frame and falls before the first vertex, past the second, or between
 * them; the matching branch tests the distance and fills the manifold through writePoint. The
 * static vectors are shared by all contacts of this class, so evaluations must not overlap.
 */
#include "physics/dynamics/contacts/PhEdgeAndCircleContact.h"

#include "physics/collision/shapes/PhCircleShape.h"
#include "physics/collision/shapes/PhEdgeShape.h"
#include "physics/common/PhSettings.h"
#include "physics/common/math/PhMath.h"
#include "physics/dynamics/PhBody.h"
#include "physics/dynamics/PhFixture.h"

namespace physics::dynamics::contacts {

using collision::PhContactID;
using collision::PhManifold;
using collision::shapes::PhCircleShape;
using collision::shapes::PhEdgeShape;
using common::math::PhMath;
using common::math::PhTransform;
using common::math::PhVec2;

PhVec2 PhEdgeAndCircleContact::q;
PhVec2 PhEdgeAndCircleContact::p;
PhVec2 PhEdgeAndCircleContact::e;
PhVec2 PhEdgeAndCircleContact::temp1;
PhVec2 PhEdgeAndCircleContact::temp2;
common::math::PhMat22 PhEdgeAndCircleContact::mat;

rt::Ref<PhContact> PhEdgeAndCircleContact::create(const rt::Dynamic&) {
    return std::make_shared<PhEdgeAndCircleContact>();
}

// Fixture A must hold the edge and B the circle; the reference casts throw std::bad_cast
// otherwise.
void PhEdgeAndCircleContact::evaluate() {
    auto& edge = dynamic_cast<const PhEdgeShape&>(*m_fixtureA->m_shape);
    auto& circle = dynamic_cast<const PhCircleShape&>(*m_fixtureB->m_shape);
    phCollideEdgeAndCircle(*m_manifold, edge, m_fixtureA->m_body->m_xf, circle, m_fixtureB->m_body->m_xf);
}

namespace {
void writePoint(PhManifold& manifold, int32_t type, const PhVec2& planeNormal, const PhVec2& localPoint,
                int32_t indexA, int32_t typeA, const PhVec2& circleCenter) {
    manifold.m_type = type;
    manifold.m_localPlaneNormal = planeNormal;
    manifold.m_localPoint = localPoint;
    auto& mp = manifold.m_points[0];
    // The id names the edge feature that was hit, so a contact can be recognised from one step to
    // the next. A circle has one feature, hence index 0.
    mp.m_id.indexA = indexA;
    mp.m_id.indexB = 0;
    mp.m_id.typeA = typeA;
    mp.m_id.typeB = PhContactID::VERTEX;
    mp.m_id.keyFromEdgeFeatures();
    mp.m_localPoint = circleCenter;
    manifold.m_pointCount = 1;
}
} // namespace

void PhEdgeAndCircleContact::phCollideEdgeAndCircle(PhManifold& manifold, const PhEdgeShape& edge,
                                                    const PhTransform& xfA, const PhCircleShape& circle,
                                                    const PhTransform& xfB) {
    // Cleared first, so each early return below means no contact.
    manifold.m_pointCount = 0;
    temp1 = PhMath::mulX(xfB, circle.m_p);
    q = PhMath::mulXT(xfA, temp1);
    m_edge = &edge;
    m_v0 = &edge.m_v0;
    m_v1 = &edge.m_v1;
    m_v2 = &edge.m_v2;
    m_v3 = &edge.m_v3;
    const PhVec2& v1 = edge.m_v1;
    const PhVec2& v2 = edge.m_v2;
    e = v2 - v1;
    // u and v weigh the two ends and sum to e.e. For v1 = (0, 0), v2 = (4, 0) and q = (1, 2), u =
    // 12 and v = 4, so the closest point is (12 * v1 + 4 * v2) / 16 = (1, 0). An edge of no length
    // has v = 0 and is handled as its first vertex.
    const double u = PhMath::dot(e, v2 - q);
    const double v = PhMath::dot(e, q - v1);
    const double radius = edge.m_radius + circle.m_radius;
    const double rr = radius * radius;

    if (v <= 0) {
        p = v1;
        const PhVec2 d = q - p;
        if (PhMath::dot(d, d) > rr) return;
        // With v0 = (-4, 0), v1 = (0, 0) and q = (-1, 1) the product is 4, so the centre lies
        // beside the previous edge, which reports it instead. Without this both edges would.
        if (edge.m_hasVertex0 && PhMath::dot(v1 - edge.m_v0, v1 - q) > 0) return;
        writePoint(manifold, PhManifold::e_circles, PhVec2(), p, 0, PhContactID::VERTEX, circle.m_p);
        return;
    }
    if (u <= 0) {
        p = v2;
        const PhVec2 d = q - p;
        if (PhMath::dot(d, d) > rr) return;
        if (edge.m_hasVertex3 && PhMath::dot(edge.m_v3 - v2, q - v2) > 0) return;
        writePoint(manifold, PhManifold::e_circles, PhVec2(), p, 1, PhContactID::VERTEX, circle.m_p);
        return;
    }
    const double den = PhMath::dot(e, e);
    common::PhSettings::phAssert(den > 0);
    p = (1 / den) * (u * v1 + v * v2);
    const PhVec2 d = q - p;
    if (PhMath::dot(d, d) > rr) return;
    // A perpendicular of the edge, flipped if needed to face the circle, so either side of the
    // edge collides. A centre exactly on the line keeps the unflipped one.
    temp1.set(-e.y, e.x);
    if (PhMath::dot(temp1, q - v1) < 0) temp1.negativeSelf();
    temp1.normalize();
    writePoint(manifold, PhManifold::e_faceA, temp1, v1, 0, PhContactID::FACE, circle.m_p);
}

} // namespace physics::dynamics::contacts
