/*
 * Checks where a listener function ends up when a script registers it: on the owning actor, in the
 * engine's tables, or nowhere when the actor given is null. The fixture ties an ActorScript to a
 * FakeActor and gives it a Behavior whose class name shows up in the error text. The tests then
 * read the listener lists, the actor's counter and its call log, where a registration leaves the
 * length the list had at that moment.
 */
#include <vector>

#include "com/brevant/behavior/ActorScript.h"
#include "com/brevant/behavior/Behavior.h"
#include "com/brevant/behavior/SceneScript.h"
#include "engine/behavior/BehaviorTestKit.h"
#include "runtime/IntMap.h"

using com::brevant::behavior::ActorScript;
using com::brevant::behavior::Behavior;
using com::brevant::behavior::SceneScript;
using namespace behaviortest;

namespace {

class ListenerRegistrationTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        actor = std::make_shared<FakeActor>();
        actorScript = std::make_shared<ActorScript>(actor);
        actorScript->wrapper = std::make_shared<Behavior>(rt::Dynamic(actor), engine, 1, "Walk", "scripts.Walk", true,
                                                          false, rt::StringMap::make(), "actor", false);
    }

    // What it returns does not matter: the tests look for the stored function and raise no events.
    rt::Function noop() {
        return rt::Function([](const rt::Args&) { return rt::Dynamic(); });
    }

    rt::Ref<FakeActor> actor;
    rt::Ref<ActorScript> actorScript;
};

TEST_F(ListenerRegistrationTest, UpdatedListenerWithoutActorGoesToTheOwnerOrTheScene) {
    rt::Function f = noop();
    actorScript->addWhenUpdatedListener(rt::Dynamic(), f);
    ASSERT_TRUE(actor->whenUpdatedListeners);
    EXPECT_TRUE(actor->whenUpdatedListeners->contains(f));
    // A length of 1 shows that the function was already in the list when the actor was told about
    // it.
    EXPECT_EQ(actor->calls, std::vector<std::string>{"register 1"});

    SceneScript scene;
    scene.addWhenUpdatedListener(rt::Dynamic(), f);
    ASSERT_TRUE(engine->whenUpdatedListeners);
    EXPECT_TRUE(engine->whenUpdatedListeners->contains(f));
}

TEST_F(ListenerRegistrationTest, NullActorIsReportedWithTheClassNameAndNothingIsFiled) {
    Traces traces;
    actorScript->addCollisionListener(rt::Dynamic(), noop());
    EXPECT_NE(traces.text().find("Error in scripts.Walk: Cannot add listener function to null actor."),
              std::string::npos);
    EXPECT_EQ(actor->collisionListenerCount, 0);
    EXPECT_TRUE(actor->calls.empty());

    actorScript->addCollisionListener(rt::Dynamic(actor), noop());
    EXPECT_EQ(actor->collisionListenerCount, 1);
    EXPECT_EQ(actor->collisionListeners->length(), 1);
}

TEST_F(ListenerRegistrationTest, EngineTablesAreKeyedAsGiven) {
    SceneScript scene;
    rt::Function f = noop();
    scene.addKeyStateListener("jump", f);
    EXPECT_TRUE(engine->hasKeyPressedListeners);
    EXPECT_TRUE(engine->whenKeyPressedListeners->get("jump").array()->contains(f));

    // Both ids become outer keys, and the map under 3 holds the listener under 1000004. The
    // actor's counter still goes up once for the pair, not once for each key.
    actorScript->addSceneCollisionListener(3, 1000004, f);
    auto outer = engine->collisionListeners;
    ASSERT_TRUE(outer->get(3).intMap());
    ASSERT_TRUE(outer->get(1000004).intMap());
    EXPECT_TRUE(outer->get(3).intMap()->get(1000004).array()->contains(f));
    EXPECT_EQ(actor->collisionListenerCount, 1);

    scene.addSoundListener(5, f);
    // Adding the same function twice keeps two entries, so it would have to be removed twice as
    // well.
    scene.addSoundListener(5, f);
    EXPECT_EQ(engine->soundListeners->get(5).array()->length(), 2);
    // Scene behaviours' registrations are never recorded on an actor.
    EXPECT_EQ(actor->calls, std::vector<std::string>{"register 1"});
}

}  // namespace
