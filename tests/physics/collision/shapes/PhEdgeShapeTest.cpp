/*
 * Checks one-sided edge segments: their derived vectors, ray cast, submerged area, support point
 * and links to neighbours in a chain. An edge computes its direction, normal and two inset core
 * vertices from its ends when built; linking replaces the core vertex at the joint. The links are
 * weak, so whoever builds a chain must hold its edges in shared pointers for as long as they are
 * needed.
 */
#include "physics/collision/shapes/PhEdgeShape.h"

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

const PhTransform& edgeIdentity() { return PhMath::phTransform_identity; }

void edgeExpectNear(const PhVec2& v, double x, double y) {
    EXPECT_NEAR(v.x, x, 1e-12);
    EXPECT_NEAR(v.y, y, 1e-12);
}

} // namespace

TEST(PhEdgeShape, Construction) {
    PhEdgeShape e(PhVec2(0, 0), PhVec2(2, 0));
    EXPECT_EQ(e.getType(), PhShape::e_edgeShape);
    EXPECT_EQ(e.getLength(), 2);
    EXPECT_EQ(e.getDirectionVector(), PhVec2(1, 0));
    // The normal is the direction turned clockwise, so the front of this edge faces down.
    EXPECT_EQ(e.getNormalVector(), PhVec2(0, -1));
    // Core vertices sit 0.04 in from each end and 0.04 behind the face.
    edgeExpectNear(e.getCoreVertex1(), 0.04, 0.04);
    edgeExpectNear(e.getCoreVertex2(), 1.96, 0.04);
    EXPECT_EQ(e.getCorner1Vector(), e.getNormalVector());
    EXPECT_EQ(e.getCorner2Vector(), PhVec2(0, 1));
    EXPECT_FALSE(e.m_hasVertex0 || e.m_hasVertex3 || e.corner1IsConvex() || e.corner2IsConvex());
    EXPECT_EQ(e.getNextEdge(), nullptr);
    EXPECT_EQ(e.getPrevEdge(), nullptr);
    EXPECT_EQ(e.m_radius, 0.005);
    EXPECT_FALSE(e.testPoint(edgeIdentity(), PhVec2(1, 0)));
}

TEST(PhEdgeShape, AabbHasNoSkinAndMassIsZero) {
    PhEdgeShape e(PhVec2(0, 0), PhVec2(2, 0));
    PhAABB box;
    // The box is flat although m_radius is 0.005; a polygon's box does include its radius.
    e.computeAABB(box, edgeIdentity());
    EXPECT_EQ(box.lowerBound, PhVec2(0, 0));
    EXPECT_EQ(box.upperBound, PhVec2(2, 0));
    PhMassData md;
    e.computeMass(md, 10);
    EXPECT_EQ(md.mass, 0);
    EXPECT_EQ(md.center, PhVec2(0, 0));
}

// A hit needs a ray that starts on the side the normal points to, here below. The first runs from
// y = -1 to 1 and crosses at half its length; cut at 0.4 it ends at y = -0.2, short of the edge.
TEST(PhEdgeShape, RayCastHitsOnlyFromTheFront) {
    PhEdgeShape e(PhVec2(0, 0), PhVec2(2, 0));
    PhRayCastOutput out;
    ASSERT_TRUE(e.rayCast(out, PhRayCastInput(PhVec2(1, -1), PhVec2(1, 1)), edgeIdentity()));
    EXPECT_DOUBLE_EQ(out.fraction, 0.5);
    EXPECT_EQ(out.normal, PhVec2(0, -1));
    EXPECT_FALSE(e.rayCast(out, PhRayCastInput(PhVec2(1, 1), PhVec2(1, -1)), edgeIdentity()));  // from behind
    EXPECT_FALSE(e.rayCast(out, PhRayCastInput(PhVec2(3, -1), PhVec2(3, 1)), edgeIdentity()));  // beyond the end
    EXPECT_FALSE(e.rayCast(out, PhRayCastInput(PhVec2(1, -1), PhVec2(1, 1), 0.4), edgeIdentity()));
    EXPECT_FALSE(e.rayCast(out, PhRayCastInput(PhVec2(-1, 0), PhVec2(3, 0)), edgeIdentity()));  // along it
}

TEST(PhEdgeShape, SubmergedAreaIsTheSignedTriangleToThePlaneApex) {
    PhEdgeShape e(PhVec2(0, 0), PhVec2(2, 0));
    PhVec2 c;
    // The apex is the normal times the offset, (0, 1); with the ends it forms a triangle of area 2
    // * 1 / 2 = 1.
    EXPECT_DOUBLE_EQ(e.computeSubmergedArea(PhVec2(0, 1), 1, edgeIdentity(), c), 1);
    edgeExpectNear(c, 2.0 / 3, 1.0 / 3);
    c.set(5, 5);
    // Both ends lie above y = -1, so nothing counts and c stays as it was.
    EXPECT_EQ(e.computeSubmergedArea(PhVec2(0, 1), -1, edgeIdentity(), c), 0);
    EXPECT_EQ(c, PhVec2(5, 5));
    // Half of a slanted edge lies below y = 0.
    PhEdgeShape slanted(PhVec2(0, -1), PhVec2(2, 1));
    double area = slanted.computeSubmergedArea(PhVec2(0, 1), 0, edgeIdentity(), c);
    EXPECT_NEAR(area, 0.5 * (0 * 0 - (-1) * 1), 1e-12); // triangle (0,0), (0,-1), (1,0)
}

TEST(PhEdgeShape, SupportPrefersTheSecondCoreVertexOnTies) {
    PhEdgeShape e(PhVec2(0, 0), PhVec2(2, 0));
    edgeExpectNear(e.support(edgeIdentity(), 1, 0), 1.96, 0.04);
    edgeExpectNear(e.support(edgeIdentity(), -1, 0), 0.04, 0.04);
    // Both core vertices have the same y, and the second wins the tie.
    edgeExpectNear(e.support(edgeIdentity(), 0, 1), 1.96, 0.04);
}

TEST(PhEdgeShape, ZeroLengthEdgeIsHarmless) {
    // With no length there is no direction to normalise; the normal stays zero and the core vertex
    // is not inset.
    PhEdgeShape e(PhVec2(1, 1), PhVec2(1, 1));
    EXPECT_EQ(e.getLength(), 0);
    EXPECT_EQ(e.getNormalVector(), PhVec2(0, 0));
    EXPECT_EQ(e.getCoreVertex1(), PhVec2(1, 1));
    PhRayCastOutput out;
    EXPECT_FALSE(e.rayCast(out, PhRayCastInput(PhVec2(0, 0), PhVec2(2, 2)), edgeIdentity()));
}

TEST(PhEdgeShape, ChainLinksDoNotKeepNeighboursAlive) {
    auto a = std::make_shared<PhEdgeShape>(PhVec2(0, 0), PhVec2(1, 0));
    auto b = std::make_shared<PhEdgeShape>(PhVec2(1, 0), PhVec2(1, 1));
    a->setNextEdge(b, PhVec2(0.9, 0.1), PhVec2(1, 1), true);
    b->setPrevEdge(a, PhVec2(0.9, 0.1), PhVec2(1, 1), true);
    EXPECT_EQ(a->getNextEdge(), b);
    EXPECT_EQ(b->getPrevEdge(), a);
    EXPECT_TRUE(a->corner2IsConvex());
    EXPECT_EQ(a->getCoreVertex2(), PhVec2(0.9, 0.1));
    std::weak_ptr<PhEdgeShape> gone = b;
    // This drops the last owner of b. Strong links in both directions would form a cycle and keep
    // both edges alive.
    b.reset();
    EXPECT_TRUE(gone.expired());
    EXPECT_EQ(a->getNextEdge(), nullptr);
}

TEST(PhEdgeShape, CopyKeepsGhostVerticesButNotLinks) {
    auto a = std::make_shared<PhEdgeShape>(PhVec2(0, 0), PhVec2(2, 0));
    a->m_v0.set(-1, 1);
    a->m_hasVertex0 = true;
    a->m_radius = 0.1;
    a->setNextEdge(a, PhVec2(5, 5), PhVec2(0, 1), true);
    auto c = std::static_pointer_cast<PhEdgeShape>(a->copy());
    EXPECT_EQ(c->m_v0, PhVec2(-1, 1));
    EXPECT_TRUE(c->m_hasVertex0);
    EXPECT_FALSE(c->m_hasVertex3);
    EXPECT_EQ(c->m_radius, 0.1);
    EXPECT_EQ(c->getNextEdge(), nullptr);
    // The copy works its core vertices out from the ends again, so the (5, 5) given by the link
    // does not carry over.
    edgeExpectNear(c->getCoreVertex2(), 1.96, 0.04);
}
