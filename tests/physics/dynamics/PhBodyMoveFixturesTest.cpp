#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>

#include "physics/PhysicsClasses.h"
#include "physics/dynamics/PhContactListener.h"
#include "physics/dynamics/contacts/PhContact.h"
#include "ContactGraphWhole.h"
#include "PhWorldFixture.h"
#include "physics/MadeByName.h"
#include "runtime/Reflect.h"

// Split and merge move fixtures between bodies: the contacts of a moved fixture go first (with
// their end-of-contact call), so every body's contact list names only contacts of its own
// fixtures, and the next step pairs the moved fixture again on its new body.
namespace physics::dynamics::movefixtures {
namespace {

using contacts::PhContact;
using contacts::PhContactEdge;

struct EndCounter : PhContactListener {
    int ends = 0;
    void endContact(PhContact*) override { ++ends; }
};

class PhBodyMoveFixturesTest : public PhWorldTestBase {
protected:
    // A static ground, and two dynamic boxes resting on it side by side, touching each other.
    PhBody* groundBody = nullptr;
    PhBody* left = nullptr;
    PhBody* right = nullptr;
    EndCounter listener;

    void SetUp() override {
        groundBody = ground();
        left = body(PhBody::ph_dynamicBody, PhVec2(0, 1.5));
        box(left, 0.5, 0.5);
        right = body(PhBody::ph_dynamicBody, PhVec2(0.99, 1.5));
        box(right, 0.5, 0.5);
        world->setContactListener(&listener);
        run(1);
        ASSERT_EQ(world->getContactCount(), 3);
        ASSERT_TRUE(wgtest::contactGraphWhole(*world));
    }
    void TearDown() override { world->setContactListener(&PhContactListener::ph_defaultListener); }

    // Steps, then takes the freed proxy nodes with new fixtures far off, and steps again.
    void stepReusingProxies() {
        run(1);
        PhBody* far = body(PhBody::ph_dynamicBody, PhVec2(20, 20));
        for (int i = 0; i < 3; ++i) box(far, 0.25, 0.25);
        ASSERT_TRUE(wgtest::contactGraphWhole(*world));
        run(2);
        EXPECT_TRUE(wgtest::contactGraphWhole(*world));
    }
};

TEST_F(PhBodyMoveFixturesTest, MergeEndsTheDonorsContactsAndPairsItsFixturesAgain) {
    left->merge(*right);
    EXPECT_TRUE(wgtest::contactGraphWhole(*world));
    EXPECT_EQ(listener.ends, 2); // right on the ground, right against left
    EXPECT_EQ(right->getContactList(), nullptr);
    EXPECT_EQ(world->getContactCount(), 1);
    EXPECT_EQ(left->m_fixtureCount, 2);
    EXPECT_EQ(right->m_fixtureCount, 0);
    run(1);
    // Both of left's fixtures rest on the ground again.
    EXPECT_EQ(world->getContactCount(), 2);
    EXPECT_TRUE(wgtest::contactGraphWhole(*world));
}

TEST_F(PhBodyMoveFixturesTest, BodiesMergedInContactCanBeDestroyedEitherWay) {
    for (bool destroyKeeper : {false, true}) {
        SCOPED_TRACE(destroyKeeper ? "keeper destroyed" : "donor destroyed");
        TearDown();
        world = std::make_shared<PhWorld>(PhVec2(0, -10), true);
        listener.ends = 0;
        SetUp();
        left->merge(*right);
        world->destroyBody(destroyKeeper ? left : right);
        EXPECT_TRUE(wgtest::contactGraphWhole(*world));
        stepReusingProxies();
    }
}

TEST_F(PhBodyMoveFixturesTest, SplitTakingEveryFixtureLeavesTheOldBodyWithoutContacts) {
    PhFixture* moved = left->getFixtureList();
    rt::Ref<PhBody> taken = left->split([](PhFixture*) { return true; });
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(moved->getBody(), taken.get());
    EXPECT_EQ(left->getContactList(), nullptr);
    EXPECT_EQ(listener.ends, 2);
    EXPECT_TRUE(wgtest::contactGraphWhole(*world));
    run(1);
    EXPECT_EQ(world->getContactCount(), 3); // the moved box on the ground and against right again
    EXPECT_TRUE(wgtest::contactGraphWhole(*world));
    world->destroyBody(left);
    world->destroyBody(taken.get());
    stepReusingProxies();
}

TEST_F(PhBodyMoveFixturesTest, SplitOfSomeFixturesEndsOnlyTheirContacts) {
    PhFixture* kept = box(left, 0.2, 0.2);
    PhFixture* moved = left->m_fixtureList->m_next;
    listener.ends = 0;
    rt::Ref<PhBody> taken = left->split([moved](PhFixture* f) { return f == moved; });
    EXPECT_EQ(left->getFixtureList(), kept);
    EXPECT_EQ(taken->getFixtureList(), moved);
    EXPECT_EQ(listener.ends, 2);
    EXPECT_TRUE(wgtest::contactGraphWhole(*world));
    world->destroyBody(left);
    stepReusingProxies();
}

// The end-of-contact call of a merge or split may destroy either body: the move stops there.
TEST_F(PhBodyMoveFixturesTest, EndOfContactCallsMayDestroyTheBodies) {
    struct Destroyer : PhContactListener {
        PhWorld* world = nullptr;
        PhBody* first = nullptr;
        PhBody* second = nullptr;
        void endContact(PhContact*) override {
            if (first) world->destroyBody(first);
            if (second) world->destroyBody(second);
        }
    } destroyer;
    destroyer.world = world.get();
    world->setContactListener(&destroyer);
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        PhBody* a = body(PhBody::ph_dynamicBody, PhVec2(5, 1.5));
        box(a, 0.5, 0.5);
        PhBody* b = body(PhBody::ph_dynamicBody, PhVec2(5.99, 1.5));
        box(b, 0.5, 0.5);
        run(1);
        destroyer.first = round == 1 ? b : a;
        destroyer.second = round == 2 ? b : nullptr;
        if (round == 2) {
            rt::Ref<PhBody> taken = a->split([](PhFixture*) { return true; });
        } else {
            a->merge(*b);
        }
        destroyer.first = destroyer.second = nullptr;
        EXPECT_TRUE(wgtest::contactGraphWhole(*world));
        run(2);
        EXPECT_TRUE(wgtest::contactGraphWhole(*world));
    }
}

// A merge inside a step (from a listener) would cut contacts the step is walking: it does nothing.
TEST_F(PhBodyMoveFixturesTest, MergeInsideAStepDoesNothing) {
    struct Merger : PhContactListener {
        PhBody* keeper = nullptr;
        PhBody* donor = nullptr;
        void preSolve(PhContact*, const collision::PhManifold&) override { keeper->merge(*donor); }
    } merger;
    merger.keeper = left;
    merger.donor = right;
    world->setContactListener(&merger);
    run(1);
    world->setContactListener(&listener);
    EXPECT_EQ(right->m_fixtureCount, 1);
    EXPECT_TRUE(wgtest::contactGraphWhole(*world));
}

// By name the same.
TEST(PhBodyMoveFixturesByName, MergeAndSplitInContactThenDestroy) {
    registerPhysicsClasses();
    using wgtest::make;
    using wgtest::vec;
    auto boxBody = [](const rt::Ref<rt::Object>& world, int type, double x, double y, double half) {
        auto def = make("physics.dynamics.PhBodyDef");
        rt::setField(def, "type", type);
        rt::setField(def, "position", vec(x, y));
        auto b = rt::callMethod(world, "createBody", {def}).object();
        wgtest::addBox(b, half, half);
        return b;
    };
    for (const std::string how : {"merge", "merge keeper", "merge into ground", "split", "split destroying ground"}) {
        SCOPED_TRACE(how);
        auto world = make("physics.dynamics.PhWorld", {vec(0, -10), true});
        auto ground = boxBody(world, 0, 0, 0, 1);
        auto keeper = boxBody(world, 2, 0, 1.45, 0.5);
        auto donor = boxBody(world, 2, 0.95, 1.45, 0.5);
        rt::callMethod(world, "step", {1.0 / 60, 8, 3});
        ASSERT_EQ(rt::callMethod(world, "getContactCount", {}).toInt(), 3);
        if (how == "merge into ground") {
            rt::callMethod(ground, "merge", {donor});
            rt::callMethod(world, "destroyBody", {ground});
        } else if (how.rfind("split", 0) == 0) {
            const bool destroying = how != "split";
            auto all = rt::Function([&, destroying](const rt::Args&) {
                if (destroying) rt::callMethod(world, "destroyBody", {ground});
                return rt::Dynamic(true);
            });
            auto taken = rt::callMethod(keeper, "split", {all});
            EXPECT_TRUE(rt::callMethod(keeper, "getContactList", {}).isNull());
            rt::callMethod(world, "destroyBody", {keeper});
        } else {
            rt::callMethod(keeper, "merge", {donor});
            EXPECT_TRUE(rt::callMethod(donor, "getContactList", {}).isNull());
            rt::callMethod(world, "destroyBody", {how == "merge" ? donor : keeper});
        }
        EXPECT_TRUE(wgtest::contactGraphWhole(*std::static_pointer_cast<PhWorld>(world)));
        for (int i = 0; i < 3; ++i) rt::callMethod(world, "step", {1.0 / 60, 8, 3});
        auto far = boxBody(world, 2, 20, 20, 0.25);
        rt::callMethod(world, "step", {1.0 / 60, 8, 3});
        EXPECT_TRUE(wgtest::contactGraphWhole(*std::static_pointer_cast<PhWorld>(world)));
    }
}

} // namespace
} // namespace physics::dynamics::movefixtures
