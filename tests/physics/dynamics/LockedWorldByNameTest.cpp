#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ContactGraphWhole.h"
#include "ExpectNamedError.h"
#include "physics/MadeByName.h"
#include "physics/PhysicsClasses.h"
#include "physics/dynamics/PhWorld.h"
#include "runtime/Class.h"
#include "runtime/Convert.h"
#include "runtime/Reflect.h"

// A world locked for its step takes by name only what its objects' registrations say may run
// there; every by-name call on one of its objects holds the world for the call's length.
namespace physics::dynamics::lockedbyname {
namespace {

using wgtest::make;
using wgtest::vec;

rt::Dynamic call(const rt::Ref<rt::Object>& o, const char* member, const rt::Args& args = {}) {
    return rt::callMethod(o, member, args);
}

using wgtest::body;
using wgtest::boxShape;
using wgtest::fixture;

rt::Ref<rt::Object> jointDef(const char* kind, const rt::Args& init) {
    auto d = make((std::string("physics.dynamics.joints.") + kind).c_str());
    if (!init.empty()) call(d, "initialize", init);
    // Joined bodies still touch, so the world keeps a contact of every kind.
    rt::setField(d, "collideConnected", true);
    return d;
}

// One object of every class of a world that has one: contacts of all five kinds, a joint of
// each kind, the world's parts and the edges of its graphs.
struct LockedWorld {
    rt::Ref<rt::Object> world;
    std::vector<rt::Ref<rt::Object>> objects;

    LockedWorld() {
        world = make("physics.dynamics.PhWorld", {vec(0, -10), true});
        auto ground = body(world, "ph_staticBody", 0, 0);
        fixture(ground, boxShape(10, 0.5));
        fixture(ground, make("physics.collision.shapes.PhEdgeShape", {vec(-10, 0.5), vec(10, 0.5)}));
        auto d1 = body(world, "ph_dynamicBody", 0, 1);
        fixture(d1, boxShape(0.5, 0.5));
        fixture(d1, make("physics.collision.shapes.PhCircleShape", {0.5}));
        auto d2 = body(world, "ph_dynamicBody", 0, 2);
        fixture(d2, make("physics.collision.shapes.PhCircleShape", {0.5}));
        auto d3 = body(world, "ph_dynamicBody", -3, 1);
        fixture(d3, boxShape(0.5, 0.5));
        auto d4 = body(world, "ph_dynamicBody", 3, 1);
        fixture(d4, boxShape(0.5, 0.5));

        auto revolute = call(world, "createJoint", {jointDef("PhRevoluteJointDef", {ground, d3, vec(-3, 1)})});
        auto prismatic =
            call(world, "createJoint", {jointDef("PhPrismaticJointDef", {ground, d4, vec(3, 1), vec(0, 1)})});
        auto gear = jointDef("PhGearJointDef", {});
        rt::setField(gear, "bodyA", d3);
        rt::setField(gear, "bodyB", d4);
        rt::setField(gear, "joint1", revolute);
        rt::setField(gear, "joint2", prismatic);
        auto mouse = jointDef("PhMouseJointDef", {});
        rt::setField(mouse, "bodyA", ground);
        rt::setField(mouse, "bodyB", d4);
        rt::setField(mouse, "target", vec(3, 1.2));
        const rt::Ref<rt::Object> defs[] = {
            gear,
            mouse,
            jointDef("PhDistanceJointDef", {d3, d4, vec(-3, 1), vec(3, 1)}),
            jointDef("PhPulleyJointDef", {d3, d4, vec(-3, 5), vec(3, 5), vec(-3, 1), vec(3, 1), 1.0}),
            jointDef("PhLineJointDef", {d1, d3, vec(0, 1), vec(1, 0)}),
            jointDef("PhWeldJointDef", {d3, d4, vec(0, 1)}),
            jointDef("PhFrictionJointDef", {ground, d1, vec(0, 0.5)}),
        };
        objects = {world, d1, revolute.object(), prismatic.object()};
        for (const auto& d : defs) objects.push_back(call(world, "createJoint", {d}).object());
        auto controller = make("physics.dynamics.controllers.PhController");
        call(world, "addController", {controller});
        call(controller, "addBody", {d1});
        for (int i = 0; i < 3; ++i) call(world, "step", {1.0 / 60, 8, 3});

        std::set<std::string> kinds;
        for (rt::Dynamic c = call(world, "getContactList"); c.isObject() && c.object(); c = call(c.object(), "getNext")) {
            if (kinds.insert(c.object()->className()).second) objects.push_back(c.object());
        }
        auto manager = rt::getField(world, "m_contactManager").object();
        auto broadPhase = rt::getField(manager, "m_broadPhase").object();
        auto d1Fixture = call(d1, "getFixtureList").object();
        const rt::Dynamic parts[] = {
            d1Fixture,
            call(d1, "getContactList"),
            call(d3, "getJointList"),
            call(d1, "getControllerList"),
            controller,
            manager,
            broadPhase,
            rt::getField(broadPhase, "m_tree"),
            rt::getField(d1Fixture, "m_proxy"),
            rt::getField(manager, "m_contactFactory"),
            rt::getField(world, "m_island"),
            rt::getField(world, "m_contactSolver"),
        };
        for (const auto& p : parts) objects.push_back(p.object());
    }
    PhWorld& phWorld() const { return *std::static_pointer_cast<PhWorld>(world); }
};

bool lockedError(const std::function<void()>& access) {
    try {
        access();
    } catch (const rt::TextError& e) {
        return e.message().find("the world is locked") != std::string::npos;
    }
    return false;
}

// Every member of every class that walks a world, called or written by name while the world is
// locked, is refused exactly when its registration does not mark it, so a member added later is
// refused until its registration says otherwise.
TEST(LockedWorldByName, EveryWorldObjectTakesOnlyItsMarkedMembersWhileLocked) {
    registerPhysicsClasses();
    LockedWorld w;
    std::vector<std::string> uncovered;
    for (const std::string& name : rt::classNames()) {
        const rt::Class* c = rt::findClass(name);
        if (!c->ownerFinder()) continue;
        bool covered = false;
        for (const auto& o : w.objects) covered = covered || (o && o->getClass()->isA(c));
        if (!covered) uncovered.push_back(name);
    }
    EXPECT_TRUE(uncovered.empty()) << "no object of " << ::testing::PrintToString(uncovered);

    // Settings the marked members change for every world, put back after.
    const bool warmStarting = PhWorld::m_warmStarting;
    const bool continuous = PhWorld::m_continuousPhysics;
    std::set<const rt::Object*> seen;
    {
        PhWorld::ScopedLock lock(&w.phWorld());
        for (const auto& o : w.objects) {
            ASSERT_NE(o, nullptr);
            if (!seen.insert(o.get()).second) continue;
            const rt::Class* c = o->getClass();
            for (const std::string& m : c->methodNames()) {
                const bool marked = c->findMethod(m)->runsLocked;
                EXPECT_EQ(lockedError([&] { call(o, m.c_str()); }), !marked) << c->name() << "." << m;
            }
            for (const std::string& f : c->fieldNames()) {
                const rt::FieldInfo* info = c->findField(f);
                if (!info->set) continue;
                const rt::Dynamic now = rt::getField(o, f);
                EXPECT_EQ(lockedError([&] { rt::setField(o, f, now); }), !info->runsLocked) << c->name() << "." << f;
            }
            ASSERT_TRUE(w.phWorld().isLocked()) << "a member let go of the lock: " << c->name();
        }
    }
    PhWorld::m_warmStarting = warmStarting;
    PhWorld::m_continuousPhysics = continuous;
    EXPECT_TRUE(wgtest::contactGraphWhole(w.phWorld()));
    call(w.world, "step", {1.0 / 60, 8, 3});
}

int polygonType() {
    return rt::getStatic(*rt::findClass("physics.collision.shapes.PhShape"), "e_polygonShape").toInt();
}

// PhContactManager.addPair by name runs its creation function with the world locked, as a step
// does: a function that would take a body of the pair out of the broad phase is refused.
TEST(LockedWorldByName, AddPairByNameRunsItsCreationFunctionLocked) {
    registerPhysicsClasses();
    auto world = make("physics.dynamics.PhWorld", {vec(0, -10), false});
    auto lower = body(world, "ph_dynamicBody", 0, 0);
    fixture(lower, boxShape(0.5, 0.5));
    auto upper = body(world, "ph_dynamicBody", 0, 0.9);
    fixture(upper, boxShape(0.5, 0.5));
    auto manager = rt::getField(world, "m_contactManager").object();
    bool lockedInside = false;
    std::string refusal;
    rt::Function create([&](const rt::Args&) {
        lockedInside = call(world, "isLocked").toFlag();
        try {
            call(upper, "setActive", {false});
        } catch (const rt::TextError& e) {
            refusal = e.message();
        }
        return rt::callStatic(*rt::findClass("physics.dynamics.contacts.PhPolygonContact"), "create", {});
    });
    call(rt::getField(manager, "m_contactFactory").object(), "addType", {create, rt::Dynamic(), polygonType(), polygonType()});
    call(manager, "addPair", {call(lower, "getFixtureList"), call(upper, "getFixtureList")});
    EXPECT_TRUE(lockedInside);
    EXPECT_NE(refusal.find("PhBody.setActive: the world is locked"), std::string::npos) << refusal;
    EXPECT_FALSE(call(world, "isLocked").toFlag());
    EXPECT_TRUE(call(upper, "isActive").toFlag());
    EXPECT_EQ(call(world, "getContactCount").toInt(), 1);
    for (int i = 0; i < 3; ++i) call(world, "step", {1.0 / 60, 8, 3});
    EXPECT_TRUE(wgtest::contactGraphWhole(*std::static_pointer_cast<PhWorld>(world)));
}

// A call by name on a world's object holds its world: a destruction function that lets go of
// the last hold on the world finds it alive until the call returns.
TEST(LockedWorldByName, ACallOnAWorldObjectHoldsItsWorldForTheCall) {
    registerPhysicsClasses();
    struct Row {
        const char* what;
        std::function<void(const rt::Ref<rt::Object>& world, const rt::Ref<rt::Object>& a,
                           const rt::Ref<rt::Object>& b)>
            act;
    };
    const Row rows[] = {
        {"setActive", [](auto&, auto& a, auto&) { call(a, "setActive", {false}); }},
        {"DestroyFixture", [](auto&, auto& a, auto&) { call(a, "DestroyFixture", {call(a, "getFixtureList")}); }},
        {"merge", [](auto&, auto& a, auto& b) { call(a, "merge", {b}); }},
        {"step", [](auto& w, auto& a, auto&) {
             call(a, "setPosition", {vec(40, 40)});
             call(w, "step", {1.0 / 60, 8, 3});
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        auto world = make("physics.dynamics.PhWorld", {vec(0, -10), false});
        auto a = body(world, "ph_dynamicBody", 0, 0);
        fixture(a, boxShape(0.5, 0.5));
        auto b = body(world, "ph_dynamicBody", 0, 0.9);
        fixture(b, boxShape(0.5, 0.5));
        call(world, "step", {1.0 / 60, 8, 3});
        ASSERT_EQ(call(world, "getContactCount").toInt(), 1);
        std::weak_ptr<rt::Object> watch = world;
        rt::Ref<rt::Object> lastHold = world;
        int calls = 0;
        bool aliveAfterLettingGo = false;
        rt::Function destroy([&](const rt::Args&) {
            if (calls++ == 0) {
                lastHold = nullptr;
                aliveAfterLettingGo = !watch.expired();
            }
            return rt::Dynamic();
        });
        rt::Function create([](const rt::Args&) {
            return rt::callStatic(*rt::findClass("physics.dynamics.contacts.PhPolygonContact"), "create", {});
        });
        call(rt::getField(rt::getField(world, "m_contactManager").object(), "m_contactFactory").object(), "addType",
             {create, destroy, polygonType(), polygonType()});
        // The call is given the last hold itself, as a script gives a field it then clears.
        world = nullptr;
        row.act(lastHold, a, b);
        EXPECT_GE(calls, 1);
        EXPECT_TRUE(aliveAfterLettingGo);
        EXPECT_TRUE(watch.expired()); // let go once the call is over
    }
}

} // namespace
} // namespace physics::dynamics::lockedbyname
