/*
 * Steps small worlds and reads back what solving an island leaves behind: clamped velocities,
 * sleep states and the impulses handed to a listener. Velocities and sleep flags are set between
 * steps, because the checks read only what the following steps made of them.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "physics/dynamics/PhContactImpulse.h"
#include "physics/dynamics/PhContactListener.h"
#include "PhWorldFixture.h"

using namespace physics::dynamics;

class PhIslandTest : public PhWorldTestBase {};

TEST_F(PhIslandTest, DampingAndRotationClamps) {
    world->setGravity(std::make_shared<physics::common::math::PhVec2Object>(PhVec2(0, 0)));
    PhBody* stopped = body(PhBody::ph_dynamicBody, PhVec2(0, 0));
    stopped->setLinearDamping(200); // damping * dt >= 1 stops the body
    stopped->setLinearVelocity(PhVec2(5, 0));
    PhBody* spinner = body(PhBody::ph_dynamicBody, PhVec2(10, 0));
    circle(spinner, 0.5);
    spinner->setAngularVelocity(-1000);
    world->step(0.01, 3, 3);
    EXPECT_EQ(stopped->getLinearVelocity(), PhVec2(0, 0));
    // A step of 0.01 s at -1000 rad/s would turn the body by 10 rad, so the speed is cut to a
    // quarter turn per step, about -157 rad/s, and keeps its sign.
    EXPECT_NEAR(spinner->getAngularVelocity(), -(M_PI / 2) / 0.01, 1e-9);
}

TEST_F(PhIslandTest, IslandSleepsTogetherAndOneRestlessBodyKeepsItAwake) {
    ground();
    PhBody* a = body(PhBody::ph_dynamicBody, PhVec2(0, 1.5));
    box(a, 0.5, 0.5);
    PhBody* b = body(PhBody::ph_dynamicBody, PhVec2(0, 2.5));
    box(b, 0.5, 0.5);
    // b rests on a, so the two share an island, and one body that may not sleep keeps the other
    // awake too.
    b->setSleepingAllowed(false);
    run(120);
    EXPECT_TRUE(a->isAwake());
    b->setSleepingAllowed(true);
    run(60);
    EXPECT_FALSE(a->isAwake());
    EXPECT_FALSE(b->isAwake());
}

TEST_F(PhIslandTest, PostSolveReportsEachSolvedContact) {
    struct Reports : PhContactListener {
        int count = 0;
        double lastNormal = 0;
        void postSolve(contacts::PhContact*, const PhContactImpulse& impulse) override {
            ++count;
            lastNormal = impulse.normalImpulses[0];
        }
    } reports;
    world->setContactListener(&reports);
    ground();
    PhBody* b = body(PhBody::ph_dynamicBody, PhVec2(0, 1.5));
    box(b, 0.5, 0.5);
    run(30);
    EXPECT_GT(reports.count, 0);
    EXPECT_GT(reports.lastNormal, 0);
}
