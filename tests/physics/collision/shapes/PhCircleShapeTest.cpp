/*
 * Checks the circle shape's ray cast, point test, bounds, mass, submerged area and copying, then
 * the defaults of the bare base shape. Queries move the local centre m_p into world space through
 * the given transform, while mass data stays in the local frame.
 */
#include "physics/collision/shapes/PhCircleShape.h"

#include <gtest/gtest.h>

#include <cmath>

#include "physics/PhVec2Printer.h"
#include "physics/collision/PhAABB.h"
#include "physics/collision/PhRayCastInput.h"
#include "physics/collision/PhRayCastOutput.h"
#include "physics/collision/shapes/PhMassData.h"
#include "physics/common/math/PhMath.h"

using namespace physics::collision;
using namespace physics::collision::shapes;
using namespace physics::common::math;

namespace {

const PhTransform& identity() { return PhMath::phTransform_identity; }

} // namespace

TEST(PhCircleShape, RayCast) {
    PhCircleShape c(1);
    PhRayCastOutput out;
    ASSERT_TRUE(c.rayCast(out, PhRayCastInput(PhVec2(-2, 0), PhVec2(2, 0)), identity()));
    // The ray is 4 long and meets the circle at x = -1, 1 unit from its start: 1 / 4.
    EXPECT_DOUBLE_EQ(out.fraction, 0.25);
    EXPECT_EQ(out.normal, PhVec2(-1, 0));
    EXPECT_FALSE(c.rayCast(out, PhRayCastInput(PhVec2(-2, 1.5), PhVec2(2, 1.5)), identity())); // miss
    EXPECT_FALSE(c.rayCast(out, PhRayCastInput(PhVec2(0, 0), PhVec2(2, 0)), identity()));      // inside
    // Cut at 0.2 the ray ends at x = -1.2, before the circle.
    EXPECT_FALSE(c.rayCast(out, PhRayCastInput(PhVec2(-2, 0), PhVec2(2, 0), 0.2), identity())); // too short
    EXPECT_FALSE(c.rayCast(out, PhRayCastInput(PhVec2(-2, 0), PhVec2(-2, 0)), identity()));    // no length
}

TEST(PhCircleShape, RayCastUsesTheWorldCentre) {
    PhCircleShape c(1);
    c.m_p.set(1, 0);
    PhTransform xf(PhVec2(0, 5), PhMat22::fromAngle(M_PI / 2)); // centre at (0, 6)
    PhRayCastOutput out;
    ASSERT_TRUE(c.rayCast(out, PhRayCastInput(PhVec2(0, 0), PhVec2(0, 10)), xf));
    EXPECT_NEAR(out.fraction, 0.5, 1e-12);
    EXPECT_NEAR(out.normal.y, -1, 1e-12);
}

TEST(PhCircleShape, TestPointAndAabb) {
    PhCircleShape c(2);
    c.m_p.set(1, 1);
    PhTransform xf(PhVec2(10, 0), PhMat22::fromAngle(0));
    EXPECT_TRUE(c.testPoint(xf, PhVec2(13, 1)));   // on the boundary
    EXPECT_FALSE(c.testPoint(xf, PhVec2(13.01, 1)));
    PhAABB box;
    // The box is the world centre (11, 1) plus and minus the radius 2; no skin is added.
    c.computeAABB(box, xf);
    EXPECT_EQ(box.lowerBound, PhVec2(9, -1));
    EXPECT_EQ(box.upperBound, PhVec2(13, 3));
}

TEST(PhCircleShape, MassIsAboutTheLocalOrigin) {
    PhCircleShape c(2);
    c.m_p.set(3, 4);
    PhMassData md;
    c.computeMass(md, 0.5);
    EXPECT_DOUBLE_EQ(md.mass, M_PI * 0.5 * 4);
    EXPECT_EQ(md.center, PhVec2(3, 4));
    // A disc has r * r / 2 = 2 per unit of mass about its centre, and the shift to the origin adds
    // 3 * 3 + 4 * 4 = 25.
    EXPECT_DOUBLE_EQ(md.I, md.mass * (0.5 * 4 + 25));
}

TEST(PhCircleShape, SubmergedArea) {
    PhCircleShape c(1);
    PhVec2 centroid;
    // The wet side is where the dot product with the normal is below the offset; at 0 that is the
    // lower half disc, whose centroid lies 4r / (3 pi) below the centre.
    EXPECT_NEAR(c.computeSubmergedArea(PhVec2(0, 1), 0, identity(), centroid), M_PI / 2, 1e-12);
    EXPECT_NEAR(centroid.x, 0, 1e-12);
    EXPECT_NEAR(centroid.y, -4 / (3 * M_PI), 1e-12);
    EXPECT_NEAR(c.computeSubmergedArea(PhVec2(0, 1), 5, identity(), centroid), M_PI, 1e-12);
    EXPECT_EQ(centroid, PhVec2(0, 0));
    centroid.set(9, 9);
    // A dry circle returns 0 and leaves the caller's centroid alone, so the centroid means nothing
    // when the area is 0.
    EXPECT_EQ(c.computeSubmergedArea(PhVec2(0, 1), -5, identity(), centroid), 0);
    EXPECT_EQ(centroid, PhVec2(9, 9));
}

TEST(PhCircleShape, CopyTakesRadiusAndCentre) {
    PhCircleShape c(3);
    c.m_p.set(1, 2);
    auto d = std::static_pointer_cast<PhCircleShape>(c.copy());
    EXPECT_EQ(d->m_radius, 3);
    EXPECT_EQ(d->m_p, PhVec2(1, 2));
}

// The base type has no geometry, so its tests report no hit, and copy gives null, which callers
// copying through the base must allow for.
TEST(PhShape, BareBaseShape) {
    PhShape s;
    EXPECT_EQ(s.getType(), -1);
    EXPECT_EQ(s.m_radius, 0.005);
    PhRayCastOutput out;
    PhVec2 c;
    EXPECT_FALSE(s.testPoint(identity(), PhVec2()));
    EXPECT_FALSE(s.rayCast(out, PhRayCastInput(), identity()));
    EXPECT_EQ(s.computeSubmergedArea(PhVec2(0, 1), 0, identity(), c), 0);
    EXPECT_EQ(s.copy(), nullptr);
    // set across kinds copies only the radius.
    PhCircleShape circle(4);
    circle.m_p.set(1, 1);
    PhCircleShape target(1);
    target.set(s);
    EXPECT_EQ(target.m_radius, 0.005);
    EXPECT_EQ(target.m_p, PhVec2(0, 0));
}
