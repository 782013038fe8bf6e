#include <cmath>

#include "com/brevant/EngineContactListener.h"
#include "com/brevant/models/Region.h"
#include "com/brevant/models/actor/ActorType.h"
#include "com/brevant/models/actor/Animation.h"
#include "com/brevant/models/actor/Sprite.h"
#include "com/brevant/models/scene/ActorInstance.h"
#include "engine/actors/ActorFixture.h"
#include "physics/PhysicsClasses.h"
#include "physics/collision/shapes/PhCircleShape.h"
#include "physics/collision/shapes/PhPolygonShape.h"
#include "physics/dynamics/PhBody.h"
#include "physics/dynamics/PhBodyDef.h"
#include "physics/dynamics/PhContactListener.h"
#include "physics/dynamics/PhDestructionListener.h"
#include "physics/dynamics/PhLockedByName.h"
#include "physics/dynamics/contacts/PhContact.h"
#include "physics/dynamics/contacts/PhContactEdge.h"
#include "physics/dynamics/PhFixture.h"
#include "physics/dynamics/PhFixtureDef.h"
#include "physics/dynamics/PhWorld.h"
#include "platform/media/BitmapData.h"
#include "runtime/TextError.h"

using com::brevant::models::Region;
using com::brevant::models::actor::ActorType;
using com::brevant::models::actor::Animation;
using com::brevant::models::actor::Sprite;
using com::brevant::models::scene::ActorInstance;
using physics::collision::shapes::PhCircleShape;
using physics::collision::shapes::PhPolygonShape;
using physics::common::math::PhVec2;
using physics::dynamics::PhBody;
using physics::dynamics::PhBodyDef;
using physics::dynamics::PhFixtureDef;
using physics::dynamics::PhWorld;

namespace {

constexpr double DEG = 0.01745329251994278;

rt::Ref<PhFixtureDef> fixture(const rt::Ref<physics::collision::shapes::PhShape>& shape, bool sensor = false) {
    auto d = std::make_shared<PhFixtureDef>();
    d->shape = shape;
    d->density = 1;
    d->isSensor = sensor;
    d->groupID = -1000;
    return d;
}

rt::Ref<PhCircleShape> circle(double r) { return std::make_shared<PhCircleShape>(r); }

// Physics on, with the engine's world, listener and filter, and the tables recycling needs.
class ActorBodyTest : public ActorFixture {
protected:
    void SetUp() override {
        ActorFixture::SetUp();
        world = startPhysics();
        useActorTables();
        def = std::make_shared<PhBodyDef>();
        def->type = PhBody::ph_dynamicBody;
        def->mass = 2;
        def->aMass = 3;
        def->friction = 0.7;
        def->bounciness = 0.25;
        // A 32 x 32 sprite: "idle" is centred with a 3.2 m box; "low" has its origin at the bottom middle
        // and a 1 m circle; "still" has a box equal to idle's, made apart.
        sprite = std::make_shared<Sprite>(50, 0, "Crate", 32, 32, 0);
        auto image = platform::media::BitmapData::create(32, 32, true, 0xFF8040C0);
        auto add = [&](int id, const char* name, double ox, double oy, rt::Ref<PhFixtureDef> f) {
            auto a = std::make_shared<Animation>(id, name, 50, Animation::SimpleShapes{},
                                                 Animation::PhysicsShapes{{0, f}}, true, false, 32, 32, ox, oy,
                                                 std::vector<int>{100}, 1, 1, 1, 0);
            a->imgData = image;
            sprite->animations[id] = a;
        };
        add(0, "idle", 16, 16, fixture(PhPolygonShape::asBox(1.6, 1.6)));
        add(1, "low", 16, 32, fixture(circle(1)));
        add(2, "still", 16, 16, fixture(PhPolygonShape::asBox(1.6, 1.6)));
        type = std::make_shared<ActorType>(60, 0, "Crate", 3, 50, com::brevant::io::BehaviorValues{}, def, 0, true,
                                           true, false);
    }

    void TearDown() override {
        for (auto& a : made) a->destroy();
        made.clear();
        engine->world = nullptr;
        ActorFixture::TearDown();
    }

    // What the engine passes for a scene instance at (x, y) pixels, top-left.
    std::shared_ptr<Actor> crate(double x, double y, int groupID = 3) {
        Actor::Args args;
        args.engine = engine.get();
        args.ID = static_cast<int>(made.size()) + 1;
        args.groupID = groupID;
        args.x = x / Engine::physicsScale;
        args.y = y / Engine::physicsScale;
        args.width = args.height = 32;
        args.sprite = sprite;
        args.actorType = type;
        args.bodyDef = def;
        args.typeID = type->ID;
        auto a = Actor::create(args);
        a->internalUpdate(0, false);
        made.push_back(a);
        return a;
    }

    std::shared_ptr<Region> region(double x, double y, const rt::Ref<physics::collision::shapes::PhShape>& shape) {
        auto r = Region::create(engine.get(), x, y, rt::Dynamic(rt::Array::make({rt::Dynamic(rt::Ref<rt::Object>(shape))})),
                                platform::geom::Rectangle());
        r->ID = 900 + static_cast<int>(made.size());
        made.push_back(r);
        return r;
    }

    void run(int steps) {
        for (int i = 0; i < steps; ++i) engine->advancePhysics();
    }

    PhWorld* world = nullptr;
    rt::Ref<PhBodyDef> def;
    std::shared_ptr<Sprite> sprite;
    std::shared_ptr<ActorType> type;
};

std::vector<PhVec2> polygon(const PhBody& body) {
    auto* p = dynamic_cast<PhPolygonShape*>(body.getFixtureList()->getShape());
    if (!p) return {};
    return {p->getVertices().begin(), p->getVertices().begin() + p->getVertexCount()};
}

TEST_F(ActorBodyTest, TypeDefinitionMakesTheBodyAndTheAnimationGivesItsFixtures) {
    auto a = crate(100, 50);
    ASSERT_TRUE(a->body);
    EXPECT_EQ(a->body->getUserData().objectAs<Actor>(), a);
    EXPECT_EQ(a->body->getType(), PhBody::ph_dynamicBody);
    // Each body has its own copy of the definition: the type's stays untouched and holds no actor.
    EXPECT_NE(a->bodyDef, def);
    EXPECT_TRUE(def->userData.isNull());
    EXPECT_EQ(a->bodyDef->groupID, 3);
    // The placeholder box is gone: the default animation's box is the only fixture, with the type's surface.
    auto* f = a->body->getFixtureList();
    ASSERT_TRUE(f);
    EXPECT_FALSE(f->getNext());
    EXPECT_EQ(f->getUserData().objectAs<Actor>(), a);
    EXPECT_DOUBLE_EQ(f->m_friction, 0.7);
    EXPECT_DOUBLE_EQ(f->m_restitution, 0.25);
    auto v = polygon(*a->body);
    ASSERT_EQ(v.size(), 4u);
    EXPECT_NEAR(v[0].x, -1.6, 1e-12);
    EXPECT_NEAR(v[2].y, 1.6, 1e-12);
    // The type's mass wins over the fixtures' density; the body sits on the origin point.
    EXPECT_DOUBLE_EQ(a->getMass(), 2);
    EXPECT_DOUBLE_EQ(a->body->getMass(), 2);
    EXPECT_NEAR(a->body->getPosition().x, 11.6, 1e-12);
    EXPECT_NEAR(a->body->getPosition().y, 6.6, 1e-12);
    EXPECT_EQ(a->getX(), 100);
    EXPECT_EQ(a->getY(), 50);
    EXPECT_DOUBLE_EQ(a->realX, 116);
    EXPECT_NEAR(a->body->size.x, 3.2, 1e-12);
}

TEST_F(ActorBodyTest, SwitchingAnimationsRebuildsOnlyChangedFixtures) {
    auto a = crate(100, 50);
    auto* box = a->body->getFixtureList();
    a->switchAnimation("still");  // the same box: the fixture stays
    EXPECT_EQ(a->body->getFixtureList(), box);

    a->switchAnimation("low");  // origin at the bottom middle: the circle moves up by half a frame
    auto* f = a->body->getFixtureList();
    ASSERT_TRUE(f);
    auto* c = dynamic_cast<PhCircleShape*>(f->getShape());
    ASSERT_TRUE(c);
    EXPECT_DOUBLE_EQ(c->m_radius, 1);
    EXPECT_NEAR(c->m_p.x, 0, 1e-12);
    EXPECT_NEAR(c->m_p.y, -1.6, 1e-12);
    EXPECT_NEAR(a->body->origin.y, -3.2, 1e-12);
    // The picture stays where it was: the body moved to the new origin point.
    EXPECT_EQ(a->getX(), 100);
    EXPECT_EQ(a->getY(), 50);
    EXPECT_NEAR(a->body->getPosition().y, 8.2, 1e-12);
    EXPECT_DOUBLE_EQ(a->getMass(), 2);
}

TEST_F(ActorBodyTest, RebuildingAFixtureInsideARegionReportsTheActorAgain) {
    auto r = region(11.6, 6.6, PhPolygonShape::asBox(3, 3));
    auto a = crate(100, 50);
    a->setIgnoreGravity(true);
    run(2);
    r->innerUpdate(10, true);
    ASSERT_TRUE(r->containsActor(a));
    a->switchAnimation("low");
    EXPECT_TRUE(r->containsActor(a));
    EXPECT_EQ(a->contactCount, 0);
    run(2);
    EXPECT_TRUE(r->containsActor(a));
}

// A contact listener that raises while the fixtures are rebuilt: the switch ends whole (the new
// fixture in place, the region told again), then the error comes out.
TEST_F(ActorBodyTest, AListenerErrorInARebuildComesOutOnceTheSwitchIsWhole) {
    struct Refuser : rt::Object, physics::dynamics::PhContactListener {
        int ends = 0;
        void endContact(physics::dynamics::contacts::PhContact*) override {
            ++ends;
            throw rt::TextError("the listener refuses");
        }
    };
    auto r = region(11.6, 6.6, PhPolygonShape::asBox(3, 3));
    auto a = crate(100, 50);
    a->setIgnoreGravity(true);
    run(2);
    r->innerUpdate(10, true);
    ASSERT_TRUE(r->containsActor(a));
    auto& manager = world->m_contactManager;
    auto* engineListener = manager.m_contactListener;
    const auto engineHolder = manager.m_heldListener;
    auto refuser = std::make_shared<Refuser>();
    manager.setContactListener(refuser.get(), refuser);
    EXPECT_THROW(a->switchAnimation("low"), rt::TextError);
    manager.setContactListener(engineListener, engineHolder);
    EXPECT_GT(refuser->ends, 0);
    auto* f = a->body->getFixtureList();
    ASSERT_TRUE(f);
    EXPECT_TRUE(dynamic_cast<PhCircleShape*>(f->getShape())) << "the new fixture is in place";
    EXPECT_FALSE(f->getNext());
    EXPECT_EQ(a->currAnimationName, "low");
    EXPECT_EQ(a->currOffset.y, 16) << "the new origin point, at the bottom middle, is taken";
    EXPECT_TRUE(r->containsActor(a));
    EXPECT_DOUBLE_EQ(a->getMass(), 2);
}

// Inside a step (a contact function given by name may switch an animation) the world takes no
// fixture in or out, nor does a body being destroyed (a destruction listener may switch it): the
// switch keeps the old fixtures rather than wait for them to go.
TEST_F(ActorBodyTest, SwitchingAnimationsWhereFixturesCannotGoKeepsThem) {
    for (const bool locked : {true, false}) {
        SCOPED_TRACE(locked ? "a locked world" : "a body being destroyed");
        auto a = crate(100, 50);
        auto* box = a->body->getFixtureList();
        {
            PhWorld::ScopedLock lock(locked ? world : nullptr);
            a->body->m_dying = !locked;
            a->switchAnimation("low");
            a->body->m_dying = false;
        }
        EXPECT_EQ(a->body->getFixtureList(), box);
        EXPECT_FALSE(box->getNext());
        EXPECT_EQ(a->currAnimationName, "low");
    }
}

TEST_F(ActorBodyTest, MotionGoesThroughTheBody) {
    auto a = crate(100, 50);
    auto b = crate(300, 50);
    a->setIgnoreGravity(true);
    auto& body = *a->body;
    body.setAwake(false);
    a->setXVelocity(3);
    EXPECT_TRUE(body.isAwake());
    a->setYVelocity(-2);
    EXPECT_DOUBLE_EQ(a->getXVelocity(), 3);
    EXPECT_DOUBLE_EQ(a->getYVelocity(), -2);
    EXPECT_DOUBLE_EQ(a->xSpeed, 0);
    a->setVelocity(90, 5);
    EXPECT_NEAR(a->getXVelocity(), 0, 1e-12);
    EXPECT_NEAR(a->getYVelocity(), 5, 1e-12);

    a->setAngle(90, false);
    EXPECT_DOUBLE_EQ(body.getAngle(), 90 * DEG);
    EXPECT_DOUBLE_EQ(a->getAngle(), 90 * DEG);
    EXPECT_NEAR(a->getAngleInDegrees(), 90, 1e-9);
    a->rotate(0.5);
    EXPECT_DOUBLE_EQ(body.getAngle(), 90 * DEG + 0.5);
    a->setAngularVelocity(2);
    a->changeAngularVelocity(1);
    EXPECT_DOUBLE_EQ(a->getAngularVelocity(), 3);
    EXPECT_DOUBLE_EQ(a->rSpeed, 0);

    // Forces and impulses act at the centre of mass; a zero direction does nothing.
    a->setVelocity(0, 0);
    a->setAngularVelocity(0);
    a->applyImpulse(0, 0, 5);
    a->push(0, 0, 5);
    EXPECT_DOUBLE_EQ(a->getXVelocity(), 0);
    a->applyImpulse(3, 4, 10);  // 10 N s on 2 kg
    EXPECT_NEAR(a->getXVelocity(), 3, 1e-12);
    EXPECT_NEAR(a->getYVelocity(), 4, 1e-12);
    EXPECT_NEAR(a->getAngularVelocity(), 0, 1e-12);
    a->disableRotation();
    EXPECT_TRUE(body.isFixedRotation());
    EXPECT_FALSE(a->fixedRotation);
    a->enableRotation();
    EXPECT_FALSE(body.isFixedRotation());

    a->follow(b);
    EXPECT_EQ(body.getPosition().x, b->body->getWorldCenter().x);
    a->followWithOffset(b, 10, -20);
    EXPECT_NEAR(body.getPosition().x, b->body->getWorldCenter().x + 1, 1e-12);
    EXPECT_NEAR(body.getPosition().y, b->body->getWorldCenter().y - 2, 1e-12);
    EXPECT_EQ(a->getXCenter(), 316 + 10);

    a->pause();
    EXPECT_TRUE(body.isPaused());
    a->unpause();
    EXPECT_FALSE(body.isPaused());
    a->makeAlwaysSimulate(true);
    EXPECT_TRUE(body.isAlwaysActive());
    a->makeSometimesSimulate(true);
    EXPECT_FALSE(body.isAlwaysActive());
}

TEST_F(ActorBodyTest, DrawingFollowsTheBodyWithoutSmoothMotion) {
    auto a = crate(100, 50);
    a->body->setPosition(PhVec2(20, 30));
    a->updateDrawingMatrix();
    EXPECT_DOUBLE_EQ(a->drawX, 200);
    EXPECT_DOUBLE_EQ(a->drawY, 300);
}

TEST_F(ActorBodyTest, RegionSizeReplacesItsSensor) {
    auto r = region(5, 5, PhPolygonShape::asBox(1, 1));
    ASSERT_DOUBLE_EQ(r->regionWidth, 20);
    double left = r->getX(), top = r->getY();
    r->setRegionSize(40, 60);
    auto* f = r->body->getFixtureList();
    ASSERT_TRUE(f);
    EXPECT_FALSE(f->getNext());
    EXPECT_TRUE(f->isSensor());
    EXPECT_EQ(f->getUserData().objectAs<Region>(), r);
    auto v = polygon(*r->body);
    ASSERT_EQ(v.size(), 4u);
    EXPECT_NEAR(v[2].x, 2, 1e-12);
    EXPECT_NEAR(v[2].y, 3, 1e-12);
    EXPECT_DOUBLE_EQ(r->regionWidth, 40);
    EXPECT_DOUBLE_EQ(r->getHeight(), 60);
    EXPECT_DOUBLE_EQ(r->originalWidth, 20);
    // The top-left corner stays put.
    EXPECT_DOUBLE_EQ(r->getX(), left);
    EXPECT_DOUBLE_EQ(r->getY(), top);
    r->resetSize();
    EXPECT_DOUBLE_EQ(r->regionWidth, 20);

    auto round = region(5, 5, circle(1));
    ASSERT_TRUE(round->isCircle);
    round->setRegionDiameter(50);
    auto* c = dynamic_cast<PhCircleShape*>(round->body->getFixtureList()->getShape());
    ASSERT_TRUE(c);
    EXPECT_DOUBLE_EQ(c->m_radius, 2.5);
    EXPECT_DOUBLE_EQ(round->regionWidth, 50);
}

// A region with a second sensor, both touching a crate after one step.
class RegionResizeTest : public ActorBodyTest {
protected:
    std::shared_ptr<Region> touchedRegion() {
        auto r = region(5, 5, PhPolygonShape::asBox(1, 1));
        PhFixtureDef second;
        second.shape = PhPolygonShape::asBox(0.5, 0.5);
        second.isSensor = true;
        second.userData = rt::Dynamic(rt::Ref<rt::Object>(r));
        r->body->createFixture(second);
        const PhVec2 at = r->body->getPosition();
        crate(at.x * Engine::physicsScale - 16, at.y * Engine::physicsScale - 16);
        run(1);
        return r;
    }
    static int fixtures(const Region& r) {
        int n = 0;
        for (auto* f = r.body->getFixtureList(); f; f = f->getNext()) ++n;
        return n;
    }
    static int touching(const Region& r) {
        int n = 0;
        for (auto* e = r.body->getContactList(); e; e = e->next) n += e->contact->isTouching() ? 1 : 0;
        return n;
    }
    void TearDown() override {
        if (world) world->setContactListener(com::brevant::EngineContactListener::ph_defaultListener().get());
        ActorBodyTest::TearDown();
    }
};

// An error from the end of a contact waits until the region is whole: both old sensors gone, the
// new one made, the new size and place; then it is raised.
TEST_F(RegionResizeTest, AContactErrorIsRaisedOnceTheRegionHasItsNewSize) {
    struct Raising : physics::dynamics::PhContactListener {
        int ends = 0;
        void endContact(physics::dynamics::contacts::PhContact*) override {
            ++ends;
            throw rt::TextError("the listener failed");
        }
    } raising;
    auto r = touchedRegion();
    const int touched = touching(*r);
    ASSERT_GE(touched, 2);
    const double left = r->getX(), top = r->getY();
    world->setContactListener(&raising);
    try {
        r->setRegionSize(40, 60);
        ADD_FAILURE() << "the listener's error was not raised";
    } catch (const rt::TextError& e) {
        EXPECT_STREQ(e.what(), "the listener failed");
    }
    world->setContactListener(com::brevant::EngineContactListener::ph_defaultListener().get());
    EXPECT_EQ(raising.ends, touched);
    ASSERT_EQ(fixtures(*r), 1);
    EXPECT_TRUE(r->body->getFixtureList()->isSensor());
    auto v = polygon(*r->body);
    ASSERT_EQ(v.size(), 4u);
    EXPECT_NEAR(v[2].x, 2, 1e-12);
    EXPECT_NEAR(v[2].y, 3, 1e-12);
    EXPECT_DOUBLE_EQ(r->regionWidth, 40);
    EXPECT_DOUBLE_EQ(r->regionHeight, 60);
    EXPECT_DOUBLE_EQ(r->getX(), left);
    EXPECT_DOUBLE_EQ(r->getY(), top);
}

// While the world steps, or while the region's body is being destroyed, no fixture can go: the
// resize is refused by name and changes nothing, where it once waited for ever.
TEST_F(RegionResizeTest, AResizeNoFixtureCanWaitForIsRefusedByName) {
    struct Resizing : physics::dynamics::PhContactListener, physics::dynamics::PhDestructionListener {
        std::shared_ptr<Region> region;
        std::vector<std::string> errors;
        void resize() {
            try {
                region->setRegionSize(40, 60);
                errors.push_back("no error");
            } catch (const rt::TextError& e) {
                errors.push_back(e.what());
            }
        }
        void beginContact(physics::dynamics::contacts::PhContact*) override { resize(); }
        void sayGoodbyeFixture(physics::dynamics::PhFixture*) override { resize(); }
    };
    auto resizing = std::make_shared<Resizing>();
    auto r = region(5, 5, PhPolygonShape::asBox(1, 1));
    resizing->region = r;
    world->setContactListener(resizing.get());
    const PhVec2 at = r->body->getPosition();
    crate(at.x * Engine::physicsScale - 16, at.y * Engine::physicsScale - 16);
    const int old = fixtures(*r);
    run(1);
    ASSERT_FALSE(resizing->errors.empty()) << "contacts began inside the step";
    for (const auto& e : resizing->errors)
        EXPECT_EQ(e, std::string("Region.setRegionSize: ") + physics::dynamics::byname::lockedReason);
    EXPECT_EQ(fixtures(*r), old);
    EXPECT_DOUBLE_EQ(r->regionWidth, 20);

    world->setContactListener(com::brevant::EngineContactListener::ph_defaultListener().get());
    world->setDestructionListener(resizing.get());
    resizing->errors.clear();
    world->destroyBody(r->body.get());
    world->setDestructionListener(nullptr);
    ASSERT_EQ(resizing->errors.size(), static_cast<std::size_t>(old)) << "one goodbye per fixture";
    for (const auto& e : resizing->errors) EXPECT_EQ(e, "Region.setRegionSize: the body is being destroyed");
    EXPECT_DOUBLE_EQ(r->regionWidth, 20);
}

// Ending the first sensor's contact lets go of the world's last holder: the resize holds the world
// until it has made the new sensor, so the second sensor's destruction reads a live world.
TEST_F(RegionResizeTest, AResizeHoldsTheWorldAContactLetsGo) {
    struct LettingGo : physics::dynamics::PhContactListener {
        Engine* engine = nullptr;
        int ends = 0;
        void endContact(physics::dynamics::contacts::PhContact*) override {
            if (++ends == 1) engine->world = nullptr;
        }
    } lettingGo;
    auto r = touchedRegion();
    lettingGo.engine = engine.get();
    world->setContactListener(&lettingGo);
    world = nullptr;
    const int touched = touching(*r);
    ASSERT_GE(touched, 2);
    r->setRegionSize(40, 60);
    EXPECT_EQ(lettingGo.ends, touched);
    EXPECT_FALSE(r->body->getWorld()) << "the world went once the resize let go of it";
    EXPECT_DOUBLE_EQ(r->regionWidth, 40);
}

TEST_F(ActorBodyTest, EngineGivesTheTypeBodyAndRecyclingParksIt) {
    // Without game data the actor has no look: the type's body keeps its placeholder box.
    auto instance = std::make_shared<ActorInstance>(7, 100, 40, 1, 1, 0, 0, 3, 60, nullptr, false, type);
    testing::internal::CaptureStdout();
    auto a = engine->createActor(rt::Dynamic(rt::Ref<rt::Object>(instance)), true).objectAs<Actor>();
    testing::internal::GetCapturedStdout();
    ASSERT_TRUE(a && a->body);
    made.push_back(a);
    EXPECT_DOUBLE_EQ(a->body->getMass(), 2);
    auto floor = crate(90, 50, GameModel::TERRAIN_ID);
    floor->body->setType(PhBody::ph_staticBody);
    run(20);
    // The placeholder fixture carries no actor: only the floor hears of the contact.
    ASSERT_EQ(floor->contactCount, 1);
    testing::internal::CaptureStdout();
    engine->recycleActor(a);
    testing::internal::GetCapturedStdout();
    EXPECT_FALSE(a->body->isActive());
    EXPECT_EQ(floor->contactCount, 0);
    EXPECT_FALSE(a->isOnScreen());
    run(3);
    EXPECT_EQ(floor->contactCount, 0);
    testing::internal::CaptureStdout();
    auto again = engine->getRecycledActorOfTypeOnLayer(rt::Dynamic(rt::Ref<rt::Object>(type)), 95, 45, 0).objectAs<Actor>();
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(again, a);
    EXPECT_TRUE(a->body->isActive());
    EXPECT_TRUE(a->body->isAwake());
    EXPECT_DOUBLE_EQ(a->colX, 95);
}

}  // namespace
