#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "com/brevant/EngineContactFilter.h"
#include "com/brevant/EngineContactListener.h"
#include "com/brevant/models/Region.h"
#include "com/brevant/models/Terrain.h"
#include "com/brevant/models/actor/Collision.h"
#include "com/brevant/models/actor/CollisionPoint.h"
#include "engine/actors/PhysicsActorFixture.h"
#include "physics/PhysicsClasses.h"
#include "physics/collision/shapes/PhPolygonShape.h"
#include "physics/dynamics/PhBody.h"
#include "physics/dynamics/PhBodyDef.h"
#include "physics/dynamics/PhFixtureDef.h"
#include "physics/dynamics/PhFixture.h"
#include "physics/dynamics/PhContactListener.h"
#include "physics/dynamics/PhLockedByName.h"
#include "physics/dynamics/PhWorld.h"
#include "physics/dynamics/contacts/PhContact.h"
#include "physics/dynamics/contacts/PhContactEdge.h"
#include "com/brevant/behavior/Script.h"
#include "physics/collision/shapes/PhCircleShape.h"
#include "platform/tween/Tweener.h"
#include "runtime/Function.h"
#include "runtime/Reflect.h"
#include "runtime/TextError.h"

using com::brevant::EngineContactFilter;
using com::brevant::EngineContactListener;
using com::brevant::models::Region;
using com::brevant::models::Terrain;
using com::brevant::models::actor::Collision;
using physics::collision::shapes::PhPolygonShape;
using physics::common::math::PhVec2;
using physics::dynamics::PhBody;
using physics::dynamics::PhFixture;

namespace {

// Physics on: the engine's own world (gravity down the screen), listener and filter. Players (0)
// meet terrain (1) and actors (3); actors meet terrain; doodads (2) meet nothing.
class ActorContactsTest : public PhysicsActorFixture {
protected:
    static rt::Dynamic shapes(double hx, double hy) {
        return rt::Dynamic(rt::Array::make({rt::Dynamic(rt::Ref<rt::Object>(PhPolygonShape::asBox(hx, hy)))}));
    }

    // A 20 x 20 pixel crate whose centre is at (x, y) metres.
    std::shared_ptr<Actor> crate(int id, int groupID, double x, double y) {
        Actor::Args args;
        args.engine = engine.get();
        args.ID = id;
        args.groupID = groupID;
        args.x = x;
        args.y = y;
        args.width = args.height = 20;
        args.canRotate = false;
        auto a = Actor::create(args);
        made.push_back(a);
        return a;
    }

    std::shared_ptr<Terrain> ground(int groupID) {
        auto t = Terrain::create(engine.get(), 5, 10, shapes(20, 0.5), groupID);
        made.push_back(t);
        return t;
    }

    void run(int steps) {
        for (int i = 0; i < steps; ++i) engine->advancePhysics();
    }

};

TEST_F(ActorContactsTest, CratesRestOnTerrainByTheCollisionTable) {
    auto floor = ground(GameModel::TERRAIN_ID);
    EXPECT_EQ(floor->getWidth(), 400);
    EXPECT_EQ(floor->getHeight(), 10);
    auto kept = crate(1, 3, 2, 5);
    auto doodad = crate(2, 2, 8, 5);
    run(300);
    EXPECT_NEAR(kept->body->getPosition().y, 9.5 - 1, 0.05) << "an actor lands on the terrain";
    EXPECT_GT(doodad->body->getPosition().y, 12) << "a doodad falls through";
    // The terrain's first shape sits in two fixtures, so a crate on it touches it twice.
    EXPECT_EQ(kept->contactCount, 2);
    EXPECT_EQ(floor->contactCount, 2);
    EXPECT_EQ(doodad->contactCount, 0);

    int heard = 0;
    std::shared_ptr<Collision> seen;
    kept->collisionListeners->push(rt::Dynamic(rt::Function([&](const rt::Args& a) {
        ++heard;
        seen = a[0].objectAs<Collision>();
        return rt::Dynamic();
    })));
    kept->handleCollisions();
    ASSERT_EQ(heard, 2) << "one record for each contact";
    ASSERT_TRUE(seen);
    EXPECT_TRUE(seen->thisFromBottom);
    EXPECT_FALSE(seen->thisFromTop);
    EXPECT_TRUE(seen->otherFromTop);
    EXPECT_TRUE(seen->thisCollidedWithTerrain);
    EXPECT_TRUE(seen->thisCollidedWithTile);
    EXPECT_FALSE(seen->thisCollidedWithActor);
    EXPECT_TRUE(seen->otherCollidedWithActor);
    EXPECT_EQ(seen->otherActor, floor);
    EXPECT_EQ(seen->points->length(), 2);
    auto p = seen->points->get(0).objectAs<com::brevant::models::actor::CollisionPoint>();
    ASSERT_TRUE(p);
    EXPECT_NEAR(p->y, 9.5, 0.05) << "points stay in metres";

    kept->handlesCollisions = false;
    kept->handleCollisions();
    EXPECT_EQ(heard, 2) << "the records stay but are not handed out";
    EXPECT_EQ(kept->collisionsCount, 2);

    // The step copies the body into the actor's placement.
    kept->internalUpdate(10, false);
    EXPECT_NEAR(kept->realY, 85, 0.5);
}

// A record kept from an earlier step meets, under its key, a contact that no
// longer names fixtures: one a script made by name, as the pool keeps them, or
// none. The step hands out the record as it stands and reads no fixture.
TEST_F(ActorContactsTest, KeptRecordsReadNoFixturesOfAContactWithout) {
    ground(GameModel::TERRAIN_ID);
    auto kept = crate(1, 3, 2, 5);
    run(300);
    ASSERT_EQ(kept->contactCount, 2);
    kept->handleCollisions();
    ASSERT_EQ(kept->collisionsCount, 2);
    struct Row {
        const char* name;
        std::function<Actor::ContactRef()> make;
    };
    const Row rows[] = {
        {"a contact made by name",
         [] {
             return std::dynamic_pointer_cast<physics::dynamics::contacts::PhContact>(
                 rt::createInstance("physics.dynamics.contacts.PhPolygonContact", {}));
         }},
        {"no contact", [] { return Actor::ContactRef(); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<std::pair<int, Actor::ContactRef>> live;
        kept->contacts->forEach([&](int key, const Actor::ContactRef& c) { live.emplace_back(key, c); });
        ASSERT_EQ(live.size(), 2u);
        auto stand = row.make();
        if (std::string(row.name) != "no contact") {
            ASSERT_TRUE(stand);
        }
        // The table keeps every entry set under a key: each live one leaves first.
        for (const auto& [key, contact] : live) {
            kept->contacts->remove(key);
            kept->contacts->set(key, stand);
        }
        int heard = 0;
        kept->collisionListeners->push(rt::Dynamic(rt::Function([&](const rt::Args&) {
            ++heard;
            return rt::Dynamic();
        })));
        EXPECT_NO_THROW(kept->handleCollisions());
        EXPECT_EQ(heard, 2) << "the kept records are still handed out";
        kept->collisionListeners->clear();
        for (const auto& [key, contact] : live) {
            kept->contacts->remove(key);
            kept->contacts->set(key, contact);
        }
    }
}

TEST_F(ActorContactsTest, RegionsHearActorsEnterAndLeave) {
    ground(GameModel::TERRAIN_ID);
    auto region = Region::create(engine.get(), 2, 4, shapes(1.5, 1.5), {});
    made.push_back(region);
    EXPECT_EQ(region->getWidth(), 30);
    EXPECT_TRUE(region->body->getFixtureList()->isSensor());
    auto falling = crate(1, 3, 2, 0);
    bool entered = false;
    for (int i = 0; i < 300; ++i) {
        run(1);
        entered = entered || region->containsActor(falling);
    }
    EXPECT_TRUE(entered);
    EXPECT_FALSE(region->containsActor(falling)) << "it left when its last contact with the region ended";
    EXPECT_EQ(falling->regionContacts->size(), 0);
    EXPECT_EQ(falling->contactCount, 2) << "region contacts never count as ordinary ones";
}

// Keys wrap after 5000, but never onto a key a touching contact still holds.
TEST_F(ActorContactsTest, WrappedKeysSkipLiveContacts) {
    ground(GameModel::TERRAIN_ID);
    EngineContactListener::KEY_LOCK = 5000;
    auto first = crate(1, 3, 2, 8);
    run(60);
    std::set<int> held;
    first->contacts->forEach([&](int key, const auto&) { held.insert(key); });
    ASSERT_EQ(held, (std::set<int>{5000, 0})) << "the 5001st key is 5000, and 0 comes next";
    EngineContactListener::KEY_LOCK = 5000;  // as if 5001 more contacts had come and gone
    auto second = crate(2, 3, 6, 8);
    run(60);
    ASSERT_EQ(second->contactCount, 2);
    second->contacts->forEach([&](int key, const auto&) {
        EXPECT_EQ(held.count(key), 0u) << key << " is still held by the first crate";
    });
}

// The listener is reached by name with any contact: a side whose fixture has gone since the contact
// linked it (the link is a plain pointer), or whose user data is no actor, is filed with nobody.
TEST_F(ActorContactsTest, TheListenerFilesOnlyTheLiveActorSidesOfAContact) {
    auto kept = crate(1, 3, 2, 5);
    ASSERT_TRUE(kept->body && kept->body->getFixtureList());
    PhFixture* keptFixture = kept->body->getFixtureList();
    rt::Ref<rt::Object> listener = EngineContactListener::ph_defaultListener();
    struct Row {
        const char* name;
        rt::Dynamic userData;
        bool freed;
    };
    const Row rows[] = {{"a fixture that has gone", rt::Dynamic(rt::Ref<rt::Object>(kept)), true},
                        {"user data of another kind", rt::Dynamic("not an actor"), false},
                        {"no user data", rt::Dynamic(), false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto contact = std::dynamic_pointer_cast<physics::dynamics::contacts::PhContact>(
            rt::createInstance("physics.dynamics.contacts.PhPolygonContact", {}));
        ASSERT_TRUE(contact);
        auto side = std::dynamic_pointer_cast<PhFixture>(rt::createInstance("physics.dynamics.PhFixture", {}));
        ASSERT_TRUE(side);
        side->m_userData = row.userData;
        contact->m_fixtureA = side.get();
        contact->m_fixtureB = keptFixture;
        if (row.freed) side = nullptr;
        const int before = kept->contactCount;
        rt::callMethod(listener, "beginContact", {rt::Dynamic(rt::Ref<rt::Object>(contact))});
        EXPECT_EQ(kept->contactCount, before + 1) << "filed once, by its actor's side only";
        rt::callMethod(listener, "endContact", {rt::Dynamic(rt::Ref<rt::Object>(contact))});
        EXPECT_EQ(kept->contactCount, before);
        contact->m_fixtureA = contact->m_fixtureB = nullptr;
    }
}

TEST_F(ActorContactsTest, FilterFollowsGroupsAndTheTable) {
    auto body = [&](int group) {
        physics::dynamics::PhBodyDef def;
        def.groupID = group;
        return world->createBody(def);
    };
    auto fixture = [&](const rt::Ref<PhBody>& b, int group) {
        physics::dynamics::PhFixtureDef fd;
        fd.shape = PhPolygonShape::asBox(1, 1);
        fd.groupID = group;
        return b->createFixture(fd);
    };
    struct Case {
        int bodyA, fixtureA, bodyB, fixtureB;
        bool collide;
    };
    const Case cases[] = {
        {3, GameModel::INHERIT_ID, 1, 1, true},    // inherited actor group against terrain
        {-1, 3, 3, 1, true},                       // the fixture's own group wins over its body's
        {-1, GameModel::INHERIT_ID, 3, 3, false},  // inherits "collides with nothing"
        {3, -1, 3, -2, false},
        {3, -2, 3, -2, true},                      // regions meet regions
        {3, -2, 3, 1, false},
        {3, -2, 3, 250, true},                     // regions meet any group without the table
        {3, 2, 3, 3, false},                       // a pair the table never names
        {3, 0, 3, 3, true},
        {3, 0, 3, 99, false},                      // past the end of the row
        {3, 99, 3, 0, false},                      // a group without a row
    };
    auto& filter = *EngineContactFilter::ph_defaultFilter();
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fixtureA << " vs " << c.fixtureB);
        auto fa = fixture(body(c.bodyA), c.fixtureA);
        auto fb = fixture(body(c.bodyB), c.fixtureB);
        EXPECT_EQ(filter.shouldCollide(fa.get(), fb.get()), c.collide);
        EXPECT_EQ(filter.shouldCollide(fb.get(), fa.get()), c.collide);
    }
    EXPECT_TRUE(filter.rayCollide(rt::Dynamic(), nullptr));
}

TEST_F(ActorContactsTest, JointCreatorsFileTheirJointsAndHold) {
    auto hinged = crate(1, 3, 2, 2);
    auto slider = crate(2, 3, 6, 2);
    auto stick = crate(3, 3, 9, 2);
    using Ref = Engine::ObjRef;
    rt::Dynamic hinge = engine->createHingeJoint(Ref(hinged->body), nullptr, rt::Dynamic(), 7, false, false, false, 0, 0, 0, 0);
    ASSERT_TRUE(hinge.object());
    EXPECT_EQ(engine->getJoint(7).object(), hinge.object()) << "filed under the id given";
    rt::Dynamic line = engine->createSlidingJoint(Ref(slider->body), nullptr, rt::Dynamic(), -1, false, false, false, 0, 0, 0, 0);
    ASSERT_TRUE(line.object());
    EXPECT_EQ(engine->getJoint(8).object(), line.object()) << "the next free id";
    rt::Dynamic rod = engine->createStickJoint(Ref(stick->body), Ref(hinged->body), -1, false, 0, 0);
    ASSERT_TRUE(rod.object());
    run(200);
    EXPECT_NEAR(hinged->body->getPosition().y, 2, 0.05) << "the hinge holds the crate at its centre";
    EXPECT_NEAR(slider->body->getPosition().y, 2, 0.05) << "the slider moves along x only";
    PhVec2 d = stick->body->getPosition() - hinged->body->getPosition();
    EXPECT_NEAR(std::sqrt(d.x * d.x + d.y * d.y), 7, 0.1) << "the stick keeps its length";
    EXPECT_FALSE(engine->createBoxTerrainRegion(0, 0, 10, 10, 1).isNull());
}

// Recycling an actor or rebuilding its fixtures ends every contact of its body; one that never
// touched must leave the keys and records of the live ones alone.
TEST_F(ActorContactsTest, EndingContactsThatNeverBeganLeavesTheLiveOnes) {
    auto floor = ground(GameModel::TERRAIN_ID);
    EngineContactListener::KEY_LOCK = 0;
    auto resting = crate(1, 3, 2, 8);
    run(120);
    ASSERT_EQ(floor->contactCount, 2);
    // Just above the floor: inside its fattened box, so the pairs exist, but not touching.
    auto hovering = crate(2, 3, 8, 9.5 - 1 - 0.05);
    hovering->body->setIgnoreGravity(true);
    run(2);
    int pairs = 0;
    for (auto* edge = hovering->body->getContactList(); edge; edge = edge->next) {
        ++pairs;
        EXPECT_FALSE(edge->contact->isTouching());
    }
    ASSERT_GT(pairs, 0);
    hovering->endBodyContacts();  // as recycling does
    EXPECT_EQ(floor->contactCount, 2) << "the resting crate's contacts are still on file";
    EXPECT_EQ(resting->contactCount, 2);
    // The keys of the resting crate are still held: a crate landing now gets others.
    auto landing = crate(9, 3, 14, 8);
    run(120);
    std::set<int> keys;
    resting->contacts->forEach([&](int key, const auto&) { keys.insert(key); });
    landing->contacts->forEach([&](int key, const auto&) { EXPECT_EQ(keys.count(key), 0u) << key; });
    EXPECT_EQ(floor->contactCount, 4);
}

// Ending a body's contacts tells the world's listener as it is set at each call, through the
// manager: a listener that replaces itself lives until its call returns, and one that raises hears
// of every contact before the error comes out, whether the actor is recycled or only ends them.
TEST_F(ActorContactsTest, EndingContactsCallsTheListenerSetNowAndHoldsIt) {
    struct Ender : rt::Object, physics::dynamics::PhContactListener {
        std::function<void()> onEnd;
        std::string name = std::string(64, 'e');  // on the heap, so a freed listener reads wrong
        int ends = 0;
        std::string* seen = nullptr;
        void endContact(physics::dynamics::contacts::PhContact*) override {
            ++ends;
            if (onEnd) onEnd();
            if (seen) *seen = name;
        }
    };
    struct Row {
        const char* name;
        bool replaces, raises, recycle;
        int ends;  // calls the listener set last hears
    };
    // Parking a recycled body ends its touching contacts once more.
    const Row rows[] = {{"replaces itself", true, false, false, 1},
                        {"raises", false, true, false, 2},
                        {"raises while the actor is recycled", false, true, true, 4}};
    auto floor = ground(GameModel::TERRAIN_ID);
    auto& manager = world->m_contactManager;
    auto* engineListener = manager.m_contactListener;
    const auto engineHolder = manager.m_heldListener;
    int id = 1;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto resting = crate(id++, 3, 2, 8);
        run(120);
        int pairs = 0;
        for (auto* edge = resting->body->getContactList(); edge; edge = edge->next) ++pairs;
        ASSERT_EQ(pairs, 2);
        auto next = std::make_shared<Ender>();
        auto first = std::make_shared<Ender>();
        std::string seen;
        first->seen = &seen;
        Ender* told = first.get();
        if (row.replaces) first->onEnd = [&] { manager.setContactListener(next.get(), next); };
        if (row.raises) first->onEnd = [] { throw rt::TextError("the listener refuses"); };
        manager.setContactListener(first.get(), first);
        std::weak_ptr<Ender> firstGone = first;
        if (row.replaces) first.reset();  // the manager's hold is the last
        if (row.recycle) {
            EXPECT_THROW(engine->recycleActor(resting), rt::TextError);
            EXPECT_FALSE(resting->body->isActive()) << "parked all the same";
        } else if (row.raises) {
            EXPECT_THROW(resting->endBodyContacts(), rt::TextError);
        } else {
            resting->endBodyContacts();
        }
        if (row.replaces) {
            EXPECT_TRUE(firstGone.expired());
            EXPECT_EQ(seen, std::string(64, 'e')) << "the listener read itself after it was let go";
            EXPECT_EQ(next->ends, row.ends) << "the other contact goes to the listener set now";
        } else {
            EXPECT_EQ(told->ends, row.ends) << "every contact is told before the error comes out";
        }
        manager.setContactListener(engineListener, engineHolder);
    }
}

// A script's box and circle regions take the size asked for, with physics on as with it off.
TEST_F(ActorContactsTest, ScriptRegionsAreSensorsOfTheGivenSize) {
    ground(GameModel::TERRAIN_ID);
    auto box = engine->createBoxRegion(100, 20, 40, 20).objectAs<Region>();
    auto round = engine->createCircularRegion(200, 20, 15).objectAs<Region>();
    ASSERT_TRUE(box && round);
    made.push_back(box);
    made.push_back(round);
    EXPECT_EQ(box->getWidth(), 40);
    EXPECT_EQ(box->getHeight(), 20);
    EXPECT_NEAR(box->getX(false), 100, 1e-9);
    EXPECT_NEAR(box->getY(false), 20, 1e-9);
    EXPECT_FALSE(box->isCircle);
    EXPECT_TRUE(round->isCircle);
    EXPECT_EQ(round->getWidth(), 30);
    EXPECT_NEAR(round->getX(false), 200, 1e-9);
    for (const auto& region : {box, round}) {
        ASSERT_TRUE(region->body && region->body->getFixtureList());
        EXPECT_TRUE(region->body->getFixtureList()->isSensor());
        EXPECT_EQ(engine->getRegion(region->ID).objectAs<Region>(), region);
    }
    auto* circle = dynamic_cast<physics::collision::shapes::PhCircleShape*>(round->body->getFixtureList()->getShape());
    ASSERT_TRUE(circle);
    EXPECT_NEAR(circle->m_radius, 1.5, 1e-12);

    // Crates fall through the middle of each region, away from its corner, and land below it.
    auto first = crate(1, 3, 12, 0);
    auto second = crate(2, 3, 21.5, 0);
    std::vector<std::string> events;
    for (const auto& region : {box, round}) {
        auto name = region == box ? std::string("box") : std::string("circle");
        region->whenActorEntersListeners->push(rt::Dynamic(rt::Function([&events, name](const rt::Args& a) {
            events.push_back("enters " + name + " " + std::to_string(a[0].objectAs<Actor>()->ID));
            return rt::Dynamic();
        })));
        region->whenActorExitsListeners->push(rt::Dynamic(rt::Function([&events, name](const rt::Args& a) {
            events.push_back("leaves " + name + " " + std::to_string(a[0].objectAs<Actor>()->ID));
            return rt::Dynamic();
        })));
    }
    for (int i = 0; i < 300; ++i) {
        run(1);
        box->innerUpdate(10, false);
        round->innerUpdate(10, false);
    }
    const std::vector<std::string> expected{"enters box 1", "enters circle 2", "leaves box 1", "leaves circle 2"};
    // Both crates reach their regions in about the same step: the order between them is the solver's.
    std::sort(events.begin(), events.end());
    EXPECT_EQ(events, expected);
    EXPECT_FALSE(box->containsActor(first));
    EXPECT_FALSE(round->containsActor(second));
}

// A terrain region is sized by its shapes; resizing swaps its fixtures for one plain sensor and
// resetting brings back the size it was built with.
TEST_F(ActorContactsTest, TerrainSizeComesFromItsShapes) {
    auto t = Terrain::create(engine.get(), 5, 10, shapes(3.2, 1.6), GameModel::TERRAIN_ID);
    made.push_back(t);
    EXPECT_EQ(t->getFillColor(), 0) << "no fill colour given";
    EXPECT_EQ(t->getWidth(), 64);
    EXPECT_EQ(t->getHeight(), 32);
    t->setRegionSize(128, 128);
    EXPECT_EQ(t->getWidth(), 128);
    int fixtures = 0;
    for (auto* f = t->body->getFixtureList(); f; f = f->getNext(), ++fixtures) {
        EXPECT_TRUE(f->isSensor());
        EXPECT_EQ(f->groupID, 3);
    }
    EXPECT_EQ(fixtures, 1);
    t->resetSize();
    EXPECT_EQ(t->getWidth(), 64);
    EXPECT_EQ(t->getHeight(), 32);
}

// A terrain's resize is refused by name while the world steps (no fixture can go then), and a
// contact's error is raised once the terrain is whole: both old fixtures gone, the new one in.
TEST_F(ActorContactsTest, TerrainResizeIsRefusedWhileTheWorldStepsAndWholeAfterAnError) {
    struct Resizing : physics::dynamics::PhContactListener {
        std::shared_ptr<Terrain> terrain;
        std::vector<std::string> begun;
        bool raise = false;
        int ends = 0;
        void beginContact(physics::dynamics::contacts::PhContact*) override {
            try {
                terrain->setRegionSize(800, 20);
                begun.push_back("no error");
            } catch (const rt::TextError& e) {
                begun.push_back(e.what());
            }
        }
        void endContact(physics::dynamics::contacts::PhContact*) override {
            ++ends;
            if (raise) throw rt::TextError("the listener failed");
        }
    } resizing;
    auto floor = ground(GameModel::TERRAIN_ID);
    resizing.terrain = floor;
    crate(1, 3, 2, 5);
    world->setContactListener(&resizing);
    run(300);
    ASSERT_FALSE(resizing.begun.empty());
    for (const auto& e : resizing.begun)
        EXPECT_EQ(e, std::string("Terrain.setRegionSize: ") + physics::dynamics::byname::lockedReason);
    EXPECT_EQ(floor->getWidth(), 400);
    int touching = 0;
    for (auto* e = floor->body->getContactList(); e; e = e->next) touching += e->contact->isTouching() ? 1 : 0;
    ASSERT_EQ(touching, 2) << "a crate resting on both of the terrain's fixtures";

    resizing.raise = true;
    resizing.ends = 0;
    EXPECT_THROW(floor->setRegionSize(800, 20), rt::TextError);
    world->setContactListener(EngineContactListener::ph_defaultListener().get());
    EXPECT_EQ(resizing.ends, 2);
    int fixtures = 0;
    for (auto* f = floor->body->getFixtureList(); f; f = f->getNext()) ++fixtures;
    EXPECT_EQ(fixtures, 1);
    EXPECT_EQ(floor->getWidth(), 800);
}

// With physics on the tweens place, turn and scale the body itself.
TEST_F(ActorContactsTest, TweensMoveTurnAndGrowTheBody) {
    double now = 0;
    platform::tween::Tweener::setClock([&] { return now; });
    auto a = crate(1, 3, 2, 2);
    a->body->setIgnoreGravity(true);
    const double x0 = a->getX(false), y0 = a->getY(false);
    a->moveTo(x0 + 100, y0 + 40, 1);
    a->spinTo(90, 1);
    now = 500;
    platform::tween::Tweener::update();
    a->internalUpdate(10, false);
    EXPECT_NEAR(a->getX(false), x0 + 50, 1e-6);
    EXPECT_NEAR(a->getY(false), y0 + 20, 1e-6);
    EXPECT_NEAR(a->body->getAngle(), 45 * 0.01745329251994278, 1e-9) << "placed and turned in one call";
    now = 1000;
    platform::tween::Tweener::update();
    EXPECT_EQ(a->activePositionTweens, 0);
    EXPECT_EQ(a->activeAngleTweens, 0);
    EXPECT_NEAR(a->getX(false), x0 + 100, 1e-6);
    EXPECT_NEAR(a->body->getAngle(), 90 * 0.01745329251994278, 1e-9);

    // Only a move: each coordinate through the actor's own placement.
    a->moveTo(x0, y0, 1);
    now = 1500;
    platform::tween::Tweener::update();
    a->internalUpdate(10, false);
    EXPECT_NEAR(a->getX(false), x0 + 50, 1e-6);
    EXPECT_NEAR(a->getY(false), y0 + 20, 1e-6);

    auto width = [&] {
        const auto& box = a->body->getFixtureList()->getAABB();
        return box.upperBound.x - box.lowerBound.x;
    };
    const double before = width();
    a->growTo(2, 2, 1);
    now = 3000;
    platform::tween::Tweener::update();
    a->internalUpdate(10, false);
    run(1);  // the broad phase refreshes the fixture's box
    EXPECT_NEAR(width(), 2 * before, 0.25) << "the body grew with the picture";
    EXPECT_EQ(a->bodyScale.x, 2);
}

// A tile placed at run time with physics on is a static terrain body, filed under its cell and layer.
TEST_F(ActorContactsTest, DynamicTilesAreTerrainBodiesFiledByCell) {
    using com::brevant::behavior::Script;
    com::brevant::behavior::Script::engine = engine;
    engine->dynamicTiles = rt::StringMap::make();
    auto tileShape = [] {
        return rt::Dynamic(rt::Ref<rt::Object>(PhPolygonShape::asVector({{0, 0}, {3.2, 0}, {3.2, 3.2}, {0, 3.2}}, 4)));
    };
    ::testing::internal::CaptureStdout();  // no layers here: the engine says so
    Script::createDynamicTile(tileShape(), 6.4, 9.6, 2, 32, 32);
    ::testing::internal::GetCapturedStdout();
    auto tile = engine->dynamicTiles->get("ID-64-96-2").objectAs<Actor>();
    ASSERT_TRUE(tile);
    EXPECT_EQ(tile->ID, 100000000);
    EXPECT_EQ(tile->name(), "Terrain");
    EXPECT_FALSE(tile->view->visible);
    EXPECT_EQ(tile->body->getType(), PhBody::ph_staticBody);
    EXPECT_EQ(tile->getGroupID(), GameModel::TERRAIN_ID);
    auto onTop = crate(1, 3, 8, 6);
    run(120);
    EXPECT_NEAR(onTop->body->getPosition().y, 9.6 - 1, 0.05) << "a crate lands on the tile";
    EXPECT_NEAR(tile->body->getPosition().y, 9.6, 1e-12) << "the tile stays where it was put";

    ::testing::internal::CaptureStdout();
    Script::createDynamicTile(tileShape(), 6.4, 9.6, 2, 32, 32);
    ::testing::internal::GetCapturedStdout();
    auto again = engine->dynamicTiles->get("ID-64-96-2").objectAs<Actor>();
    EXPECT_NE(again, tile);
    EXPECT_FALSE(tile->body) << "a tile placed again replaces the body of the cell";
    ::testing::internal::CaptureStdout();
    engine->removeActor(again);
    ::testing::internal::GetCapturedStdout();
    onTop->body->setAwake(true);
    run(60);
    EXPECT_GT(onTop->body->getPosition().y, 10) << "with the tile gone the crate falls";
}

}  // namespace
