#include <gtest/gtest.h>

#include <cmath>

#include "physics/dynamics/joints/PhDistanceJoint.h"
#include "physics/dynamics/joints/PhDistanceJointDef.h"
#include "physics/dynamics/joints/PhRevoluteJoint.h"
#include "physics/dynamics/joints/PhRevoluteJointDef.h"
#include "physics/dynamics/joints/PhWeldJointDef.h"
#include "PhWorldFixture.h"
#include "runtime/TextError.h"

using namespace physics::dynamics;
using namespace physics::dynamics::joints;

class PhJointTest : public PhWorldTestBase {
protected:
    rt::Ref<PhBody> ref(PhBody* b) { return b->selfRef<PhBody>(); }
};

TEST_F(PhJointTest, CreateRefusesUnknownKindsAndSameBody) {
    PhBody* a = body(PhBody::ph_dynamicBody, PhVec2(0, 0));
    PhJointDef unknown;
    unknown.bodyA = ref(a);
    unknown.bodyB = ref(world->getGroundBody());
    EXPECT_EQ(PhJoint::create(unknown, rt::Dynamic()), nullptr);
    EXPECT_EQ(world->createJoint(unknown), nullptr);
    EXPECT_EQ(world->getJointCount(), 0);
    PhDistanceJointDef same;
    same.bodyA = same.bodyB = ref(a);
    EXPECT_THROW(world->createJoint(same), rt::TextError);
    PhDistanceJointDef none;
    EXPECT_THROW(world->createJoint(none), rt::TextError);
    EXPECT_EQ(world->getJointCount(), 0);
}

TEST_F(PhJointTest, DistanceJointHoldsAPendulumAtItsLength) {
    PhBody* bob = body(PhBody::ph_dynamicBody, PhVec2(3, 4));
    circle(bob, 0.2);
    PhDistanceJointDef jd;
    jd.frequencyHz = 7;
    jd.initialize(ref(world->getGroundBody()), ref(bob), PhVec2(0, 0), PhVec2(3, 4));
    EXPECT_DOUBLE_EQ(jd.length, 5);
    EXPECT_EQ(jd.frequencyHz, 0);
    auto j = world->createJoint(jd);
    jd.localAnchorA.set(9, 9);
    run(180);
    const double len = bob->getPosition().length();
    EXPECT_NEAR(len, 5, 0.01);
    EXPECT_LT(bob->getPosition().y, 4); // it swung
    EXPECT_EQ(j->getAnchorA(), PhVec2(0, 0));
    auto* dj = static_cast<PhDistanceJoint*>(j.get());
    const auto force = dj->getReactionForce(60);
    EXPECT_NEAR(force->x, 60 * dj->m_impulse * dj->m_u.x, 1e-12);
    EXPECT_EQ(dj->getReactionTorque(60), 0);
}

TEST_F(PhJointTest, DistanceJointPositionCorrectionIsClamped) {
    PhBody* a = body(PhBody::ph_dynamicBody, PhVec2(0, 0));
    PhBody* b = body(PhBody::ph_dynamicBody, PhVec2(1.3, 0));
    PhDistanceJointDef jd;
    jd.bodyA = ref(a);
    jd.bodyB = ref(b);
    auto j = world->createJoint(jd);
    PhTimeStep step;
    step.dt = 0.01;
    j->initVelocityConstraints(step);
    EXPECT_FALSE(j->solvePositionConstraints(0.2));
    // Two unit masses share the 0.2 m correction.
    EXPECT_NEAR(b->getPosition().x - a->getPosition().x, 1.1, 1e-12);
    auto* dj = static_cast<PhDistanceJoint*>(j.get());
    dj->setFrequency(4);
    EXPECT_TRUE(j->solvePositionConstraints(0.2));
}

TEST_F(PhJointTest, RevoluteJointKeepsThePivotAndHonoursItsLimit) {
    ground();
    PhBody* arm = body(PhBody::ph_dynamicBody, PhVec2(1, 5));
    box(arm, 1, 0.1);
    PhRevoluteJointDef jd;
    jd.initialize(ref(world->getGroundBody()), ref(arm), PhVec2(0, 5));
    jd.enableLimit = true;
    jd.lowerAngle = -0.5;
    jd.upperAngle = 0.5;
    auto j = world->createJoint(jd);
    auto* rj = static_cast<PhRevoluteJoint*>(j.get());
    run(120);
    const PhVec2 pivot = arm->getWorldPoint(rj->m_localAnchor2);
    EXPECT_NEAR(pivot.x, 0, 0.01);
    EXPECT_NEAR(pivot.y, 5, 0.01);
    EXPECT_NEAR(rj->getJointAngle(), -0.5, 0.05);
    EXPECT_EQ(rj->m_limitState, PhJoint::e_atLowerLimit);
}

TEST_F(PhJointTest, RevoluteLimitStates) {
    PhBody* a = body(PhBody::ph_dynamicBody, PhVec2(0, 0));
    PhBody* b = body(PhBody::ph_dynamicBody, PhVec2(0, 0));
    box(a, 0.5, 0.5);
    box(b, 0.5, 0.5);
    PhRevoluteJointDef jd;
    jd.bodyA = ref(a);
    jd.bodyB = ref(b);
    jd.enableLimit = true;
    jd.lowerAngle = -0.5;
    jd.upperAngle = 0.5;
    auto j = world->createJoint(jd);
    auto* rj = static_cast<PhRevoluteJoint*>(j.get());
    PhTimeStep step;
    step.dt = 0.01;
    struct Case {
        double angle, lower, upper;
        int state;
    };
    const Case cases[] = {
        {-0.6, -0.5, 0.5, PhJoint::e_atLowerLimit},
        {0.6, -0.5, 0.5, PhJoint::e_atUpperLimit},
        {0.0, -0.5, 0.5, PhJoint::e_inactiveLimit},
        {1.0, 0.2, 0.23, PhJoint::e_equalLimits},
    };
    for (const auto& c : cases) {
        b->m_sweep.a = c.angle;
        rj->setLimits(c.lower, c.upper);
        rj->initVelocityConstraints(step);
        EXPECT_EQ(rj->m_limitState, c.state) << c.angle;
    }
}

TEST_F(PhJointTest, RevoluteMotorImpulseIsBoundedByTorqueTimesStep) {
    PhBody* wheel = body(PhBody::ph_dynamicBody, PhVec2(0, 0));
    circle(wheel, 1);
    PhRevoluteJointDef jd;
    jd.bodyA = ref(world->getGroundBody());
    jd.bodyB = ref(wheel);
    jd.enableMotor = true;
    jd.motorSpeed = 100;
    jd.maxMotorTorque = 10;
    auto j = world->createJoint(jd);
    auto* rj = static_cast<PhRevoluteJoint*>(j.get());
    world->step(0.01, 8, 3);
    EXPECT_LE(std::abs(rj->m_motorImpulse), 0.1 + 1e-12);
    EXPECT_GT(wheel->getAngularVelocity(), 0);
    EXPECT_EQ(rj->getMotorTorque(), 10);
    wheel->setAwake(false);
    EXPECT_TRUE(rj->isMotorEnabled());
    EXPECT_TRUE(wheel->isAwake());
}
