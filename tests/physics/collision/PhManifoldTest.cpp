/*
 * Checks the contact id, the manifold that carries it and the conversion of a manifold to world
 * space. An id holds one packed key and four features that write through to it; a manifold stores
 * contact points in local frames; PhWorldManifold::initialize combines a manifold with two
 * transforms and two radii into a world normal and points.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "physics/PhVec2Printer.h"
#include "physics/collision/PhContactID.h"
#include "physics/collision/PhManifold.h"
#include "physics/collision/PhWorldManifold.h"
#include "physics/common/math/PhMath.h"

using namespace physics::collision;
using namespace physics::common::math;

TEST(PhContactID, KeyAndFeaturesStayInStep) {
    PhContactID id;
    // The bytes run from the lowest up: reference edge, incident edge, incident vertex, flip.
    id.set_key(0x04030201);
    EXPECT_EQ(id.features.get_referenceEdge(), 1);
    EXPECT_EQ(id.features.get_incidentEdge(), 2);
    EXPECT_EQ(id.features.get_incidentVertex(), 3);
    EXPECT_EQ(id.features.get_flip(), 4);
    id.set_key(-1);
    EXPECT_EQ(id.features.get_referenceEdge(), 255);
    EXPECT_EQ(id.features.get_flip(), 255);

    PhContactID zero;
    zero.features.set_flip(1);
    EXPECT_EQ(zero.get_key(), 16777216);
    zero.set_key(0);
    // The feature keeps 300 as given, but the key takes only its low eight bits: 300 - 256 = 44.
    EXPECT_EQ(zero.features.set_referenceEdge(300), 300);
    EXPECT_EQ(zero.features.get_referenceEdge(), 300);
    EXPECT_EQ(zero.get_key(), 44);
}

TEST(PhContactID, CopiesKeepTheirOwnFeatures) {
    PhContactID id;
    id.set_key(0x0102);
    id.indexA = 5;
    id.typeB = PhContactID::FACE;
    // copy carries the key over, but indexA and typeB start again at 0.
    PhContactID c = id.copy();
    EXPECT_EQ(c.get_key(), 0x0102);
    EXPECT_EQ(c.features.get_incidentEdge(), 1);
    EXPECT_EQ(c.indexA, 0);
    EXPECT_EQ(c.typeB, 0);
    // A copied id's features write into the copy, never into the original.
    PhContactID plain = id;
    plain.features.set_flip(9);
    EXPECT_EQ(plain.get_key(), 0x09000102);
    EXPECT_EQ(id.get_key(), 0x0102);
}

TEST(PhManifold, SetCopiesEveryPoint) {
    PhManifold a;
    a.m_points[1].m_localPoint.set(3, 4);
    a.m_points[1].m_normalImpulse = 2;
    a.m_points[1].m_id.set_key(7);
    a.m_pointCount = 1;
    a.m_type = PhManifold::e_faceA;
    PhManifold b;
    // With m_pointCount 1 only point 0 is in use, yet set copies point 1 as well, and reset clears
    // it.
    b.set(a);
    EXPECT_EQ(b.m_pointCount, 1);
    EXPECT_EQ(b.m_points[1].m_localPoint, PhVec2(3, 4));
    EXPECT_EQ(b.m_points[1].m_normalImpulse, 2);
    EXPECT_EQ(b.m_points[1].m_id.get_key(), 7);
    b.reset();
    EXPECT_EQ(b.m_type, 0);
    EXPECT_EQ(b.m_points[1].m_id.get_key(), 0);
}

TEST(PhWorldManifold, NoPointsLeavesTheOldResult) {
    PhWorldManifold wm;
    wm.m_normal.set(0, 1);
    PhManifold empty;
    // With m_pointCount at 0 there is nothing to convert, so a caller who reuses a world manifold
    // still sees the earlier normal.
    wm.initialize(empty, PhMath::phTransform_identity, 0, PhMath::phTransform_identity, 0);
    EXPECT_EQ(wm.m_normal, PhVec2(0, 1));
    EXPECT_EQ(PhWorldManifold().getPoint(), PhVec2(0, 0));
}

TEST(PhWorldManifold, CirclesWithCoincidentCentres) {
    PhManifold m;
    m.m_type = PhManifold::e_circles;
    m.m_pointCount = 1;
    PhTransform xf(PhVec2(2, 3), PhMat22::fromAngle(0));
    PhWorldManifold wm;
    wm.initialize(m, xf, 1, xf, 0.5);
    // Coincident centres give no direction, so the normal falls back to the x axis.
    EXPECT_EQ(wm.m_normal, PhVec2(1, 0));
    EXPECT_EQ(wm.m_points[0], PhVec2(2.25, 3)); // midway between (3, 3) and (1.5, 3)
}

TEST(PhWorldManifold, FaceBNormalPointsFromAToB) {
    // B's face normal (0, 1) at y = 0 in B's frame; B turned half a circle, so it points down.
    PhManifold m;
    m.m_type = PhManifold::e_faceB;
    m.m_pointCount = 2;
    m.m_localPlaneNormal.set(0, 1);
    m.m_localPoint.set(0, 0);
    m.m_points[0].m_localPoint.set(-1, 0);
    m.m_points[1].m_localPoint.set(1, 0);
    PhTransform xfA(PhVec2(0, -0.1), PhMat22::fromAngle(0));
    PhTransform xfB(PhVec2(0, 0), PhMat22::fromAngle(M_PI));
    PhWorldManifold wm;
    // Turned by pi, B's normal becomes (0, -1) and is negated to point from A to B. The points are
    // in A's frame, at world y = -0.1, and each result lies midway to B's face at y = 0, hence
    // -0.05.
    wm.initialize(m, xfA, 0, xfB, 0);
    EXPECT_NEAR(wm.m_normal.x, 0, 1e-12);
    EXPECT_NEAR(wm.m_normal.y, 1, 1e-12);
    EXPECT_NEAR(wm.m_points[0].y, -0.05, 1e-12);
    EXPECT_NEAR(wm.getPoint().x, 0, 1e-12);
}
