/*
 * Builds physics worlds through the runtime's by-name calls and checks what happens to handles,
 * callbacks and counts when owners end or input is wrong. One table says how to take and use a
 * handle, another how its owner ends; the first test crosses the two and the second picks pairs
 * from them by name. Scene supplies the world for both, and has to let go of what was ended so
 * that it can really be freed. The remaining tests cover refused calls, listeners held only by the
 * world, callbacks that destroy bodies, and counts that wrap.
 */
#include <gtest/gtest.h>

#include "physics/MadeByName.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "physics/PhysicsClasses.h"
#include "physics/common/math/PhVec2Object.h"
#include "physics/dynamics/PhContactFilter.h"
#include "physics/dynamics/PhContactListener.h"
#include "runtime/Array.h"
#include "runtime/Class.h"
#include "runtime/Reflect.h"
#include "runtime/TextError.h"

// Handles reached by name outlive what they came from: a behaviour may keep any of them. Each row
// takes a handle, ends its owner in one of the ways the API allows, steps the world when there is
// one, and then reads, writes and calls through the handle. Every outcome must be a sane value or
// the runtime's error naming class and member; the sanitizer pass is what shows nothing freed is
// touched on the way.
namespace physics::dynamics::lifetimebyname {

namespace {

using common::math::PhVec2;

using wgtest::make;
using wgtest::vec;

rt::Dynamic call(const rt::Ref<rt::Object>& o, const char* name, const rt::Args& args = {}) {
    return rt::callMethod(o, name, args);
}

// A null object gives null back, so nested lookups such as a body's contact list and then its
// contact end in null when the first part is missing, and the caller's assertion reports it.
rt::Ref<rt::Object> field(const rt::Ref<rt::Object>& o, const char* name) {
    return o ? rt::getField(o, name).object() : nullptr;
}

// The size is half the side, so box(0.5) is a unit square centred on the body.
rt::Ref<rt::Object> box(double half) {
    auto shape = make("physics.collision.shapes.PhPolygonShape");
    call(shape, "setAsBox", {half, half});
    return shape;
}

// Type 0 makes a static body and type 2 a dynamic one. The world has to be kept by the caller,
// since a body does not keep its world alive.
rt::Ref<rt::Object> body(const rt::Ref<rt::Object>& world, int type, double x, double y, double half) {
    auto def = make("physics.dynamics.PhBodyDef");
    rt::setField(def, "type", type);
    rt::setField(def, "position", vec(x, y));
    auto b = call(world, "createBody", {def}).object();
    call(b, "createFixture2", {box(half), 1.0});
    return b;
}

// A small world built by name: a dynamic box A resting on a static box B (so they share a
// touching contact), a dynamic box C far off, and a controller holding A and C.
struct Scene {
    // Each member is a counted reference. As long as one of them holds an object, destroying it in
    // the world does not free it, so the endings must clear the matching members.
    rt::Ref<rt::Object> world, a, b, c, fixtureA, controller;

    Scene() {
        world = make("physics.dynamics.PhWorld", {vec(0, -10), false});
        b = body(world, 0, 0, 0, 1);
        // B's top is at y = 1 and A's bottom at 1.45 - 0.5 = 0.95. The overlap of 0.05 makes them
        // touch from the first step, without waiting for A to fall.
        a = body(world, 2, 0, 1.45, 0.5);
        c = body(world, 2, 10, 0, 0.5);
        fixtureA = call(a, "getFixtureList").object();
        controller = make("physics.dynamics.controllers.PhController");
        call(world, "addController", {controller});
        // C joins the controller before A, which makes C's edge the nextBody of A's edge. The rows
        // that read nextBody rely on this order.
        call(controller, "addBody", {c});
        call(controller, "addBody", {a});
        // The steps fill what the handles are taken from: the contact between A and B, the
        // solver's constraints and the island. Without them several lookups would give null.
        step();
        step();
    }

    void step() {
        // After the world has been dropped this does nothing, so the tests can step after an
        // ending without asking which one it was.
        if (world) call(world, "step", {0.01, 3, 3});
    }

    // Everything the scene holds goes; only the handle under test is left.
    void drop() { world = a = b = c = fixtureA = controller = nullptr; }
};

// How the owner of a handle ends; the scene lets go of what was ended, so it is freed when
// nothing else holds it, and the world steps after it when there is one.
struct Ending {
    // The name is also the key by which the table of reported cases finds an ending, so renaming
    // one here means renaming it there.
    const char* name;
    std::function<void(Scene&)> end;
};

const std::vector<Ending>& endings() {
    static const std::vector<Ending> all = {
        {"nothing", [](Scene&) {}},
        {"removeBody A", [](Scene& s) { call(s.controller, "removeBody", {s.a}); }},
        {"controller clear", [](Scene& s) { call(s.controller, "clear"); }},
        {"destroyController", [](Scene& s) {
             call(s.world, "destroyController", {s.controller});
             // Destroying the controller in the world is only half of the ending. This reference
             // would still keep it alive, and the handle under test should be the only thing left
             // that can reach it.
             s.controller = nullptr;
         }},
        {"destroyBody A", [](Scene& s) {
             call(s.world, "destroyBody", {s.a});
             // The fixture is let go together with its body, because it belonged to the body and
             // would otherwise survive through the scene.
             s.a = s.fixtureA = nullptr;
         }},
        {"destroyBody B", [](Scene& s) {
             call(s.world, "destroyBody", {s.b});
             s.b = nullptr;
         }},
        {"destroyBody C", [](Scene& s) {
             call(s.world, "destroyBody", {s.c});
             s.c = nullptr;
         }},
        {"DestroyFixture of A", [](Scene& s) {
             call(s.a, "DestroyFixture", {s.fixtureA});
             // A stays in the world without a fixture, so this ending parts a contact from its
             // fixture while the body lives on.
             s.fixtureA = nullptr;
         }},
        {"destroyBody A, then C", [](Scene& s) {
             // A leaves first, while C is still its neighbour in the world's body list, and then C
             // goes too. A handle to A must not reach C through the link it had, while its other
             // neighbour B still lives.
             call(s.world, "destroyBody", {s.a});
             call(s.world, "destroyBody", {s.c});
             s.a = s.fixtureA = s.c = nullptr;
         }},
        {"world dropped", [](Scene& s) { s.drop(); }},
    };
    return all;
}

// One use of a handle: a read, a write or a call.
struct Use {
    // The label appears in failure messages and is also how the reported cases pick a use, so it
    // has to be unique within its handle.
    const char* what;
    std::function<rt::Dynamic(const rt::Ref<rt::Object>&)> use;
};

rt::Dynamic read(const rt::Ref<rt::Object>& h, const char* name) { return rt::getField(h, name); }

// The closures keep the pointer and not a copy of the text. The names must therefore be string
// literals, since the table that holds the closures lives until the program ends.
std::vector<Use> reads(std::initializer_list<const char*> names) {
    std::vector<Use> out;
    for (const char* n : names) out.push_back({n, [n](const rt::Ref<rt::Object>& h) { return read(h, n); }});
    return out;
}

// A handle kind: how it is taken from a fresh scene, and what is done through it.
struct Handle {
    const char* name;
    const char* className; // short name, as the runtime's errors give it
    // Called on a scene that has already been stepped and before the ending is applied. Null means
    // that the scene did not build what the row needs, and the test stops there.
    std::function<rt::Ref<rt::Object>(Scene&)> take;
    std::vector<Use> uses;
};

// Both lists come by value, so a can be extended and returned without touching what the caller
// passed.
std::vector<Use> with(std::vector<Use> a, std::vector<Use> b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const std::vector<Handle>& handles() {
    // Writes often hand in the handle itself or a null. The point is whether the link may be
    // written at all, so the value only has to be at hand.
    static const std::vector<Handle> all = {
        {"controller edge of A", "PhControllerEdge", [](Scene& s) { return field(s.a, "m_controllerList"); },
         with(reads({"controller", "body", "prevBody", "nextBody", "prevController", "nextController"}),
              {{"write body", [](const rt::Ref<rt::Object>& h) { return rt::setField(h, "body", rt::Dynamic()); }},
               {"write nextBody", [](const rt::Ref<rt::Object>& h) { return rt::setField(h, "nextBody", h); }}})},
        {"controller", "PhController", [](Scene& s) { return s.controller; },
         with(reads({"m_next", "m_prev", "m_bodyList", "m_bodyCount", "m_world"}),
              {{"getBodyList", [](const rt::Ref<rt::Object>& h) { return call(h, "getBodyList"); }},
               {"clear", [](const rt::Ref<rt::Object>& h) { return call(h, "clear"); }},
               {"getWorld", [](const rt::Ref<rt::Object>& h) { return call(h, "getWorld"); }}})},
        {"contact edge of A", "PhContactEdge", [](Scene& s) { return field(s.a, "m_contactList"); },
         with(reads({"other", "contact", "prev", "next"}),
              {{"write next", [](const rt::Ref<rt::Object>& h) { return rt::setField(h, "next", h); }},
               {"write other", [](const rt::Ref<rt::Object>& h) { return rt::setField(h, "other", rt::Dynamic()); }}})},
        {"contact of A and B", "PhContact", [](Scene& s) { return field(field(s.a, "m_contactList"), "contact"); },
         with(reads({"m_fixtureA", "m_fixtureB", "m_prev", "m_next", "m_nodeA", "m_manifold"}),
              {{"getFixtureA", [](const rt::Ref<rt::Object>& h) { return call(h, "getFixtureA"); }},
               {"getWorldManifold",
                [](const rt::Ref<rt::Object>& h) {
                    // The call fills in the manifold it is given. A new one is passed so that a
                    // failure can come only from the contact's own missing parts.
                    return call(h, "getWorldManifold", {make("physics.collision.PhWorldManifold")});
                }},
               {"evaluate", [](const rt::Ref<rt::Object>& h) { return call(h, "evaluate"); }},
               {"update", [](const rt::Ref<rt::Object>& h) { return call(h, "update", {rt::Dynamic()}); }},
               {"reset", [](const rt::Ref<rt::Object>& h) { return call(h, "reset"); }}})},
        {"fixture of A", "PhFixture", [](Scene& s) { return s.fixtureA; },
         with(reads({"m_body", "m_next", "m_proxy", "m_shape"}),
              {{"getBody", [](const rt::Ref<rt::Object>& h) { return call(h, "getBody"); }},
               {"getNext", [](const rt::Ref<rt::Object>& h) { return call(h, "getNext"); }},
               {"setSensor", [](const rt::Ref<rt::Object>& h) { return call(h, "setSensor", {true}); }},
               {"testPoint", [](const rt::Ref<rt::Object>& h) { return call(h, "testPoint", {vec(0, 1)}); }},
               {"write m_body", [](const rt::Ref<rt::Object>& h) { return rt::setField(h, "m_body", rt::Dynamic()); }}})},
        {"body A", "PhBody", [](Scene& s) { return s.a; },
         with(reads({"m_world", "m_prev", "m_next", "m_fixtureList", "m_contactList", "m_controllerList"}),
              {{"getWorld", [](const rt::Ref<rt::Object>& h) { return call(h, "getWorld"); }},
               {"createFixture2", [](const rt::Ref<rt::Object>& h) { return call(h, "createFixture2", {box(0.1)}); }},
               {"setPosition", [](const rt::Ref<rt::Object>& h) { return call(h, "setPosition", {vec(1, 1)}); }},
               {"write m_next", [](const rt::Ref<rt::Object>& h) { return rt::setField(h, "m_next", h); }},
               {"write m_contactList",
                [](const rt::Ref<rt::Object>& h) {
                    // The new edge is of the right class, so a refusal is about the field being
                    // read-only and not about the type of the value.
                    return rt::setField(h, "m_contactList", make("physics.dynamics.contacts.PhContactEdge"));
                }}})},
        {"body C (A's neighbour)", "PhBody", [](Scene& s) { return s.c; },
         with(reads({"m_prev", "m_next", "m_world"}), {{"getNext", [](const rt::Ref<rt::Object>& h) { return call(h, "getNext"); }}})},
        {"island", "PhIsland", [](Scene& s) { return field(s.world, "m_island"); },
         with(reads({"m_bodies", "m_contacts", "m_joints", "m_listener", "m_contactSolver"}),
              {{"solve",
                [](const rt::Ref<rt::Object>& h) {
                    // The island is solved directly, outside a world step, with whatever bodies
                    // and contacts its lists still name after the ending.
                    return call(h, "solve", {make("physics.dynamics.PhTimeStep"), vec(0, -10), false});
                }},
               {"write m_bodyCount", [](const rt::Ref<rt::Object>& h) { return rt::setField(h, "m_bodyCount", 99); }}})},
        {"solver", "PhContactSolver", [](Scene& s) { return field(s.world, "m_contactSolver"); },
         with(reads({"m_constraints", "m_constraintCount"}),
              {{"solveVelocityConstraints", [](const rt::Ref<rt::Object>& h) { return call(h, "solveVelocityConstraints"); }},
               {"solvePositionConstraints", [](const rt::Ref<rt::Object>& h) { return call(h, "solvePositionConstraints", {0.2}); }}})},
        {"solver constraint copy", "PhContactConstraint",
         [](Scene& s) {
             // The entry is taken from the solver's list after the scene's steps. If no contact
             // was solved the list is empty, null comes back, and the assertion on the handle
             // fails instead of the index.
             auto list = rt::getField(field(s.world, "m_contactSolver"), "m_constraints").array();
             return list && list->length() > 0 ? list->get(0).object() : nullptr;
         },
         with(reads({"bodyA", "bodyB", "manifold"}),
              {{"position manifold",
                [](const rt::Ref<rt::Object>& h) {
                    // A constraint whose bodies are gone is handed to another object here, so the
                    // check for missing bodies has to be made by the receiver as well.
                    return call(make("physics.dynamics.contacts.PhPositionSolverManifold"), "initialize", {h});
                }}})},
        {"register copy", "PhContactRegister",
         [](Scene& s) {
             auto factory = field(field(s.world, "m_contactManager"), "m_contactFactory");
             auto rows = rt::getField(factory, "m_registers").array();
             return rows->get(1).array()->get(1).object(); // polygon and polygon
         },
         reads({"pool", "poolCount", "primary"})},
        {"contact manager", "PhContactManager", [](Scene& s) { return field(s.world, "m_contactManager"); },
         with(reads({"m_world", "m_contactFilter", "m_contactListener", "m_contactFactory"}),
              {{"collide", [](const rt::Ref<rt::Object>& h) { return call(h, "collide"); }},
               {"findNewContacts", [](const rt::Ref<rt::Object>& h) { return call(h, "findNewContacts"); }}})},
    };
    return all;
}

// What the step's queue and the solver leave behind may name bodies that are gone.
const std::vector<Use>& statics() {
    // These belong to the class and not to a world, so they outlive every scene. The functions
    // ignore their argument and share the type Use so that the same loop and check can serve them.
    static const std::vector<Use> all = {
        {"PhWorld.s_queue",
         [](const rt::Ref<rt::Object>&) { return rt::getStatic(*rt::findClass("physics.dynamics.PhWorld"), "s_queue"); }},
        {"PhWorld.s_timestep2",
         [](const rt::Ref<rt::Object>&) { return rt::getStatic(*rt::findClass("physics.dynamics.PhWorld"), "s_timestep2"); }},
    };
    return all;
}

// A sane value: a plain value, or an object that is of a registered class; lists are walked.
void expectSane(const rt::Dynamic& v, const std::string& where) {
    // An object passes if its class can be read, which touches the object itself and so would show
    // up if it had been freed. Nulls, numbers and truth values pass as they are.
    if (v.isObject()) {
        ASSERT_NE(v.object()->getClass(), nullptr) << where;
        return;
    }
    if (auto list = v.array()) {
        // Each item goes through the same check, so objects in nested lists are touched too.
        for (const auto& item : *list) expectSane(item, where);
    }
}

class PhLifetimeByName : public ::testing::Test {
protected:
    // Runs before every test in the class, so registering the classes again has to be harmless.
    // Without it make would not find them by name.
    void SetUp() override { physics::registerPhysicsClasses(); }
};

} // namespace

TEST_F(PhLifetimeByName, EveryHandleOutlivesEveryWayItsOwnerEnds) {
    // The product is large on purpose: the controller edge alone has 8 uses and there are 10
    // endings, which gives 80 scenes. A new row in either table is crossed with the whole of the
    // other.
    for (const Handle& h : handles()) {
        for (const Ending& e : endings()) {
            for (std::size_t u = 0; u < h.uses.size(); ++u) {
                const Use& use = h.uses[u];
                const std::string where = std::string(h.name) + " after " + e.name + ", " + use.what;
                SCOPED_TRACE(where);
                // Each use gets its own scene, because writes and calls such as clear change the
                // state that the next use would start from.
                Scene scene;
                // The handle has to be taken before the owner ends, since afterwards the path that
                // leads to it may be gone.
                rt::Ref<rt::Object> handle = h.take(scene);
                ASSERT_NE(handle, nullptr);
                e.end(scene);
                // Stepping after the ending lets the engine walk its lists again, which would
                // reach links that still name what was removed.
                scene.step();
                scene.step();
                try {
                    // Only the runtime's own error is caught below. Any other exception leaves the
                    // test body and is reported as a failure.
                    expectSane(use.use(handle), where);
                } catch (const rt::TextError& err) {
                    // The runtime's error, naming the class (or a base) and the member.
                    const std::string text = err.what();
                    // The message must begin with a class name and contain a dot, as in
                    // "PhContact.getWorldManifold". The class may be a base of the handle's own,
                    // so the exact name is not compared.
                    EXPECT_TRUE(text.rfind("Ph", 0) == 0 && text.find('.') != std::string::npos) << text;
                }
                // Checked while the world still lives and again after the drop below, because the
                // world's end can leave the class-wide lists naming bodies in a different way.
                for (const Use& s : statics()) expectSane(s.use(nullptr), where + ", " + s.what);
                // The scene goes after the handle's use, with the handle still held.
                scene.drop();
                // The handle is still in scope here, so anything that it alone keeps alive has
                // outlived the world at this point.
                for (const Use& s : statics()) expectSane(s.use(nullptr), where + ", then all dropped, " + s.what);
            }
        }
    }
}

// The cases of the reports, with the outcome each must have.
TEST_F(PhLifetimeByName, ReportedCasesReadNullOrFailNamingTheMember) {
    // A row names a handle, an ending and a use from the tables above and has one of three
    // outcomes: null, an error containing the given text, or, with expectNull false and no text,
    // any value that is not null.
    struct Row {
        const char* handle;
        const char* ending;
        const char* use;
        bool expectNull;        // else: the error below
        const char* error;      // part of the error text
    };
    // The world's list runs C, A, B, newest first. After A and then C are destroyed, A's m_prev,
    // which was C, reads null, while m_next still gives B, which is alive.
    const std::vector<Row> rows = {
        {"contact edge of A", "destroyBody B", "other", true, ""},
        {"contact of A and B", "destroyBody A", "m_fixtureA", true, ""},
        {"contact of A and B", "destroyBody A", "getWorldManifold", false, "PhContact.getWorldManifold"},
        {"contact of A and B", "DestroyFixture of A", "m_fixtureA", true, ""},
        {"contact of A and B", "DestroyFixture of A", "getWorldManifold", false, "PhContact.getWorldManifold"},
        {"fixture of A", "destroyBody A", "m_body", true, ""},
        {"fixture of A", "destroyBody A", "getBody", true, ""},
        {"fixture of A", "destroyBody A", "m_next", true, ""},
        {"fixture of A", "destroyBody A", "testPoint", false, "PhFixture.testPoint"},
        {"body A", "world dropped", "m_world", true, ""},
        {"body A", "world dropped", "createFixture2", false, "PhBody.createFixture2"},
        {"body A", "destroyBody A", "createFixture2", false, "PhBody.createFixture2"},
        {"body A", "nothing", "write m_contactList", false, "PhBody.m_contactList is read-only"},
        {"body A", "nothing", "write m_next", false, "PhBody.m_next is read-only"},
        {"body A", "destroyBody A, then C", "m_prev", true, ""},
        {"body A", "destroyBody A, then C", "m_next", false, ""},
        {"body A", "destroyBody A", "m_world", true, ""},
        {"controller edge of A", "removeBody A", "nextBody", false, ""},
        {"controller edge of A", "destroyBody A", "body", true, ""},
        {"controller edge of A", "world dropped", "controller", true, ""},
        {"controller edge of A", "nothing", "write body", false, "PhControllerEdge.body is read-only"},
        {"contact edge of A", "nothing", "write next", false, "PhContactEdge.next is read-only"},
        {"island", "nothing", "write m_bodyCount", false, "PhIsland.m_bodyCount is read-only"},
        {"solver constraint copy", "destroyBody A", "manifold", true, ""},
        {"solver constraint copy", "world dropped", "bodyA", true, ""},
        {"solver constraint copy", "world dropped", "bodyB", true, ""},
        {"solver constraint copy", "world dropped", "manifold", true, ""},
        {"solver constraint copy", "world dropped", "position manifold", false, "PhPositionSolverManifold.initialize"},
        {"register copy", "world dropped", "pool", true, ""},
        {"contact manager", "world dropped", "m_world", false, ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.handle) + " after " + r.ending + ", " + r.use);
        const Handle* h = nullptr;
        // The labels are compared as text, and one that is misspelt finds nothing. The assertions
        // after the lookups turn that into a failure, so a row cannot be skipped unnoticed.
        for (const Handle& x : handles()) if (std::string(x.name) == r.handle) h = &x;
        const Ending* e = nullptr;
        for (const Ending& x : endings()) if (std::string(x.name) == r.ending) e = &x;
        ASSERT_TRUE(h && e);
        const Use* use = nullptr;
        for (const Use& x : h->uses) if (std::string(x.what) == r.use) use = &x;
        ASSERT_NE(use, nullptr);
        // From here the order is the same as in the test above: build, take the handle, end the
        // owner, step twice, use the handle.
        Scene scene;
        auto handle = h->take(scene);
        ASSERT_NE(handle, nullptr);
        e->end(scene);
        scene.step();
        scene.step();
        if (r.expectNull) {
            EXPECT_TRUE(use->use(handle).isNull());
        } else if (*r.error) {
            try {
                use->use(handle);
                // Reached only when the call returned normally, which is a failure for a row that
                // expects an error.
                ADD_FAILURE() << "no error";
            } catch (const rt::TextError& err) {
                EXPECT_NE(std::string(err.what()).find(r.error), std::string::npos) << err.what();
            }
        } else {
            // Reading the link must still work here: the object named is alive, or the handle
            // itself keeps it.
            EXPECT_FALSE(use->use(handle).isNull());
        }
    }
}

TEST_F(PhLifetimeByName, ListsStopAtTheirLiveCounts) {
    Scene scene;
    auto island = field(scene.world, "m_island");
    // A big island first, then a small one: the lists keep their length, the counts do not.
    call(island, "initialize", {8, 8, 8, rt::Dynamic(), rt::Dynamic(), rt::Dynamic()});
    // Three bodies go in, the island is cleared and one is added again. The list by name must show
    // 1 entry, not the 3 that were once stored nor the capacity of 8.
    for (const auto& b : {scene.a, scene.b, scene.c}) call(island, "addBody", {b});
    call(island, "clear");
    call(island, "addBody", {scene.a});
    EXPECT_EQ(rt::getField(island, "m_bodies").array()->length(), 1);
    EXPECT_EQ(rt::getField(island, "m_contacts").array()->length(), 0);
    EXPECT_EQ(rt::getField(island, "m_joints").array()->length(), 0);

    const rt::Class& world = *rt::findClass("physics.dynamics.PhWorld");
    bool found = false;
    // A static that holds null and a static that does not exist could both read as null, so the
    // flag is what tells them apart.
    rt::getStatic(world, "s_queue", &found);
    EXPECT_TRUE(found) << "s_queue is a static of the class";
    EXPECT_EQ(world.findField("s_queue"), nullptr) << "and no instance member";
}

TEST_F(PhLifetimeByName, TheTimeOfImpactQueueNamesNoBodyThatIsGone) {
    const rt::Class& worldClass = *rt::findClass("physics.dynamics.PhWorld");
    // The static is read anew on each call, since a list fetched earlier need not show what later
    // steps put there.
    auto queue = [&] { return rt::getStatic(worldClass, "s_queue").array(); };
    {
        auto world = make("physics.dynamics.PhWorld", {vec(0, -10), false});
        call(world, "setContinuousPhysics", {true});
        body(world, 0, 0, 0, 1);
        auto bullet = body(world, 2, 0, 3, 0.2);
        call(bullet, "setBullet", {true});
        // At 150 units a second the bullet moves 1.5 per step of 0.01 s. Its bottom starts at 2.8
        // and is near 1.3 after one step, so the second step would carry it through the top face
        // at y = 1 and calls for a time-of-impact search.
        call(bullet, "setLinearVelocity", {vec(0, -150)});
        // Stops at the first step that leaves something in the queue, and gives up after 10 so
        // that a miss fails the assertion instead of looping on.
        for (int i = 0; i < 10 && queue()->length() == 0; ++i) call(world, "step", {0.01, 3, 3});
        ASSERT_GT(queue()->length(), 0) << "a time-of-impact island was searched";
        call(world, "destroyBody", {bullet});
        // The test's own reference has to go too. While it was held the body would still exist,
        // and the queue could name it without any harm showing.
        bullet = nullptr;
        call(world, "step", {0.0, 3, 3});
        auto left = queue();
        for (const auto& b : *left) expectSane(b, "s_queue after its body is gone");
    }
    // The block above ended the world and with it the remaining bodies. The queue belongs to the
    // class and is still there, and whatever entries it has must now read null.
    auto left = queue();
    for (const auto& b : *left) EXPECT_TRUE(b.isNull()) << "s_queue after the world is gone";
}

// A null where an object is needed, or an object made by name without what it needs.
TEST_F(PhLifetimeByName, NullsAndHalfMadeObjectsFailNamingTheMember) {
    struct Row {
        const char* what;
        // Each row builds its own objects inside the function, so the rows are independent and can
        // be added or removed in any order.
        std::function<void()> run;
        const char* error;
    };
    // Used inside an expression the world is a temporary that lasts until the whole statement
    // ends. A body made in it is therefore still in a live world when the outer call runs, and the
    // error is about the bad argument.
    auto world = [] { return make("physics.dynamics.PhWorld", {vec(0, -10), false}); };
    auto step = [] { return make("physics.dynamics.PhTimeStep"); };
    const std::vector<Row> rows = {
        {"controller removeBody null",
         [] { call(make("physics.dynamics.controllers.PhController"), "removeBody", {rt::Dynamic()}); },
         "PhController.removeBody"},
        {"controller addBody null",
         [] { call(make("physics.dynamics.controllers.PhController"), "addBody", {rt::Dynamic()}); },
         "PhController.addBody"},
        {"world createController null", [&] { call(world(), "createController", {rt::Dynamic()}); },
         "PhWorld.createController"},
        {"world addController null", [&] { call(world(), "addController", {rt::Dynamic()}); }, "PhWorld.addController"},
        {"world addController of another world",
         [&] {
             auto c = make("physics.dynamics.controllers.PhController");
             auto w1 = world();
             // The first world is kept in a variable. As a temporary it would be gone before the
             // second addController, and the controller would no longer belong to another world.
             call(w1, "addController", {c});
             call(world(), "addController", {c});
         },
         "one world"},
        {"body createFixture2 without a shape",
         [&] { call(body(world(), 2, 0, 0, 1), "createFixture2"); }, "PhBody.createFixture2"},
        {"body createFixture2 with a list for a shape",
         [&] { call(body(world(), 2, 0, 0, 1), "createFixture2", {rt::Array::make(), 2}); }, "PhBody.createFixture2"},
        {"world addController with a number", [&] { call(world(), "addController", {1, 1, 10, 10}); },
         "PhWorld.addController"},
        {"body createFixture without a definition",
         [&] { call(body(world(), 2, 0, 0, 1), "createFixture", {rt::Dynamic()}); }, "PhBody.createFixture"},
        {"body createFixture with a definition without a shape",
         [&] { call(body(world(), 2, 0, 0, 1), "createFixture", {make("physics.dynamics.PhFixtureDef")}); },
         "PhBody.createFixture"},
        {"body made by name createFixture2", [] { call(make("physics.dynamics.PhBody"), "createFixture2", {box(1)}); },
         "PhBody.createFixture2"},
        {"body connectEdges with nulls",
         [] { call(make("physics.dynamics.PhBody"), "connectEdges", {rt::Dynamic(), rt::Dynamic(), 0.0}); },
         "PhBody.connectEdges"},
        // An inactive body's fixtures have no proxy; their shape is read again when it wakes.
        {"fixture of an inactive body destroyed by name",
         [&] {
             auto w = world();
             auto b = body(w, 2, 0, 0, 1);
             // Inactive bodies have no proxies, so a guard that looked only for a proxy would let
             // the fixture be destroyed under its body. The refusal has to rest on the fixture
             // being on a body.
             call(b, "setActive", {false});
             call(call(b, "getFixtureList").object(), "destroy");
         },
         "PhFixture.destroy: the fixture is on a body"},
        {"fixture of an inactive body made anew by name",
         [&] {
             auto w = world();
             auto b = body(w, 2, 0, 0, 1);
             call(b, "setActive", {false});
             // The arguments are complete, a body, a transform and a definition, so the only
             // ground left for refusing is that the fixture is already in use.
             call(call(b, "getFixtureList").object(), "create",
                  {b, make("physics.common.math.PhTransform"), make("physics.dynamics.PhFixtureDef")});
         },
         "PhFixture.create: the fixture is on a body"},
        // A shape's and a joint's kind decide how the engine reads them.
        {"shape kind written",
         [] { rt::setField(make("physics.collision.shapes.PhPolygonShape"), "m_type", 0); },
         "PhPolygonShape.m_type is read-only by name"},
        {"joint kind written",
         [&] {
             Scene s;
             auto def = make("physics.dynamics.joints.PhDistanceJointDef");
             // The anchors are where A and C were placed when the scene was built, which is enough
             // for a valid joint. The write that follows must fail because of the field and not
             // because of a broken joint.
             call(def, "initialize", {s.a, s.c, vec(0, 1.45), vec(10, 0)});
             // The message gives the class of the object at hand, PhDistanceJoint, even though the
             // field is common to joints.
             rt::setField(call(s.world, "createJoint", {def}).object(), "m_type", 4);
         },
         "PhDistanceJoint.m_type is read-only by name"},
        // Sizes and counts by name that would exhaust memory or run for minutes.
        {"world body count written", [&] { rt::setField(world(), "m_bodyCount", 2147483647); },
         "PhWorld.m_bodyCount is read-only"},
        {"island initialize with the largest capacity",
         [] { call(make("physics.dynamics.PhIsland"), "initialize", {2147483647, 0, 0}); }, "PhIsland.initialize"},
        {"polygon reserve with the largest count",
         [] { call(make("physics.collision.shapes.PhPolygonShape"), "reserve", {2147483647}); },
         "PhPolygonShape.resizeTo"},
        {"tree rebalance with the largest count",
         [] { call(make("physics.collision.PhDynamicTree"), "rebalance", {2147483647}); },
         "PhDynamicTree.rebalance"},
        {"broad phase rebalance with the largest count",
         [] { call(make("physics.collision.PhDynamicTreeBroadPhase"), "rebalance", {2147483647}); },
         "PhDynamicTree.rebalance"},
        {"body merge null", [] { call(make("physics.dynamics.PhBody"), "merge", {rt::Dynamic()}); }, "PhBody.merge"},
        {"manager by name destroy()", [] { call(make("physics.dynamics.PhContactManager"), "destroy"); },
         "PhContactManager.destroy"},
        {"manager by name destroy(contact)",
         [] {
             // destroy is tried both without an argument and with a contact. A manager made by
             // name has no world, so both forms must be refused and not only the one that lacks a
             // contact.
             call(make("physics.dynamics.PhContactManager"), "destroy",
                  {make("physics.dynamics.contacts.PhPolygonContact")});
         },
         "PhContactManager.destroy"},
        {"manager by name collide", [] { call(make("physics.dynamics.PhContactManager"), "collide"); },
         "PhContactManager.collide"},
        {"manager by name findNewContacts", [] { call(make("physics.dynamics.PhContactManager"), "findNewContacts"); },
         "PhContactManager.findNewContacts"},
        {"manager by name addPair nulls",
         [] { call(make("physics.dynamics.PhContactManager"), "addPair", {rt::Dynamic(), rt::Dynamic()}); },
         "PhContactManager.addPair"},
        {"factory create nulls",
         [] { call(make("physics.dynamics.contacts.PhContactFactory"), "create", {rt::Dynamic(), rt::Dynamic()}); },
         "PhContactFactory.create"},
        {"factory create with fixtures made by name",
         [] {
             call(make("physics.dynamics.contacts.PhContactFactory"), "create",
                  {make("physics.dynamics.PhFixture"), make("physics.dynamics.PhFixture")});
         },
         "PhContactFactory.create"},
        {"factory destroy null", [] { call(make("physics.dynamics.contacts.PhContactFactory"), "destroy"); },
         "PhContactFactory.destroy"},
        {"factory destroy a contact it did not make",
         [] {
             // The contact is of a proper class but was made by name, so it did not come from this
             // factory, and the factory must not take it in.
             call(make("physics.dynamics.contacts.PhContactFactory"), "destroy",
                  {make("physics.dynamics.contacts.PhCircleContact")});
         },
         "PhContactFactory.destroy"},
        {"world's factory destroy a live contact",
         [&] {
             Scene s;
             auto contact = field(field(s.a, "m_contactList"), "contact");
             // This contact did come from the world's factory, but it is still linked into the
             // world and its bodies. Releasing it now would leave those links behind.
             call(field(field(s.world, "m_contactManager"), "m_contactFactory"), "destroy", {contact});
         },
         "PhContactFactory.destroy"},
        {"contact reset while in a world",
         [&] {
             Scene s;
             // A reset clears the contact's state while A, B and the world still list it, so it is
             // refused for as long as the contact is in a world.
             call(field(field(s.a, "m_contactList"), "contact"), "reset");
         },
         "PhContact.reset"},
        {"island by name solve", [&] { call(make("physics.dynamics.PhIsland"), "solve", {step(), vec(0, 0), false}); },
         "PhIsland.solve"},
        {"island by name solveTOI", [&] { call(make("physics.dynamics.PhIsland"), "solveTOI", {step()}); },
         "PhIsland.solveTOI"},
        {"island by name with a body, solve",
         [&] {
             auto island = make("physics.dynamics.PhIsland");
             // The island is given a solver, so it gets past that requirement, and the bare
             // contact added next is what it has to refuse.
             call(island, "initialize", {2, 2, 2, rt::Dynamic(), rt::Dynamic(), make("physics.dynamics.contacts.PhContactSolver")});
             call(island, "addContact", {make("physics.dynamics.contacts.PhPolygonContact")});
             call(island, "solve", {step(), vec(0, 0), false});
         },
         "PhIsland.solve"},
        {"solver by name initialize with a bare contact",
         [&] {
             auto list = rt::Array::make();
             // The contact has no fixtures, and the count of 1 matches the list, so the missing
             // fixtures are the only thing wrong with the input.
             list->push(make("physics.dynamics.contacts.PhPolygonContact"));
             call(make("physics.dynamics.contacts.PhContactSolver"), "initialize", {step(), list, 1});
         },
         "PhContactSolver.initialize"},
        {"position manifold of a bare constraint",
         [] {
             call(make("physics.dynamics.contacts.PhPositionSolverManifold"), "initialize",
                  {make("physics.dynamics.contacts.PhContactConstraint")});
         },
         "PhPositionSolverManifold.initialize"},
        {"contact by name getWorldManifold",
         [] {
             call(make("physics.dynamics.contacts.PhPolygonContact"), "getWorldManifold",
                  {make("physics.collision.PhWorldManifold")});
         },
         "PhContact.getWorldManifold"},
        {"contact by name update", [] { call(make("physics.dynamics.contacts.PhPolygonContact"), "update"); },
         "PhContact.update"},
        {"fixture by name testPoint", [] { call(make("physics.dynamics.PhFixture"), "testPoint", {vec(0, 0)}); },
         "PhFixture.testPoint"},
        {"fixture of a body destroy",
         [&] { call(call(body(world(), 2, 0, 0, 1), "getFixtureList").object(), "destroy"); }, "PhFixture.destroy"},
        {"fixture of a body destroyProxy",
         [&] {
             // The world is needed twice, for the body and for its broad phase, so it is kept in a
             // variable. The right broad phase is passed, which leaves the fixture being in use as
             // the reason for the refusal.
             auto w = world();
             call(call(body(w, 2, 0, 0, 1), "getFixtureList").object(), "destroyProxy",
                  {field(field(w, "m_contactManager"), "m_broadPhase")});
         },
         "PhFixture.destroyProxy"},
        {"world setContactListener of another class", [&] { call(world(), "setContactListener", {vec(0, 0)}); },
         "PhWorld.setContactListener"},
        {"world setContactFilter of another class", [&] { call(world(), "setContactFilter", {vec(0, 0)}); },
         "PhWorld.setContactFilter"},
        {"world setDestructionListener of another class", [&] { call(world(), "setDestructionListener", {vec(0, 0)}); },
         "PhWorld.setDestructionListener"},
    };
    // A missing error is recorded without stopping the loop, so one run shows all the rows that
    // fail.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        try {
            r.run();
            ADD_FAILURE() << "no error";
        } catch (const rt::TextError& err) {
            // Only part of the text is compared, so the wording after the class and member may
            // change without breaking the row.
            EXPECT_NE(std::string(err.what()).find(r.error), std::string::npos) << err.what();
        }
    }
}

namespace {

// A listener and a filter as a behaviour would give them: runtime objects nobody else holds.
int heardBegins = 0;
// The counters stand outside the classes because the test gives its only references to the world
// and has no object left to ask.
int askedFilters = 0;

// It needs both bases: rt::Object so that it can be passed and held by reference through the
// runtime, and PhContactListener so that the setter accepts it.
class CountingListener : public rt::Object, public PhContactListener {
public:
    void beginContact(contacts::PhContact*) override { ++heardBegins; }
};

class CountingFilter : public rt::Object, public PhContactFilter {
public:
    bool shouldCollide(PhFixture* a, PhFixture* b) override {
        ++askedFilters;
        // The decision is left to the default filter, so counting the questions does not change
        // which boxes collide.
        return PhContactFilter::shouldCollide(a, b);
    }
};

} // namespace

TEST_F(PhLifetimeByName, ListenersSetByNameLiveWhileTheyAreSet) {
    // The counters outlive a single test run, so they are reset before the world is built.
    heardBegins = askedFilters = 0;
    auto world = make("physics.dynamics.PhWorld", {vec(0, -10), false});
    {
        // Only the world is left holding them.
        call(world, "setContactListener", {rt::Ref<rt::Object>(std::make_shared<CountingListener>())});
        // The temporary reference ends with this statement. If the world did not keep its own, the
        // steps below would call a filter that has been freed.
        call(world, "setContactFilter", {rt::Ref<rt::Object>(std::make_shared<CountingFilter>())});
        call(world, "setDestructionListener", {make("physics.dynamics.PhDestructionListener")});
    }
    body(world, 0, 0, 0, 1);
    // Placed at 1.45 so that it overlaps the static box by 0.05 and a contact begins within the
    // three steps. Otherwise both counters could stay at 0.
    auto a = body(world, 2, 0, 1.45, 0.5);
    for (int i = 0; i < 3; ++i) call(world, "step", {0.01, 3, 3});
    EXPECT_GT(askedFilters, 0);
    EXPECT_GT(heardBegins, 0);
    // The body goes while the destruction listener is set, so the world reaches that listener too,
    // long after the caller's reference has ended.
    call(world, "destroyBody", {a});
    EXPECT_NE(field(world, "m_destructionListener"), nullptr);

    // Null is "none", and lets go of what was held.
    call(world, "setContactListener", {rt::Dynamic()});
    call(world, "setContactFilter", {rt::Dynamic()});
    call(world, "setDestructionListener", {rt::Dynamic()});
    // The contact listener and filter are set on the world but read on its contact manager, which
    // is where the step uses them.
    auto manager = field(world, "m_contactManager");
    EXPECT_TRUE(rt::getField(manager, "m_contactListener").isNull());
    EXPECT_TRUE(rt::getField(manager, "m_contactFilter").isNull());
    EXPECT_EQ(field(world, "m_destructionListener"), nullptr);
    // The new body brings new pairs, so the steps below have to work without a filter to ask or a
    // listener to tell.
    body(world, 2, 0, 1.45, 0.5);
    for (int i = 0; i < 3; ++i) call(world, "step", {0.01, 3, 3});
}

} // namespace physics::dynamics::lifetimebyname

namespace physics::dynamics::lifetimebyname {

// A query's callback given by name may end what it is handed, and even step the world, while the
// query still walks the broad phase.
TEST_F(PhLifetimeByName, QueryCallbacksMayDestroyWhatTheyAreGiven) {
    auto world = make("physics.dynamics.PhWorld", {vec(0, -10), false});
    // The centres run from x = 0 to 0.5 with half a unit on each side, so the boxes all overlap
    // one another, and a query near the origin has several fixtures to report.
    for (int i = 0; i < 6; ++i) body(world, 2, 0.1 * i, 0, 0.5);
    auto shape = box(0.3);
    for (const char* query : {"queryPoint", "queryShape", "queryAABB", "rayCast"}) {
        SCOPED_TRACE(query);
        int seen = 0;
        rt::Function destroyAndStep([&](const rt::Args& a) {
            ++seen;
            auto fixture = a.at(0).object();
            // The whole body goes, not just the reported fixture, and the step after it lets the
            // engine update its contacts and tree while the query that called this has not yet
            // returned.
            if (fixture) call(world, "destroyBody", {call(fixture, "getBody")});
            call(world, "step", {0.01, 3, 3});
            // One function serves all four queries, so one value has to suit them. For the ray
            // cast it is the fraction that leaves the ray at full length, so the walk goes on.
            return rt::Dynamic(1.0);
        });
        // The callback comes first in all four calls, and the geometry, which differs between
        // them, is added after it.
        rt::Args args{rt::Dynamic(destroyAndStep)};
        const std::string q = query;
        if (q == "queryPoint") args.push_back(vec(0.2, 0));
        if (q == "queryShape") args.push_back(shape);
        if (q == "queryAABB") {
            auto aabb = make("physics.collision.PhAABB");
            rt::setField(aabb, "lowerBound", vec(-1, -1));
            // The box from (-1, -1) to (2, 1) covers the whole row of bodies, so the callback ends
            // bodies that the query would otherwise still reach.
            rt::setField(aabb, "upperBound", vec(2, 1));
            args.push_back(aabb);
        }
        if (q == "rayCast") {
            // The ray runs from left of the boxes to the right of them, along y = 0 through their
            // centres.
            args.push_back(vec(-2, 0));
            args.push_back(vec(3, 0));
        }
        call(world, query, args);
        // The callback may have emptied the world, so a few bodies are added for the next query to
        // find.
        for (int i = 0; i < 3; ++i) body(world, 2, 0.1 * i, 0, 0.5);
    }
    call(world, "step", {0.01, 3, 3});
}

TEST_F(PhLifetimeByName, SplitCallbacksMayDestroyTheBody) {
    auto world = make("physics.dynamics.PhWorld", {vec(0, -10), false});
    auto b = body(world, 2, 0, 0, 0.5);
    // The second fixture gives split more than one to go through, so the body can vanish while
    // there is still work left on it.
    call(b, "createFixture2", {box(0.2), 1.0});
    rt::Function destroy([&](const rt::Args&) {
        // The captured b still refers to the body, so the object lives on, but it has left its
        // world by the time split carries on after the callback.
        call(world, "destroyBody", {b});
        call(world, "step", {0.01, 3, 3});
        return rt::Dynamic(true);
    });
    // No result is checked. The test holds if the call and the step after it return without an
    // error.
    call(b, "split", {rt::Dynamic(destroy)});
    call(world, "step", {0.01, 3, 3});
}

// Counts a script may write (the tree's insertions, the broad phase's proxies, a controller's
// bodies, a body's fixtures and controllers, the world's controllers) wrap at the ends of the
// integers as the engine counts on from them, as the runtime's integer arithmetic does.
TEST_F(PhLifetimeByName, CountsWrittenToTheirEndsWrapAsTheEngineCounts) {
    constexpr int top = 2147483647;
    // Written as a difference because 2147483648 does not fit in an int, so its negation would not
    // be an int constant.
    constexpr int bottom = -top - 1;
    struct Row {
        const char* what;
        // Makes the object whose count is written. The loop then sets the field, runs the counting
        // call and reads the field again.
        std::function<rt::Ref<rt::Object>()> owner;
        const char* field;
        int written;
        std::function<void(const rt::Ref<rt::Object>&)> count;
        int expected;
    };
    auto aabb = [] { return rt::Dynamic(make("physics.collision.PhAABB")); };
    auto world = [] { return make("physics.dynamics.PhWorld", {vec(0, -10), false}); };
    rt::Ref<rt::Object> keptWorld, keptController;  // what a row's owner lives in or is counted by
    auto inWorld = [&] {
        // The body does not keep its world alive, so the world is stored outside the lambda.
        // Otherwise it would be gone before the row's call creates or destroys a fixture.
        keptWorld = world();
        return body(keptWorld, 2, 0, 0, 0.5);
    };
    const std::vector<Row> rows = {
        {"tree insertions", [] { return make("physics.collision.PhDynamicTree"); }, "m_insertionCount", top,
         [&](const rt::Ref<rt::Object>& t) { call(t, "createProxy", {aabb(), 1}); }, bottom},
        {"broad phase proxies up", [] { return make("physics.collision.PhDynamicTreeBroadPhase"); }, "m_proxyCount",
         top, [&](const rt::Ref<rt::Object>& b) { call(b, "createProxy", {aabb(), 1}); }, bottom},
        {"broad phase proxies down", [] { return make("physics.collision.PhDynamicTreeBroadPhase"); },
         "m_proxyCount", bottom,
         [&](const rt::Ref<rt::Object>& b) {
             auto proxy = call(b, "createProxy", {aabb(), 1});
             // The count was already at the bottom, but creating the proxy raised it by one. It is
             // written again here so that destroying the proxy starts from the lowest value and
             // wraps to the top.
             rt::setField(b, "m_proxyCount", bottom);
             call(b, "destroyProxy", {proxy});
         },
         top},
        {"controller bodies", [] { return make("physics.dynamics.controllers.PhController"); }, "m_bodyCount", top,
         [&](const rt::Ref<rt::Object>& c) {
             auto b = inWorld();
             call(c, "addBody", {b});
             // The count passes the end three times: adding takes it from top to bottom, removing
             // brings it back to top, and adding again ends at bottom. Both directions are thus
             // tried in one row.
             call(c, "removeBody", {b});
             call(c, "addBody", {b});
         },
         bottom},
        {"body controllers", inWorld, "m_controllerCount", top,
         [&](const rt::Ref<rt::Object>& b) {
             // Kept: a controller let go takes its edges out of the body's list again.
             keptController = make("physics.dynamics.controllers.PhController");
             call(keptController, "addBody", {b});
         },
         bottom},
        {"body fixtures up", inWorld, "m_fixtureCount", top,
         [](const rt::Ref<rt::Object>& b) { call(b, "createFixture2", {box(0.2), 1.0}); }, bottom},
        {"body fixtures down", inWorld, "m_fixtureCount", bottom,
         [](const rt::Ref<rt::Object>& b) {
             // Removes the body's only fixture, so the count goes one below the lowest integer and
             // must come out as the highest.
             call(b, "DestroyFixture", {call(b, "getFixtureList")});
         },
         top},
        {"world controllers", world, "m_controllerCount", top,
         [](const rt::Ref<rt::Object>& w) {
             call(w, "addController", {make("physics.dynamics.controllers.PhController")});
         },
         bottom},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        auto owner = r.owner();
        // The write itself must be accepted. These counts are open to scripts, unlike the world's
        // body count, which the test of refused calls expects to be read-only.
        rt::setField(owner, r.field, r.written);
        r.count(owner);
        EXPECT_EQ(rt::getField(owner, r.field).toInt(), r.expected);
        // Lets go of this row's world and controller only after the count has been read, since
        // ending the controller would change the body's count again.
        keptWorld = keptController = nullptr;
    }
}

} // namespace physics::dynamics::lifetimebyname
