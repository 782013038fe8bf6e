/*
 * Puts an actor onto a region in a running physics world and checks that their contact is filed
 * with the region contacts and not in the ordinary contact count. The actor carries the terrain
 * flag, which must not change that outcome.
 */
#include "com/brevant/models/Region.h"
#include "engine/actors/PhysicsActorFixture.h"
#include "physics/PhysicsClasses.h"
#include "physics/collision/shapes/PhPolygonShape.h"
#include "physics/dynamics/PhWorld.h"
#include "runtime/Array.h"

namespace {

// The contact listener tells regions and terrain apart from other actors by their kind.
class ContactListenerKindsTest : public PhysicsActorFixture {};

TEST_F(ContactListenerKindsTest, AnActorMarkedAsTerrainRegionStillEntersRegions) {
    auto box = physics::collision::shapes::PhPolygonShape::asBox(1.5, 1.5);
    auto region = com::brevant::models::Region::create(
        engine.get(), 2, 4, rt::Dynamic(rt::Array::make({rt::Dynamic(rt::Ref<rt::Object>(box))})), {});
    made.push_back(region);
    Actor::Args args;
    args.engine = engine.get();
    args.ID = 1;
    args.groupID = 3;
    args.x = 2;
    args.y = 4;
    args.width = args.height = 20;
    args.canRotate = false;
    auto actor = Actor::create(args);
    made.push_back(actor);
    actor->isTerrainRegion = true;  // the flag alone does not make it terrain
    // One step is enough: region and actor are both made at (2, 4), so they overlap from the start
    // and nothing has to fall first.
    engine->advancePhysics();
    EXPECT_TRUE(region->containsActor(actor));
    EXPECT_EQ(actor->contactCount, 0) << "a region contact is not an ordinary one";
    EXPECT_GT(actor->regionContacts->size(), 0);
}

} // namespace
