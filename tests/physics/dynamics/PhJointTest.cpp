/*
 * Builds each kind of joint from its definition, steps a world, and compares the bodies and the
 * joint's stored impulses with values that can be worked out by hand. Most tests fill a
 * definition, let createJoint turn it into a joint, and cast the result to the concrete class to
 * reach its fields. Where one stage of the solver matters, a test calls initVelocityConstraints
 * with its own time step instead of stepping the world. Settings made on a definition count only
 * up to createJoint, while later changes go through the joint.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "physics/dynamics/joints/PhDistanceJoint.h"
#include "physics/dynamics/joints/PhDistanceJointDef.h"
#include "physics/dynamics/joints/PhLineJoint.h"
#include "physics/dynamics/joints/PhLineJointDef.h"
#include "physics/dynamics/joints/PhPrismaticJoint.h"
#include "physics/dynamics/joints/PhPrismaticJointDef.h"
#include "physics/dynamics/joints/PhPulleyJoint.h"
#include "physics/dynamics/joints/PhPulleyJointDef.h"
#include "physics/dynamics/joints/PhGearJoint.h"
#include "physics/dynamics/joints/PhGearJointDef.h"
#include "physics/dynamics/joints/PhRevoluteJoint.h"
#include "physics/dynamics/joints/PhRevoluteJointDef.h"
#include "physics/dynamics/joints/PhFrictionJoint.h"
#include "physics/dynamics/joints/PhFrictionJointDef.h"
#include "physics/dynamics/joints/PhMouseJoint.h"
#include "physics/dynamics/joints/PhMouseJointDef.h"
#include "physics/dynamics/joints/PhWeldJoint.h"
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
    // An unknown kind gives null and not an error, both from the factory and through the world,
    // and the world's joint count stays at 0.
    EXPECT_EQ(PhJoint::create(unknown, rt::Dynamic()), nullptr);
    EXPECT_EQ(world->createJoint(unknown), nullptr);
    EXPECT_EQ(world->getJointCount(), 0);
    PhDistanceJointDef same;
    // A joint from a body to itself and a joint without bodies are errors, unlike an unknown kind.
    // The count checked at the end shows that neither attempt left a joint in the world.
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
    // initialize measures the length from the two anchors, a 3-4-5 triangle, so 5. It also resets
    // the frequency set above, so a soft joint needs its frequency set after this call.
    jd.initialize(ref(world->getGroundBody()), ref(bob), PhVec2(0, 0), PhVec2(3, 4));
    EXPECT_DOUBLE_EQ(jd.length, 5);
    EXPECT_EQ(jd.frequencyHz, 0);
    auto j = world->createJoint(jd);
    // The joint has copied what it needs from the definition, so changing the definition now must
    // not move the joint's anchor, which is checked below.
    jd.localAnchorA.set(9, 9);
    run(180);
    const double len = bob->getPosition().length();
    EXPECT_NEAR(len, 5, 0.01);
    EXPECT_LT(bob->getPosition().y, 4); // it swung
    EXPECT_EQ(j->getAnchorA(), PhVec2(0, 0));
    auto* dj = static_cast<PhDistanceJoint*>(j.get());
    const auto force = dj->getReactionForce(60);
    // Force is impulse divided by the step. The caller passes the inverse step, 60, and the result
    // points along the rod's unit vector.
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
    // The position stage uses values prepared here, so this call has to come first, as it does
    // within a world step.
    j->initVelocityConstraints(step);
    // The rod is more than 0.2 too long, and one pass may close only 0.2 of that. The distance
    // goes from 1.3 to 1.1, and false asks for another pass.
    EXPECT_FALSE(j->solvePositionConstraints(0.2));
    // Two unit masses share the 0.2 m correction.
    EXPECT_NEAR(b->getPosition().x - a->getPosition().x, 1.1, 1e-12);
    auto* dj = static_cast<PhDistanceJoint*>(j.get());
    dj->setFrequency(4);
    // With a frequency set the joint is a spring. Its stretch is no longer an error to correct, so
    // the position stage reports success at once.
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
    // The point of the arm that was on the pivot at the start must still be there after the fall.
    const PhVec2 pivot = arm->getWorldPoint(rj->m_localAnchor2);
    EXPECT_NEAR(pivot.x, 0, 0.01);
    EXPECT_NEAR(pivot.y, 5, 0.01);
    // The arm's left end is on the pivot, so gravity turns it clockwise, to the negative angle,
    // and it stops at the lower limit.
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
    // In the last row the limits are only 0.03 rad apart and count as equal. That is decided
    // before the angle is looked at, since 1.0 lies beyond the upper limit and would otherwise
    // give e_atUpperLimit.
    const Case cases[] = {
        {-0.6, -0.5, 0.5, PhJoint::e_atLowerLimit},
        {0.6, -0.5, 0.5, PhJoint::e_atUpperLimit},
        {0.0, -0.5, 0.5, PhJoint::e_inactiveLimit},
        {1.0, 0.2, 0.23, PhJoint::e_equalLimits},
    };
    for (const auto& c : cases) {
        // The angle is written straight into the sweep and a stays at 0, so the joint angle is
        // c.angle without stepping the world.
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
    // The cap on the impulse is torque times step, 10 * 0.01 = 0.1. The wanted speed of 100 makes
    // the motor push as hard as it may.
    EXPECT_LE(std::abs(rj->m_motorImpulse), 0.1 + 1e-12);
    EXPECT_GT(wheel->getAngularVelocity(), 0);
    EXPECT_EQ(rj->getMotorTorque(), 10);
    wheel->setAwake(false);
    // isMotorEnabled is more than a read: it wakes the joined bodies. The wheel was put to sleep
    // just above, and nothing else could have woken it.
    EXPECT_TRUE(rj->isMotorEnabled());
    EXPECT_TRUE(wheel->isAwake());
}

TEST_F(PhJointTest, LineJointSlidesAlongItsAxisUpToTheLimit) {
    PhBody* slider = body(PhBody::ph_dynamicBody, PhVec2(0, 5));
    box(slider, 0.5, 0.25);
    PhLineJointDef jd;
    jd.initialize(ref(world->getGroundBody()), ref(slider), PhVec2(0, 5), PhVec2(1, 0));
    jd.enableLimit = true;
    jd.lowerTranslation = -1;
    jd.upperTranslation = 2;
    jd.enableMotor = true;
    jd.motorSpeed = 3;
    jd.maxMotorForce = 1000;
    auto j = world->createJoint(jd);
    auto* lj = static_cast<PhLineJoint*>(j.get());
    // The second axis is the sliding axis turned a quarter turn to the left, so (1, 0) gives (0,
    // 1).
    EXPECT_EQ(lj->m_localYAxis1, PhVec2(0, 1));
    run(20);
    EXPECT_NEAR(slider->getPosition().y, 5, 0.01); // gravity cannot pull it off the line
    // After 20 steps at 3 units a second the slider is still short of the limit at 2, so the
    // motor's speed can be read before the limit stops it.
    EXPECT_NEAR(lj->getJointSpeed(), 3, 0.05);
    run(120);
    EXPECT_NEAR(lj->getJointTranslation(), 2, 0.02);
    // The value is held to what the motor may give in one step of 1/60 s: 1000 / 60, about 16.7.
    EXPECT_LE(std::abs(lj->getMotorForce()), 1000 / 60.0 + 1e-9);
}

TEST_F(PhJointTest, WeldJointHoldsABodyInPlace) {
    PhBody* b = body(PhBody::ph_dynamicBody, PhVec2(2, 5), 0.3);
    box(b, 1, 0.2);
    PhWeldJointDef jd;
    // The anchor lies one unit to the left of the body's centre, so gravity pulls the body down
    // and also tries to turn it, and the weld has to resist both.
    jd.initialize(ref(world->getGroundBody()), ref(b), PhVec2(1, 5));
    EXPECT_DOUBLE_EQ(jd.referenceAngle, 0.3);
    world->createJoint(jd);
    run(120);
    EXPECT_NEAR(b->getPosition().x, 2, 0.02);
    EXPECT_NEAR(b->getPosition().y, 5, 0.02);
    EXPECT_NEAR(b->getAngle(), 0.3, 0.02);
}

TEST_F(PhJointTest, MouseJointDragsTowardsTheTargetWithinItsForce) {
    world->setGravity(std::make_shared<physics::common::math::PhVec2Object>(PhVec2(0, 0)));
    PhBody* b = body(PhBody::ph_dynamicBody, PhVec2(0, 0));
    box(b, 0.5, 0.5);
    PhMouseJointDef jd;
    jd.bodyA = ref(world->getGroundBody());
    jd.bodyB = ref(b);
    // The grab point is fixed where the body is now. Only the later setTarget moves the target
    // away and gives the joint something to pull towards.
    jd.target.set(0, 0);
    auto j = world->createJoint(jd);
    auto* mj = static_cast<PhMouseJoint*>(j.get());
    mj->setTarget(PhVec2(3, 0));
    run(30);
    EXPECT_EQ(b->getPosition(), PhVec2(0, 0)); // no force until one is allowed
    mj->setMaxForce(1000);
    run(180);
    EXPECT_NEAR(b->getPosition().x, 3, 0.05);
    // The pull is soft and works through velocities alone, so there is no position error to
    // correct and the stage reports success.
    EXPECT_TRUE(mj->solvePositionConstraints(0.2));
    EXPECT_EQ(mj->getReactionTorque(60), 0);
}

TEST_F(PhJointTest, FrictionJointImpulsesStayWithinTheirCaps) {
    world->setGravity(std::make_shared<physics::common::math::PhVec2Object>(PhVec2(0, 0)));
    PhBody* b = body(PhBody::ph_dynamicBody, PhVec2(0, 0));
    box(b, 0.5, 0.5);
    b->setLinearVelocity(PhVec2(10, 0));
    b->setAngularVelocity(5);
    PhFrictionJointDef jd;
    jd.initialize(ref(world->getGroundBody()), ref(b), PhVec2(0, 0));
    jd.maxForce = 10;
    jd.maxTorque = 1;
    auto j = world->createJoint(jd);
    auto* fj = static_cast<PhFrictionJoint*>(j.get());
    world->step(0.01, 8, 3);
    // Both caps are limit times step: 10 * 0.01 = 0.1 for the force and 1 * 0.01 = 0.01 for the
    // torque. The body slows a little and must not stop dead.
    EXPECT_LE(fj->m_linearImpulse.length(), 0.1 + 1e-12);
    EXPECT_LE(std::abs(fj->m_angularImpulse), 0.01 + 1e-12);
    EXPECT_LT(b->getLinearVelocity().x, 10);
    EXPECT_GT(b->getLinearVelocity().x, 9.5);
}

TEST_F(PhJointTest, PrismaticJointSlidesWithoutTurning) {
    PhBody* slider = body(PhBody::ph_dynamicBody, PhVec2(0, 5));
    box(slider, 0.5, 0.25);
    PhPrismaticJointDef jd;
    jd.bodyA = ref(world->getGroundBody());
    jd.bodyB = ref(slider);
    jd.localAnchorA.set(0, 5);
    jd.localAxisA.set(0.6, -0.8); // a slope going down to the right
    jd.enableLimit = true;
    jd.lowerTranslation = 0;
    jd.upperTranslation = 3;
    auto j = world->createJoint(jd);
    auto* pj = static_cast<PhPrismaticJoint*>(j.get());
    // The twist would turn a free body. With the joint it may only load the angular lock, so the
    // angle must stay near 0.
    slider->applyTorque(50);
    run(180);
    EXPECT_NEAR(pj->getJointTranslation(), 3, 0.02);
    EXPECT_NEAR(slider->getAngle(), 0, 0.01);
    // Three units along (0.6, -0.8) from (0, 5) end at (0 + 1.8, 5 - 2.4) = (1.8, 2.6).
    EXPECT_NEAR(slider->getPosition().x, 1.8, 0.02);
    EXPECT_NEAR(slider->getPosition().y, 2.6, 0.02);
}

TEST_F(PhJointTest, PulleyKeepsTheRopesWithinTheirLength) {
    PhBody* heavy = body(PhBody::ph_dynamicBody, PhVec2(-2, 5));
    box(heavy, 0.5, 0.5, 2);
    PhBody* light = body(PhBody::ph_dynamicBody, PhVec2(2, 5));
    box(light, 0.5, 0.5, 1);
    PhPulleyJointDef jd;
    // Each rope runs from y = 10 down to 5.5 and is 4.5 long. With a ratio of 1 the sum to keep is
    // 9, however far the bodies move.
    jd.initialize(ref(heavy), ref(light), PhVec2(-2, 10), PhVec2(2, 10), PhVec2(-2, 5.5), PhVec2(2, 5.5), 1);
    EXPECT_TRUE(jd.collideConnected);
    auto j = world->createJoint(jd);
    auto* pj = static_cast<PhPulleyJoint*>(j.get());
    run(60);
    EXPECT_LT(heavy->getPosition().y, 5);
    EXPECT_GT(light->getPosition().y, 5);
    EXPECT_NEAR(pj->getLength1() + pj->getLength2(), 9, 0.02);
    EXPECT_EQ(pj->getGroundAnchorA(), PhVec2(-2, 10));
}

TEST_F(PhJointTest, GearJointCouplesTwoWheels) {
    world->setGravity(std::make_shared<physics::common::math::PhVec2Object>(PhVec2(0, 0)));
    auto wheel = [&](double x) {
        PhBody* w = body(PhBody::ph_dynamicBody, PhVec2(x, 0));
        circle(w, 1);
        PhRevoluteJointDef jd;
        jd.initialize(ref(world->getGroundBody()), ref(w), PhVec2(x, 0));
        // The hinge is returned with its wheel because the gear joint is built from the two hinges
        // and not from the bodies alone.
        return std::make_pair(w, world->createJoint(jd));
    };
    auto [w1, j1] = wheel(0);
    auto [w2, j2] = wheel(5);
    PhGearJointDef gd;
    gd.bodyA = ref(w1);
    gd.bodyB = ref(w2);
    gd.joint1 = j1;
    gd.joint2 = j2;
    gd.ratio = 2;
    world->createJoint(gd);
    w1->setAngularVelocity(4);
    run(30);
    // With ratio 2 the gear keeps angle 1 plus twice angle 2 at its starting value, 0, so the
    // second wheel turns the other way at half the rate. The next check rules out a pass with both
    // wheels standing still.
    EXPECT_NEAR(w1->getAngle() + 2 * w2->getAngle(), 0, 1e-3);
    EXPECT_GT(std::abs(w1->getAngle()), 0.1);

    PhDistanceJointDef dd;
    dd.bodyA = ref(w1);
    dd.bodyB = ref(w2);
    // A gear needs joints that it can read a coordinate from. A distance joint and a null are both
    // refused with an error when the gear is created.
    gd.joint1 = world->createJoint(dd);
    EXPECT_THROW(world->createJoint(gd), rt::TextError);
    gd.joint1 = nullptr;
    EXPECT_THROW(world->createJoint(gd), rt::TextError);
}
