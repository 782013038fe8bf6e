#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "com/brevant/EngineClasses.h"
#include "com/brevant/behavior/Script.h"
#include "com/brevant/behavior/TimedTask.h"
#include "com/brevant/event/BrevantEvent.h"
#include "com/brevant/event/EventMaster.h"
#include "com/brevant/event/NativeListener.h"
#include "com/brevant/models/Scene.h"
#include "com/brevant/models/actor/Collision.h"
#include "engine/actors/PhysicsActorFixture.h"
#include "physics/collision/shapes/PhPolygonShape.h"
#include "physics/dynamics/PhBody.h"
#include "physics/dynamics/PhBodyDef.h"
#include "physics/dynamics/PhFixtureDef.h"
#include "runtime/Class.h"
#include "runtime/Function.h"
#include "runtime/IntMap.h"
#include "runtime/Reflect.h"
#include "runtime/TextError.h"

// A call out to a script is a boundary: whatever the script does to the fields the engine
// walks, the walk ends on what it held, and a script's error is traced and the game goes on.
namespace {

using com::brevant::models::actor::Collision;
using physics::dynamics::PhBody;
using physics::dynamics::PhBodyDef;
using physics::dynamics::PhWorld;

rt::Function recorder(std::vector<std::string>& log, std::string name, std::function<void()> act = {}) {
    return rt::Function([&log, name, act](const rt::Args&) {
        log.push_back(name);
        if (act) act();
        return rt::Dynamic();
    });
}

class EngineCallOutsTest : public ActorFixture {
protected:
    void SetUp() override {
        ActorFixture::SetUp();
        com::brevant::registerEngineClasses();
        // A scene to step: the frame does nothing without one.
        engine->scene = std::make_shared<com::brevant::models::Scene>(1, "callouts");
        engine->collisionPairs = std::make_shared<Engine::PairTable>(8, false);
        engine->disableCollisionList = rt::Array::make();
    }

    rt::Ref<rt::Object> engineObject() { return engine; }
};

// Each list is walked from a field of its owner; its first listener writes that field null by
// name, which lets the list go. The walk goes on over the list it started on.
TEST_F(EngineCallOutsTest, AListenerThatLetsGoOfItsListLeavesTheWalkWhole) {
    struct Row {
        const char* field;
        bool onActor;
        std::function<void(Engine&, Actor&)> run;
    };
    const std::vector<Row> rows = {
        {"whenUpdatedListeners", false, [](Engine& e, Actor&) { e.update(10); }},
        {"whenPausedListeners", false, [](Engine& e, Actor&) { e.unpause(); }},
        {"whenFocusChangedListeners", false, [](Engine& e, Actor&) { e.focusChanged(true); }},
        {"whenUpdatedListeners", true, [](Engine&, Actor& a) { a.innerUpdate(10, false); }},
        {"whenKilledListeners", true, [](Engine&, Actor& a) { a.die(); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.field) + (row.onActor ? " of an actor" : " of the engine"));
        auto a = actor(1, 3, 0, 0, 10, 10);
        a->physicsMode = 1;
        rt::Ref<rt::Object> owner = row.onActor ? rt::Ref<rt::Object>(a) : engineObject();
        std::vector<std::string> log;
        auto list = rt::Array::make();
        list->push(recorder(log, "lets go", [owner, field = row.field] { rt::setField(owner, field, rt::Dynamic()); }));
        list->push(recorder(log, "next"));
        rt::setField(owner, row.field, list);
        list.reset();
        row.run(*engine, *a);
        EXPECT_EQ(log, (std::vector<std::string>{"lets go", "next"}));
        EXPECT_TRUE(rt::getField(owner, row.field).isNull());
    }
}

// A scene collision listener that runs the engine's frame by name empties the pair table; the
// pair is not written into rows that are gone, and the next frame reports it again.
TEST_F(EngineCallOutsTest, ACollisionListenerThatRunsTheFrameLeavesThePairTableWhole) {
    auto a = actor(1, 3, 0, 0, 10, 10);
    auto b = actor(2, 3, 5, 0, 10, 10);
    a->typeID = 5;
    b->typeID = 6;
    int calls = 0;
    auto listeners = rt::Array::make();
    // Weak: the engine holds the listener through its table.
    std::weak_ptr<rt::Object> self = engineObject();
    listeners->push(rt::Function([&calls, self](const rt::Args&) {
        ++calls;
        if (auto e = self.lock()) rt::callMethod(e, "update", {10});
        return rt::Dynamic();
    }));
    auto inner = rt::IntMap::make();
    inner->set(6, listeners);
    engine->collisionListeners = rt::IntMap::make();
    engine->collisionListeners->set(5, inner);
    auto event = std::make_shared<Collision>();
    event->otherActor = b;
    engine->handleCollision(a, event);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(engine->collisionPairs->has(a->ID)) << "the frame the listener ran emptied the table";
    engine->handleCollision(a, event);
    EXPECT_EQ(calls, 2);
}

// A scene collision listener that lets go of the engine's last holder: the engine finishes the
// pair (the listeners of the other way round still run) and goes once it is done.
TEST_F(EngineCallOutsTest, ACollisionListenerThatLetsGoOfTheEngineFinishesThePair) {
    auto a = actor(1, 3, 0, 0, 10, 10);
    auto b = actor(2, 3, 5, 0, 10, 10);
    a->typeID = 5;
    b->typeID = 6;
    auto scene = std::make_shared<Engine>();
    std::weak_ptr<Engine> watched = scene;
    std::vector<std::string> log;
    auto listeningTo = [](int key1, int key2, rt::Function fn) {
        auto inner = rt::IntMap::make();
        inner->set(key2, rt::Array::make({rt::Dynamic(fn)}));
        return std::make_pair(key1, inner);
    };
    scene->collisionPairs = std::make_shared<Engine::PairTable>(8, false);
    scene->collisionListeners = rt::IntMap::make();
    for (auto [key, inner] : {listeningTo(5, 6, recorder(log, "lets go", [&scene] { scene = nullptr; })),
                              listeningTo(6, 5, recorder(log, "other way"))})
        scene->collisionListeners->set(key, inner);
    auto event = std::make_shared<Collision>();
    event->otherActor = b;
    Engine* running = scene.get();
    running->handleCollision(a, event);
    EXPECT_EQ(log, (std::vector<std::string>{"lets go", "other way"}));
    EXPECT_TRUE(watched.expired()) << "the engine outlived its last holder";
}

// Each member calls out to a script that lets go of the receiver's last holder, then goes on
// with the receiver's fields: the member holds its receiver for the call, which goes after.
TEST_F(EngineCallOutsTest, AMemberWhoseCallOutLetsGoOfItsReceiverFinishesFirst) {
    using com::brevant::behavior::Script;
    using com::brevant::behavior::TimedTask;
    using com::brevant::event::BrevantEvent;
    using com::brevant::event::EventMaster;
    using com::brevant::event::NativeListener;
    using Call = std::function<void()>;
    struct Row {
        const char* member;
        // Makes the receiver, held by `holder` alone, whose call out runs `out`; answers the call,
        // made through a plain pointer as the engine's own callers make it.
        std::function<Call(rt::Ref<rt::Object>& holder, rt::Function out)> make;
    };
    const std::vector<Row> rows = {
        {"Script.propertyChanged",
         [](rt::Ref<rt::Object>& holder, rt::Function out) -> Call {
             auto script = std::make_shared<Script>();
             // Paired with a second property: the listener takes itself out, so its pairs are dropped.
             script->addPropertyChangeListener("x", rt::Dynamic("y"), rt::Function([out](const rt::Args& a) {
                 if (auto list = a.at(1).array()) list->clear();
                 return out(a);
             }));
             Script* raw = script.get();
             holder = script;
             return [raw] { raw->propertyChanged("x", 1); };
         }},
        {"NativeListener.checkEvents",
         [](rt::Ref<rt::Object>& holder, rt::Function out) -> Call {
             auto queue = std::make_shared<EventMaster>();
             queue->eventTable = rt::IntMap::make();
             auto events = rt::Array::make();
             for (const char* text : {"a", "b"})
                 events->push(rt::Dynamic(rt::Ref<rt::Object>(std::make_shared<BrevantEvent>(BrevantEvent::KEYBOARD_EVENT, text))));
             queue->eventTable->set(EventMaster::TYPE_KEYBOARD, events);
             auto listener = std::make_shared<NativeListener>(EventMaster::TYPE_KEYBOARD, BrevantEvent::KEYBOARD_EVENT, out);
             NativeListener* raw = listener.get();
             holder = listener;
             return [raw, queue] { raw->checkEvents(queue); };
         }},
        {"TimedTask.update",
         [](rt::Ref<rt::Object>& holder, rt::Function out) -> Call {
             auto task = std::make_shared<TimedTask>(out, 0, true, nullptr);
             TimedTask* raw = task.get();
             holder = task;
             return [raw] { raw->update(10); };
         }},
        {"Actor.innerUpdate",
         [this](rt::Ref<rt::Object>& holder, rt::Function out) -> Call {
             Actor::Args args;
             args.engine = engine.get();
             auto a = Actor::create(args);
             a->physicsMode = 1;
             a->whenUpdatedListeners->push(out);
             Actor* raw = a.get();
             holder = a;
             return [raw] { raw->innerUpdate(10, false); };
         }},
        {"Actor.die",
         [this](rt::Ref<rt::Object>& holder, rt::Function out) -> Call {
             Actor::Args args;
             args.engine = engine.get();
             auto a = Actor::create(args);
             a->whenKilledListeners->push(out);
             Actor* raw = a.get();
             holder = a;
             return [raw] { raw->die(); };
         }},
        {"Engine.update",
         [](rt::Ref<rt::Object>& holder, rt::Function out) -> Call {
             auto other = std::make_shared<Engine>();
             other->scene = std::make_shared<com::brevant::models::Scene>(1, "let go");
             other->collisionPairs = std::make_shared<Engine::PairTable>(8, false);
             other->disableCollisionList = rt::Array::make();
             other->whenUpdatedListeners = rt::Array::make({rt::Dynamic(out)});
             Engine* raw = other.get();
             holder = other;
             return [raw] { raw->update(10); };
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.member);
        rt::Ref<rt::Object> holder;
        int calls = 0;
        Call call = row.make(holder, rt::Function([&holder, &calls](const rt::Args&) {
            ++calls;
            holder = nullptr;
            return rt::Dynamic();
        }));
        std::weak_ptr<rt::Object> watched = holder;
        ASSERT_EQ(watched.use_count(), 1) << "the receiver has another holder";
        call();
        EXPECT_GE(calls, 1);
        EXPECT_TRUE(watched.expired());
    }
}

// The frame loop around the world's step, with physics on.
class EnginePhysicsCallOutsTest : public PhysicsActorFixture {
protected:
    void SetUp() override {
        PhysicsActorFixture::SetUp();
        com::brevant::registerEngineClasses();
        engine->scene = std::make_shared<com::brevant::models::Scene>(1, "callouts");
        // Two boxes of groups that collide, overlapping: the next step pairs them, through the
        // factory's function.
        for (int group : {0, 1}) {
            PhBodyDef def;
            def.type = PhBody::ph_dynamicBody;
            def.position.set(0, group * 0.5);
            auto body = world->createBody(def);
            physics::dynamics::PhFixtureDef fd;
            fd.shape = physics::collision::shapes::PhPolygonShape::asBox(0.5, 0.5);
            fd.density = 1;
            fd.groupID = group;
            body->createFixture(fd);
        }
    }

    // The polygon pair's creation function given by name, answering a new contact of its kind;
    // the destruction function, when given, runs as each such contact ends.
    void onPolygonPair(std::function<void()> act, std::function<void()> ended = {}) {
        auto manager = rt::getField(engine->world, "m_contactManager").object();
        auto factory = rt::getField(manager, "m_contactFactory").object();
        const int polygon =
            rt::getStatic(*rt::findClass("physics.collision.shapes.PhShape"), "e_polygonShape").toInt();
        rt::Function create([act](const rt::Args&) {
            act();
            const rt::Class* kind = rt::findClass("physics.dynamics.contacts.PhPolygonContact");
            return rt::Dynamic(rt::callStatic(*kind, "create", {}).object());
        });
        rt::Dynamic destroy;
        if (ended) destroy = rt::Function([ended](const rt::Args&) {
            ended();
            return rt::Dynamic();
        });
        rt::callMethod(factory, "addType", {create, destroy, polygon, polygon});
    }

    // A 20 x 20 pixel actor with a body, its centre at (x, y) metres, filed in the actor table.
    std::shared_ptr<Actor> crate(int id, int groupID, double x, double y) {
        Actor::Args args;
        args.engine = engine.get();
        args.ID = id;
        args.groupID = groupID;
        args.x = x;
        args.y = y;
        args.width = args.height = 20;
        auto a = Actor::create(args);
        engine->allActors->set(id, a);
        made.push_back(a);
        return a;
    }
};

// A creation function that writes engine.world null lets go of the world the engine is
// stepping: the step ends on the world it held, which goes after.
TEST_F(EnginePhysicsCallOutsTest, ACreationFunctionThatLetsGoOfTheWorldEndsItsOwnStep) {
    std::weak_ptr<rt::Object> stepped = engine->world;
    rt::Ref<rt::Object> self = engine;
    onPolygonPair([self] { rt::setField(self, "world", rt::Dynamic()); });
    world = nullptr;
    engine->advancePhysics();
    EXPECT_EQ(engine->world, nullptr);
    EXPECT_TRUE(stepped.expired());
    EXPECT_NO_THROW(engine->update(10));
}

// An error a function given to the world raises is traced as a listener's is, and the game
// goes on: the same frame runs its update listeners, and so does the next.
TEST_F(EnginePhysicsCallOutsTest, AnErrorFromAFunctionGivenToTheWorldIsTracedAndTheFramesGoOn) {
    onPolygonPair([] { throw rt::TextError("refused by the script"); });
    std::vector<std::string> log;
    engine->whenUpdatedListeners = rt::Array::make({rt::Dynamic(recorder(log, "updated"))});
    const std::string out = output([&] {
        EXPECT_NO_THROW(engine->update(10));
        EXPECT_NO_THROW(engine->update(10));
    });
    EXPECT_NE(out.find("Engine:0: refused by the script\n"), std::string::npos) << out;
    EXPECT_EQ(log, (std::vector<std::string>{"updated", "updated"}));
    EXPECT_FALSE(world->isLocked());
}

// The scene's teardown destroys actors whose contacts end through a destruction function that
// raises: every actor still goes, with its body, and the engine lets go of the scene and the
// world; then the first error is raised.
TEST_F(EnginePhysicsCallOutsTest, ATeardownWhoseDestructionFunctionRaisesFinishesThenRaises) {
    for (int raises : {1, 100}) {
        SCOPED_TRACE(testing::Message() << "raises " << raises << " times");
        if (!engine->world) {
            // The last row's teardown let the world and the actor table go.
            world = startPhysics();
            engine->allActors = std::make_shared<Engine::ObjectTable>(16, true);
        }
        int left = raises;
        onPolygonPair([] {}, [&left] {
            if (left-- > 0) throw rt::TextError("goodbye refused");
        });
        auto one = crate(11, 0, 10, 10);
        auto two = crate(12, 3, 10, 10.5);
        engine->advancePhysics();
        ASSERT_NE(one->body->getContactList(), nullptr) << "the crates touch";
        world = nullptr;
        try {
            engine->cleanup();
            ADD_FAILURE() << "the error was not raised";
        } catch (const rt::TextError& e) {
            EXPECT_EQ(e.message(), "goodbye refused");
        }
        EXPECT_EQ(engine->allActors, nullptr);
        EXPECT_EQ(engine->world, nullptr);
        for (const auto& a : {one, two}) {
            EXPECT_TRUE(a->destroyed);
            EXPECT_EQ(a->body, nullptr);
        }
        made.clear();
    }
}

// A frame recycles an actor that left the screen; the world's destruction function raises as
// its contacts end. The error is traced, the actor is recycled whole, and the frames go on.
TEST_F(EnginePhysicsCallOutsTest, ARecycleWhoseDestructionFunctionRaisesIsTracedAndWhole) {
    useActorTables();
    onPolygonPair([] {}, [] { throw rt::TextError("goodbye refused"); });
    auto leaving = crate(11, 0, 10, 10);
    auto staying = crate(12, 3, 10, 10.5);
    engine->advancePhysics();
    ASSERT_NE(leaving->body->getContactList(), nullptr) << "the crates touch";
    leaving->killLeaveScreen = true;
    const std::string out = output([&] {
        EXPECT_NO_THROW(engine->update(10));
        EXPECT_NO_THROW(engine->update(10));
    });
    EXPECT_NE(out.find("Engine:0: goodbye refused\n"), std::string::npos) << out;
    EXPECT_TRUE(leaving->recycled);
    EXPECT_FALSE(engine->allActors->has(leaving->ID));
    EXPECT_TRUE(engine->allActors->has(staying->ID));
}

}  // namespace
