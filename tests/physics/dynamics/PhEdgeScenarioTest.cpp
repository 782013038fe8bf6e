#include <gtest/gtest.h>

#include <vector>

#include "physics/collision/shapes/PhEdgeShape.h"
#include "PhWorldFixture.h"

using namespace physics::dynamics;
using physics::collision::shapes::PhEdgeShape;

class PhEdgeScenarioTest : public PhWorldTestBase {
protected:
    // A straight floor of unit edges from x = -10 to 10 at y = 0, each knowing its neighbours.
    // Edges run right to left so that their normal, the direction turned clockwise, points up.
    void chainFloor(PhBody* g) {
        for (int i = -10; i < 10; ++i) {
            auto e = std::make_shared<PhEdgeShape>(PhVec2(i + 1, 0), PhVec2(i, 0));
            e->m_v0.set(i + 2, 0);
            e->m_v3.set(i - 1, 0);
            e->m_hasVertex0 = e->m_hasVertex3 = true;
            PhFixtureDef fd;
            fd.shape = e;
            fd.friction = 0;
            g->createFixture(fd);
        }
    }
};

TEST_F(PhEdgeScenarioTest, BoxSlidesAlongAChainWithoutCatchingOnJoints) {
    PhBody* g = body(PhBody::ph_staticBody, PhVec2(0, 0));
    chainFloor(g);
    PhBody* b = body(PhBody::ph_dynamicBody, PhVec2(-8, 0.5));
    box(b, 0.5, 0.5, 1, 0);
    b->setLinearVelocity(PhVec2(5, 0));
    run(120);
    EXPECT_GT(b->getPosition().x, 1.5);
    EXPECT_NEAR(b->getPosition().y, 0.5, 0.05);
    EXPECT_NEAR(b->getLinearVelocity().x, 5, 0.1);
    EXPECT_NEAR(b->getAngle(), 0, 0.01);
}

TEST_F(PhEdgeScenarioTest, BallRestsOnAnEdge) {
    PhBody* g = body(PhBody::ph_staticBody, PhVec2(0, 0));
    edge(g, PhVec2(-5, 0), PhVec2(5, 0));
    PhBody* ball = body(PhBody::ph_dynamicBody, PhVec2(0.3, 2));
    circle(ball, 0.5);
    run(240);
    EXPECT_NEAR(ball->getPosition().y, 0.5, 0.03);
    EXPECT_FALSE(ball->isAwake());
}
