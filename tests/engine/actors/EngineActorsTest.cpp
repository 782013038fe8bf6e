/*
 * Checks how the engine creates, finds, recycles, moves and removes actors, and how ids, type
 * lists, group lists and hudActors keep up. Actors of one shared type come either from scene
 * instances with a given id or at run time with the engine's next id. A recycled actor is parked
 * and can be revived as the same object, while a removed one is destroyed.
 */
#include "engine/actors/ActorFixture.h"

#include <algorithm>

#include "com/brevant/models/ModelClasses.h"
#include "com/brevant/models/actor/ActorType.h"
#include "com/brevant/models/scene/ActorInstance.h"
#include "runtime/Reflect.h"

using com::brevant::models::actor::ActorType;
using com::brevant::models::scene::ActorInstance;

namespace {

class EngineActorsTest : public ActorFixture {
protected:
    void SetUp() override {
        ActorFixture::SetUp();
        useActorTables();
        // A sprite id that names nothing: the actors are made without a look.
        type = std::make_shared<ActorType>(77, 0, "Box", 3, 987654, com::brevant::io::BehaviorValues{}, nullptr, 1,
                                           true, false, false);
    }

    // Group 3 and type id 77 repeat those of the type made in SetUp; only the element id differs
    // between instances.
    rt::Dynamic instance(int elementID) {
        return rt::Dynamic(rt::Ref<rt::Object>(
            std::make_shared<ActorInstance>(elementID, 10, 20, 1, 1, 0, 0, 3, 77, nullptr, false, type)));
    }
    // A null result is returned but not kept in made.
    std::shared_ptr<Actor> ofType() {
        auto a = engine->createActorOfType(rt::Dynamic(rt::Ref<rt::Object>(type)), 5, 5, 0).objectAs<Actor>();
        if (a) made.push_back(a);
        return a;
    }

    std::shared_ptr<ActorType> type;
};

TEST_F(EngineActorsTest, RunTimeIdsFollowTheHighestSceneId) {
    // The highest id is not the last one, so nextID has to hold the maximum: 7 must not pull it
    // back from 40.
    for (int id : {3, 40, 7}) made.push_back(engine->createActor(instance(id), true).objectAs<Actor>());
    EXPECT_EQ(engine->nextID, 40);
    EXPECT_EQ(ofType()->ID, 41);
    EXPECT_EQ(ofType()->ID, 42);
    // Three actors from the scene and two made at run time.
    EXPECT_EQ(engine->getActorsOfType(rt::Dynamic(rt::Ref<rt::Object>(type))).array()->length(), 5);
    EXPECT_EQ(group(3).list.size(), 5u);
    auto a = engine->getActor(40).objectAs<Actor>();
    ASSERT_TRUE(a);
    EXPECT_EQ(a->name(), "Box");
    // A null type gives a null actor and a message, and uses up no id: nextID is still 42
    // afterwards.
    std::string text = output([&] { EXPECT_TRUE(engine->createActorOfType(rt::Dynamic(), 0, 0, 0).isNull()); });
    EXPECT_NE(text.find("Tried to create actor with null or invalid type."), std::string::npos);
    EXPECT_EQ(engine->nextID, 42);
}

TEST_F(EngineActorsTest, RecycledActorsAreParkedAndRevivedUnderTheirId) {
    auto a = ofType();
    ASSERT_TRUE(a);
    int killed = 0;
    a->whenKilledListeners->push(rt::Dynamic(rt::Function([&](const rt::Args&) {
        ++killed;
        return rt::Dynamic();
    })));
    a->setActorValue("k", 1);
    engine->recycleActor(a);
    engine->recycleActor(a);
    EXPECT_EQ(killed, 1) << "a second recycle does nothing";
    EXPECT_TRUE(a->recycled);
    EXPECT_TRUE(engine->getActor(a->ID).isNull());
    // A parked actor cannot be found by its id, yet the list for its type still counts it.
    EXPECT_EQ(engine->getActorsOfType(rt::Dynamic(rt::Ref<rt::Object>(type))).array()->length(), 1);
    EXPECT_EQ(a->colX, 1000000);
    auto again = engine->getRecycledActorOfTypeOnLayer(rt::Dynamic(rt::Ref<rt::Object>(type)), 30, 40, 0).objectAs<Actor>();
    EXPECT_EQ(again, a);
    EXPECT_FALSE(a->recycled);
    EXPECT_EQ(engine->getActor(a->ID).objectAs<Actor>(), a);
    EXPECT_TRUE(a->getActorValue("k").isNull()) << "values of the previous life are gone";
    EXPECT_EQ(a->getX(), 30);
}

TEST_F(EngineActorsTest, LayersHudEntriesAndRemoval) {
    auto a = actor(5, 3, 0, 0, 10, 10);
    // The actor takes layerID 9 although no such layer exists, while its view goes into the
    // default group. So layerID alone does not tell where the view hangs.
    std::string text = output([&] { engine->moveActorToLayer(a, 9); });
    EXPECT_NE(text.find("Layer ID: 9 does not exist"), std::string::npos);
    EXPECT_NE(text.find("Putting actor inside default group"), std::string::npos);
    EXPECT_EQ(a->layerID, 9);
    EXPECT_EQ(a->view->parent(), engine->defaultGroup);
    a->anchorToScreen();
    a->makeAlwaysSimulate();
    // Anchoring and constant simulation each hold an entry of their own, so undoing one leaves the
    // other in place.
    EXPECT_EQ(engine->hudActors->size(), 2);
    a->unanchorFromScreen();
    EXPECT_EQ(engine->hudActors->size(), 1);
    a->makeSometimesSimulate();
    EXPECT_EQ(engine->hudActors->size(), 0);
    // Anchored again, so that the removal has an entry to take away.
    a->anchorToScreen();
    engine->removeActor(a);
    EXPECT_EQ(engine->hudActors->size(), 0);
    EXPECT_TRUE(a->destroyed);
    EXPECT_TRUE(engine->getActor(5).isNull());
    output([&] { EXPECT_EQ(engine->getActorsOfType(rt::Dynamic()).array()->length(), 0); });
}

// Removal takes an actor out of its group's list; recycling parks it there; the
// by-name list never shows an actor that was destroyed behind the engine's back.
TEST_F(EngineActorsTest, GroupsForgetRemovedActorsAndKeepParkedOnes) {
    // The group's list is read by name further down, so the model classes are registered first.
    com::brevant::models::registerModelClasses();
    auto parked = ofType();
    auto removed = ofType();
    auto destroyed = ofType();
    ASSERT_TRUE(parked && removed && destroyed);
    // Counts matches instead of looking for one, so an actor listed twice would fail the check for
    // 1.
    auto count = [&](const std::shared_ptr<Actor>& a) { return std::count(group(3).list.begin(), group(3).list.end(), a); };
    engine->recycleActor(parked);
    engine->removeActor(removed);
    // Called on the actor and not through the engine. For this actor the test looks only at the
    // by-name list, not at group(3).list.
    destroyed->destroy();
    EXPECT_EQ(count(parked), 1);
    EXPECT_EQ(count(removed), 0);
    auto byName = rt::getField(engine->groups->get(3).object(), "list").array();
    ASSERT_TRUE(byName);
    EXPECT_FALSE(byName->contains(rt::Dynamic(rt::Ref<rt::Object>(destroyed))));
    EXPECT_TRUE(byName->contains(rt::Dynamic(rt::Ref<rt::Object>(parked))));
    engine->optimizePool(0, 0);
    EXPECT_EQ(count(parked), 0) << "a parked actor removed for good leaves its group";
}

}  // namespace
