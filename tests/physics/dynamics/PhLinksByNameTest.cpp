#include <gtest/gtest.h>

#include "physics/MadeByName.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "AddressReuse.h"
#include "physics/PhysicsClasses.h"
#include "physics/collision/PhDynamicTreeBroadPhase.h"
#include "physics/collision/shapes/PhPolygonShape.h"
#include "physics/dynamics/PhBody.h"
#include "physics/dynamics/PhFixture.h"
#include "physics/dynamics/PhIsland.h"
#include "physics/dynamics/PhWorld.h"
#include "physics/dynamics/contacts/PhContactConstraint.h"
#include "physics/dynamics/contacts/PhContactSolver.h"
#include "physics/dynamics/contacts/PhPolygonContact.h"
#include "physics/dynamics/joints/PhJoint.h"
#include "runtime/Array.h"
#include "runtime/Reflect.h"
#include "runtime/TextError.h"

// The plain pointers the engine keeps, followed by name: a link whose object went, its address now
// an object of another class, reads as null or fails naming the member, and never reads the other
// object's bytes as what the link was made to. And what a script links by name is held while it is
// linked, so such a link cannot go stale in the first place.
namespace physics::dynamics::linksbyname {

namespace {

using collision::shapes::PhPolygonShape;
using common::math::PhVec2;
using contacts::PhContact;
using contacts::PhContactConstraint;
using contacts::PhContactSolver;
using contacts::PhPolygonContact;
using joints::PhJoint;
using joints::PhJointEdge;

using wgtest::make;
using wgtest::vec;

rt::Dynamic call(const rt::Ref<rt::Object>& o, const char* name, const rt::Args& args = {}) {
    return rt::callMethod(o, name, args);
}

rt::Ref<rt::Object> asObject(const std::shared_ptr<rt::Object>& o) { return o; }

// An object of class T made where it lives a short while: the pointer it leaves names, once it
// is gone, the shape made at its address since. The shape's vectors put live-looking pointers
// where T keeps its links.
class Stale {
public:
    template <class T>
    T* pointerTo() {
        return pointerInto<T>([](T& t) { return &t; });
    }

    // A pointer into the object, taken while it lives (an edge inside a contact).
    template <class T, class F>
    auto pointerInto(F into) {
        auto gone = slot_.make<T>();
        auto p = into(*gone);
        gone.reset();
        other_ = slot_.make<PhPolygonShape>();
        other_->setAsBox(1, 1);
        return p;
    }

private:
    AddressReuse<4096> slot_;
    std::shared_ptr<PhPolygonShape> other_;
};

std::shared_ptr<PhBody> looseBody() {
    auto b = std::make_shared<PhBody>();
    b->m_type = PhBody::ph_dynamicBody;
    return b;
}

// A fixture with a box shape, on the body given (by the engine's plain link, holding nothing).
std::shared_ptr<PhFixture> fixtureOn(PhBody* body) {
    auto f = std::make_shared<PhFixture>();
    f->m_shape = PhPolygonShape::asBox(0.5, 0.5);
    f->m_body = body;
    return f;
}

// What a row keeps alive while its call runs.
struct Kept {
    std::vector<std::shared_ptr<rt::Object>> objects;
    template <class T>
    std::shared_ptr<T> keep(std::shared_ptr<T> o) {
        objects.push_back(o);
        return o;
    }
};

// A step by name: the field names of a time step.
rt::Ref<rt::Object> timeStep() {
    auto s = make("physics.dynamics.PhTimeStep");
    rt::setField(s, "dt", 0.01);
    rt::setField(s, "inv_dt", 100.0);
    rt::setField(s, "velocityIterations", 3);
    rt::setField(s, "positionIterations", 3);
    return s;
}

// A contact between two fixtures, each on a loose body of its own.
std::shared_ptr<PhPolygonContact> contactOn(Kept& k, PhBody* bodyA = nullptr) {
    auto contact = k.keep(std::make_shared<PhPolygonContact>());
    if (!bodyA) bodyA = k.keep(looseBody()).get();
    contact->m_fixtureA = k.keep(fixtureOn(bodyA)).get();
    contact->m_fixtureB = k.keep(fixtureOn(k.keep(looseBody()).get())).get();
    return contact;
}

// An island made in C++ (engine links, holding nothing) with a solver of its own.
std::shared_ptr<PhIsland> island(Kept& k) {
    auto i = k.keep(std::make_shared<PhIsland>());
    i->initialize(1, 1, 1, rt::Dynamic(), nullptr, k.keep(std::make_shared<PhContactSolver>()).get());
    return i;
}

// A solver with one constraint made in C++: two loose bodies and a contact, none held by it.
std::shared_ptr<PhContactSolver> solver(Kept& k, PhBody* bodyA, PhContact* contact) {
    auto s = k.keep(std::make_shared<PhContactSolver>());
    s->m_constraints.resize(1);
    s->m_constraintCount = 1;
    PhContactConstraint& cc = s->m_constraints[0];
    cc.bodyA = bodyA ? bodyA : k.keep(looseBody()).get();
    cc.bodyB = k.keep(looseBody()).get();
    // A stale contact's manifold is never asked for: that would be a call on what is gone.
    PhContact* live = contactOn(k).get();
    cc.contact = contact ? contact : live;
    cc.manifold = &live->getManifold();
    return s;
}

class PhLinksByName : public ::testing::Test {
protected:
    void SetUp() override { physics::registerPhysicsClasses(); }
};

} // namespace

// Each row puts one stale link in place the way the engine would have left it, its address now a
// shape's, and follows it by name. A row with an error expects that error; one without expects
// the call to end cleanly (and, for a read, to give null).
TEST_F(PhLinksByName, AStaleLinkToAnotherClassReadsAsNullOrFailsByName) {
    struct Row {
        const char* what;
        std::function<rt::Dynamic(Stale&, Kept&)> run;
        const char* error; // null: no error, and a null result
    };
    const std::vector<Row> rows = {
        // The fixture's test of its body: with "something lives there" alone these would read the
        // shape's bytes as a body (its transform, its contact list).
        {"fixture's body, testPoint",
         [](Stale& s, Kept& k) {
             return call(k.keep(fixtureOn(s.pointerTo<PhBody>())), "testPoint", {vec(0, 0)});
         },
         "PhFixture.testPoint: the fixture has no body"},
        {"fixture's body, rayCast",
         [](Stale& s, Kept& k) {
             return call(k.keep(fixtureOn(s.pointerTo<PhBody>())), "rayCast",
                         {make("physics.collision.PhRayCastOutput"), make("physics.collision.PhRayCastInput")});
         },
         "PhFixture.rayCast: the fixture has no body"},
        {"fixture's body, setSensor",
         [](Stale& s, Kept& k) { return call(k.keep(fixtureOn(s.pointerTo<PhBody>())), "setSensor", {true}); },
         nullptr},
        {"fixture's body, setFilterData",
         [](Stale& s, Kept& k) {
             return call(k.keep(fixtureOn(s.pointerTo<PhBody>())), "setFilterData",
                         {make("physics.dynamics.PhFilterData")});
         },
         nullptr},
        {"fixture's body, getBody",
         [](Stale& s, Kept& k) { return call(k.keep(fixtureOn(s.pointerTo<PhBody>())), "getBody"); }, nullptr},
        {"contact's fixture, evaluate",
         [](Stale& s, Kept& k) {
             auto c = contactOn(k);
             c->m_fixtureA = s.pointerTo<PhFixture>();
             return call(c, "evaluate");
         },
         "PhContact.evaluate: the contact has no fixtures on bodies"},
        {"contact's fixture's body, getWorldManifold",
         [](Stale& s, Kept& k) {
             auto c = contactOn(k, s.pointerTo<PhBody>());
             return call(c, "getWorldManifold", {make("physics.collision.PhWorldManifold")});
         },
         "PhContact.getWorldManifold: the contact has no fixtures on bodies"},
        {"contact's fixture, getFixtureA",
         [](Stale& s, Kept& k) {
             auto c = contactOn(k);
             c->m_fixtureA = s.pointerTo<PhFixture>();
             return call(c, "getFixtureA");
         },
         nullptr},
        {"island's body, solve",
         [](Stale& s, Kept& k) {
             auto i = island(k);
             i->m_bodies[0] = s.pointerTo<PhBody>();
             i->m_bodyCount = 1;
             return call(i, "solve", {timeStep(), vec(0, -10), false});
         },
         "PhIsland.solve: body 0 is gone"},
        {"island's contact, solve",
         [](Stale& s, Kept& k) {
             auto i = island(k);
             i->m_contacts[0] = s.pointerTo<PhPolygonContact>();
             i->m_contactCount = 1;
             return call(i, "solve", {timeStep(), vec(0, -10), false});
         },
         "PhIsland.solve: contact 0 has no fixtures on bodies"},
        {"island's joint, solveTOI",
         [](Stale& s, Kept& k) {
             auto i = island(k);
             i->m_joints[0] = s.pointerTo<PhJoint>();
             i->m_jointCount = 1;
             return call(i, "solveTOI", {timeStep()});
         },
         "PhIsland.solveTOI: joint 0 has no bodies"},
        {"island's contact solver, solve",
         [](Stale& s, Kept& k) {
             auto i = island(k);
             i->m_contactSolver = s.pointerTo<PhContactSolver>();
             return call(i, "solve", {timeStep(), vec(0, -10), false});
         },
         "PhIsland.solve: the island has no contact solver"},
        {"island's bodies, read",
         [](Stale& s, Kept& k) {
             auto i = island(k);
             i->m_bodies[0] = s.pointerTo<PhBody>();
             i->m_bodyCount = 1;
             return rt::getField(i, "m_bodies").array()->get(0);
         },
         nullptr},
        {"solver's constraint body, solveVelocityConstraints",
         [](Stale& s, Kept& k) { return call(solver(k, s.pointerTo<PhBody>(), nullptr), "solveVelocityConstraints"); },
         "PhContactSolver.solveVelocityConstraints: constraint 0 names a body or contact that is gone"},
        {"solver's constraint contact, solvePositionConstraints",
         [](Stale& s, Kept& k) {
             return call(solver(k, nullptr, s.pointerTo<PhPolygonContact>()), "solvePositionConstraints", {0.2});
         },
         "PhContactSolver.solvePositionConstraints: constraint 0 names a body or contact that is gone"},
        {"constraint's body, position manifold",
         [](Stale& s, Kept& k) {
             auto cc = k.keep(std::make_shared<PhContactConstraint>());
             cc->bodyA = s.pointerTo<PhBody>();
             cc->bodyB = k.keep(looseBody()).get();
             return call(make("physics.dynamics.contacts.PhPositionSolverManifold"), "initialize", {asObject(cc)});
         },
         "PhPositionSolverManifold.initialize"},
        {"constraint's contact, manifold",
         [](Stale& s, Kept& k) {
             auto cc = k.keep(std::make_shared<PhContactConstraint>());
             cc->contact = s.pointerTo<PhPolygonContact>();
             // Not the stale contact's own (that would be a call on what is gone), but never null.
             cc->manifold = &contactOn(k)->getManifold();
             return rt::getField(cc, "manifold");
         },
         nullptr},
        {"joint's body, drawJoint",
         [](Stale& s, Kept& k) {
             auto j = k.keep(std::make_shared<PhJoint>());
             j->m_bodyA = s.pointerTo<PhBody>();
             j->m_bodyB = k.keep(looseBody()).get();
             return call(make("physics.dynamics.PhWorld", {vec(0, -10), false}), "drawJoint", {asObject(j)});
         },
         "PhWorld.drawJoint: the joint has no bodies"},
        {"joint's body, isActive",
         [](Stale& s, Kept& k) {
             auto j = k.keep(std::make_shared<PhJoint>());
             j->m_bodyA = s.pointerTo<PhBody>();
             j->m_bodyB = k.keep(looseBody()).get();
             auto active = call(j, "isActive");
             return active.toFlag() ? active : rt::Dynamic();
         },
         nullptr},
        {"body's joint list",
         [](Stale& s, Kept& k) {
             auto b = k.keep(looseBody());
             b->m_jointList = s.pointerTo<PhJointEdge>();
             return rt::getField(b, "m_jointList");
         },
         nullptr},
        {"joint edge's joint",
         [](Stale& s, Kept& k) {
             auto j = k.keep(std::make_shared<PhJoint>());
             auto b = k.keep(looseBody());
             j->m_edgeA.joint = s.pointerTo<PhJoint>();
             b->m_jointList = &j->m_edgeA;
             return call(b, "getJointList");
         },
         nullptr},
        {"body's contact list",
         [](Stale& s, Kept& k) {
             auto b = k.keep(looseBody());
             b->m_contactList = s.pointerInto<PhPolygonContact>([](PhPolygonContact& c) { return &c.m_nodeA; });
             return rt::getField(b, "m_contactList");
         },
         nullptr},
        {"contact edge's contact",
         [](Stale& s, Kept& k) {
             auto c = contactOn(k);
             auto b = k.keep(looseBody());
             c->m_nodeA.contact = s.pointerTo<PhPolygonContact>();
             b->m_contactList = &c->m_nodeA;
             return call(b, "getContactList");
         },
         nullptr},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        Stale stale;
        Kept kept;
        try {
            const rt::Dynamic result = r.run(stale, kept);
            if (r.error) ADD_FAILURE() << "no error";
            EXPECT_TRUE(result.isNull());
        } catch (const rt::TextError& e) {
            if (!r.error) {
                ADD_FAILURE() << e.what();
            } else {
                EXPECT_NE(std::string(e.what()).find(r.error), std::string::npos) << e.what();
            }
        }
    }
}

// setSensor and setFilterData walk the body's contacts: a stale body is cut from the fixture, so
// the walk never starts, and the fixture reads as off a body from then on.
TEST_F(PhLinksByName, AFixtureLetsGoOfAStaleBodyBeforeWalkingIt) {
    Stale stale;
    auto f = fixtureOn(stale.pointerTo<PhBody>());
    call(f, "setSensor", {true});
    EXPECT_EQ(f->m_body, nullptr);
    EXPECT_TRUE(call(f, "isSensor").toFlag());
}

// A proxy made by name lives in a broad phase that nothing holds for the fixture: once it has gone,
// and another broad phase lives at its address, the fixture's proxy is not that one's node.
TEST_F(PhLinksByName, AProxyWhoseBroadPhaseWentIsNotAnotherBroadPhasesNode) {
    AddressReuse<4096> slot;
    auto f = fixtureOn(nullptr);
    {
        auto first = slot.make<collision::PhDynamicTreeBroadPhase>();
        call(f, "createProxy", {asObject(first), make("physics.common.math.PhTransform")});
        ASSERT_NE(f->m_proxy, nullptr);
    }
    auto second = slot.make<collision::PhDynamicTreeBroadPhase>();
    ASSERT_EQ(static_cast<const void*>(second.get()), static_cast<const void*>(f->m_proxyTree));
    for (const char* routine : {"synchronize", "destroyProxy"}) {
        SCOPED_TRACE(routine);
        call(f, routine,
             {asObject(second), make("physics.common.math.PhTransform"), make("physics.common.math.PhTransform")});
        EXPECT_EQ(second->getProxyCount(), 0);
    }
    EXPECT_EQ(f->m_proxy, nullptr);
    // The fixture may take a proxy again, in the broad phase that lives now.
    call(f, "createProxy", {asObject(second), make("physics.common.math.PhTransform")});
    EXPECT_EQ(second->getProxyCount(), 1);
    call(f, "destroyProxy", {asObject(second)});
    EXPECT_EQ(second->getProxyCount(), 0);
}

namespace {

rt::Ref<rt::Object> worldBody(const rt::Ref<rt::Object>& world, double x, double y) {
    auto def = make("physics.dynamics.PhBodyDef");
    rt::setField(def, "type", 2);
    rt::setField(def, "position", vec(x, y));
    auto b = call(world, "createBody", {def}).object();
    wgtest::addBox(b, 0.5, 0.5);
    return b;
}

rt::Ref<rt::Object> fixtureDef() {
    auto def = make("physics.dynamics.PhFixtureDef");
    auto shape = make("physics.collision.shapes.PhPolygonShape");
    call(shape, "setAsBox", {0.5, 0.5});
    rt::setField(def, "shape", shape);
    return def;
}

bool sameObject(const rt::Dynamic& v, const std::weak_ptr<rt::Object>& w) {
    auto o = w.lock();
    return o && v.isObject() && v.object().get() == o.get();
}

// A world with two touching boxes, stepped so they share a contact.
struct Pair {
    rt::Ref<rt::Object> world = make("physics.dynamics.PhWorld", {vec(0, 0), false});
    rt::Ref<rt::Object> a = worldBody(world, 0, 0);
    rt::Ref<rt::Object> b = worldBody(world, 0.9, 0);

    Pair() { step(); }
    void step() { call(world, "step", {0.01, 3, 3}); }
    rt::Ref<rt::Object> fixture(const rt::Ref<rt::Object>& body) { return call(body, "getFixtureList").object(); }
    rt::Ref<rt::Object> contact() { return rt::getField(call(a, "getContactList").object(), "contact").object(); }
};

} // namespace

// Each row links by name, lets every other holder go (the world destroys what it made, and steps
// to release it), and finds the linked object alive, still read through the link as itself.
TEST_F(PhLinksByName, WhatIsLinkedByNameLivesWhileTheLinkLasts) {
    struct Row {
        const char* what;
        // Links by name and answers the object linked; the link is read back by read, when it
        // can be (a solver's constraints are read as copies, without their contact).
        std::function<rt::Ref<rt::Object>(Pair&, rt::Ref<rt::Object>& linker)> link;
        std::function<rt::Dynamic(const rt::Ref<rt::Object>& linker)> read;
    };
    const std::vector<Row> rows = {
        {"PhFixture.create(body)",
         [](Pair& p, rt::Ref<rt::Object>& linker) {
             linker = make("physics.dynamics.PhFixture");
             call(linker, "create", {p.a, make("physics.common.math.PhTransform"), fixtureDef()});
             return p.a;
         },
         [](const rt::Ref<rt::Object>& f) { return call(f, "getBody"); }},
        {"PhContact.reset(fixtureA, fixtureB)",
         [](Pair& p, rt::Ref<rt::Object>& linker) {
             linker = make("physics.dynamics.contacts.PhPolygonContact");
             auto fixture = p.fixture(p.a);
             call(linker, "reset", {fixture, p.fixture(p.b)});
             return fixture;
         },
         [](const rt::Ref<rt::Object>& k) { return call(k, "getFixtureA"); }},
        {"PhContactFactory.create(fixtureA, fixtureB)",
         [](Pair& p, rt::Ref<rt::Object>& linker) {
             auto factory = make("physics.dynamics.contacts.PhContactFactory");
             auto fixture = p.fixture(p.a);
             linker = call(factory, "create", {fixture, p.fixture(p.b)}).object();
             return fixture;
         },
         [](const rt::Ref<rt::Object>& k) { return call(k, "getFixtureA"); }},
        {"PhIsland.addBody",
         [](Pair& p, rt::Ref<rt::Object>& linker) {
             linker = make("physics.dynamics.PhIsland");
             call(linker, "initialize", {1, 1, 1});
             call(linker, "addBody", {p.a});
             return p.a;
         },
         [](const rt::Ref<rt::Object>& i) { return rt::getField(i, "m_bodies").array()->get(0); }},
        {"PhIsland.addContact",
         [](Pair&, rt::Ref<rt::Object>& linker) {
             linker = make("physics.dynamics.PhIsland");
             call(linker, "initialize", {1, 1, 1});
             auto contact = make("physics.dynamics.contacts.PhPolygonContact");
             call(linker, "addContact", {contact});
             return contact;
         },
         [](const rt::Ref<rt::Object>& i) { return rt::getField(i, "m_contacts").array()->get(0); }},
        {"PhIsland.addJoint",
         [](Pair& p, rt::Ref<rt::Object>& linker) {
             linker = make("physics.dynamics.PhIsland");
             call(linker, "initialize", {1, 1, 1});
             auto def = make("physics.dynamics.joints.PhDistanceJointDef");
             call(def, "initialize", {p.a, p.b, vec(0, 0), vec(0.9, 0)});
             auto joint = call(p.world, "createJoint", {def}).object();
             call(linker, "addJoint", {joint});
             return joint;
         },
         [](const rt::Ref<rt::Object>& i) { return rt::getField(i, "m_joints").array()->get(0); }},
        {"PhContactSolver.initialize, its contact",
         [](Pair& p, rt::Ref<rt::Object>& linker) {
             linker = make("physics.dynamics.contacts.PhContactSolver");
             auto list = rt::Array::make();
             auto contact = p.contact();
             list->push(contact);
             call(linker, "initialize", {timeStep(), list, 1});
             return contact;
         },
         nullptr},
        {"PhContactSolver.initialize, its bodies",
         [](Pair& p, rt::Ref<rt::Object>& linker) {
             linker = make("physics.dynamics.contacts.PhContactSolver");
             auto list = rt::Array::make();
             list->push(p.contact());
             call(linker, "initialize", {timeStep(), list, 1});
             return rt::getField(rt::getField(linker, "m_constraints").array()->get(0).object(), "bodyA").object();
         },
         [](const rt::Ref<rt::Object>& s) {
             return rt::getField(rt::getField(s, "m_constraints").array()->get(0).object(), "bodyA");
         }},
        {"PhJoint.create(definition)",
         [](Pair& p, rt::Ref<rt::Object>& linker) {
             auto def = make("physics.dynamics.joints.PhDistanceJointDef");
             call(def, "initialize", {p.a, p.b, vec(0, 0), vec(0.9, 0)});
             linker = rt::callStatic(*rt::findClass("physics.dynamics.joints.PhJoint"), "create", {def}).object();
             return p.a;
         },
         [](const rt::Ref<rt::Object>& j) { return call(j, "getBodyA"); }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        std::weak_ptr<rt::Object> linked;
        rt::Ref<rt::Object> linker;
        {
            Pair p;
            linked = r.link(p, linker);
            ASSERT_NE(linker, nullptr);
            ASSERT_FALSE(linked.expired());
            call(p.world, "destroyBody", {p.a});
            call(p.world, "destroyBody", {p.b});
            p.step();
        }
        EXPECT_FALSE(linked.expired()) << "the link holds what it links";
        if (r.read) {
            EXPECT_TRUE(sameObject(r.read(linker), linked));
        }
        linker = nullptr;
        EXPECT_TRUE(linked.expired()) << "and lets go of it with the link";
    }
}

// A link is let go of where it is cut or replaced: an island cleared or initialised again, a
// contact reset to nothing or pooled, a solver initialised again.
TEST_F(PhLinksByName, ALinkCutOrReplacedLetsGoOfWhatItHeld) {
    struct Row {
        const char* what;
        std::function<void(const rt::Ref<rt::Object>& linker)> cut;
    };
    auto world = make("physics.dynamics.PhWorld", {vec(0, 0), false});
    const std::vector<Row> islandRows = {
        {"island clear", [](const rt::Ref<rt::Object>& i) { call(i, "clear"); }},
        {"island initialize", [](const rt::Ref<rt::Object>& i) { call(i, "initialize", {1, 1, 1}); }},
    };
    for (const Row& r : islandRows) {
        SCOPED_TRACE(r.what);
        auto island = make("physics.dynamics.PhIsland");
        call(island, "initialize", {1, 1, 1});
        std::weak_ptr<rt::Object> body;
        {
            auto b = worldBody(world, 0, 0);
            body = b;
            call(island, "addBody", {b});
            call(world, "destroyBody", {b});
        }
        call(world, "step", {0.01, 3, 3});
        ASSERT_FALSE(body.expired());
        r.cut(island);
        EXPECT_TRUE(body.expired());
    }
    {
        SCOPED_TRACE("contact reset to nothing");
        auto contact = make("physics.dynamics.contacts.PhPolygonContact");
        std::weak_ptr<rt::Object> fixture;
        {
            // A world of its own: its broad phase's free nodes keep their fixtures until reused.
            auto own = make("physics.dynamics.PhWorld", {vec(0, 0), false});
            auto a = worldBody(own, 0, 0);
            auto b = worldBody(own, 5, 0);
            auto f = call(a, "getFixtureList").object();
            fixture = f;
            call(contact, "reset", {f, call(b, "getFixtureList")});
        }
        ASSERT_FALSE(fixture.expired());
        call(contact, "reset");
        EXPECT_TRUE(fixture.expired());
    }
    {
        SCOPED_TRACE("contact pooled by its factory");
        auto factory = make("physics.dynamics.contacts.PhContactFactory");
        std::weak_ptr<rt::Object> fixture;
        rt::Ref<rt::Object> contact;
        {
            auto own = make("physics.dynamics.PhWorld", {vec(0, 0), false});
            auto a = worldBody(own, 0, 0);
            auto b = worldBody(own, 5, 0);
            auto f = call(a, "getFixtureList").object();
            fixture = f;
            contact = call(factory, "create", {f, call(b, "getFixtureList")}).object();
        }
        ASSERT_FALSE(fixture.expired());
        call(factory, "destroy", {contact});
        EXPECT_TRUE(fixture.expired());
    }
}

// An island of a world handed that world's own solver by name holds the world through it; the
// world's next solve replaces the solver, and with it lets go, so the world can go.
TEST_F(PhLinksByName, AWorldsIslandGivenTheWorldsSolverLetsGoAtTheNextSolve) {
    std::weak_ptr<rt::Object> gone;
    {
        auto world = make("physics.dynamics.PhWorld", {vec(0, -10), false});
        gone = world;
        worldBody(world, 0, 0);
        auto island = rt::getField(world, "m_island").object();
        call(island, "initialize", {1, 1, 1, rt::Dynamic(), rt::Dynamic(), rt::getField(world, "m_contactSolver")});
        call(world, "step", {0.01, 3, 3});
    }
    EXPECT_TRUE(gone.expired());
}

// An island or solver linked by name to a body the world then destroyed and let go of still has
// it: it solves the body it was given.
TEST_F(PhLinksByName, AnIslandOrSolverSolvesWhatItWasGiven) {
    Pair p;
    auto island = make("physics.dynamics.PhIsland");
    call(island, "initialize", {2, 2, 2, rt::Dynamic(), rt::Dynamic(), make("physics.dynamics.contacts.PhContactSolver")});
    call(island, "addBody", {p.a});
    auto solver = make("physics.dynamics.contacts.PhContactSolver");
    auto list = rt::Array::make();
    list->push(p.contact());
    call(solver, "initialize", {timeStep(), list, 1});
    std::weak_ptr<rt::Object> body = p.a;
    call(p.world, "destroyBody", {p.a});
    call(p.world, "destroyBody", {p.b});
    p.a = p.b = nullptr;
    p.step();
    ASSERT_FALSE(body.expired());
    call(island, "solve", {timeStep(), vec(0, -10), false});
    EXPECT_LT(rt::getField(rt::getField(body.lock(), "m_linearVelocity").object(), "y").toNumber(), 0.0);
    call(solver, "solveVelocityConstraints");
    call(solver, "solvePositionConstraints", {0.2});
}

// Fixtures made empty by name, each given a body of a world with create; the bodies destroyed
// by the world and let go of; a step; then other objects made by name until some of them could
// take the bodies' addresses; then setSensor on every fixture walks its body's contacts.
TEST_F(PhLinksByName, FixturesGivenBodiesByNameOutliveTheirWorldsBodies) {
    auto world = make("physics.dynamics.PhWorld", {vec(0, -10), false});
    std::vector<rt::Ref<rt::Object>> fixtures;
    std::vector<std::weak_ptr<rt::Object>> bodies;
    {
        std::vector<rt::Ref<rt::Object>> made;
        for (int i = 0; i < 64; ++i) made.push_back(worldBody(world, 2.0 * i, 0));
        call(world, "step", {0.01, 3, 3});
        for (const auto& b : made) {
            auto f = make("physics.dynamics.PhFixture");
            call(f, "create", {b, make("physics.common.math.PhTransform"), fixtureDef()});
            fixtures.push_back(f);
            bodies.push_back(b);
        }
        for (const auto& b : made) call(world, "destroyBody", {b});
    }
    call(world, "step", {0.01, 3, 3});
    std::vector<rt::Ref<rt::Object>> others;
    for (int i = 0; i < 256; ++i) {
        others.push_back(make("physics.collision.shapes.PhPolygonShape"));
        others.push_back(make("physics.dynamics.contacts.PhContactEdge"));
    }
    for (std::size_t i = 0; i < fixtures.size(); ++i) {
        call(fixtures[i], "setSensor", {true});
        call(fixtures[i], "setFilterData", {make("physics.dynamics.PhFilterData")});
        EXPECT_TRUE(sameObject(call(fixtures[i], "getBody"), bodies[i]));
    }
    fixtures.clear();
    for (const auto& b : bodies) EXPECT_TRUE(b.expired());
}

} // namespace physics::dynamics::linksbyname

namespace physics::dynamics::linksbyname {

// A required object argument missing, null or of another class fails in the one wording, naming
// the class, the member and the argument; a link or kind written by name, in the read-only one.
TEST_F(PhLinksByName, MissingArgumentsAndReadOnlyWritesFailInOneWording) {
    struct Row {
        const char* what;
        std::function<void()> run;
        const char* error; // the whole text
    };
    auto world = make("physics.dynamics.PhWorld", {vec(0, -10), false});
    auto body = worldBody(world, 0, 0);
    auto fixture = make("physics.dynamics.PhFixture");
    rt::setField(fixture, "m_shape", make("physics.collision.shapes.PhPolygonShape"));
    const rt::Class& polygon = *rt::findClass("physics.collision.shapes.PhPolygonShape");
    const rt::Class& joint = *rt::findClass("physics.dynamics.joints.PhJoint");
    auto other = worldBody(world, 2, 0);
    auto distanceJoint = [&] {
        auto def = make("physics.dynamics.joints.PhDistanceJointDef");
        call(def, "initialize", {body, other, vec(0, 0), vec(2, 0)});
        return call(world, "createJoint", {def}).object();
    };
    const std::vector<Row> rows = {
        {"world setBroadPhase", [&] { call(world, "setBroadPhase", {vec(0, 0)}); },
         "PhWorld.setBroadPhase: argument 1 is null or of another class"},
        {"world queryAABB", [&] { call(world, "queryAABB", {rt::Dynamic(), rt::Dynamic()}); },
         "PhWorld.queryAABB: argument 2 is null or of another class"},
        {"world setGravity", [&] { call(world, "setGravity", {make("physics.collision.PhAABB")}); },
         "PhWorld.setGravity: argument 1 is null or of another class"},
        {"world m_gravity written", [&] { rt::setField(world, "m_gravity", rt::Dynamic()); },
         "PhWorld.m_gravity: argument 1 is null or of another class"},
        {"world createBody", [&] { call(world, "createBody", {vec(0, 0)}); },
         "PhWorld.createBody: argument 1 is null or of another class"},
        {"world setContactListener", [&] { call(world, "setContactListener", {vec(0, 0)}); },
         "PhWorld.setContactListener: argument 1 is null or of another class"},
        {"world addController", [&] { call(world, "addController", {vec(0, 0)}); },
         "PhWorld.addController: argument 1 is null or of another class"},
        {"body createFixture2", [&] { call(body, "createFixture2", {vec(0, 0)}); },
         "PhBody.createFixture2: argument 1 is null or of another class"},
        {"body connectEdges", [&] { call(body, "connectEdges", {make("physics.collision.shapes.PhEdgeShape")}); },
         "PhBody.connectEdges: argument 2 is null or of another class"},
        {"fixture createProxy", [&] { call(fixture, "createProxy", {vec(0, 0)}); },
         "PhFixture.createProxy: argument 1 is null or of another class"},
        {"island addBody", [&] { call(make("physics.dynamics.PhIsland"), "addBody", {fixture}); },
         "PhIsland.addBody: argument 1 is null or of another class"},
        {"island addContact", [&] { call(make("physics.dynamics.PhIsland"), "addContact"); },
         "PhIsland.addContact: argument 1 is null or of another class"},
        {"island addJoint", [&] { call(make("physics.dynamics.PhIsland"), "addJoint", {body}); },
         "PhIsland.addJoint: argument 1 is null or of another class"},
        {"joint create", [&] { rt::callStatic(joint, "create", {body}); },
         "PhJoint.create: argument 1 is null or of another class"},
        {"broad phase rayCast", [] { call(make("physics.collision.PhDynamicTreeBroadPhase"), "rayCast", {rt::Dynamic()}); },
         "IBroadPhase.rayCast: argument 2 is null or of another class"},
        {"tree rayCast", [] { call(make("physics.collision.PhDynamicTree"), "rayCast", {rt::Dynamic(), vec(0, 0)}); },
         "PhDynamicTree.rayCast: argument 2 is null or of another class"},
        {"distance proxy set", [] { call(make("physics.collision.PhDistanceProxy"), "set", {vec(0, 0)}); },
         "PhDistanceProxy.set: argument 1 is null or of another class"},
        {"polygon computeOBB", [&] { rt::callStatic(polygon, "computeOBB", {vec(0, 0)}); },
         "PhPolygonShape.computeOBB: argument 1 is null or of another class"},
        {"edge contact frame operation",
         [] { call(make("physics.dynamics.contacts.PhPolyAndEdgeContact"), "multiplyRotationVector", {}); },
         "PhPolyAndEdgeContact.multiplyRotationVector: argument 3 is null or of another class"},
        {"edge contact collide",
         [] { call(make("physics.dynamics.contacts.PhEdgeAndCircleContact"), "phCollideEdgeAndCircle", {}); },
         "PhEdgeAndCircleContact.phCollideEdgeAndCircle: argument 1 is null or of another class"},
        {"shape kind", [] { rt::setField(make("physics.collision.shapes.PhCircleShape"), "m_type", 1); },
         "PhCircleShape.m_type is read-only by name: a shape's kind is its class"},
        {"tree root", [] { rt::setField(make("physics.collision.PhDynamicTree"), "m_root", rt::Dynamic()); },
         "PhDynamicTree.m_root is read-only by name: it is a link the engine keeps"},
        {"tree pair", [] { rt::setField(make("physics.collision.PhDynamicTreePair"), "proxyA", rt::Dynamic()); },
         "PhDynamicTreePair.proxyA is read-only by name: it is a link the engine keeps"},
        {"joint edge", [&] { rt::setField(distanceJoint(), "m_edgeA", rt::Dynamic()); },
         "PhDistanceJoint.m_edgeA is read-only by name: it is a link the engine keeps"},
        {"joint kind", [&] { rt::setField(distanceJoint(), "m_type", 1); },
         "PhDistanceJoint.m_type is read-only by name: a joint's kind is its class"},
        {"contact edge", [] { rt::setField(make("physics.dynamics.contacts.PhContactEdge"), "next", rt::Dynamic()); },
         "PhContactEdge.next is read-only by name: it is a link the engine keeps"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        try {
            r.run();
            ADD_FAILURE() << "no error";
        } catch (const rt::TextError& e) {
            EXPECT_EQ(std::string(e.what()), r.error);
        }
    }
}

} // namespace physics::dynamics::linksbyname

namespace physics::dynamics::linksbyname {

// A world reads every proxy of its broad phase as one of its fixtures, placed on one of its bodies:
// by name nothing else gets in, so its steps and queries never read a proxy's user data as a
// fixture when it is something else (or a fixture off the world's bodies).
TEST_F(PhLinksByName, AWorldsBroadPhaseHoldsOnlyItsFixturesProxies) {
    struct Row {
        const char* what;
        std::function<void(const rt::Ref<rt::Object>& world, const rt::Ref<rt::Object>& body)> run;
        const char* error;
    };
    auto box = [] {
        auto aabb = make("physics.collision.PhAABB");
        rt::setField(aabb, "lowerBound", vec(-2, -2));
        rt::setField(aabb, "upperBound", vec(2, 2));
        return aabb;
    };
    auto broadPhaseOf = [](const rt::Ref<rt::Object>& world) {
        return rt::getField(rt::getField(world, "m_contactManager").object(), "m_broadPhase").object();
    };
    auto looseFixture = [] {
        auto f = make("physics.dynamics.PhFixture");
        call(f, "create", {rt::Dynamic(), make("physics.common.math.PhTransform"), fixtureDef()});
        return f;
    };
    const std::vector<Row> rows = {
        {"broad phase createProxy",
         [&](const rt::Ref<rt::Object>& w, const rt::Ref<rt::Object>&) { call(broadPhaseOf(w), "createProxy", {box(), vec(1, 1)}); },
         "IBroadPhase.createProxy: the broad phase is a world's"},
        {"tree createProxy",
         [&](const rt::Ref<rt::Object>& w, const rt::Ref<rt::Object>&) {
             call(rt::getField(broadPhaseOf(w), "m_tree").object(), "createProxy", {box(), rt::Dynamic()});
         },
         "PhDynamicTree.createProxy: the tree is a world's"},
        {"tree allocateNode",
         [&](const rt::Ref<rt::Object>& w, const rt::Ref<rt::Object>&) {
             call(rt::getField(broadPhaseOf(w), "m_tree").object(), "allocateNode");
         },
         "PhDynamicTree.allocateNode: the tree is a world's"},
        {"proxy's user data written",
         [](const rt::Ref<rt::Object>&, const rt::Ref<rt::Object>& b) {
             rt::setField(rt::getField(call(b, "getFixtureList").object(), "m_proxy").object(), "userData", vec(1, 1));
         },
         "PhDynamicTreeNode.userData is read-only by name: the node is a fixture's proxy"},
        {"fixture off a body createProxy",
         [&](const rt::Ref<rt::Object>& w, const rt::Ref<rt::Object>&) {
             call(looseFixture(), "createProxy", {broadPhaseOf(w), make("physics.common.math.PhTransform")});
         },
         "PhFixture.createProxy: the broad phase is a world's"},
        {"setBroadPhase with a proxy of its own",
         [&](const rt::Ref<rt::Object>& w, const rt::Ref<rt::Object>&) {
             auto other = make("physics.collision.PhDynamicTreeBroadPhase");
             call(other, "createProxy", {box(), vec(1, 1)});
             call(w, "setBroadPhase", {other});
         },
         "PhWorld.setBroadPhase: the broad phase has proxies"},
        {"setBroadPhase of another world",
         [&](const rt::Ref<rt::Object>& w, const rt::Ref<rt::Object>&) {
             auto other = make("physics.dynamics.PhWorld", {vec(0, -10), false});
             worldBody(other, 0, 0);
             call(w, "setBroadPhase", {broadPhaseOf(other)});
         },
         "PhWorld.setBroadPhase: the broad phase is another world's"},
        {"setBroadPhase with its own broad phase", [&](const rt::Ref<rt::Object>& w, const rt::Ref<rt::Object>&) {
             call(w, "setBroadPhase", {broadPhaseOf(w)});
         },
         nullptr},
        {"addPair with a fixture given the world's body by name",
         [&](const rt::Ref<rt::Object>& w, const rt::Ref<rt::Object>& b) {
             auto f = make("physics.dynamics.PhFixture");
             call(f, "create", {b, make("physics.common.math.PhTransform"), fixtureDef()});
             auto other = worldBody(w, 0.5, 0);
             call(rt::getField(w, "m_contactManager").object(), "addPair", {f, call(other, "getFixtureList")});
         },
         "PhContactManager.addPair: a fixture is not on a body of this world"},
    };
    rt::Function yes([](const rt::Args&) { return rt::Dynamic(true); });
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        auto world = make("physics.dynamics.PhWorld", {vec(0, -10), false});
        auto body = worldBody(world, 0, 0);
        try {
            r.run(world, body);
            if (r.error) ADD_FAILURE() << "no error";
        } catch (const rt::TextError& e) {
            if (!r.error) {
                ADD_FAILURE() << e.what();
            } else {
                EXPECT_NE(std::string(e.what()).find(r.error), std::string::npos) << e.what();
            }
        }
        // What the world reads its broad phase for, all of it.
        worldBody(world, 0.2, 0.3);
        for (int i = 0; i < 3; ++i) call(world, "step", {0.01, 3, 3});
        call(world, "queryPoint", {rt::Dynamic(yes), vec(0, 0)});
        call(world, "queryShape", {rt::Dynamic(yes), make("physics.collision.shapes.PhCircleShape")});
        call(world, "queryAABB", {rt::Dynamic(yes), box()});
        call(world, "rayCast", {rt::Dynamic(yes), vec(-3, 0), vec(3, 0)});
        call(world, "destroyBody", {body});
        call(world, "step", {0.01, 3, 3});
    }
}

} // namespace physics::dynamics::linksbyname
