#include <gtest/gtest.h>

#include "../PhWorldFixture.h"
#include "physics/dynamics/PhTimeStep.h"
#include "physics/dynamics/joints/PhMouseJoint.h"
#include "physics/dynamics/joints/PhMouseJointDef.h"
#include "physics/dynamics/joints/PhPulleyJoint.h"
#include "physics/dynamics/joints/PhPulleyJointDef.h"

namespace {

class JointWorkedNumbers : public PhWorldTestBase {
protected:
    rt::Ref<PhBody> ref(PhBody* b) { return b->selfRef<PhBody>(); }
};

} // namespace

// The soft constraint's terms for a 2 kg body at 5 Hz and damping 0.7 over a 0.01 s step; the spin
// is damped and the stored impulse scaled and applied even when the step does not warm-start.
TEST_F(JointWorkedNumbers, MouseJointSoftnessAndWarmStart) {
    PhBody* b = body(PhBody::ph_dynamicBody, PhVec2(0, 0));
    box(b, 0.5, 1);
    ASSERT_DOUBLE_EQ(b->getMass(), 2);
    physics::dynamics::joints::PhMouseJointDef jd;
    jd.bodyA = ref(world->getGroundBody());
    jd.bodyB = ref(b);
    jd.frequencyHz = 5;
    jd.dampingRatio = 0.7;
    jd.maxForce = 100;
    auto j = world->createJoint(jd);
    auto* mouse = static_cast<physics::dynamics::joints::PhMouseJoint*>(j.get());

    b->setAngularVelocity(1);
    mouse->m_impulse.set(2, 0);
    physics::dynamics::PhTimeStep step;
    step.dt = 0.01;
    step.dtRatio = 0.5;
    step.warmStarting = false;
    mouse->initVelocityConstraints(step);
    EXPECT_DOUBLE_EQ(mouse->m_gamma, 0.9284723205609784);
    EXPECT_DOUBLE_EQ(mouse->m_beta, 18.327309002596564);
    EXPECT_DOUBLE_EQ(b->getAngularVelocity(), 0.98);
    EXPECT_EQ(mouse->m_impulse, PhVec2(1, 0));
    EXPECT_DOUBLE_EQ(b->getLinearVelocity().x, 0.5); // 1 / 2 kg
}

// Rope lengths 3 and 4: the constant and the maxima that keep each rope at least 2 m long.
TEST_F(JointWorkedNumbers, PulleyRopeLengths) {
    PhBody* a = body(PhBody::ph_dynamicBody, PhVec2(-1, 0));
    PhBody* b = body(PhBody::ph_dynamicBody, PhVec2(1, 0));
    box(a, 0.2, 0.2);
    box(b, 0.2, 0.2);
    const struct {
        double ratio, constant, maxA, maxB;
    } cases[] = {{1, 7, 5, 5}, {2, 11, 7, 4.5}};
    for (const auto& c : cases) {
        physics::dynamics::joints::PhPulleyJointDef jd;
        jd.initialize(ref(a), ref(b), PhVec2(-1, 3), PhVec2(1, 4), PhVec2(-1, 0), PhVec2(1, 0), c.ratio);
        EXPECT_DOUBLE_EQ(jd.maxLengthA, c.maxA) << c.ratio;
        EXPECT_DOUBLE_EQ(jd.maxLengthB, c.maxB) << c.ratio;
        auto j = world->createJoint(jd);
        auto* pulley = static_cast<physics::dynamics::joints::PhPulleyJoint*>(j.get());
        EXPECT_DOUBLE_EQ(pulley->m_constant, c.constant) << c.ratio;
        world->destroyJoint(j.get());
    }
    // Untouched maxima of 0 leave both ropes capped below the minimum length.
    physics::dynamics::joints::PhPulleyJointDef plain;
    plain.bodyA = ref(a);
    plain.bodyB = ref(b);
    auto j = world->createJoint(plain);
    auto* pulley = static_cast<physics::dynamics::joints::PhPulleyJoint*>(j.get());
    EXPECT_DOUBLE_EQ(pulley->m_maxLength1, -2);
    EXPECT_DOUBLE_EQ(pulley->m_maxLength2, -2);
}
