/*
 * Takes actors of one run-time type from the engine's pool, parks them with recycleActor and
 * checks which one comes back, on which layer and with which tasks. The fixture builds a stack of
 * three layers by hand, and fromPool is the way the tests obtain actors. A parked actor can be
 * revived, whereas a removed one must not return.
 */
#include "engine/actors/ActorFixture.h"

#include "com/brevant/behavior/TimedTask.h"
#include "com/brevant/models/actor/ActorType.h"
#include "com/brevant/models/scene/layers/RegularLayer.h"
#include "runtime/Function.h"

namespace {

// Actors of one type made at run time, with their pools and a three-layer stack.
class EnginePoolTest : public ActorFixture {
protected:
    void SetUp() override {
        ActorFixture::SetUp();
        useActorTables();
        engine->tasks = rt::Array::make();
        // Drawing indexes 0 (back) to 2 (front) hold the layers 30, 20 and 10.
        engine->layersToDraw = rt::IntMap::make();
        // Listed by drawing index, back to front, so index 0 is layer 30. layersToDraw is keyed by
        // that index, but actorsPerLayer by the layer's ID.
        int ids[] = {30, 20, 10};
        for (int i = 0; i < 3; ++i) {
            auto layer = com::brevant::models::scene::layers::RegularLayer::create(ids[i], "", i, 1, 1, 1, "NORMAL");
            engine->layersToDraw->set(i, rt::Dynamic(rt::Ref<rt::Object>(layer)));
            engine->actorsPerLayer->set(ids[i], rt::Dynamic(rt::Ref<rt::Object>(
                                                    std::make_shared<platform::display::Sprite>())));
        }
        // These are drawing indexes and not layer IDs; the engine goes through layersToDraw to
        // reach the ID.
        engine->bottomLayer = 0;
        engine->middleLayer = 1;
        engine->topLayer = 2;
        type = std::make_shared<com::brevant::models::actor::ActorType>(
            77, 0, "Box", 3, 987654, com::brevant::io::BehaviorValues{}, nullptr, 1, true, false, false);
    }

    rt::Dynamic typeValue() { return rt::Dynamic(rt::Ref<rt::Object>(type)); }

    // Returns null when the engine gives no actor, so callers assert the result before using it.
    std::shared_ptr<Actor> fromPool(int layerConst) {
        std::shared_ptr<Actor> a;
        // An actor type without a sprite is reported; quietly here.
        output([&] { a = engine->getRecycledActorOfType(typeValue(), 5, 5, layerConst).objectAs<Actor>(); });
        if (a) made.push_back(a);
        return a;
    }

    std::shared_ptr<com::brevant::models::actor::ActorType> type;
};

TEST_F(EnginePoolTest, LayerConstantPicksFrontBackOrMiddle) {
    struct Case {
        // 0 means front, index 2, layer 10; 2 means back, index 0, layer 30. Every other value
        // tried, 5 and -1 included, falls to the middle layer 20.
        int layerConst, layerID;
    } cases[] = {{0, 10}, {2, 30}, {1, 20}, {5, 20}, {-1, 20}};
    for (const Case& c : cases) {
        auto a = fromPool(c.layerConst);
        ASSERT_TRUE(a);
        EXPECT_EQ(a->layerID, c.layerID) << c.layerConst;
    }
}

TEST_F(EnginePoolTest, RevivalTakesTheEarliestParkedActorAndSkipsRemovedOnes) {
    auto removedWhileActive = fromPool(1);
    auto removedWhileParked = fromPool(1);
    auto a = fromPool(1);
    auto b = fromPool(1);
    ASSERT_TRUE(removedWhileActive && removedWhileParked && a && b);
    engine->removeActor(removedWhileActive);
    engine->recycleActor(removedWhileParked);
    engine->removeActor(removedWhileParked);
    // a is both made and parked before b, so it has to be the first to return.
    engine->recycleActor(a);
    engine->recycleActor(b);
    // A parked actor that was then removed is destroyed: reviving it would bring back a dead object.
    EXPECT_EQ(fromPool(1), a);
    EXPECT_EQ(fromPool(1), b);
    // Four matches the number of actors made in this test, with the two removed ones counted.
    EXPECT_EQ(engine->recycledActorsOfType->get(77).array()->length(), 4) << "revival adds nothing to the pool";
}

TEST_F(EnginePoolTest, RecyclingDropsEveryTaskBoundToTheActor) {
    auto a = fromPool(1);
    auto other = fromPool(1);
    ASSERT_TRUE(a && other);
    auto task = [&](const std::shared_ptr<Actor>& owner) {
        auto t = std::make_shared<com::brevant::behavior::TimedTask>(rt::Function([](const rt::Args&) {
            return rt::Dynamic();
        }), 100, false, owner);
        engine->addTask(t);
        return t;
    };
    // Two neighbouring tasks of the same actor: a walk that removed the first and simply moved on
    // would miss the second.
    task(a);
    task(a);
    auto kept = task(other);
    auto unbound = task(nullptr);
    engine->recycleActor(a);
    ASSERT_EQ(engine->tasks->length(), 2);
    EXPECT_EQ(engine->tasks->get(0).objectAs<com::brevant::behavior::TimedTask>(), kept);
    EXPECT_EQ(engine->tasks->get(1).objectAs<com::brevant::behavior::TimedTask>(), unbound);
}

}  // namespace
