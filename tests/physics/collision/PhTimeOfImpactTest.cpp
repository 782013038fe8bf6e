/*
 * Checks the search for the first time in a step at which two swept shapes come within a target
 * distance. moving builds a sweep from its start and end poses, inputFor joins two sweeps and
 * shapes with a tolerance of 0.005, and timeOfImpact returns a fraction of the step. The last test
 * drives PhSeparationFunction directly, which measures the gap along an axis taken from cached
 * vertices.
 */
#include "physics/collision/PhTimeOfImpact.h"

#include <gtest/gtest.h>

#include <cmath>

#include "physics/collision/PhSeparationFunction.h"
#include "physics/collision/PhSimplexCache.h"
#include "physics/collision/PhTOIInput.h"
#include "physics/collision/shapes/PhCircleShape.h"
#include "physics/collision/shapes/PhPolygonShape.h"
#include "physics/common/math/PhMath.h"
#include "runtime/TextError.h"

using namespace physics::collision;
using namespace physics::collision::shapes;
using namespace physics::common::math;

namespace {

PhSweep moving(double x0, double y0, double x1, double y1, double a0 = 0, double a1 = 0) {
    PhSweep s;
    s.c0.set(x0, y0);
    s.c.set(x1, y1);
    s.a0 = a0;
    s.a = a1;
    return s;
}

PhTOIInput inputFor(const PhShape& a, const PhSweep& sa, const PhShape& b, const PhSweep& sb) {
    PhTOIInput in;
    in.proxyA.set(a);
    in.proxyB.set(b);
    in.sweepA = sa;
    in.sweepB = sb;
    in.tolerance = 0.005;
    return in;
}

} // namespace

TEST(PhTimeOfImpact, CirclesHeadOnStopJustShortOfTouching) {
    PhCircleShape c(0.5);
    PhTOIInput in = inputFor(c, moving(0, 0, 0, 0), c, moving(5, 0, -5, 0));
    double t = PhTimeOfImpact::timeOfImpact(in);
    double gap = 5 - 10 * t;
    // The target is the sum of the radii less the tolerance, 1 - 0.005 = 0.995, which puts t near
    // 0.4005.
    EXPECT_NEAR(gap, 0.995, 0.025 * 0.005);
    EXPECT_GT(t, 0);
    EXPECT_LT(t, 1);
}

TEST(PhTimeOfImpact, FastBoxDoesNotTunnelThroughAThinWall) {
    PhPolygonShape wall, box;
    wall.setAsBox(0.05, 2);
    box.setAsBox(0.25, 0.25);
    // The box crosses 6 units in one step and is clear of the 0.1 wide wall at both ends, so
    // testing only the end poses would miss the hit.
    PhTOIInput in = inputFor(wall, moving(0, 0, 0, 0), box, moving(-3, 0.1, 3, -0.1, 0, 0.3));
    double t = PhTimeOfImpact::timeOfImpact(in);
    ASSERT_LT(t, 1);
    PhTransform xfA, xfB;
    in.sweepA.getTransform(xfA, t);
    in.sweepB.getTransform(xfB, t);
    // Still on the near side of the wall, close to it.
    EXPECT_LT(xfB.position.x, 0);
    EXPECT_GT(xfB.position.x, -0.5);
}

// 1 stands both for no contact and for shapes that already overlap at the start, so the result
// alone does not tell them apart.
TEST(PhTimeOfImpact, ApartForTheWholeStepOrTouchingAtTheStartGiveOne) {
    PhCircleShape c(0.5);
    EXPECT_EQ(PhTimeOfImpact::timeOfImpact(inputFor(c, moving(0, 0, 0, 0), c, moving(5, 0, 3, 0))), 1);
    EXPECT_EQ(PhTimeOfImpact::timeOfImpact(inputFor(c, moving(0, 0, 0, 0), c, moving(0, 0, 3, 0))), 1);
}

TEST(PhTimeOfImpact, SweepsMustStartTogetherAndNotBeFinished) {
    PhCircleShape c(0.5);
    PhSweep late = moving(5, 0, -5, 0);
    late.t0 = 0.5;
    EXPECT_THROW(PhTimeOfImpact::timeOfImpact(inputFor(c, moving(0, 0, 0, 0), c, late)), rt::TextError);
    PhSweep doneA = moving(0, 0, 0, 0);
    PhSweep doneB = late;
    // The start times now agree, but at t0 = 1 no part of the step is left to search.
    doneA.t0 = doneB.t0 = 1;
    EXPECT_THROW(PhTimeOfImpact::timeOfImpact(inputFor(c, doneA, c, doneB)), rt::TextError);
}

TEST(PhSeparationFunction, TwoVerticesOnEachSideUseTheFaceOfB) {
    PhPolygonShape a, b;
    a.setAsBox(1, 1);
    b.setAsBox(1, 1);
    PhDistanceProxy pa, pb;
    pa.set(a);
    pb.set(b);
    PhSimplexCache cache;
    cache.count = 2;
    cache.indexA = {1, 2, 0};
    cache.indexB = {3, 0, 0}; // B's left face
    PhTransform xfA(PhVec2(0, 0), PhMat22::fromAngle(0));
    PhTransform xfB(PhVec2(3, 0), PhMat22::fromAngle(0));
    PhSeparationFunction fcn;
    fcn.initialize(cache, pa, xfA, pb, xfB);
    EXPECT_EQ(fcn.m_type, PhSeparationFunction::e_faceB);
    EXPECT_EQ(fcn.m_localPoint.x, -1);
    EXPECT_NEAR(fcn.m_axis.x, -1, 1e-15);
    // B's left face is at x = 3 - 1 = 2 and A's right side at x = 1, which leaves a gap of 1.
    EXPECT_NEAR(fcn.evaluate(xfA, xfB), 1, 1e-12);
    cache.count = 3;
    EXPECT_THROW(fcn.initialize(cache, pa, xfA, pb, xfB), rt::TextError);
}
