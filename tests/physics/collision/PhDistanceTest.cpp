/*
 * Tests the distance routine, the proxies that feed it and the shape overlap test built for the
 * same shapes. A helper fills an input from two shapes and placements, and the routine writes the
 * nearest points, the distance and the iteration count, leaving its final simplex in the cache.
 * Passing that cache to the next call lets it start where the last one ended, so each test makes
 * its own cache. With useRadii off the distance is between the bare vertices and edges.
 */
#include "physics/collision/PhDistance.h"

#include <gtest/gtest.h>

#include <cmath>

#include "physics/PhVec2Printer.h"
#include "physics/collision/PhDistanceInput.h"
#include "physics/collision/PhDistanceOutput.h"
#include "physics/collision/PhSimplexCache.h"
#include "physics/collision/shapes/PhCircleShape.h"
#include "physics/collision/shapes/PhEdgeShape.h"
#include "physics/collision/shapes/PhPolygonShape.h"
#include "physics/common/math/PhMath.h"
#include "runtime/TextError.h"

using namespace physics::collision;
using namespace physics::collision::shapes;
using namespace physics::common::math;

namespace {

PhTransform distanceAt(double x, double y, double angle = 0) { return PhTransform(PhVec2(x, y), PhMat22::fromAngle(angle)); }

PhDistanceInput distanceInputFor(const PhShape& a, const PhTransform& xfA, const PhShape& b, const PhTransform& xfB,
                         bool useRadii) {
    PhDistanceInput in;
    in.proxyA.set(a);
    in.proxyB.set(b);
    in.transformA = xfA;
    in.transformB = xfB;
    in.useRadii = useRadii;
    return in;
}

} // namespace

TEST(PhDistance, DisjointCircles) {
    PhCircleShape a(1), b(0.5);
    PhDistanceInput in = distanceInputFor(a, distanceAt(0, 0), b, distanceAt(3, 4), true);
    PhSimplexCache cache;
    PhDistanceOutput out;
    PhDistance::distance(out, cache, in);
    // Each circle is a single vertex to the routine, so one pass settles it. The centres are 5
    // apart and the radii take off 1.5; along (0.6, 0.8) that puts A's point at (0.6, 0.8) and B's
    // at (3 - 0.3, 4 - 0.4).
    EXPECT_EQ(out.iterations, 1);
    EXPECT_NEAR(out.distance, 3.5, 1e-12);
    EXPECT_NEAR(out.pointA.x, 0.6, 1e-12);
    EXPECT_NEAR(out.pointA.y, 0.8, 1e-12);
    EXPECT_NEAR(out.pointB.x, 2.7, 1e-12);
    EXPECT_NEAR(out.pointB.y, 3.6, 1e-12);
}

TEST(PhDistance, BoxToBoxAndCacheReuse) {
    PhPolygonShape a, b;
    a.setAsBox(1, 1);
    b.setAsBox(1, 1);
    // B is turned a little, so A's top right corner is nearest to B's left face.
    PhDistanceInput in = distanceInputFor(a, distanceAt(0, 0), b, distanceAt(5, 0.5, 0.1), false);
    PhSimplexCache cache;
    PhDistanceOutput out;
    PhDistance::distance(out, cache, in);
    // Works out the answer independently: B's left face runs from local (-1, -1) to (-1, 1), and
    // the cross product of its unit direction with the offset to A's corner is the distance to
    // that line.
    PhVec2 faceStart = PhMath::mulX(in.transformB, PhVec2(-1, -1));
    PhVec2 faceDir = PhMath::mulX(in.transformB, PhVec2(-1, 1)) - faceStart;
    faceDir.normalize();
    PhVec2 corner(1, 1);
    double expected = std::fabs(PhMath::crossVV(faceDir, corner - faceStart));
    EXPECT_NEAR(out.distance, expected, 1e-12);
    EXPECT_NEAR(out.pointA.x, 1, 1e-12);
    EXPECT_NEAR(out.pointA.y, 1, 1e-12);
    // The same configuration again starts from the cached simplex and stops distanceAt once.
    PhDistance::distance(out, cache, in);
    EXPECT_EQ(out.iterations, 1);
    EXPECT_NEAR(out.distance, expected, 1e-12);
}

TEST(PhDistance, OverlappingCoresEndInATriangle) {
    PhPolygonShape a, b;
    a.setAsBox(1, 1);
    b.setAsBox(1, 1);
    PhDistanceInput in = distanceInputFor(a, distanceAt(0, 0), b, distanceAt(0.5, 0.3, 0.4), false);
    PhSimplexCache cache;
    PhDistanceOutput out;
    PhDistance::distance(out, cache, in);
    // The origin lies inside the simplex, which ends with three vertices. The distance is then
    // exactly zero and both points are the same.
    EXPECT_EQ(out.distance, 0);
    EXPECT_EQ(out.pointA, out.pointB);
    EXPECT_EQ(cache.count, 3);
    EXPECT_LE(out.iterations, PhDistance::k_maxIters);
}

TEST(PhDistance, RadiiWithinReachGiveTheMidpoint) {
    PhCircleShape a(1), b(1);
    PhDistanceInput in = distanceInputFor(a, distanceAt(0, 0), b, distanceAt(1.5, 0), true);
    PhSimplexCache cache;
    PhDistanceOutput out;
    PhDistance::distance(out, cache, in);
    EXPECT_EQ(out.distance, 0);
    // The centres are 1.5 apart but the radii add up to 2, so no gap is left and both outputs
    // become the midpoint, 1.5 / 2 = 0.75.
    EXPECT_EQ(out.pointA, PhVec2(0.75, 0));
    EXPECT_EQ(out.pointB, PhVec2(0.75, 0));
}

TEST(PhDistance, StaleCacheIsDiscarded) {
    PhPolygonShape a, b;
    a.setAsBox(1, 1);
    b.setAsBox(1, 1);
    PhSimplexCache cache;
    cache.count = 2;
    cache.indexA = {1, 2, 0};
    cache.indexB = {3, 0, 0};
    cache.metric = 100; // far from the metric these vertices give now
    PhDistanceOutput out;
    PhDistance::distance(out, cache, distanceInputFor(a, distanceAt(0, 0), b, distanceAt(5, 0), false));
    // The boxes reach 1 each towards the other over 5, leaving 3. The seeded indices must not
    // affect this, since the stored metric does not match them.
    EXPECT_NEAR(out.distance, 3, 1e-12);
    // The cache has room for three indices per shape, so a count of 4 must be refused before any
    // are read.
    cache.count = 4;
    EXPECT_THROW(PhDistance::distance(out, cache, distanceInputFor(a, distanceAt(0, 0), b, distanceAt(5, 0), false)), rt::TextError);
}

TEST(PhDistanceProxy, SupportTiesPickTheLowestIndex) {
    PhPolygonShape box;
    box.setAsBox(1, 1);
    PhDistanceProxy proxy;
    proxy.set(box);
    // Vertices 1 and 2 both lie at x = 1 and the lower index wins. For the upward direction 2 and
    // 3 tie, which gives (1, 1).
    EXPECT_EQ(proxy.getSupport(PhVec2(1, 0)), 1);
    EXPECT_EQ(proxy.getSupportVertex(PhVec2(0, 1)), PhVec2(1, 1));
    // A box has vertices 0 to 3, so 4 is the first index out of range.
    EXPECT_THROW(proxy.getVertex(4), rt::TextError);
    PhEdgeShape edge(PhVec2(0, 0), PhVec2(2, 0));
    proxy.set(edge);
    // The proxy is then set to another shape to show that the copy has its own vertex list and
    // still describes the edge.
    PhDistanceProxy copy = proxy;
    proxy.set(box);
    EXPECT_EQ(copy.getVertexCount(), 2);
    EXPECT_EQ(copy.getVertex(1), PhVec2(2, 0));
    // The base shape is no kind of shape a proxy can take vertices from.
    EXPECT_THROW(proxy.set(PhShape()), rt::TextError);
}

TEST(PhShapeOverlap, CirclesAndBoxes) {
    PhCircleShape c(1);
    EXPECT_TRUE(PhShape::testOverlap(c, distanceAt(0, 0), c, distanceAt(2, 0)));
    EXPECT_FALSE(PhShape::testOverlap(c, distanceAt(0, 0), c, distanceAt(2.000001, 0)));
    PhPolygonShape box;
    box.setAsBox(0.5, 0.5);
    // Polygons overlap while their gap is within their combined skin of 0.01. The sides here are
    // 0.009 apart, and 0.011 in the next check, which is too far.
    EXPECT_TRUE(PhShape::testOverlap(box, distanceAt(0, 0), box, distanceAt(1.009, 0)));
    EXPECT_FALSE(PhShape::testOverlap(box, distanceAt(0, 0), box, distanceAt(1.011, 0)));
    EXPECT_THROW(PhShape::testOverlap(PhShape(), distanceAt(0, 0), c, distanceAt(0, 0)), rt::TextError);
}
