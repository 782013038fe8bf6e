/*
 * Checks when a pair of fixtures gains, keeps or loses a contact, by stepping a small world and
 * reading its contact count and the bodies' contact lists. Overlap alone does not decide it: body
 * types, the installed filter and sleep matter too. What a test changes between steps reaches the
 * count only in the next step, so the order is change, step, check. The last two tests skip
 * stepping and question the default filter and a fixture directly.
 */
#include <gtest/gtest.h>

#include "physics/collision/shapes/PhMassData.h"
#include "physics/dynamics/PhContactFilter.h"
#include "physics/dynamics/PhContactListener.h"
#include "physics/dynamics/contacts/PhContact.h"
#include "PhWorldFixture.h"

using namespace physics::dynamics;

namespace {
struct Ends : PhContactListener {
    int ends = 0;
    void endContact(contacts::PhContact*) override { ++ends; }
};
// The answer is read at each query, so a test can flip it between steps.
struct Switch : PhContactFilter {
    bool allow = true;
    bool shouldCollide(PhFixture*, PhFixture*) override { return allow; }
};
} // namespace

class PhContactManagerTest : public PhWorldTestBase {};

TEST_F(PhContactManagerTest, PairsThatNeverGetAContact) {
    PhBody* d = body(PhBody::ph_dynamicBody, PhVec2(0, 0));
    box(d, 1, 1);
    box(d, 1, 1); // same body
    PhBody* s = body(PhBody::ph_staticBody, PhVec2(0, 0));
    box(s, 1, 1, 0);
    PhBody* k = body(PhBody::ph_kinematicBody, PhVec2(0, 0));
    box(k, 1, 1, 0);
    // A step of zero time finds the overlapping pairs without moving the bodies.
    world->step(0, 1, 1);
    // Only the dynamic body's two fixtures against the static and the kinematic body.
    EXPECT_EQ(world->getContactCount(), 4);
    for (PhBody* b : {s, k}) {
        for (auto* e = b->getContactList(); e; e = e->next) EXPECT_EQ(e->other, d);
    }

    Switch off;
    off.allow = false;
    world->setContactFilter(&off);
    // This box overlaps four others and the filter refuses each new pair. The four older contacts
    // stay, since swapping the filter does not get them asked again.
    PhBody* other = body(PhBody::ph_dynamicBody, PhVec2(0, 0));
    box(other, 1, 1);
    world->step(0, 1, 1);
    EXPECT_EQ(world->getContactCount(), 4);
}

TEST_F(PhContactManagerTest, FlaggedContactIsRefilteredAndEnded) {
    Ends ends;
    Switch filter;
    world->setContactListener(&ends);
    world->setContactFilter(&filter);
    ground();
    PhBody* b = body(PhBody::ph_dynamicBody, PhVec2(0, 1.5));
    PhFixture* f = box(b, 0.5, 0.5);
    run(2);
    ASSERT_EQ(world->getContactCount(), 1);
    ASSERT_TRUE(world->getContactList()->isTouching());
    filter.allow = false;
    run(1); // not flagged: the contact stays
    EXPECT_EQ(world->getContactCount(), 1);
    // Setting the data only marks the contact. The filter is asked during the next step, which
    // then ends the contact.
    f->setFilterData(PhFilterData());
    EXPECT_TRUE(world->getContactList()->m_flags & contacts::PhContact::e_filterFlag);
    run(1);
    EXPECT_EQ(world->getContactCount(), 0);
    EXPECT_EQ(ends.ends, 1);
    EXPECT_EQ(b->getContactList(), nullptr);
}

TEST_F(PhContactManagerTest, SeparatedBoxesLoseTheirContactButSleepersKeepTheirs) {
    PhBody* a = body(PhBody::ph_dynamicBody, PhVec2(0, 0));
    box(a, 0.5, 0.5);
    // Half-widths of 0.5 each against a distance of 0.9 leave an overlap of 0.1.
    PhBody* b = body(PhBody::ph_dynamicBody, PhVec2(0.9, 0));
    box(b, 0.5, 0.5);
    world->step(0, 1, 1);
    ASSERT_EQ(world->getContactCount(), 1);
    a->setAwake(false);
    b->setAwake(false);
    b->setPositionFast(PhVec2(10, 0));
    // Takes the fixtures along to x = 10. The pair is now far apart, but with both bodies asleep
    // the step leaves its contact alone.
    b->synchronizeFixtures();
    world->step(0, 1, 1);
    EXPECT_EQ(world->getContactCount(), 1);
    // One awake body is enough for the step to drop the contact.
    b->setAwake(true);
    world->step(0, 1, 1);
    EXPECT_EQ(world->getContactCount(), 0);
    EXPECT_EQ(a->getContactList(), nullptr);
    EXPECT_EQ(b->getContactList(), nullptr);
}

TEST_F(PhContactManagerTest, DefaultFilterGroupRule) {
    PhBody* a = body(PhBody::ph_dynamicBody, PhVec2(0, 0));
    PhBody* b = body(PhBody::ph_dynamicBody, PhVec2(0, 0));
    PhFixture* fa = box(a, 1, 1);
    PhFixture* fb = box(b, 1, 1);
    struct Case {
        int gA, gB, bodyA;
        bool collide;
    };
    const Case cases[] = {
        {3, 3, 3, true},   {-1, -2, 3, false}, {-2, -1, 3, false}, {-2, 1, 3, false},
        {1, -2, 3, false}, {-2, 7, 3, true},   {-1000, 3, -1, false}, {-1000, -2, 1, false},
    };
    auto& filter = PhContactFilter::ph_defaultFilter;
    for (const auto& c : cases) {
        fa->groupID = c.gA;
        fb->groupID = c.gB;
        // Only the group of fa's body varies; b keeps the one it was created with.
        a->groupID = c.bodyA;
        EXPECT_EQ(filter.shouldCollide(fa, fb), c.collide) << c.gA << " " << c.gB;
    }
    // Holds although the last case left fa in group -1000.
    EXPECT_TRUE(filter.rayCollide(rt::Dynamic(), fa));
}

TEST_F(PhContactManagerTest, FixtureCopiesItsDefinition) {
    PhFixtureDef def;
    EXPECT_EQ(def.friction, 0.2);
    def.shape = physics::collision::shapes::PhPolygonShape::asBox(1, 1);
    def.filter.categoryBits = 4;
    PhBody* b = body(PhBody::ph_dynamicBody, PhVec2(0, 0));
    auto f = b->createFixture(def);
    // Changes the definition after the fixture exists. A shared shape would now reach x = 3, so
    // 1.1 lying outside proves that the fixture has its own.
    std::static_pointer_cast<physics::collision::shapes::PhPolygonShape>(def.shape)->setAsBox(3, 3);
    def.filter.categoryBits = 8;
    EXPECT_EQ(f->getFilterData()->categoryBits, 4);
    EXPECT_NE(f->getFilterData(), f->getFilterData());
    EXPECT_TRUE(f->testPoint(PhVec2(0.9, 0)));
    EXPECT_FALSE(f->testPoint(PhVec2(1.1, 0)));
    auto md = std::make_shared<physics::collision::shapes::PhMassData>();
    EXPECT_EQ(f->getMassData(md), md);
    EXPECT_NE(f->getMassData(), nullptr);
}
