/*
 * These tests build small scenes in a PhWorld through the helpers inherited from PhWorldTestBase,
 * step the world, and compare the resulting positions, counts and callbacks with values worked out
 * by hand. Boxes are given as half extents and the ground's top lies at y = 1, so a box of half
 * height 0.5 rests with its centre at 1.5. Listeners are registered before the bodies are made, so
 * that the first contact is already heard. Continuous physics is a static setting shared between
 * worlds, so tests that switch it on also switch it off again.
 */
#include <gtest/gtest.h>

#include <vector>

#include "physics/dynamics/PhContactListener.h"
#include "physics/dynamics/PhDestructionListener.h"
#include "physics/dynamics/contacts/PhContact.h"
#include "physics/dynamics/joints/PhDistanceJointDef.h"
#include "physics/dynamics/joints/PhJoint.h"
#include "PhWorldFixture.h"
#include "physics/collision/PhDynamicTreeBroadPhase.h"
#include "physics/collision/shapes/PhMassData.h"
#include "runtime/TextError.h"

using namespace physics::dynamics;

namespace {
class CountingListener : public PhContactListener {
public:
    int begins = 0, ends = 0;
    void beginContact(contacts::PhContact*) override { ++begins; }
    void endContact(contacts::PhContact*) override { ++ends; }
};
} // namespace

class PhWorldTest : public PhWorldTestBase {};

// A new world already counts one body, its own ground body. That is why later totals are one
// higher than the bodies a test creates.
TEST_F(PhWorldTest, NewWorldHoldsOnlyTheGroundBody) {
    EXPECT_EQ(world->getBodyCount(), 1);
    EXPECT_EQ(world->getBodyList(), world->getGroundBody());
    EXPECT_EQ(world->getJointCount() + world->getContactCount(), 0);
    PhBody* a = body(PhBody::ph_dynamicBody, PhVec2(0, 0));
    PhBody* b = body(PhBody::ph_dynamicBody, PhVec2(0, 0));
    // New bodies go to the front of the list, so b, created last, is the head and a follows it.
    EXPECT_EQ(world->getBodyList(), b);
    EXPECT_EQ(b->getNext(), a);
}

TEST_F(PhWorldTest, BoxDroppedOnGroundComesToRestAndSleeps) {
    ground();
    PhBody* b = body(PhBody::ph_dynamicBody, PhVec2(0, 4));
    box(b, 0.5, 0.5);
    run(300);
    // The ground's top at 1 plus the half height 0.5 gives 1.5. The tolerance leaves room for the
    // small overlap or gap a contact solver settles with.
    EXPECT_NEAR(b->getPosition().y, 1.5, 0.02);
    EXPECT_NEAR(b->getPosition().x, 0, 1e-6);
    EXPECT_NEAR(b->getAngle(), 0, 1e-3);
    EXPECT_FALSE(b->isAwake());
    EXPECT_EQ(world->getContactCount(), 1);
}

TEST_F(PhWorldTest, StackOfBoxesStaysStable) {
    ground();
    std::vector<PhBody*> boxes;
    for (int i = 0; i < 5; ++i) {
        // The boxes are 1 high and start exactly touching, with centres at 1.5, 2.5, 3.5, 4.5 and
        // 5.5, so any drift seen later comes from the solver and not from a fall.
        PhBody* b = body(PhBody::ph_dynamicBody, PhVec2(0, 1.5 + 1.0 * i));
        box(b, 0.5, 0.5);
        boxes.push_back(b);
    }
    run(600);
    for (int i = 0; i < 5; ++i) {
        EXPECT_NEAR(boxes[i]->getPosition().x, 0, 0.05) << i;
        EXPECT_NEAR(boxes[i]->getPosition().y, 1.5 + 1.0 * i, 0.1) << i;
    }
}

// The same shot is fired twice. The run without continuous physics must miss the wall, which
// proves that the scene really needs the continuous pass; otherwise the second run could succeed
// without testing it.
TEST_F(PhWorldTest, BulletDoesNotTunnelThroughThinWallWithContinuousPhysics) {
    for (bool continuous : {false, true}) {
        // Each pass needs a new world without gravity, so the bullet flies straight along y = 0
        // and nothing is left from the pass before.
        world = std::make_shared<PhWorld>(PhVec2(0, 0), true);
        PhWorld::setContinuousPhysics(continuous);
        PhBody* wall = body(PhBody::ph_staticBody, PhVec2(5, 0));
        // The half width of 0.05 makes the wall 0.1 thick, from x = 4.95 to 5.05, thin enough for
        // a fast circle to be on one side before a step and on the other after it.
        box(wall, 0.05, 2, 0);
        PhBody* bullet = body(PhBody::ph_dynamicBody, PhVec2(0, 0));
        bullet->setBullet(true);
        circle(bullet, 0.1);
        bullet->setLinearVelocity(PhVec2(150, 0));
        run(10);
        if (continuous) {
            EXPECT_LT(bullet->getPosition().x, 5) << "tunnelled";
        } else {
            EXPECT_GT(bullet->getPosition().x, 5) << "a discrete step should miss the wall";
        }
    }
    // The setting outlives this world, so it is put back for the tests that run later in the same
    // process.
    PhWorld::setContinuousPhysics(false);
}

TEST_F(PhWorldTest, ContinuousPhysicsSettlesARestingPile) {
    PhWorld::setContinuousPhysics(true);
    ground();
    std::vector<PhBody*> boxes;
    for (int i = 0; i < 4; ++i) {
        // Each box starts 0.1 further to the side and 0.1 above the one below: the centres are 1.1
        // apart and the boxes 1 high. The pile therefore has to land and settle off centre.
        PhBody* b = body(PhBody::ph_dynamicBody, PhVec2(0.1 * i, 1.6 + 1.1 * i));
        box(b, 0.5, 0.5);
        boxes.push_back(b);
    }
    PhBody* ball = body(PhBody::ph_dynamicBody, PhVec2(3, 5));
    ball->setBullet(true);
    circle(ball, 0.25);
    run(240);
    // Switched off before the checks, once the stepping that needs it is done.
    PhWorld::setContinuousPhysics(false);
    EXPECT_NEAR(boxes[0]->getPosition().y, 1.5, 0.05);
    EXPECT_NEAR(ball->getPosition().y, 1.25, 0.05);
}

// A contact that persists must not be reported again: 120 steps of landing and resting give one
// begin and no end. The upward launch then gives the single end, and the last 60 steps are few
// enough that the box does not land a second time.
TEST_F(PhWorldTest, ListenerHearsBeginAndEndOnce) {
    CountingListener listener;
    world->setContactListener(&listener);
    ground();
    PhBody* b = body(PhBody::ph_dynamicBody, PhVec2(0, 3));
    box(b, 0.5, 0.5);
    run(120);
    EXPECT_EQ(listener.begins, 1);
    EXPECT_EQ(listener.ends, 0);
    b->setAwake(true);
    b->setLinearVelocity(PhVec2(0, 30));
    run(60);
    EXPECT_EQ(listener.begins, 1);
    EXPECT_EQ(listener.ends, 1);
}

// The callback runs in the middle of a step, while the world is locked, and tries to change its
// structure. The refusals differ: createBody and createFixture2 return null, setMassData throws,
// and destroyBody returns without removing anything.
TEST_F(PhWorldTest, StepWhileLockedRefusesStructuralChanges) {
    class Creator : public PhContactListener {
    public:
        PhWorld* w = nullptr;
        bool created = false, tried = false;
        void beginContact(contacts::PhContact* c) override {
            // Recorded first, so that the test can tell a refused creation from a callback that
            // never ran.
            tried = true;
            created = w->createBody(PhBodyDef()) != nullptr;
            EXPECT_TRUE(w->isLocked());
            PhBody* b = c->getFixtureB()->getBody();
            EXPECT_EQ(b->createFixture2(physics::collision::shapes::PhPolygonShape::asBox(1, 1), 1), nullptr);
            physics::collision::shapes::PhMassData md;
            EXPECT_THROW(b->setMassData(md), rt::TextError);
            const int before = w->getBodyCount();
            w->destroyBody(b);
            EXPECT_EQ(w->getBodyCount(), before);
        }
    } creator;
    creator.w = world.get();
    world->setContactListener(&creator);
    ground();
    PhBody* b = body(PhBody::ph_dynamicBody, PhVec2(0, 1.6));
    box(b, 0.5, 0.5);
    run(30);
    EXPECT_TRUE(creator.tried);
    EXPECT_FALSE(creator.created);
    // The world's own ground body, the one from ground() and the box; neither the creation nor the
    // destruction took effect.
    EXPECT_EQ(world->getBodyCount(), 3);
    EXPECT_FALSE(world->isLocked());
}

// The exception leaves through step itself, so the lock has to be released on that path too. If it
// stayed set, the createBody at the end would return null, as it does inside a step.
TEST_F(PhWorldTest, ErrorInsideStepDoesNotLeaveTheWorldLocked) {
    class Thrower : public PhContactListener {
    public:
        void beginContact(contacts::PhContact*) override { throw std::runtime_error("boom"); }
    } thrower;
    world->setContactListener(&thrower);
    ground();
    // At 1.5 the box already touches the ground, so the contact begins within the two steps run
    // below.
    PhBody* b = body(PhBody::ph_dynamicBody, PhVec2(0, 1.5));
    box(b, 0.5, 0.5);
    EXPECT_THROW(run(2), std::runtime_error);
    EXPECT_FALSE(world->isLocked());
    EXPECT_NE(world->createBody(PhBodyDef()), nullptr);
}

TEST_F(PhWorldTest, DestroyingEveryBodyWhileWalkingTheListIsSafe) {
    CountingListener listener;
    world->setContactListener(&listener);
    ground();
    for (int i = 0; i < 6; ++i) {
        // Centres 0.9 apart with boxes 1 wide make neighbours overlap by 0.1, so there are
        // contacts between boxes as well as with the ground.
        PhBody* b = body(PhBody::ph_dynamicBody, PhVec2(i * 0.9, 1.5));
        box(b, 0.5, 0.5);
    }
    physics::dynamics::joints::PhDistanceJointDef jd;
    // The list starts with the newest body, so the joint ties the last two boxes together.
    jd.bodyA = world->getBodyList()->selfRef<PhBody>();
    jd.bodyB = world->getBodyList()->getNext()->selfRef<PhBody>();
    world->createJoint(jd);
    run(30);
    ASSERT_GT(listener.begins, 0);
    // Both loops call getNext on an object that has just been destroyed. Destruction must
    // therefore leave the object readable and its next link in place, or the walk would stop early
    // or read freed memory.
    for (auto* j = world->getJointList(); j; j = j->getNext()) world->destroyJoint(j);
    for (PhBody* b = world->getBodyList(); b; b = b->getNext()) world->destroyBody(b);
    // The walk also takes the world's own ground body, so the count falls to zero and not to one.
    EXPECT_EQ(world->getBodyCount(), 0);
    EXPECT_EQ(world->getJointCount(), 0);
    EXPECT_EQ(world->getBodyList(), nullptr);
    EXPECT_EQ(world->getContactCount(), 0);
    EXPECT_EQ(world->getProxyCount(), 0);
    // Destroying a body has to report the end of its touching contacts, so each begin is matched
    // by an end.
    EXPECT_EQ(listener.ends, listener.begins);
    run(2);
}

TEST_F(PhWorldTest, DestroyBodyTellsTheDestructionListenerAndWakesTheJointPartner) {
    struct Goodbyes : PhDestructionListener {
        std::vector<std::string> heard;
        void sayGoodbyeJoint(joints::PhJoint*) override { heard.push_back("joint"); }
        void sayGoodbyeFixture(PhFixture*) override { heard.push_back("fixture"); }
    } goodbyes;
    world->setDestructionListener(&goodbyes);
    PhBody* a = body(PhBody::ph_dynamicBody, PhVec2(0, 0));
    box(a, 0.5, 0.5);
    circle(a, 0.3);
    PhBody* b = body(PhBody::ph_dynamicBody, PhVec2(3, 0));
    box(b, 0.5, 0.5);
    physics::dynamics::joints::PhDistanceJointDef jd;
    jd.bodyA = a->selfRef<PhBody>();
    jd.bodyB = b->selfRef<PhBody>();
    world->createJoint(jd);
    // Put to sleep by hand, so that being awake afterwards can only come from the destruction of
    // its joint partner.
    b->setAwake(false);
    world->destroyBody(a);
    // The joint is announced before the two fixtures, and the fixtures once each.
    EXPECT_EQ(goodbyes.heard, (std::vector<std::string>{"joint", "fixture", "fixture"}));
    EXPECT_TRUE(b->isAwake());
    EXPECT_EQ(b->getJointList(), nullptr);
}

TEST_F(PhWorldTest, StepRatioAndZeroStep) {
    PhBody* b = body(PhBody::ph_dynamicBody, PhVec2(0, 5));
    world->step(0.02, 3, 3);
    world->step(0.01, 3, 3);
    // The ratio is the new step times the inverse of the previous one: 0.01 * (1 / 0.02) = 0.5.
    EXPECT_DOUBLE_EQ(PhWorld::s_timestep2.dtRatio, 0.5);
    const PhVec2 before = b->getPosition();
    world->step(0, 3, 3);
    EXPECT_EQ(b->getPosition(), before);
    // A zero step moves nothing and also leaves the stored inverse step alone, still 1 / 0.01 =
    // 100, so the next ratio is based on the last real step.
    EXPECT_DOUBLE_EQ(world->m_inv_dt0, 100);
}

TEST_F(PhWorldTest, GravityVectorIsShared) {
    auto g = std::make_shared<physics::common::math::PhVec2Object>(PhVec2(0, 0));
    world->setGravity(g);
    PhBody* b = body(PhBody::ph_dynamicBody, PhVec2(0, 5));
    world->step(0.1, 3, 3);
    EXPECT_EQ(b->getLinearVelocity().y, 0);
    // The world keeps the object and not a copy of its value, so this write reaches the next step:
    // -10 * 0.1 gives a velocity of -1.
    g->value.y = -10;
    world->step(0.1, 3, 3);
    EXPECT_NEAR(b->getLinearVelocity().y, -1, 1e-12);
}

TEST_F(PhWorldTest, ScreenBoundsDeactivateAndReactivateBodies) {
    world = std::make_shared<PhWorld>(PhVec2(0, -10), false);
    auto bounds = std::make_shared<physics::collision::PhAABB>(PhVec2(0, 0), PhVec2(10, 10));
    world->setScreenBounds(bounds);
    PhBody* b = body(PhBody::ph_dynamicBody, PhVec2(-5, 5));
    b->size.set(1, 1);
    box(b, 0.5, 0.5);
    world->step(0.01, 3, 3);
    EXPECT_FALSE(b->isActive());
    EXPECT_FALSE(b->isAwake());
    // The body is switched off before it can move, so the position is exactly the starting one
    // although gravity is on.
    EXPECT_EQ(b->getPosition(), PhVec2(-5, 5));
    world->step(0.01, 3, 3);
    EXPECT_FALSE(b->isActive());
    // Moving the body inside the bounds does not wake it at once; the next step activates it and
    // already lets it fall.
    b->setPositionFast(PhVec2(5, 5));
    world->step(0.01, 3, 3);
    EXPECT_TRUE(b->isActive());
    EXPECT_LT(b->getPosition().y, 5);

    PhBody* always = body(PhBody::ph_dynamicBody, PhVec2(-5, 5));
    always->setAlwaysActive(true);
    world->step(0.01, 3, 3);
    EXPECT_TRUE(always->isActive());
    EXPECT_LT(always->getLinearVelocity().y, 0);
}

TEST_F(PhWorldTest, PausedBodySeedsNoIslandButJoinsOne) {
    PhBody* paused = body(PhBody::ph_dynamicBody, PhVec2(0, 5));
    box(paused, 0.5, 0.5);
    paused->setPaused(true);
    world->step(0.01, 3, 3);
    EXPECT_EQ(paused->getPosition(), PhVec2(0, 5));
    // The carrier's top is at 4.51 and the paused box's bottom at 4.5. This overlap of 0.01 makes
    // a contact, through which the carrier's island takes in the paused box and moves it.
    PhBody* carrier = body(PhBody::ph_dynamicBody, PhVec2(0, 4.01));
    box(carrier, 0.5, 0.5);
    run(3, 0.01);
    EXPECT_LT(paused->getPosition().y, 5);
}

TEST_F(PhWorldTest, QueriesAndRayCastsFindTheRightFixtures) {
    std::vector<PhFixture*> boxes;
    for (int i = 0; i < 3; ++i) {
        PhBody* b = body(PhBody::ph_staticBody, PhVec2(2.0 + 3 * i, 0));
        boxes.push_back(box(b, 0.5, 0.5, 0));
    }
    world->step(0, 1, 1);

    std::vector<PhFixture*> found;
    // The boxes span 1.5 to 2.5, 4.5 to 5.5 and 7.5 to 8.5, so a region ending at 5.6 takes in the
    // first two.
    world->queryAABB([&](PhFixture* f) { found.push_back(f); return true; },
                     physics::collision::PhAABB(PhVec2(1, -1), PhVec2(5.6, 1)));
    EXPECT_EQ(found.size(), 2u);
    found.clear();
    // Returning false ends the query, so one fixture is reported although the region covers all
    // three.
    world->queryAABB([&](PhFixture* f) { found.push_back(f); return false; },
                     physics::collision::PhAABB(PhVec2(-20, -20), PhVec2(20, 20)));
    EXPECT_EQ(found.size(), 1u);

    found.clear();
    auto collect = [&](PhFixture* f) { found.push_back(f); return true; };
    // The first box ends at 2.5, so this point misses it by 0.004. A test against a slightly
    // enlarged bounding box would wrongly report it.
    world->queryPoint(collect, PhVec2(2.504, 0));
    EXPECT_TRUE(found.empty());
    world->queryPoint(collect, PhVec2(2.3, 0.2));
    EXPECT_EQ(found, std::vector<PhFixture*>{boxes[0]});

    found.clear();
    physics::collision::shapes::PhCircleShape probe(0.2);
    physics::common::math::PhTransform at;
    at.setIdentity();
    // The probe reaches from 5.4 to 5.8 and so overlaps the second box, which ends at 5.5,
    // although its centre lies outside.
    at.position.set(5.6, 0);
    world->queryShape(collect, probe, &at);
    EXPECT_EQ(found, std::vector<PhFixture*>{boxes[1]});
    found.clear();
    world->queryShape(collect, probe, nullptr);
    EXPECT_TRUE(found.empty());

    auto all = world->rayCastAll(PhVec2(0, 0), PhVec2(12, 0));
    EXPECT_EQ(all.size(), 3u);
    EXPECT_NE(world->rayCastOne(PhVec2(0, 0), PhVec2(12, 0)), nullptr);
    int hits = 0;
    PhVec2 hitPoint;
    world->rayCast(
        [&](PhFixture* f, const PhVec2& p, const PhVec2& n, double) {
            ++hits;
            hitPoint = p;
            EXPECT_EQ(n, PhVec2(-1, 0));
            EXPECT_EQ(f, boxes[0]);
            return 0.0;
        },
        PhVec2(0, 0), PhVec2(2.2, 0));
    EXPECT_EQ(hits, 1);
    EXPECT_NEAR(hitPoint.x, 1.5, 1e-9);
    EXPECT_EQ(world->rayCastOne(PhVec2(0, 5), PhVec2(12, 5)), nullptr);
    EXPECT_TRUE(world->rayCastAll(PhVec2(0, 5), PhVec2(12, 5)).empty());
}

TEST_F(PhWorldTest, NewBroadPhaseTakesOverEveryProxy) {
    ground();
    PhBody* b = body(PhBody::ph_dynamicBody, PhVec2(0, 1.5));
    box(b, 0.5, 0.5);
    world->step(0.01, 3, 3);
    // Ownership of the new broad phase passes to the world, which must register the existing
    // fixtures in it. The steps and the ray cast below would fail if a proxy were lost.
    world->setBroadPhase(std::make_unique<physics::collision::PhDynamicTreeBroadPhase>());
    EXPECT_EQ(world->getProxyCount(), 2);
    run(60);
    EXPECT_NEAR(b->getPosition().y, 1.5, 0.02);
    EXPECT_EQ(world->rayCastOne(PhVec2(0, 5), PhVec2(0, 1.6)), b->getFixtureList());
}

// Destroying the ground body ends its contacts, and the listener then destroys the box from inside
// that call. The box's other contact disappears while the ground's contacts are still being worked
// through, so destroyBody must cope with nested calls and a changing contact list.
TEST_F(PhWorldTest, ListenerMayDestroyTheOtherBodyWhileABodyIsDestroyed) {
    struct Destroyer : PhContactListener {
        PhWorld* w = nullptr;
        void endContact(contacts::PhContact* c) override {
            PhBody* a = c->getFixtureA()->getBody();
            PhBody* b = c->getFixtureB()->getBody();
            w->destroyBody(a->getType() == PhBody::ph_staticBody ? b : a);
        }
    } destroyer;
    destroyer.w = world.get();
    world->setContactListener(&destroyer);
    PhBody* g = ground();
    box(g, 1, 1, 0); // a second ground fixture touching the same box
    PhBody* b = body(PhBody::ph_dynamicBody, PhVec2(0, 1.5));
    box(b, 0.5, 0.5);
    world->step(0.001, 1, 1);
    ASSERT_EQ(world->getContactCount(), 2);
    world->destroyBody(g);
    EXPECT_EQ(world->getContactCount(), 0);
    // What remains is the world's own ground body; the ground and the box have each been counted
    // out exactly once.
    EXPECT_EQ(world->getBodyCount(), 1);
    run(2);
}
