#include <gtest/gtest.h>

#include <cmath>

#include "PhWorldFixture.h"

using physics::collision::shapes::PhEdgeShape;

class PhBodyChainAndDefinitionTest : public PhWorldTestBase {};

// Joining edges of a chain: the returned angle feeds the next join, the core vertex sits 0.04 inside
// the corner, and only a corner that turns towards the normal side is convex.
TEST_F(PhBodyChainAndDefinitionTest, ConnectEdgesPlacesTheCornerCore) {
    PhBody* b = body(PhBody::ph_staticBody, PhVec2(0, 0));
    auto s1 = std::make_shared<PhEdgeShape>(PhVec2(0, 0), PhVec2(1, 0));
    auto s2 = std::make_shared<PhEdgeShape>(PhVec2(1, 0), PhVec2(2, 0));
    auto s3 = std::make_shared<PhEdgeShape>(PhVec2(2, 0), PhVec2(2, 1));

    const double straight = b->connectEdges(s1, s2, 0.0);
    EXPECT_EQ(straight, 0.0);
    EXPECT_FALSE(s1->corner2IsConvex());
    EXPECT_FALSE(s2->corner1IsConvex());
    EXPECT_NEAR(s2->getCoreVertex1().x, 1, 1e-12);
    EXPECT_NEAR(s2->getCoreVertex1().y, 0.04, 1e-12);
    EXPECT_EQ(s1->getCoreVertex2(), s2->getCoreVertex1());
    EXPECT_EQ(s2->getCorner1Vector(), PhVec2(1, 0));
    EXPECT_EQ(s2->getPrevEdge(), s1);
    EXPECT_EQ(s1->getNextEdge(), s2);

    const double turned = b->connectEdges(s2, s3, straight);
    EXPECT_NEAR(turned, M_PI / 2, 1e-15);
    EXPECT_TRUE(s2->corner2IsConvex());
    EXPECT_TRUE(s3->corner1IsConvex());
    EXPECT_NEAR(s3->getCoreVertex1().x, 1.96, 1e-12);
    EXPECT_NEAR(s3->getCoreVertex1().y, 0.04, 1e-12);
    EXPECT_NEAR(s3->getCorner1Vector().x, std::sqrt(0.5), 1e-12);
    EXPECT_NEAR(s3->getCorner1Vector().y, std::sqrt(0.5), 1e-12);
}

// A body's definition describes its motion and flags, and leaves the rest at the defaults.
TEST_F(PhBodyChainAndDefinitionTest, DefinitionOfABodyKeepsOnlyWhatItDescribes) {
    PhBody* b = body(PhBody::ph_dynamicBody, PhVec2(1, 2), 0.5);
    b->groupID = 7;
    b->m_inertiaScale = 2;
    b->setIgnoreGravity(true);
    b->setBullet(true);
    b->setAngularVelocity(3);
    b->setActive(false);
    auto def = b->getDefinition();
    EXPECT_EQ(def->type, PhBody::ph_dynamicBody);
    EXPECT_EQ(def->position, PhVec2(1, 2));
    EXPECT_EQ(def->angle, 0.5);
    EXPECT_EQ(def->angularVelocity, 3);
    EXPECT_TRUE(def->bullet);
    EXPECT_TRUE(def->active) << "an inactive body still gives an active definition";
    EXPECT_EQ(def->groupID, 3);
    EXPECT_EQ(def->inertiaScale, 1);
    EXPECT_FALSE(def->ignoreGravity);
}
