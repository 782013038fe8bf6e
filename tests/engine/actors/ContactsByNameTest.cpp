/*
 * Lets a crate fall onto a floor, then calls its contact methods by name and compares its counters
 * and maps. The contact used comes from the simulation: it is removed, added back, and then put
 * through the region versions. Each step starts from the state the one before it left, so their
 * order matters.
 */
#include <memory>
#include <vector>

#include "engine/actors/PhysicsActorFixture.h"

#include "com/brevant/behavior/Script.h"
#include "com/brevant/models/Terrain.h"
#include "com/brevant/models/actor/Collision.h"
#include "physics/PhysicsClasses.h"
#include "physics/collision/shapes/PhPolygonShape.h"
#include "physics/dynamics/PhWorld.h"
#include "physics/dynamics/contacts/PhContact.h"
#include "platform/tween/Tweener.h"
#include "runtime/Function.h"
#include "runtime/Reflect.h"

namespace {

using CrateContact = std::shared_ptr<physics::dynamics::contacts::PhContact>;

// Physics on: a crate lands on terrain, then its contact bookkeeping is driven by name.
class ContactsByNameTest : public PhysicsActorFixture {};

TEST_F(ContactsByNameTest, ContactOperationsAnswerByName) {
    auto floorShapes = rt::Array::make(
        {rt::Dynamic(rt::Ref<rt::Object>(physics::collision::shapes::PhPolygonShape::asBox(20, 0.5)))});
    auto floor = com::brevant::models::Terrain::create(engine.get(), 5, 10, rt::Dynamic(floorShapes),
                                                       GameModel::TERRAIN_ID);
    made.push_back(floor);
    Actor::Args args;
    args.engine = engine.get();
    args.ID = 1;
    args.groupID = 3;
    args.x = 2;
    args.y = 5;
    args.width = args.height = 20;
    auto crate = Actor::create(args);
    made.push_back(crate);
    // The crate starts at y = 5 and the floor is at y = 10, so it needs time to land. The
    // assertion ends the test if no contact came about, since contacts[0] is used below.
    for (int i = 0; i < 300; ++i) engine->advancePhysics();
    ASSERT_GT(crate->contactCount, 0);

    int heard = 0;
    // Added after the fall, so calls made during the landing are not counted.
    crate->collisionListeners->push(rt::Dynamic(rt::Function([&](const rt::Args&) {
        ++heard;
        return rt::Dynamic();
    })));
    rt::callMethod(crate, "handleCollisions", {});
    EXPECT_EQ(heard, crate->contactCount) << "one record for each contact";

    const int before = crate->contactCount;
    // This vector holds shared pointers, so the contact stays alive while it is out of the crate's
    // own map and can be added again.
    std::vector<CrateContact> contacts = crate->contacts->values();
    ASSERT_EQ(static_cast<int>(contacts.size()), before);
    rt::Dynamic first{rt::Ref<rt::Object>(contacts[0])};
    rt::callMethod(crate, "removeContact", {first});
    EXPECT_EQ(crate->contactCount, before - 1);
    EXPECT_FALSE(crate->contacts->has(contacts[0]->key));
    rt::callMethod(crate, "addContact", {first});
    EXPECT_EQ(crate->contactCount, before);

    rt::callMethod(crate, "addRegionContact", {first});
    EXPECT_TRUE(crate->regionContacts->has(contacts[0]->key));
    rt::callMethod(crate, "removeRegionContact", {first});
    EXPECT_FALSE(crate->regionContacts->has(contacts[0]->key));
    EXPECT_EQ(crate->contactCount, before) << "region contacts are kept apart";
}

}  // namespace
