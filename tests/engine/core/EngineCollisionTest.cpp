/*
 * Feeds hand-made collision records to handleCollision and checks which listeners run, in what
 * order, and from whose side they see the pair. Listeners sit in a two-level table, first key to
 * second key to list, which type pairs and group pairs share. The pair table remembers what was
 * already reported until it is cleared, so a second report of the same contact runs nothing. The
 * listeners built by the fixture write to one log, which the tests compare.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "com/brevant/Engine.h"
#include "com/brevant/models/Actor.h"
#include "com/brevant/models/actor/Collision.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Function.h"
#include "runtime/IntMap.h"

using com::brevant::Engine;
using com::brevant::models::Actor;
using com::brevant::models::actor::Collision;

namespace {

class EngineCollisionTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::resetStatics();
        Engine::NO_PHYSICS = true;
        engine.collisionListeners = rt::IntMap::make();
        engine.collisionPairs = std::make_shared<Engine::PairTable>(32);
    }
    void TearDown() override { Engine::resetStatics(); }

    std::shared_ptr<Actor> actor(int id, int type, int group) {
        auto a = std::make_shared<Actor>();
        a->ID = id;
        a->typeID = type;
        a->groupID = group;
        return a;
    }
    // The record is seen from a's side: swapping the arguments gives the report the other actor
    // would make of the same contact.
    std::shared_ptr<Collision> record(const std::shared_ptr<Actor>& a, const std::shared_ptr<Actor>& b) {
        auto c = std::make_shared<Collision>();
        c->thisActor = a;
        c->otherActor = b;
        c->groupA = a->groupID;
        c->groupB = b->groupID;
        return c;
    }
    // Registers a listener for the ordered key pair that logs who it saw as this side.
    rt::Ref<rt::Array> listen(int k1, int k2, const std::string& tag) {
        // The inner map is made only for a new first key, so that listeners for other second keys
        // under k1 survive. Registering the same ordered pair again replaces its list. The
        // returned array is the one in the table, so a test can change it afterwards.
        if (!engine.collisionListeners->exists(k1)) engine.collisionListeners->set(k1, rt::IntMap::make());
        auto list = rt::Array::make();
        list->push(rt::Function([this, tag](const rt::Args& a) {
            auto rec = a.at(0).objectAs<Collision>();
            // The logged ID tells the two directions apart; -1 would mean the first argument was
            // not a collision record.
            log.push_back(tag + ":" + std::to_string(rec ? rec->thisActor->ID : -1));
            return rt::Dynamic();
        }));
        engine.collisionListeners->get(k1).intMap()->set(k2, list);
        return list;
    }

    Engine engine;
    std::vector<std::string> log;
};

// Added to a group ID to form its key, which keeps groups apart from types in the shared table:
// group 3 is filed under 1000003, type 3 under 3.
constexpr int G = 1000000;

// One report runs four lists in a fixed order: types forward, types switched, groups forward,
// groups switched. The switched lists get a record whose thisActor is the other actor, hence
// t75:2. The report from b's side adds nothing until the pair table is cleared; then four more
// entries make 8.
TEST_F(EngineCollisionTest, PairDispatchesOnceWithBothViewsThenGroups) {
    auto a = actor(1, 5, 3);
    auto b = actor(2, 7, 0);
    listen(5, 7, "t57");
    listen(7, 5, "t75");
    listen(G + 3, G + 0, "g30");
    listen(G + 0, G + 3, "g03");
    engine.handleCollision(a, record(a, b));
    engine.handleCollision(b, record(b, a));
    EXPECT_EQ(log, (std::vector<std::string>{"t57:1", "t75:2", "g30:1", "g03:2"}));
    engine.collisionPairs->clear();  // the next step dispatches the pair again
    engine.handleCollision(b, record(b, a));
    EXPECT_EQ(log.size(), 8u);
}

// With equal types the switched key pair is the same 5, 5, so a switched call would run the same
// list twice for one contact.
TEST_F(EngineCollisionTest, SameTypeRunsOnceWithoutSwitchedCall) {
    auto a = actor(1, 5, 3);
    auto b = actor(2, 5, 3);
    listen(5, 5, "t55");
    engine.handleCollision(a, record(a, b));
    EXPECT_EQ(log, (std::vector<std::string>{"t55:1"}));
}

// The terrain flag on the other side drops t57 alone; the switched type list and the group list
// still run.
TEST_F(EngineCollisionTest, TerrainSkipsOnlyTheForwardTypeList) {
    auto a = actor(1, 5, 3);
    auto b = actor(2, 7, 1);
    listen(5, 7, "t57");
    listen(7, 5, "t75");
    listen(G + 3, G + 1, "g31");
    auto rec = record(a, b);
    rec->otherCollidedWithTerrain = true;
    engine.handleCollision(a, rec);
    EXPECT_EQ(log, (std::vector<std::string>{"t75:2", "g31:1"}));
}

TEST_F(EngineCollisionTest, EmptiedListLosesItsPairEntry) {
    auto a = actor(1, 5, 3);
    auto b = actor(2, 7, 0);
    auto list = listen(5, 7, "t57");
    list->clear();
    list->push(rt::Function([](const rt::Args& args) {
        // The last argument is the listener list itself, so a listener can empty it during the
        // walk. The engine then removes the entry for key 7 but keeps the outer map for key 5,
        // even though nothing is left in it.
        args.back().array()->clear();
        return rt::Dynamic();
    }));
    engine.handleCollision(a, record(a, b));
    EXPECT_FALSE(engine.collisionListeners->get(5).intMap()->exists(7));
    EXPECT_TRUE(engine.collisionListeners->exists(5));
}

// With no pair table there is nothing to remember a pair in, so both reports of one contact are
// dispatched, each from its own actor's side.
TEST_F(EngineCollisionTest, WithoutSceneEveryReportIsDispatched) {
    engine.collisionPairs = nullptr;
    auto a = actor(1, 5, 3);
    auto b = actor(2, 5, 3);
    listen(5, 5, "t55");
    engine.handleCollision(a, record(a, b));
    engine.handleCollision(b, record(b, a));
    EXPECT_EQ(log, (std::vector<std::string>{"t55:1", "t55:2"}));
}

}  // namespace
