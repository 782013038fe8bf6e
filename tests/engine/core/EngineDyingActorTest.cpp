#include "engine/actors/ActorFixture.h"

#include "com/brevant/models/Scene.h"
#include "runtime/Function.h"

namespace {

class EngineDyingActorTest : public ActorFixture {};

// An actor flagged dead inside its own update stops handling collisions for good,
// while its neighbour in the same step keeps handling them.
TEST_F(EngineDyingActorTest, ActorDeadAfterItsOwnUpdateStopsHandlingCollisions) {
    Engine::screenWidth = 640;
    Engine::screenHeight = 480;
    engine->scene = std::make_shared<com::brevant::models::Scene>(1, "dying");
    engine->disableCollisionList = rt::Array::make();
    auto dying = actor(1, 3, 10, 10, 10, 10);
    auto living = actor(2, 3, 100, 10, 10, 10);
    dying->whenUpdatedListeners->push(rt::Dynamic(rt::Function([dying](const rt::Args&) {
        dying->dead = true;
        return rt::Dynamic();
    })));
    engine->update(10);
    EXPECT_FALSE(dying->handlesCollisions);
    EXPECT_TRUE(living->handlesCollisions);
    ASSERT_EQ(engine->disableCollisionList->length(), 1);
    EXPECT_EQ(engine->disableCollisionList->get(0).objectAs<Actor>(), dying);
    engine->update(10);
    EXPECT_EQ(engine->disableCollisionList->length(), 0) << "the list is emptied by the next step";
    EXPECT_FALSE(dying->handlesCollisions) << "the flag stays off";
}

}  // namespace
