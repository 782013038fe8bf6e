/*
 * Checks the contact manifolds that the narrow phase builds for circles and polygons, along with
 * segment clipping and box overlap. Shapes are placed by a small transform helper, a collide
 * routine fills a manifold, and the test reads its type, reference plane, points and ids. Several
 * tests pass the same manifold to a second call that should find nothing, so each routine has to
 * reset the point count itself.
 */
#include "physics/collision/PhCollision.h"

#include <gtest/gtest.h>

#include <cmath>

#include "physics/PhVec2Printer.h"
#include "physics/collision/PhAABB.h"
#include "physics/collision/PhManifold.h"
#include "physics/collision/shapes/PhCircleShape.h"
#include "physics/collision/shapes/PhPolygonShape.h"
#include "physics/common/math/PhMath.h"

using namespace physics::collision;
using namespace physics::collision::shapes;
using namespace physics::common::math;

namespace {

PhTransform at(double x, double y, double angle = 0) { return PhTransform(PhVec2(x, y), PhMat22::fromAngle(angle)); }

// For values that pass through a rotation or a normalisation, where exact equality would fail on
// rounding.
void expectNear(const PhVec2& v, double x, double y) {
    EXPECT_NEAR(v.x, x, 1e-12);
    EXPECT_NEAR(v.y, y, 1e-12);
}

} // namespace

TEST(PhCollision, CirclesTouchingExactlyCollide) {
    PhCircleShape a(1), b(1);
    // An offset in b's own frame: placed at x = 1.5 its centre is at 2, exactly the sum of the
    // radii, which still counts as touching.
    b.m_p.set(0.5, 0);
    PhManifold m;
    PhCollision::collideCircles(m, a, at(0, 0), b, at(1.5, 0));
    ASSERT_EQ(m.m_pointCount, 1);
    EXPECT_EQ(m.m_type, PhManifold::e_circles);
    EXPECT_EQ(m.m_points[0].m_localPoint, PhVec2(0.5, 0));
    PhCollision::collideCircles(m, a, at(0, 0), b, at(1.5000001, 0));
    EXPECT_EQ(m.m_pointCount, 0);
}

TEST(PhCollision, CircleCentreOnAFaceLine) {
    PhPolygonShape box;
    box.setAsBox(1, 1);
    PhCircleShape c(0.5);
    PhManifold m;
    // The centre lies on the face x = 1 itself, so its separation from that face is zero. The
    // normal must come from the face, and the reference point is the face's midpoint (1, 0).
    PhCollision::collidePolygonAndCircle(m, box, at(0, 0), c, at(1, 0));
    ASSERT_EQ(m.m_pointCount, 1);
    EXPECT_EQ(m.m_type, PhManifold::e_faceA);
    EXPECT_EQ(m.m_localPlaneNormal, PhVec2(1, 0));
    EXPECT_EQ(m.m_localPoint, PhVec2(1, 0));
}

TEST(PhCollision, CircleBeyondAVertexTakesTheVertexNormal) {
    PhPolygonShape box;
    box.setAsBox(1, 1);
    PhCircleShape c(0.5);
    PhManifold m;
    // The centre is 0.3 * sqrt(2), about 0.42, from the corner (1, 1), within the radius 0.5. At
    // 1.4 it is about 0.57 away and misses, although each single face is only 0.4 away.
    PhCollision::collidePolygonAndCircle(m, box, at(0, 0), c, at(1.3, 1.3));
    ASSERT_EQ(m.m_pointCount, 1);
    expectNear(m.m_localPlaneNormal, 1 / std::sqrt(2.0), 1 / std::sqrt(2.0));
    EXPECT_EQ(m.m_localPoint, PhVec2(1, 1));
    PhCollision::collidePolygonAndCircle(m, box, at(0, 0), c, at(1.4, 1.4));
    EXPECT_EQ(m.m_pointCount, 0);
}

TEST(PhCollision, CircleBesideAFaceInATurnedPolygon) {
    PhPolygonShape box;
    box.setAsBox(1, 1);
    PhCircleShape c(0.5);
    PhManifold m;
    // The polygon is turned a quarter; the circle sits just above its local right face.
    PhCollision::collidePolygonAndCircle(m, box, at(0, 0, M_PI / 2), c, at(0.2, 1.3));
    ASSERT_EQ(m.m_pointCount, 1);
    // Turning (0.2, 1.3) back by a quarter gives (1.3, -0.2) in the polygon's frame, 0.3 outside
    // its right face. The manifold holds that local normal, not the world one.
    expectNear(m.m_localPlaneNormal, 1, 0);
    expectNear(m.m_localPoint, 1, 0);
}

TEST(PhCollision, EqualBoxesFaceToFaceKeepAAsReference) {
    PhPolygonShape a, b;
    a.setAsBox(1, 1);
    b.setAsBox(1, 1);
    PhManifold m;
    PhCollision::collidePolygons(m, a, at(0, 0), b, at(1.9, 0));
    // Both boxes offer a face with the same separation of -0.1, and a tie goes to A, so the choice
    // does not depend on rounding.
    EXPECT_EQ(m.m_type, PhManifold::e_faceA);
    ASSERT_EQ(m.m_pointCount, 2);
    EXPECT_EQ(m.m_localPlaneNormal, PhVec2(1, 0));
    EXPECT_EQ(m.m_localPoint, PhVec2(1, 0));
    for (int i = 0; i < 2; ++i) {
        // Points are stored in the frame of the polygon that is not the reference, so x = -1 is
        // B's left face.
        EXPECT_NEAR(m.m_points[i].m_localPoint.x, -1, 1e-12);
        EXPECT_EQ(m.m_points[i].m_id.features.get_flip(), 0);
        EXPECT_EQ(m.m_points[i].m_id.features.get_referenceEdge(), 1);
    }
    // The two points share a reference edge, so other features must tell their ids apart.
    EXPECT_NE(m.m_points[0].m_id.get_key(), m.m_points[1].m_id.get_key());
    PhCollision::collidePolygons(m, a, at(0, 0), b, at(2.1, 0));
    EXPECT_EQ(m.m_pointCount, 0);
}

TEST(PhCollision, DeeperFaceOfBBecomesTheReference) {
    PhPolygonShape diamond, wall;
    diamond.setAsOrientedBox(0.5, 0.5, PhVec2(0, 0), M_PI / 4); // a corner pokes out at x = 0.707
    wall.setAsBox(2, 2);
    PhManifold m;
    PhCollision::collidePolygons(m, diamond, at(0, 0), wall, at(2.6, 0));
    EXPECT_EQ(m.m_type, PhManifold::e_faceB);
    // The wall's left face is at x = 0.6 and only the diamond's corner at 0.707 is behind it. The
    // other end of the incident edge lies in front and is dropped.
    ASSERT_EQ(m.m_pointCount, 1);
    EXPECT_EQ(m.m_localPlaneNormal, PhVec2(-1, 0));
    EXPECT_EQ(m.m_points[0].m_id.features.get_flip(), 1);
    // The flip is in the key's top byte. The cast to unsigned comes before the shift so that no
    // sign bits are pulled in.
    EXPECT_EQ(static_cast<uint32_t>(m.m_points[0].m_id.get_key()) >> 24, 1u);
    expectNear(m.m_points[0].m_localPoint, std::sqrt(0.5), 0);
}

TEST(PhCollision, ClipKeepsTheIdOfTheVertexOutsideThePlane) {
    PhCollision::ClipPair in;
    in[0].v.set(-1, 0);
    in[0].id.set_key(10);
    in[1].v.set(1, 0);
    in[1].id.set_key(20);
    PhCollision::ClipPair out;
    // Keep x <= 0: vertex 1 is outside, the cut point takes its id.
    EXPECT_EQ(PhCollision::clipSegmentToLine(out, in, PhVec2(1, 0), 0), 2);
    EXPECT_EQ(out[0].id.get_key(), 10);
    EXPECT_EQ(out[1].v, PhVec2(0, 0));
    EXPECT_EQ(out[1].id.get_key(), 20);
    // Keep x >= 0: vertex 0 is outside.
    EXPECT_EQ(PhCollision::clipSegmentToLine(out, in, PhVec2(-1, 0), 0), 2);
    // Kept vertices are written first and the cut point after them, so the order is reversed
    // against the input here.
    EXPECT_EQ(out[0].id.get_key(), 20);
    EXPECT_EQ(out[1].id.get_key(), 10);
    // Keeps x <= -5, which neither end satisfies, so nothing is output.
    EXPECT_EQ(PhCollision::clipSegmentToLine(out, in, PhVec2(1, 0), -5), 0);
}

TEST(PhCollision, EmptyPolygonsCollideWithNothing) {
    PhPolygonShape empty, box;
    box.setAsBox(1, 1);
    PhCircleShape c(1);
    PhManifold m;
    // A leftover count from an earlier use; both routines must clear it even when they return
    // early for a polygon without vertices.
    m.m_pointCount = 2;
    PhCollision::collidePolygons(m, empty, at(0, 0), box, at(0, 0));
    EXPECT_EQ(m.m_pointCount, 0);
    PhCollision::collidePolygonAndCircle(m, empty, at(0, 0), c, at(0, 0));
    EXPECT_EQ(m.m_pointCount, 0);
}

TEST(PhCollision, BoxesSharingACornerOverlap) {
    EXPECT_TRUE(PhCollision::testOverlap(PhAABB(PhVec2(0, 0), PhVec2(1, 1)), PhAABB(PhVec2(1, 1), PhVec2(2, 2))));
    EXPECT_FALSE(PhCollision::testOverlap(PhAABB(PhVec2(0, 0), PhVec2(1, 1)), PhAABB(PhVec2(1, 1.1), PhVec2(2, 2))));
}
