#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "com/brevant/Engine.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Function.h"
#include "runtime/IntMap.h"

using com::brevant::Engine;

namespace {

// The few members dispatch reads of an actor and of a collision record.
class FakeActor : public rt::Object {
public:
    int ID = 0;
    int typeID = 0;
    int groupID = 0;
    static void describe(rt::ClassBuilder<FakeActor>& c) {
        c.name("test.core.FakeActor").field("ID", &FakeActor::ID).field("typeID", &FakeActor::typeID).field(
            "groupID", &FakeActor::groupID);
    }
};

class FakeCollision : public rt::Object {
public:
    rt::Ref<FakeActor> thisActor;
    rt::Ref<FakeActor> otherActor;
    int groupA = 0;
    int groupB = 0;
    bool otherCollidedWithTerrain = false;
    rt::Dynamic switchData(const rt::Dynamic& into) {
        auto other = into.objectAs<FakeCollision>();
        if (!other) other = std::make_shared<FakeCollision>();
        other->thisActor = otherActor;
        other->otherActor = thisActor;
        other->groupA = groupA;
        other->groupB = groupB;
        return rt::Dynamic(rt::Ref<rt::Object>(other));
    }
    static void describe(rt::ClassBuilder<FakeCollision>& c) {
        c.name("test.core.FakeCollision")
            .field("thisActor", &FakeCollision::thisActor)
            .field("otherActor", &FakeCollision::otherActor)
            .field("groupA", &FakeCollision::groupA)
            .field("groupB", &FakeCollision::groupB)
            .field("otherCollidedWithTerrain", &FakeCollision::otherCollidedWithTerrain)
            .method("switchData", &FakeCollision::switchData);
    }
};

class EngineCollisionTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::resetStatics();
        Engine::NO_PHYSICS = true;
        rt::registerClass<FakeActor>();
        rt::registerClass<FakeCollision>();
        engine.collisionListeners = rt::IntMap::make();
        engine.collisionPairs = std::make_shared<Engine::PairTable>(32);
    }
    void TearDown() override { Engine::resetStatics(); }

    rt::Ref<FakeActor> actor(int id, int type, int group) {
        auto a = std::make_shared<FakeActor>();
        a->ID = id;
        a->typeID = type;
        a->groupID = group;
        return a;
    }
    rt::Ref<FakeCollision> record(const rt::Ref<FakeActor>& a, const rt::Ref<FakeActor>& b) {
        auto c = std::make_shared<FakeCollision>();
        c->thisActor = a;
        c->otherActor = b;
        c->groupA = a->groupID;
        c->groupB = b->groupID;
        return c;
    }
    // Registers a listener for the ordered key pair that logs who it saw as this side.
    rt::Ref<rt::Array> listen(int k1, int k2, const std::string& tag) {
        if (!engine.collisionListeners->exists(k1)) engine.collisionListeners->set(k1, rt::IntMap::make());
        auto list = rt::Array::make();
        list->push(rt::Function([this, tag](const rt::Args& a) {
            auto rec = a.at(0).objectAs<FakeCollision>();
            log.push_back(tag + ":" + std::to_string(rec ? rec->thisActor->ID : -1));
            return rt::Dynamic();
        }));
        engine.collisionListeners->get(k1).intMap()->set(k2, list);
        return list;
    }

    Engine engine;
    std::vector<std::string> log;
};

constexpr int G = 1000000;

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

TEST_F(EngineCollisionTest, SameTypeRunsOnceWithoutSwitchedCall) {
    auto a = actor(1, 5, 3);
    auto b = actor(2, 5, 3);
    listen(5, 5, "t55");
    engine.handleCollision(a, record(a, b));
    EXPECT_EQ(log, (std::vector<std::string>{"t55:1"}));
}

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
        args.back().array()->clear();
        return rt::Dynamic();
    }));
    engine.handleCollision(a, record(a, b));
    EXPECT_FALSE(engine.collisionListeners->get(5).intMap()->exists(7));
    EXPECT_TRUE(engine.collisionListeners->exists(5));
}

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
