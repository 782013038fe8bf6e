/*
 * Changes the settings of loaded joints in the middle of a run and checks both the impulses they
 * store and where their bodies end up. A typical test builds a body and a joint, steps until the
 * joint carries weight, changes a limit or a frequency, and reads the joint's fields before
 * stepping again, because the next step would already start from them. Joints are used through raw
 * pointers, which stay good until destroyJoint. The last test leaves joints aside and checks that
 * bodies moved without a step are found at their new place.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "PhWorldFixture.h"
#include "physics/dynamics/joints/PhDistanceJoint.h"
#include "physics/dynamics/joints/PhDistanceJointDef.h"
#include "physics/dynamics/joints/PhLineJoint.h"
#include "physics/dynamics/joints/PhLineJointDef.h"
#include "physics/dynamics/joints/PhPrismaticJoint.h"
#include "physics/dynamics/joints/PhPrismaticJointDef.h"
#include "physics/dynamics/joints/PhRevoluteJoint.h"
#include "physics/dynamics/joints/PhRevoluteJointDef.h"

using namespace physics::dynamics;
using namespace physics::dynamics::joints;

namespace {

// What a joint carries from one step to the next: impulses and spring terms that must not outlive
// the settings they were made for.
class PhJointStateTest : public PhWorldTestBase {
protected:
    // Joint definitions take counted references, while the fixture's helpers hand out raw
    // pointers, so a body is asked for a reference to itself.
    rt::Ref<PhBody> ref(PhBody* b) { return b->selfRef<PhBody>(); }

    // A rod on a ground hinge whose equal limits hold it level against gravity.
    PhRevoluteJoint* limitedHinge() {
        // The rod reaches 1 to each side of its centre at (1, 0), so the hinge at the origin sits
        // on its left end and gravity turns it clockwise against the limit.
        PhBody* rod = body(PhBody::ph_dynamicBody, PhVec2(1, 0));
        box(rod, 1, 0.1);
        // The impulse is read after stepping, so the rod must not fall asleep and drop out of the
        // solver.
        rod->setSleepingAllowed(false);
        PhRevoluteJointDef jd;
        jd.initialize(ref(world->getGroundBody()), ref(rod), PhVec2(0, 0));
        jd.enableLimit = true;
        jd.lowerAngle = 0;
        jd.upperAngle = 0;
        auto j = world->createJoint(jd);
        run(30);
        // The local reference ends here. The world still holds the joint, so the raw pointer is
        // good until the caller passes it to destroyJoint.
        return static_cast<PhRevoluteJoint*>(j.get());
    }
};

TEST_F(PhJointStateTest, RevoluteLimitImpulseEndsWithTheLimitItWasFor) {
    struct Case {
        const char* change;
        std::function<void(PhRevoluteJoint&)> apply;
        bool cleared;
    };
    // The stored impulse belongs to one pair of limits. Switching them off or moving them clears
    // it, but writing the same pair again keeps it, so a script that sets limits repeatedly does
    // not lose the warm start.
    const Case cases[] = {
        {"limit switched off", [](PhRevoluteJoint& j) { j.enableLimit(false); }, true},
        {"limits moved", [](PhRevoluteJoint& j) { j.setLimits(-0.5, 0.5); }, true},
        {"limits set again unchanged", [](PhRevoluteJoint& j) { j.setLimits(0, 0); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        PhRevoluteJoint* j = limitedHinge();
        // Without a load on the limit the later check for zero would pass whatever the change did.
        ASSERT_NE(j->m_impulse.z, 0) << "the limit carries the rod's weight";
        c.apply(*j);
        EXPECT_EQ(j->m_impulse.z == 0, c.cleared);
        // Switching the limit off mid-run must not leave a push behind in the next warm start.
        if (c.cleared) {
            // In the "limits moved" case the limit is still on and could build a new impulse
            // during the step, so it is switched off here as well before the joint is stepped.
            j->enableLimit(false);
            run(1);
            EXPECT_EQ(j->m_impulse.z, 0);
            EXPECT_EQ(j->getReactionTorque(60), 0);
        }
        world->destroyJoint(j);
    }
}

TEST_F(PhJointStateTest, DistanceJointDropsItsSpringWhenTheFrequencyIsZero) {
    PhBody* bob = body(PhBody::ph_dynamicBody, PhVec2(0, -3));
    circle(bob, 0.2);
    bob->setSleepingAllowed(false);
    PhDistanceJointDef jd;
    jd.initialize(ref(world->getGroundBody()), ref(bob), PhVec2(0, 0), PhVec2(0, -3));
    // The spring is set after initialize, because initialize puts frequencyHz back to 0 and would
    // leave a rigid rod.
    jd.frequencyHz = 2;
    jd.dampingRatio = 0.1;
    auto* j = static_cast<PhDistanceJoint*>(world->createJoint(jd).get());
    run(10);
    // Proves that the spring was in use, so the zeros below come from setFrequency and the step
    // after it.
    ASSERT_NE(j->m_gamma, 0);
    j->setFrequency(0);
    // The spring terms are worked out at the start of a step, so the new frequency shows in them
    // only after one has run.
    run(1);
    EXPECT_EQ(j->m_gamma, 0);
    EXPECT_EQ(j->m_bias, 0);
    run(60);
    EXPECT_NEAR(bob->getPosition().y, -3, 0.01) << "rigid again: the rod holds its length";
}

// A body resting exactly on the upper limit of a sliding joint stays there; it is not pulled inside.
TEST_F(PhJointStateTest, SlidingJointsKeepABodyOnTheUpperLimit) {
    // With no gravity only the joint itself could move the slider, so a drift of any size is the
    // joint's doing.
    world->setGravity(std::make_shared<physics::common::math::PhVec2Object>(PhVec2(0, 0)));
    for (int kind : {0, 1}) {
        SCOPED_TRACE(kind == 0 ? "line joint" : "prismatic joint");
        PhBody* slider = body(PhBody::ph_dynamicBody, PhVec2(0.5, 5));
        box(slider, 0.5, 0.25);
        slider->setSleepingAllowed(false);
        rt::Ref<PhJoint> j;
        if (kind == 0) {
            PhLineJointDef jd;
            jd.initialize(ref(world->getGroundBody()), ref(slider), PhVec2(0, 5), PhVec2(1, 0));
            jd.enableLimit = true;
            jd.lowerTranslation = -1;
            jd.upperTranslation = 0;  // where the slider starts
            j = world->createJoint(jd);
        } else {
            PhPrismaticJointDef jd;
            jd.bodyA = ref(world->getGroundBody());
            jd.bodyB = ref(slider);
            // The anchor on the ground is the slider's own starting point, so the translation
            // begins at 0, the upper limit, just as it does for the line joint with its shared
            // anchor.
            jd.localAnchorA.set(0.5, 5);
            jd.enableLimit = true;
            jd.lowerTranslation = -1;
            jd.upperTranslation = 0;  // where the slider starts
            j = world->createJoint(jd);
        }
        run(10);
        // The tolerance is far below any position correction a limit would make, so even a small
        // pull back inside the range fails the test.
        EXPECT_NEAR(slider->getPosition().x, 0.5, 1e-9);
        world->destroyJoint(j.get());
        // The slider goes as well as the joint, so that the next kind starts in the same place
        // with nothing in its way.
        world->destroyBody(slider);
    }
}

// A slider resting on the lower limit of a vertical sliding joint, for either kind.
struct SliderOnLimit {
    const char* kind;
    // The functions below capture this same joint by pointer, so none of them may be called once
    // it has been destroyed.
    PhJoint* joint;
    // The two kinds store the limit's impulse in different components, z for the prismatic joint
    // and y for the line joint. This function hides the difference from the shared checks.
    std::function<double()> limitImpulse;
    std::function<void(bool)> enableLimit;
    std::function<void(double, double)> setLimits;
    std::function<double()> translation;
};

TEST_F(PhJointStateTest, SlidingJointsLetGoWhenTheLimitIsSwitchedOffOrMoved) {
    // Hangs a slider on a vertical axis with limits -1 and 1. It starts at translation 0, and
    // gravity carries it down to the lower limit within the 90 steps.
    auto make = [&](bool prismatic) {
        PhBody* slider = body(PhBody::ph_dynamicBody, PhVec2(0, 5));
        box(slider, 0.5, 0.25);
        slider->setSleepingAllowed(false);
        SliderOnLimit s;
        if (prismatic) {
            PhPrismaticJointDef jd;
            jd.initialize(ref(world->getGroundBody()), ref(slider), PhVec2(0, 5), PhVec2(0, 1));
            jd.enableLimit = true;
            jd.lowerTranslation = -1;
            jd.upperTranslation = 1;
            auto* j = static_cast<PhPrismaticJoint*>(world->createJoint(jd).get());
            s = {"prismatic joint", j, [j] { return j->m_impulse.z; }, [j](bool f) { j->enableLimit(f); },
                 [j](double l, double u) { j->setLimits(l, u); }, [j] { return j->getJointTranslation(); }};
        } else {
            PhLineJointDef jd;
            jd.initialize(ref(world->getGroundBody()), ref(slider), PhVec2(0, 5), PhVec2(0, 1));
            jd.enableLimit = true;
            jd.lowerTranslation = -1;
            jd.upperTranslation = 1;
            auto* j = static_cast<PhLineJoint*>(world->createJoint(jd).get());
            s = {"line joint", j, [j] { return j->m_impulse.y; }, [j](bool f) { j->enableLimit(f); },
                 [j](double l, double u) { j->setLimits(l, u); }, [j] { return j->getJointTranslation(); }};
        }
        run(90);
        return s;
    };
    for (bool prismatic : {false, true}) {
        SliderOnLimit s = make(prismatic);
        SCOPED_TRACE(s.kind);
        ASSERT_GT(s.limitImpulse(), 0) << "the lower limit carries the slider's weight";
        ASSERT_NEAR(s.translation(), -1, 0.01);
        s.setLimits(-1, 1);
        EXPECT_GT(s.limitImpulse(), 0) << "the same limits again keep the impulse";
        // Only the lower limit moves, from -1 to -3. The slider no longer rests on anything, so
        // the old impulse would push it up if it were kept.
        s.setLimits(-3, 1);
        EXPECT_EQ(s.limitImpulse(), 0) << "a moved limit starts from no impulse";
        run(60);
        EXPECT_NEAR(s.translation(), -3, 0.01) << "the slider falls to the new limit";
        s.enableLimit(false);
        EXPECT_EQ(s.limitImpulse(), 0);
        run(60);
        // The slider starts this run at about -3, so passing -5 shows that the old limit no longer
        // holds it.
        EXPECT_LT(s.translation(), -5) << "with the limit off the slider falls freely";
        EXPECT_EQ(s.limitImpulse(), 0);
        world->destroyJoint(s.joint);
    }
}

TEST_F(PhJointStateTest, PrismaticInitializeHoldsTheRelativeAngle) {
    PhBody* base = body(PhBody::ph_staticBody, PhVec2(0, 0), 0.3);
    PhBody* slider = body(PhBody::ph_dynamicBody, PhVec2(2, 0), 0.5);
    box(slider, 0.5, 0.25);
    slider->setSleepingAllowed(false);
    PhPrismaticJointDef jd;
    jd.initialize(ref(base), ref(slider), PhVec2(2, 0), PhVec2(1, 0));
    // The reference is the slider's angle less the base's: 0.5 - 0.3 = 0.2.
    EXPECT_NEAR(jd.referenceAngle, 0.2, 1e-12);
    EXPECT_EQ(jd.bodyA.get(), base);
    EXPECT_EQ(jd.bodyB.get(), slider);
    // The anchor (2, 0) is the slider's own position, so it lies at the origin of the slider's
    // frame although the slider is turned.
    EXPECT_NEAR(jd.localAnchorB.x, 0, 1e-12);
    EXPECT_NEAR(jd.localAnchorB.y, 0, 1e-12);
    // The world axis (1, 0) seen from a body turned by 0.3 rad.
    EXPECT_NEAR(jd.localAxisA.x, std::cos(0.3), 1e-12);
    EXPECT_NEAR(jd.localAxisA.y, -std::sin(0.3), 1e-12);
    auto* j = static_cast<PhPrismaticJoint*>(world->createJoint(jd).get());
    EXPECT_NEAR(j->m_refAngle, 0.2, 1e-12);
    // Without this spin the angle would stay at its start value even if the joint did not lock
    // turning.
    slider->setAngularVelocity(3);
    run(60);
    EXPECT_NEAR(slider->getAngle() - base->getAngle(), 0.2, 0.01) << "turning is locked at the reference angle";
    EXPECT_NEAR(slider->getPosition().y, 0, 0.01) << "the world axis given is level: gravity cannot move along it";
}

TEST_F(PhJointStateTest, LineJointPassesNoTorque) {
    PhBody* slider = body(PhBody::ph_dynamicBody, PhVec2(0, 5));
    box(slider, 0.5, 0.25);
    PhLineJointDef jd;
    jd.initialize(ref(world->getGroundBody()), ref(slider), PhVec2(0, 5), PhVec2(0, 1));
    jd.enableLimit = true;
    jd.lowerTranslation = -1;
    jd.upperTranslation = 1;
    auto* lj = static_cast<PhLineJoint*>(world->createJoint(jd).get());
    run(90);
    ASSERT_GT(lj->m_impulse.y, 0) << "the lower limit carries the slider's weight";
    // The load along the axis must not show up as a torque, even while the limit's impulse is
    // above zero.
    EXPECT_EQ(lj->getReactionTorque(60), 0);
}

// Moving a body without a step: a static or sleeping body's proxies move with it, so bodies meet it
// where it is now.
TEST_F(PhJointStateTest, FastMovesCarryTheProxiesOfStaticAndSleepingBodies) {
    struct Case {
        const char* what;
        int type;
        bool asleep;
    };
    for (auto c : {Case{"static", PhBody::ph_staticBody, false}, Case{"sleeping", PhBody::ph_dynamicBody, true}}) {
        SCOPED_TRACE(c.what);
        PhBody* moved = body(c.type, PhVec2(0, 0));
        PhFixture* f = box(moved, 1, 1);
        if (c.asleep) moved->setAwake(false);
        // No step follows before the query, so the proxy can be in the new place only if this call
        // moved it.
        moved->setPositionFast(PhVec2(20, 0));
        int hits = 0;
        // The box now spans 19 to 21 in x and -1 to 1 in y, which encloses the area asked for.
        // Returning true keeps the query going, so a fixture reported twice would be counted
        // twice.
        world->queryAABB([&](PhFixture* hit) { hits += hit == f; return true; },
                         physics::collision::PhAABB(PhVec2(19.5, -0.5), PhVec2(20.5, 0.5)));
        EXPECT_EQ(hits, 1);
        world->destroyBody(moved);
    }
}

}  // namespace
