/*
 * Drives a physics world through calls by name and registers creation and destruction functions
 * with its contact factory, to check what the world does when such a function answers wrongly or
 * tries to change the world in the middle of an operation. A typical case lets two boxes overlap,
 * swaps the polygon pair's functions with addType, then steps the world or destroys a body so that
 * the factory calls them. Refusals are expected as errors naming the member that refused, and the
 * contact graph is checked for wholeness afterwards. Calling initializeRegisters outside any
 * operation drops the swapped functions, so the later steps and destructions of a row run without
 * them. The last two tests cover pooled contacts and the bounds on iteration counts.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ContactGraphWhole.h"
#include "ExpectNamedError.h"
#include "physics/MadeByName.h"
#include "physics/PhysicsClasses.h"
#include "runtime/Class.h"
#include "runtime/Convert.h"
#include "runtime/Reflect.h"

// A contact kind registered by name answers whatever its function returns: only a new contact of
// the pair's kind is taken, and anything else is refused without touching what it answered.
namespace physics::dynamics::factorybyname {
namespace {

using wgtest::make;
using wgtest::vec;

// The box reaches 0.5 from its centre on each side, which the positions in the tests rely on:
// centres at y 0 and 0.9 overlap by 0.1. The callers pass type 0 for the lower box and 2 for those
// that rest on or beside it.
rt::Ref<rt::Object> boxBody(const rt::Ref<rt::Object>& world, int type, double x, double y) {
    auto def = make("physics.dynamics.PhBodyDef");
    rt::setField(def, "type", type);
    rt::setField(def, "position", vec(x, y));
    auto b = rt::callMethod(world, "createBody", {def}).object();
    wgtest::addBox(b, 0.5, 0.5);
    return b;
}

// Goes to the contact class's own static create, not to a factory, so the answer has not come out
// of any factory's pool. The class must be registered already, since the result of findClass is
// dereferenced unchecked.
rt::Ref<rt::Object> newOf(const char* kind) { return rt::callStatic(*rt::findClass(kind), "create", {}).object(); }

// The cast is unchecked, so only a world may be passed. The reference is good for as long as the
// caller's own handle keeps the world alive.
const PhWorld& worldOf(const rt::Ref<rt::Object>& w) { return *std::static_pointer_cast<PhWorld>(w); }

TEST(PhContactFactoryByName, CreationFunctionsAnsweringNoNewContactOfThePairsKindAreRefused) {
    registerPhysicsClasses();
    const int polygon = rt::getStatic(*rt::findClass("physics.collision.shapes.PhShape"), "e_polygonShape").toInt();
    struct Row {
        const char* what;
        // The contact the function answers, given the world's linked contact and two fixtures.
        std::function<rt::Ref<rt::Object>(const rt::Ref<rt::Object>&, const rt::Dynamic&, const rt::Dynamic&)> answer;
        // Taken: answered anew at each call, every one is linked.
        bool taken;
    };
    // Declared outside the row's function so that the other factory, and with it the pool holding
    // the answered contact, outlives the call that made it.
    rt::Ref<rt::Object> otherFactory;
    const std::vector<Row> rows = {
        {"nothing", [](auto&, auto&, auto&) { return rt::Ref<rt::Object>(); }, false},
        {"another kind", [](auto&, auto&, auto&) { return newOf("physics.dynamics.contacts.PhCircleContact"); }, false},
        {"the linked contact", [](const rt::Ref<rt::Object>& linked, auto&, auto&) { return linked; }, false},
        {"one pooled by another factory",
         [&otherFactory](auto&, const rt::Dynamic& a, const rt::Dynamic& b) {
             otherFactory = make("physics.dynamics.contacts.PhContactFactory");
             auto k = rt::callMethod(otherFactory, "create", {a, b}).object();
             // Destroying the contact returns it to the other factory's pool; k still refers to
             // it, so the answer is a contact of the right kind that already belongs somewhere
             // else.
             rt::callMethod(otherFactory, "destroy", {k});
             return k;
         },
         false},
        {"a new one of the kind", [](auto&, auto&, auto&) { return newOf("physics.dynamics.contacts.PhPolygonContact"); }, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        auto world = make("physics.dynamics.PhWorld", {vec(0, -10), false});
        auto lower = boxBody(world, 0, 0, 0);
        auto upper = boxBody(world, 2, 0, 0.9);
        // This step runs before addType, so the linked contact is an ordinary one made by the
        // built-in function.
        rt::callMethod(world, "step", {0.01, 3, 3});
        auto linked = rt::callMethod(world, "getContactList", {}).object();
        ASSERT_NE(linked, nullptr);
        const rt::Dynamic linkedA = rt::callMethod(linked, "getFixtureA", {});
        const rt::Dynamic fixtureA = rt::callMethod(lower, "getFixtureList", {});
        const rt::Dynamic fixtureB = rt::callMethod(upper, "getFixtureList", {});
        // Asked once, outside the creation function, so a refused row hands back the same object
        // at every call. The taken row ignores this answer and makes a fresh contact each time,
        // because one contact cannot serve two pairs.
        auto answered = row.answer(linked, fixtureA, fixtureB);
        rt::Function create([&, answered](const rt::Args&) {
            return rt::Dynamic(row.taken ? row.answer(linked, fixtureA, fixtureB) : answered);
        });
        auto manager = rt::getField(world, "m_contactManager").object();
        auto factory = rt::getField(manager, "m_contactFactory").object();
        rt::callMethod(factory, "addType", {create, rt::Dynamic(), polygon, polygon});

        // Spans 0.4 to 1.4 on both axes, so it overlaps the lower box at its corner and the upper
        // one at its side. That gives two new pairs, and with the linked contact a count of 3 when
        // the answers are taken.
        auto third = boxBody(world, 2, 0.9, 0.9);
        if (row.taken) {
            rt::callMethod(world, "step", {0.01, 3, 3});
            EXPECT_EQ(rt::callMethod(world, "getContactCount", {}).toInt(), 3);
        } else {
            wgtest::expectNamedError([&] { rt::callMethod(world, "step", {0.01, 3, 3}); }, "PhContactFactory.create");
            // The factory refuses the same answer when called directly, so the check does not
            // depend on the world's pairing walk.
            wgtest::expectNamedError([&] { rt::callMethod(factory, "create", {fixtureA, fixtureB}); },
                                     "PhContactFactory.create");
            EXPECT_EQ(rt::callMethod(world, "getContactCount", {}).toInt(), 1);
            // Matters most when the answer was the linked contact itself: setting it up for the
            // new pair would have replaced its fixtures while the world still had it linked.
            EXPECT_EQ(rt::callMethod(linked, "getFixtureA", {}).object(), linkedA.object());
        }
        EXPECT_TRUE(wgtest::contactGraphWhole(worldOf(world)));
        rt::callMethod(factory, "initializeRegisters", {});
        // At (0.8, 0.8) the box still overlaps both others, so this step works on touching boxes
        // with the swapped creation function gone.
        rt::callMethod(third, "setPosition", {vec(0.8, 0.8)});
        rt::callMethod(world, "step", {0.01, 3, 3});
        EXPECT_TRUE(wgtest::contactGraphWhole(worldOf(world)));
        for (const auto& b : {lower, third, upper}) {
            rt::callMethod(world, "destroyBody", {b});
            EXPECT_TRUE(wgtest::contactGraphWhole(worldOf(world)));
            rt::callMethod(world, "step", {0.01, 3, 3});
        }
    }
}

// A creation function runs while the world pairs its fixtures: what would change the bodies, the
// broad phase or the contacts under that walk does nothing or fails naming the member, and the
// pairing goes on whole.
TEST(PhContactFactoryByName, ACreationFunctionCannotChangeTheWorldWhileItsPairsAreFound) {
    registerPhysicsClasses();
    const int polygon = rt::getStatic(*rt::findClass("physics.collision.shapes.PhShape"), "e_polygonShape").toInt();
    struct Row {
        const char* what;
        std::function<void(const rt::Ref<rt::Object>& world, const rt::Ref<rt::Object>& body)> act;
        const char* refusal;  // the member named, or null when the act does nothing
    };
    const std::vector<Row> rows = {
        {"destroys a body", [](auto& w, auto& b) { rt::callMethod(w, "destroyBody", {b}); }, "PhWorld.destroyBody"},
        {"destroys a fixture",
         [](auto&, auto& b) { rt::callMethod(b, "DestroyFixture", {rt::callMethod(b, "getFixtureList", {})}); },
         "PhBody.DestroyFixture"},
        {"steps the world", [](auto& w, auto&) { rt::callMethod(w, "step", {0.01, 3, 3}); }, "PhWorld.step"},
        {"replaces the broad phase",
         [](auto& w, auto&) {
             rt::callMethod(w, "setBroadPhase", {make("physics.collision.PhDynamicTreeBroadPhase")});
         },
         "PhWorld.setBroadPhase"},
        {"deactivates a body", [](auto&, auto& b) { rt::callMethod(b, "setActive", {false}); }, "PhBody.setActive"},
        {"rebuilds the registers",
         [](auto& w, auto&) {
             auto manager = rt::getField(w, "m_contactManager").object();
             rt::callMethod(rt::getField(manager, "m_contactFactory").object(), "initializeRegisters", {});
         },
         nullptr},
        {"collides",
         [](auto& w, auto&) { rt::callMethod(rt::getField(w, "m_contactManager").object(), "collide", {}); },
         "PhContactManager.collide"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        auto world = make("physics.dynamics.PhWorld", {vec(0, -10), false});
        auto lower = boxBody(world, 0, 0, 0);
        auto upper = boxBody(world, 2, 0, 0.9);
        auto factory = rt::getField(rt::getField(world, "m_contactManager").object(), "m_contactFactory").object();
        // The act comes before the answer: if it raises, the error leaves this function and the
        // pair gets no contact, while an act that does nothing still ends in a valid new contact.
        rt::Function create([&](const rt::Args&) {
            row.act(world, upper);
            return newOf("physics.dynamics.contacts.PhPolygonContact");
        });
        rt::callMethod(factory, "addType", {create, rt::Dynamic(), polygon, polygon});
        if (row.refusal) {
            wgtest::expectNamedError([&] { rt::callMethod(world, "step", {0.01, 3, 3}); }, row.refusal);
        } else {
            // The rebuild was ignored during pairing, so the step raises nothing and the pair gets
            // its one contact.
            rt::callMethod(world, "step", {0.01, 3, 3});
            EXPECT_EQ(rt::callMethod(world, "getContactCount", {}).toInt(), 1);
        }
        // A world left locked by the error would refuse the destroyBody calls below.
        EXPECT_FALSE(rt::toFlag(rt::callMethod(world, "isLocked", {})));
        EXPECT_TRUE(wgtest::contactGraphWhole(worldOf(world)));
        // Outside the pairing walk the same call does take effect. Without it the next steps could
        // run the row's act again.
        rt::callMethod(factory, "initializeRegisters", {});
        for (const auto& b : {lower, upper}) {
            rt::callMethod(world, "step", {0.01, 3, 3});
            rt::callMethod(world, "destroyBody", {b});
            EXPECT_TRUE(wgtest::contactGraphWhole(worldOf(world)));
        }
        rt::callMethod(world, "step", {0.01, 3, 3});
    }
}

// A destruction function runs once the contact is pooled, while the world walks its contacts: what
// would change the world under that walk does nothing or fails naming the member.
TEST(PhContactFactoryByName, ADestructionFunctionCannotChangeTheWorldUnderItsWalk) {
    registerPhysicsClasses();
    const int polygon = rt::getStatic(*rt::findClass("physics.collision.shapes.PhShape"), "e_polygonShape").toInt();
    struct Row {
        const char* what;
        std::function<void(const rt::Ref<rt::Object>& world)> act;
        const char* refusal;
    };
    const std::vector<Row> rows = {
        {"steps the world", [](auto& w) { rt::callMethod(w, "step", {1.0 / 60, 8, 3}); }, "PhWorld.step"},
        {"creates a body",
         [](auto& w) { rt::callMethod(w, "createBody", {make("physics.dynamics.PhBodyDef")}); }, "PhWorld.createBody"},
        {"rebuilds the registers",
         [](auto& w) {
             auto manager = rt::getField(w, "m_contactManager").object();
             rt::callMethod(rt::getField(manager, "m_contactFactory").object(), "initializeRegisters", {});
         },
         nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        auto world = make("physics.dynamics.PhWorld", {vec(0, -10), true});
        auto ground = boxBody(world, 0, 0, 0);
        auto box = boxBody(world, 2, 0, 0.99);
        for (int i = 0; i < 3; ++i) rt::callMethod(world, "step", {1.0 / 60, 8, 3});
        ASSERT_EQ(rt::callMethod(world, "getContactCount", {}).toInt(), 1);
        auto factory = rt::getField(rt::getField(world, "m_contactManager").object(), "m_contactFactory").object();
        // The contact between box and ground was made before this function is registered, yet its
        // end calls it: the destruction function is the one registered when the contact ends, not
        // when it was made.
        rt::Function destroy([&](const rt::Args&) {
            row.act(world);
            return rt::Dynamic();
        });
        rt::Function create([](const rt::Args&) { return rt::Dynamic(newOf("physics.dynamics.contacts.PhPolygonContact")); });
        rt::callMethod(factory, "addType", {create, destroy, polygon, polygon});
        const int bodies = rt::callMethod(world, "getBodyCount", {}).toInt();
        // The error comes out while the ground's contact is being ended, before the body is
        // removed, so the count is unchanged and the same call can be made again. In the row
        // without a refusal the function stays registered and the single call below has to succeed
        // with it in place.
        if (row.refusal) {
            // The body stays, and is destroyed once the function is gone.
            wgtest::expectNamedError([&] { rt::callMethod(world, "destroyBody", {ground}); }, row.refusal);
            EXPECT_EQ(rt::callMethod(world, "getBodyCount", {}).toInt(), bodies);
            rt::callMethod(factory, "initializeRegisters", {});
        }
        rt::callMethod(world, "destroyBody", {ground});
        EXPECT_EQ(rt::callMethod(world, "getBodyCount", {}).toInt(), bodies - 1);
        EXPECT_TRUE(wgtest::contactGraphWhole(worldOf(world)));
        rt::callMethod(world, "step", {1.0 / 60, 8, 3});
        // With the ground gone the box has no contact left, so a destruction function still
        // registered is not called here.
        rt::callMethod(world, "destroyBody", {box});
        rt::callMethod(world, "step", {1.0 / 60, 8, 3});
        EXPECT_TRUE(wgtest::contactGraphWhole(worldOf(world)));
    }
}

// A pooled contact is chained into its pool: by name it is not reset, so the pool stays whole.
TEST(PhContactFactoryByName, APooledContactIsNotResetByName) {
    registerPhysicsClasses();
    auto world = make("physics.dynamics.PhWorld", {vec(0, -10), false});
    const rt::Dynamic a = rt::callMethod(boxBody(world, 0, 0, 0), "getFixtureList", {});
    const rt::Dynamic b = rt::callMethod(boxBody(world, 2, 0, 0.9), "getFixtureList", {});
    // A factory of the test's own, separate from the world's, so its pool holds just the two
    // contacts made here.
    auto factory = make("physics.dynamics.contacts.PhContactFactory");
    auto first = rt::callMethod(factory, "create", {a, b}).object();
    auto second = rt::callMethod(factory, "create", {a, b}).object();
    rt::callMethod(factory, "destroy", {first});
    rt::callMethod(factory, "destroy", {second});
    // The second contact went into the pool last, so it heads the chain and leads to the first. A
    // reset that cleared that link would lose the first one.
    wgtest::expectNamedError([&] { rt::callMethod(second, "reset", {a, b}); }, "PhContact.reset");
    // The pool gives back the contact it took last: second, then first. Getting both in this order
    // shows that the chain survived the refused reset.
    EXPECT_EQ(rt::callMethod(factory, "create", {a, b}).object(), second);
    EXPECT_EQ(rt::callMethod(factory, "create", {a, b}).object(), first);
    rt::callMethod(world, "step", {0.01, 3, 3});
}

// By name a step's iteration counts are bounded: each walks the whole island.
TEST(PhContactFactoryByName, HugeIterationCountsAreRefused) {
    registerPhysicsClasses();
    auto world = make("physics.dynamics.PhWorld", {vec(0, -10), false});
    boxBody(world, 2, 0, 0);
    wgtest::expectNamedError([&] { rt::callMethod(world, "step", {1e300, 2147483647, -1e300}); }, "PhWorld.step");
    // solve takes a ready-made time step and so does not pass through step's arguments; it needs a
    // bound of its own, tried here with 1 << 30, or 1073741824, velocity iterations.
    auto step = make("physics.dynamics.PhTimeStep");
    rt::setField(step, "dt", 0.01);
    rt::setField(step, "velocityIterations", 1 << 30);
    wgtest::expectNamedError([&] { rt::callMethod(world, "solve", {step}); }, "PhWorld.solve");
    // Ordinary counts are still accepted, so the two refusals left the world usable.
    rt::callMethod(world, "step", {0.01, 8, 3});
}

} // namespace
} // namespace physics::dynamics::factorybyname
