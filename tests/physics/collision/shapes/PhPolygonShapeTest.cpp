/*
 * Checks convex polygons from construction through mass, bounds, ray casts, support points and
 * submerged area to the fitted oriented box. The setters fill the vertices, a normal for each edge
 * and a centroid, which the queries then use; normal i belongs to the edge from vertex i to the
 * next, and points outward when the vertices run counter-clockwise. Setters reject lists with too
 * few vertices or zero-length edges, while winding and convexity are left to validate.
 */
#include "physics/collision/shapes/PhPolygonShape.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "physics/PhVec2Printer.h"
#include "physics/collision/PhAABB.h"
#include "physics/collision/PhOBB.h"
#include "physics/collision/PhRayCastInput.h"
#include "physics/collision/PhRayCastOutput.h"
#include "physics/collision/shapes/PhMassData.h"
#include "physics/common/math/PhMath.h"
#include "runtime/TextError.h"

using namespace physics::collision;
using namespace physics::collision::shapes;
using namespace physics::common::math;

namespace {

PhTransform polygonAt(double x, double y, double angle) { return PhTransform(PhVec2(x, y), PhMat22::fromAngle(angle)); }

void polygonExpectNear(const PhVec2& v, double x, double y, double eps = 1e-12) {
    EXPECT_NEAR(v.x, x, eps);
    EXPECT_NEAR(v.y, y, eps);
}

} // namespace

TEST(PhPolygonShape, BoxGeometryAndMass) {
    PhPolygonShape p;
    p.setAsBox(1, 2);
    ASSERT_EQ(p.getVertexCount(), 4);
    EXPECT_EQ(p.m_vertices[0], PhVec2(-1, -2));
    EXPECT_EQ(p.m_vertices[2], PhVec2(1, 2));
    EXPECT_EQ(p.m_normals[0], PhVec2(0, -1));
    EXPECT_EQ(p.m_normals[3], PhVec2(-1, 0));
    EXPECT_EQ(p.m_centroid, PhVec2(0, 0));
    PhMassData md;
    p.computeMass(md, 1);
    EXPECT_DOUBLE_EQ(md.mass, 8);
    polygonExpectNear(md.center, 0, 0);
    // A solid box has I = m * (w * w + h * h) / 12 about its centre: 8 * (4 + 16) / 12 = 8 * 5 /
    // 3.
    EXPECT_NEAR(md.I, 8.0 * 5 / 3, 1e-12);
}

TEST(PhPolygonShape, TriangleCentroidAndMassAgainstHandValues) {
    // Right triangle with legs 3: area 4.5, centroid (2, 2), inertia about its centroid 4.5;
    // about the origin that is 4.5 + 4.5 * |(2, 2)|^2 = 40.5.
    std::vector<PhVec2> tri{{1, 1}, {4, 1}, {1, 4}};
    // A count of 0 takes the whole list.
    auto p = PhPolygonShape::asVector(tri, 0);
    polygonExpectNear(p->m_centroid, 2, 2);
    PhMassData md;
    p->computeMass(md, 2);
    EXPECT_NEAR(md.mass, 9, 1e-12);
    polygonExpectNear(md.center, 2, 2);
    EXPECT_NEAR(md.I, 2 * 40.5, 1e-9);
    // Edge 1 is the slanted side from (4, 1) to (1, 4).
    polygonExpectNear(p->m_normals[1], 1 / std::sqrt(2.0), 1 / std::sqrt(2.0));
}

TEST(PhPolygonShape, AabbUnderRotationIncludesSkin) {
    PhPolygonShape p;
    p.setAsBox(1, 2);
    PhAABB box;
    p.computeAABB(box, PhMath::phTransform_identity);
    polygonExpectNear(box.lowerBound, -1.005, -2.005);
    polygonExpectNear(box.upperBound, 1.005, 2.005);
    // A quarter turn swaps the half-widths: x spans 10 plus and minus 2.005.
    p.computeAABB(box, polygonAt(10, 0, M_PI / 2));
    polygonExpectNear(box.lowerBound, 7.995, -1.005);
    polygonExpectNear(box.upperBound, 12.005, 1.005);
    p.computeAABB(box, polygonAt(0, 0, M_PI / 4));
    // At 45 degrees a corner reaches (1 + 2) / sqrt(2) along an axis, and the skin is added after
    // the turn.
    double h = 3 / std::sqrt(2.0) + 0.005;
    polygonExpectNear(box.lowerBound, -h, -h);
    polygonExpectNear(box.upperBound, h, h);
}

TEST(PhPolygonShape, RayCast) {
    PhPolygonShape p;
    p.setAsBox(1, 1);
    PhRayCastOutput out;
    ASSERT_TRUE(p.rayCast(out, PhRayCastInput(PhVec2(-3, 0), PhVec2(3, 0)), PhMath::phTransform_identity));
    // The ray is 6 long and meets x = -1 after 2 units.
    EXPECT_NEAR(out.fraction, 1.0 / 3, 1e-15);
    EXPECT_EQ(out.normal, PhVec2(-1, 0));
    // Starting inside, beyond maxFraction, and passing beside are all misses.
    EXPECT_FALSE(p.rayCast(out, PhRayCastInput(PhVec2(0, 0), PhVec2(3, 0)), PhMath::phTransform_identity));
    EXPECT_FALSE(p.rayCast(out, PhRayCastInput(PhVec2(-3, 0), PhVec2(3, 0), 0.3), PhMath::phTransform_identity));
    EXPECT_FALSE(p.rayCast(out, PhRayCastInput(PhVec2(-3, 1.5), PhVec2(3, 1.5)), PhMath::phTransform_identity));
    // Against a turned body the ray meets the local left face, whose normal comes back in world space.
    p.setAsBox(1, 2);
    // The quarter turn puts the local face x = -1 at world y = -1, 2 units along a ray of 6.
    ASSERT_TRUE(p.rayCast(out, PhRayCastInput(PhVec2(5, -3), PhVec2(5, 3)), polygonAt(5, 0, M_PI / 2)));
    polygonExpectNear(out.normal, 0, -1);
    EXPECT_NEAR(out.fraction, 1.0 / 3, 1e-12);
}

TEST(PhPolygonShape, TestPointCountsTheOutline) {
    PhPolygonShape p;
    p.setAsBox(1, 1);
    PhTransform xf = polygonAt(2, 0, 0);
    EXPECT_TRUE(p.testPoint(xf, PhVec2(2.5, 0.5)));
    EXPECT_TRUE(p.testPoint(xf, PhVec2(3, 1)));
    EXPECT_FALSE(p.testPoint(xf, PhVec2(0.5, 0)));
}

TEST(PhPolygonShape, SupportKeepsTheLowerIndexOnTies) {
    PhPolygonShape p;
    p.setAsBox(1, 1);
    // Vertices 1 and 2 both lie at x = 1; a later vertex has to be strictly farther to replace an
    // earlier one.
    EXPECT_EQ(p.getSupport(PhVec2(1, 0)), 1);
    EXPECT_EQ(p.getSupport(PhVec2(-1, 1)), 3);
    EXPECT_EQ(p.getSupportVertex(PhVec2(1, 1)), PhVec2(1, 1));
}

TEST(PhPolygonShape, InvalidVertexListsFailAndLeaveThePolygonIntact) {
    const std::vector<std::vector<PhVec2>> bad{
        {{0, 0}},                          // fewer than two
        {{0, 0}, {1, 0}, {1, 0}, {0, 1}}, // two equal consecutive vertices
        {{0, 0}, {1, 0}, {0, 1}, {0, 0}}, // last equals first: a zero-length closing edge
    };
    // Every list has to be refused without touching the box set just before, so a caller can catch
    // the error and go on using the old shape.
    for (const auto& vs : bad) {
        PhPolygonShape p;
        p.setAsBox(1, 1);
        EXPECT_THROW(p.setAsVector(vs), rt::TextError);
        EXPECT_EQ(p.getVertexCount(), 4);
        EXPECT_EQ(p.m_vertices[2], PhVec2(1, 1));
    }
    PhPolygonShape p;
    std::vector<PhVec2> tri{{0, 0}, {1, 0}, {0, 1}};
    EXPECT_THROW(p.setAsVector(tri, 5), rt::TextError);  // more than the list holds
    // The count is cut to 1, below the minimum of two.
    EXPECT_THROW(p.setAsVector(tri, 1.5), rt::TextError);
    EXPECT_THROW(p.setAsVector(tri, NAN), rt::TextError);
}

TEST(PhPolygonShape, FractionalCountIsTruncated) {
    PhPolygonShape p;
    // 2.7 becomes 2, so the third vertex is dropped and the polygon is a segment.
    p.setAsVector({{0, 0}, {2, 0}, {0, 2}}, 2.7);
    EXPECT_EQ(p.getVertexCount(), 2);
    EXPECT_EQ(p.getVertices().size(), 2u);
    polygonExpectNear(p.m_centroid, 1, 0); // no area: the average of the vertices
}

// asVector takes clockwise and dented lists without failing, so code that needs a proper convex
// polygon has to call validate itself. The point (1, 0.5) makes the dent; a two-vertex edge does
// not pass either.
TEST(PhPolygonShape, ValidateChecksWindingAndConvexity) {
    auto ccw = PhPolygonShape::asVector({{0, 0}, {2, 0}, {2, 2}, {0, 2}}, 0);
    auto cw = PhPolygonShape::asVector({{0, 0}, {0, 2}, {2, 2}, {2, 0}}, 0);
    auto concave = PhPolygonShape::asVector({{0, 0}, {2, 0}, {1, 0.5}, {2, 2}, {0, 2}}, 0);
    EXPECT_TRUE(ccw->validate());
    EXPECT_FALSE(cw->validate());
    EXPECT_FALSE(concave->validate());
    EXPECT_FALSE(PhPolygonShape::asEdge(PhVec2(0, 0), PhVec2(1, 0))->validate());
}

TEST(PhPolygonShape, ZeroAreaKeepsMassDataFinite) {
    auto line = PhPolygonShape::asVector({{1, 1}, {2, 2}, {3, 3}}, 0);
    PhMassData md;
    // The points are collinear. Dividing by the zero area would give NaN, so the centre falls back
    // to the average of the vertices.
    line->computeMass(md, 1);
    EXPECT_EQ(md.mass, 0);
    EXPECT_EQ(md.I, 0);
    polygonExpectNear(md.center, 2, 2);
    PhPolygonShape empty;
    empty.computeMass(md, 1);
    EXPECT_TRUE(md.center.isValid());
}

TEST(PhPolygonShape, EdgePolygon) {
    PhPolygonShape p;
    p.setAsEdge(PhVec2(0, 0), PhVec2(2, 0));
    EXPECT_EQ(p.getVertexCount(), 2);
    EXPECT_EQ(p.m_centroid, PhVec2(1, 0));
    // A segment has two edges, there and back, so its normals are opposite; its mass is 0 whatever
    // the density.
    EXPECT_EQ(p.m_normals[0], PhVec2(0, -1));
    EXPECT_EQ(p.m_normals[1], PhVec2(0, 1));
    PhMassData md;
    p.computeMass(md, 5);
    EXPECT_EQ(md.mass, 0);
    EXPECT_EQ(md.center, PhVec2(1, 0));
}

TEST(PhPolygonShape, OrientedBoxKeepsItsOwnCentroid) {
    PhVec2 c(3, 1);
    PhPolygonShape p;
    p.setAsOrientedBox(2, 1, c, M_PI / 2);
    // Changing c afterwards must not reach the polygon, so the centroid has to be a copy of the
    // caller's vector.
    c.set(100, 100);
    EXPECT_EQ(p.m_centroid, PhVec2(3, 1));
    // Local (-2, -1) turns to (1, -2), and adding (3, 1) gives (4, -1).
    polygonExpectNear(p.m_vertices[0], 4, -1);
    polygonExpectNear(p.m_normals[0], 1, 0);
}

TEST(PhPolygonShape, CopyIsDeep) {
    auto p = PhPolygonShape::asBox(1, 1);
    auto q = std::static_pointer_cast<PhPolygonShape>(p->copy());
    p->setAsBox(3, 3);
    EXPECT_EQ(q->m_vertices[2], PhVec2(1, 1));
    EXPECT_EQ(q->getType(), PhShape::e_polygonShape);
}

TEST(PhPolygonShape, SubmergedArea) {
    PhPolygonShape p;
    p.setAsBox(1, 1);
    PhVec2 c;
    // Plane y = 0 through the middle: the lower half.
    EXPECT_NEAR(p.computeSubmergedArea(PhVec2(0, 1), 0, PhMath::phTransform_identity, c), 2, 1e-12);
    polygonExpectNear(c, 0, -0.5);
    // Entirely below, moved to (5, -10).
    EXPECT_NEAR(p.computeSubmergedArea(PhVec2(0, 1), 0, polygonAt(5, -10, 0.3), c), 4, 1e-12);
    polygonExpectNear(c, 5, -10);
    // Entirely above: nothing, c untouched.
    c.set(7, 7);
    EXPECT_EQ(p.computeSubmergedArea(PhVec2(0, 1), -5, PhMath::phTransform_identity, c), 0);
    EXPECT_EQ(c, PhVec2(7, 7));
    // The plane y = 2.5 against a box moved to (0, 2): its lower three quarters.
    EXPECT_NEAR(p.computeSubmergedArea(PhVec2(0, 1), 2.5, polygonAt(0, 2, 0), c), 3, 1e-12);
    // The wet part runs from y = 1 to 2.5: 2 * 1.5 = 3, centred at 1.75.
    polygonExpectNear(c, 0, 1.75);
}

TEST(PhPolygonShape, OrientedBoundingBoxOfARotatedRectangle) {
    PhPolygonShape rect;
    rect.setAsOrientedBox(2, 1, PhVec2(1, 1), 0.5);
    PhOBB obb;
    PhPolygonShape::computeOBB(obb, rect.m_vertices, 4);
    polygonExpectNear(obb.center, 1, 1, 1e-9);
    // Comparing the product leaves open which axis gets which extent; it must be 2 * 1, the
    // half-widths multiplied.
    EXPECT_NEAR(std::fabs(obb.extents.x * obb.extents.y), 2, 1e-9);
    // A repeated point is skipped instead of dividing by zero.
    std::vector<PhVec2> withRepeat{{0, 0}, {0, 0}, {2, 0}, {2, 1}, {0, 1}};
    // The count includes the repeated point; the other four form a 2 by 1 box centred on (1, 0.5).
    PhPolygonShape::computeOBB(obb, withRepeat, 5);
    EXPECT_TRUE(obb.center.isValid());
    polygonExpectNear(obb.center, 1, 0.5, 1e-9);
}
