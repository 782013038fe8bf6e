#include <gtest/gtest.h>

#include "physics/collision/shapes/PhMassData.h"
#include "physics/common/math/PhMath.h"
#include "physics/dynamics/contacts/PhContact.h"
#include "physics/dynamics/joints/PhDistanceJointDef.h"
#include "PhWorldFixture.h"

using namespace physics::dynamics;
using physics::collision::shapes::PhMassData;
using physics::collision::shapes::PhPolygonShape;

class PhBodyTest : public PhWorldTestBase {};

TEST_F(PhBodyTest, DefaultDefinitionMakesAwakeActiveStaticBody) {
    PhBodyDef def;
    auto b = world->createBody(def);
    def.position.set(5, 5);
    EXPECT_EQ(b->getType(), PhBody::ph_staticBody);
    EXPECT_TRUE(b->isAwake() && b->isActive() && b->isSleepingAllowed());
    EXPECT_EQ(b->getPosition(), PhVec2(0, 0));
    EXPECT_EQ(b->groupID, 3);
    EXPECT_EQ(b->getMass(), 0);
}

TEST_F(PhBodyTest, MassFromFixtures) {
    PhBody* b = body(PhBody::ph_dynamicBody, PhVec2(1, 2));
    EXPECT_EQ(b->getMass(), 1);
    EXPECT_EQ(b->getInertia(), 0);
    box(b, 0.5, 0.5, 0); // density 0 adds nothing
    b->resetMassData();
    EXPECT_EQ(b->getMass(), 1);
    EXPECT_EQ(b->getLocalCenter(), PhVec2(0, 0));

    // Two unit boxes centred at (-1, 0) and (1, 0): the centre stays at the origin.
    {
        PhFixtureDef fd;
        fd.density = 1;
        fd.shape = PhPolygonShape::asOrientedBox(0.5, 0.5, PhVec2(-1, 0), 0);
        b->createFixture(fd);
        fd.shape = PhPolygonShape::asOrientedBox(0.5, 0.5, PhVec2(1, 0), 0);
        b->createFixture(fd);
    }
    EXPECT_NEAR(b->getMass(), 2, 1e-12);
    EXPECT_NEAR(b->getLocalCenter().x, 0, 1e-12);
    EXPECT_NEAR(b->getInertia(), 2 * (1.0 / 6 + 1), 1e-9);

    // One off-centre fixture moves the world centre, and a spinning body keeps its point velocities.
    PhBody* c = body(PhBody::ph_dynamicBody, PhVec2(1, 2));
    c->setAngularVelocity(2);
    PhFixtureDef fd;
    fd.density = 1;
    fd.shape = PhPolygonShape::asOrientedBox(0.5, 0.5, PhVec2(1, 0), 0);
    c->createFixture(fd);
    EXPECT_NEAR(c->getWorldCenter().x, 2, 1e-12);
    EXPECT_NEAR(c->getWorldCenter().y, 2, 1e-12);
    EXPECT_NEAR(c->getLinearVelocity().y, 2, 1e-12);
}

TEST_F(PhBodyTest, SetMassDataImposesMassOnDynamicBodiesOnly) {
    PhMassData md;
    md.mass = 4;
    md.I = 3;
    PhBody* s = body(PhBody::ph_staticBody, PhVec2(0, 0));
    s->setMassData(md);
    EXPECT_EQ(s->getMass(), 0);
    PhBody* d = body(PhBody::ph_dynamicBody, PhVec2(0, 0));
    d->setMassData(md);
    EXPECT_EQ(d->getMass(), 4);
    EXPECT_EQ(d->getInertia(), 3);
    d->setFixedRotation(true);
    d->setMassData(md);
    EXPECT_EQ(d->getInertia(), 0);
    md.mass = -1;
    d->setMassData(md);
    EXPECT_EQ(d->getMass(), 1);
}

TEST_F(PhBodyTest, SetTypeStaticStopsAndWakes) {
    PhBody* b = body(PhBody::ph_dynamicBody, PhVec2(0, 0));
    box(b, 0.5, 0.5);
    b->setLinearVelocity(PhVec2(3, 4));
    b->setAngularVelocity(1);
    b->setAwake(false);
    b->setType(PhBody::ph_staticBody);
    EXPECT_EQ(b->getLinearVelocity(), PhVec2(0, 0));
    EXPECT_EQ(b->getAngularVelocity(), 0);
    EXPECT_EQ(b->getMass() + b->getInertia(), 0);
    EXPECT_TRUE(b->isAwake());
    b->setLinearVelocity(PhVec2(1, 1));
    EXPECT_EQ(b->getLinearVelocity(), PhVec2(0, 0));
}

TEST_F(PhBodyTest, SetActiveDropsProxiesAndContactsUntilNextStep) {
    PhBody* g = ground();
    PhBody* b = body(PhBody::ph_dynamicBody, PhVec2(0, 1.5));
    box(b, 0.5, 0.5);
    world->step(0.01, 3, 3);
    ASSERT_EQ(world->getContactCount(), 1);
    b->setActive(false);
    EXPECT_EQ(world->getContactCount(), 0);
    EXPECT_EQ(b->getContactList(), nullptr);
    EXPECT_EQ(g->getContactList(), nullptr);
    EXPECT_EQ(b->getFixtureList()->m_proxy, nullptr);
    b->setActive(true);
    EXPECT_EQ(world->getContactCount(), 0);
    world->step(0.01, 3, 3);
    EXPECT_EQ(world->getContactCount(), 1);
}

TEST_F(PhBodyTest, ShouldCollideRules) {
    PhBody* s1 = body(PhBody::ph_staticBody, PhVec2(0, 0));
    PhBody* s2 = body(PhBody::ph_staticBody, PhVec2(0, 0));
    PhBody* k = body(PhBody::ph_kinematicBody, PhVec2(0, 0));
    PhBody* d1 = body(PhBody::ph_dynamicBody, PhVec2(0, 0));
    PhBody* d2 = body(PhBody::ph_dynamicBody, PhVec2(0, 0));
    EXPECT_FALSE(s1->shouldCollide(*s2));
    EXPECT_FALSE(s1->shouldCollide(*k));
    EXPECT_TRUE(k->shouldCollide(*d1));
    EXPECT_TRUE(d1->shouldCollide(*d2));
    joints::PhDistanceJointDef jd;
    jd.bodyA = d1->selfRef<PhBody>();
    jd.bodyB = d2->selfRef<PhBody>();
    world->createJoint(jd);
    EXPECT_FALSE(d1->shouldCollide(*d2));
    EXPECT_FALSE(d2->shouldCollide(*d1));
}

TEST_F(PhBodyTest, JointWithoutCollideConnectedRemovesTheirContact) {
    PhBody* a = body(PhBody::ph_dynamicBody, PhVec2(0, 0));
    box(a, 0.5, 0.5);
    PhBody* b = body(PhBody::ph_dynamicBody, PhVec2(0.9, 0));
    box(b, 0.5, 0.5);
    world->step(0.001, 1, 1);
    ASSERT_EQ(world->getContactCount(), 1);
    joints::PhDistanceJointDef jd;
    jd.bodyA = a->selfRef<PhBody>();
    jd.bodyB = b->selfRef<PhBody>();
    auto j = world->createJoint(jd);
    world->step(0.001, 1, 1);
    EXPECT_EQ(world->getContactCount(), 0);
    world->destroyJoint(j.get());
    EXPECT_EQ(world->getJointCount(), 0);
}

TEST_F(PhBodyTest, SplitAndMergeMoveFixtures) {
    PhBody* b = body(PhBody::ph_dynamicBody, PhVec2(0, 0));
    PhFixture* keep = box(b, 0.5, 0.5);
    PhFixture* move = circle(b, 0.5);
    b->setLinearVelocity(PhVec2(1, 0));
    auto none = b->split([](PhFixture*) { return false; });
    EXPECT_EQ(none->getFixtureList(), nullptr);
    auto other = b->split([&](PhFixture* f) { return f == move; });
    EXPECT_EQ(b->getFixtureList(), keep);
    EXPECT_EQ(keep->getNext(), nullptr);
    EXPECT_EQ(other->getFixtureList(), move);
    EXPECT_EQ(move->getBody(), other.get());
    EXPECT_EQ(other->getLinearVelocity(), PhVec2(1, 0));
    b->merge(*other);
    EXPECT_EQ(other->getFixtureList(), nullptr);
    EXPECT_EQ(other->m_fixtureCount, 0);
    EXPECT_EQ(b->m_fixtureCount, 2);
    EXPECT_EQ(move->getBody(), b);
}

TEST_F(PhBodyTest, MotionAndCoordinates) {
    PhBody* b = body(PhBody::ph_dynamicBody, PhVec2(1, 2), 0.7);
    box(b, 0.5, 0.5);
    b->setPositionFast(PhVec2(3, 4));
    EXPECT_DOUBLE_EQ(b->getAngle(), 0.7);
    const PhVec2 c = b->getWorldPoint(b->getLocalCenter());
    EXPECT_NEAR(b->getWorldCenter().x, c.x, 1e-12);
    b->setAngle(0.25);
    EXPECT_EQ(b->getAngle(), 0.25);
    EXPECT_EQ(b->getPosition(), PhVec2(3, 4));
    const PhVec2 p(-0.3, 0.8);
    const PhVec2 back = b->getLocalPoint(b->getWorldPoint(p));
    EXPECT_NEAR(back.x, p.x, 1e-12);
    EXPECT_NEAR(back.y, p.y, 1e-12);

    b->setAwake(false);
    b->applyForce(PhVec2(1, 0), b->getWorldCenter());
    EXPECT_TRUE(b->isAwake());
    const double m = b->getMass();
    b->applyImpulse(PhVec2(2, 0), b->getWorldCenter());
    EXPECT_NEAR(b->getLinearVelocity().x, 2 / m, 1e-12);
    EXPECT_EQ(b->getAngularVelocity(), 0);

    PhBody* k = body(PhBody::ph_kinematicBody, PhVec2(0, 0));
    k->setAwake(false);
    k->applyForce(PhVec2(1, 0), PhVec2(0, 0));
    EXPECT_FALSE(k->isAwake());
    EXPECT_EQ(k->m_force, PhVec2(0, 0));
}

TEST_F(PhBodyTest, SetPositionAndAngleFindsContactsAtOnce) {
    PhBody* a = body(PhBody::ph_dynamicBody, PhVec2(0, 0));
    box(a, 0.5, 0.5);
    PhBody* b = body(PhBody::ph_dynamicBody, PhVec2(10, 0));
    box(b, 0.5, 0.5);
    world->step(0.001, 1, 1);
    b->setPositionFast(PhVec2(0.5, 0));
    EXPECT_EQ(world->getContactCount(), 0);
    b->setPositionAndAngle(PhVec2(0.5, 0), 0);
    EXPECT_EQ(world->getContactCount(), 1);
}

TEST_F(PhBodyTest, KinematicAndIgnoreGravityKeepTheirVelocity) {
    PhBody* k = body(PhBody::ph_kinematicBody, PhVec2(0, 0));
    k->setLinearVelocity(PhVec2(1, 0));
    PhBody* floating = body(PhBody::ph_dynamicBody, PhVec2(0, 10));
    floating->setIgnoreGravity(true);
    PhBody* fast = body(PhBody::ph_dynamicBody, PhVec2(0, 20));
    fast->setLinearVelocity(PhVec2(1000, 0));
    world->step(0.01, 3, 3);
    EXPECT_EQ(k->getLinearVelocity(), PhVec2(1, 0));
    EXPECT_NEAR(k->getPosition().x, 0.01, 1e-12);
    EXPECT_EQ(floating->getLinearVelocity(), PhVec2(0, 0));
    EXPECT_NEAR((fast->getPosition() - PhVec2(0, 20)).length(), 2, 1e-9);
}

TEST_F(PhBodyTest, DestroyFixtureRemovesItsContactsAndRefusesStrangers) {
    ground();
    PhBody* b = body(PhBody::ph_dynamicBody, PhVec2(0, 1.5));
    PhFixture* f = box(b, 0.5, 0.5);
    PhBody* other = body(PhBody::ph_dynamicBody, PhVec2(5, 5));
    PhFixture* stranger = box(other, 0.5, 0.5);
    world->step(0.01, 3, 3);
    ASSERT_EQ(world->getContactCount(), 1);
    b->DestroyFixture(stranger);
    EXPECT_EQ(other->m_fixtureCount, 1);
    b->DestroyFixture(f);
    EXPECT_EQ(world->getContactCount(), 0);
    EXPECT_EQ(b->m_fixtureCount, 0);
    EXPECT_EQ(b->getMass(), 1);
}
