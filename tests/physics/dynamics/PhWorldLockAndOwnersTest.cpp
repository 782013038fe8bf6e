#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ExpectNamedError.h"
#include "physics/MadeByName.h"
#include "physics/PhysicsClasses.h"
#include "physics/dynamics/PhBody.h"
#include "physics/dynamics/PhContactFilter.h"
#include "physics/dynamics/PhContactImpulse.h"
#include "physics/dynamics/PhContactListener.h"
#include "physics/dynamics/PhWorld.h"
#include "physics/dynamics/contacts/PhContact.h"
#include "physics/dynamics/controllers/PhController.h"
#include "physics/dynamics/joints/PhJoint.h"
#include "physics/dynamics/joints/PhRevoluteJointDef.h"
#include "runtime/Class.h"
#include "runtime/Convert.h"
#include "runtime/Reflect.h"
#include "runtime/TextError.h"

// A world's lock is a depth it keeps: nothing run inside a step (another step of it, a flags write
// by name) ends it. A step of one world changes nothing another world's step uses, and a world
// links only its own live objects.
namespace physics::dynamics::worldlockandowners {
namespace {

using common::math::PhVec2;
using wgtest::expectNamedError;
using wgtest::make;
using wgtest::vec;

rt::Dynamic call(const rt::Ref<rt::Object>& o, const char* member, const rt::Args& args = {}) {
    return rt::callMethod(o, member, args);
}

rt::Ref<rt::Object> body(const rt::Ref<rt::Object>& world, const char* type, double x, double y, double half) {
    auto def = make("physics.dynamics.PhBodyDef");
    rt::setField(def, "type", rt::getStatic(*rt::findClass("physics.dynamics.PhBody"), type));
    rt::setField(def, "position", vec(x, y));
    auto b = call(world, "createBody", {def}).object();
    if (half > 0) wgtest::addBox(b, half, half);
    return b;
}

rt::Ref<rt::Object> newWorld() {
    registerPhysicsClasses();
    return make("physics.dynamics.PhWorld", {vec(0, -10), false});
}

PhWorld& cxx(const rt::Ref<rt::Object>& world) { return static_cast<PhWorld&>(*world); }

void step(const rt::Ref<rt::Object>& world) { call(world, "step", {1.0 / 60, 8, 3}); }

int polygonType() { return rt::getStatic(*rt::findClass("physics.collision.shapes.PhShape"), "e_polygonShape").toInt(); }

// A filter that lets every pair go once armed.
struct Refusing : PhContactFilter {
    bool armed = false;
    bool shouldCollide(PhFixture* a, PhFixture* b) override { return !armed && PhContactFilter::shouldCollide(a, b); }
};

// Runs a function of the test at every step of its world, before the islands are solved.
struct Hook : controllers::PhController {
    std::function<void()> run;
    void step(const PhTimeStep&) override {
        if (run) run();
    }
};

// A contact's destruction function given by name, running inside the step, steps the same world
// again (as the engine's update called by name does): the outer step stays locked, so a body is
// not destroyed under it.
TEST(PhWorldLockAndOwners, AStepInsideItsOwnWorldsCallOutLeavesTheWorldLocked) {
    auto world = newWorld();
    body(world, "ph_staticBody", 0, 0, 1);
    auto box = body(world, "ph_dynamicBody", 0, 1.45, 0.5);
    auto victim = body(world, "ph_dynamicBody", 20, 5, 0.5);
    step(world);
    ASSERT_EQ(call(world, "getContactCount").toInt(), 1);

    bool armed = true, lockedAfter = false;
    std::string refusal;
    rt::Function create([](const rt::Args&) {
        return rt::callStatic(*rt::findClass("physics.dynamics.contacts.PhPolygonContact"), "create", {});
    });
    rt::Function destroy([&](const rt::Args&) {
        if (!armed) return rt::Dynamic();
        armed = false;
        cxx(world).step(1.0 / 60, 8, 3);
        lockedAfter = cxx(world).isLocked();
        try {
            call(world, "destroyBody", {victim});
        } catch (const rt::TextError& e) {
            refusal = e.message();
        }
        return rt::Dynamic();
    });
    auto manager = rt::getField(world, "m_contactManager").object();
    call(rt::getField(manager, "m_contactFactory").object(), "addType", {create, destroy, polygonType(), polygonType()});
    // The pair is refused at this step's collide: its contact is destroyed inside the step.
    Refusing filter;
    cxx(world).setContactFilter(&filter);
    filter.armed = true;
    cxx(world).getContactList()->flagForFiltering();
    const PhVec2 before = static_cast<PhBody&>(*box).getPosition();
    step(world);
    EXPECT_FALSE(armed) << "the destruction function ran";
    EXPECT_TRUE(lockedAfter);
    EXPECT_NE(refusal.find("PhWorld.destroyBody: the world is locked"), std::string::npos) << refusal;
    EXPECT_EQ(call(world, "getBodyCount").toInt(), 4);
    EXPECT_FALSE(cxx(world).isLocked());
    // One step, not two: the inner one did nothing.
    EXPECT_NEAR(static_cast<PhBody&>(*box).getLinearVelocity().y, -10.0 / 60, 1e-9);
    EXPECT_LT(static_cast<PhBody&>(*box).getPosition().y, before.y);
    cxx(world).setContactFilter(&PhContactFilter::ph_defaultFilter);
    for (int i = 0; i < 3; ++i) step(world);
}

// In C++ too: a step begun while its world is locked does nothing, and the lock is as it was after
// it, however the scopes that hold it nest; by name it is refused with the runtime's error.
TEST(PhWorldLockAndOwners, AStepBegunWhileItsWorldIsLockedDoesNothing) {
    auto world = newWorld();
    auto faller = body(world, "ph_dynamicBody", 0, 10, 0.5);
    PhBody& b = static_cast<PhBody&>(*faller);
    PhWorld& w = cxx(world);
    {
        PhWorld::ScopedLock outer(&w);
        {
            PhWorld::ScopedLock inner(&w);
            w.step(1.0 / 60, 8, 3);
            EXPECT_TRUE(w.isLocked());
        }
        EXPECT_TRUE(w.isLocked()) << "an inner scope's end keeps the outer lock";
        w.step(1.0 / 60, 8, 3);
        EXPECT_TRUE(w.isLocked());
        expectNamedError([&] { step(world); }, "PhWorld.step: the world is locked");
        EXPECT_EQ(b.getPosition(), PhVec2(0, 10));
        EXPECT_EQ(b.getLinearVelocity(), PhVec2(0, 0));
    }
    EXPECT_FALSE(w.isLocked());
    step(world);
    EXPECT_LT(b.getPosition().y, 10);
}

// The flags read by name with the lock, and written by name they leave the lock as it was and a
// new fixture's pairs still to be found.
TEST(PhWorldLockAndOwners, FlagsWrittenByNameLeaveTheLockAsItWas) {
    auto world = newWorld();
    EXPECT_EQ(rt::getField(world, "m_flags").toInt(), 0);
    rt::setField(world, "m_flags", PhWorld::e_locked);
    EXPECT_FALSE(call(world, "isLocked").toFlag());
    EXPECT_NE(body(world, "ph_dynamicBody", 5, 5, 0), nullptr) << "an unlocked world makes bodies";
    {
        PhWorld::ScopedLock lock(&cxx(world));
        EXPECT_EQ(cxx(world).m_flags & PhWorld::e_locked, 0) << "the lock is not a bit of the flags";
        expectNamedError([&] { rt::setField(world, "m_flags", 0); }, "PhWorld.m_flags: the world is locked");
        EXPECT_TRUE(cxx(world).isLocked());
    }
    EXPECT_FALSE(cxx(world).isLocked());

    // A box made resting on the ground: its pair is found as the step begins, so it touches at once.
    body(world, "ph_staticBody", 0, 0, 1);
    body(world, "ph_dynamicBody", 0, 1.45, 0.5);
    rt::setField(world, "m_flags", 0);
    EXPECT_EQ(rt::getField(world, "m_flags").toInt() & PhWorld::e_newFixture, PhWorld::e_newFixture);
    step(world);
    ASSERT_NE(cxx(world).getContactList(), nullptr);
    EXPECT_TRUE(cxx(world).getContactList()->isTouching());
}

// Something run inside world A's step (its controller here, as a listener may) steps world B or
// writes the class-wide step scratch by name: A's step solves with its own parameters.
TEST(PhWorldLockAndOwners, WhatRunsInsideAStepChangesNothingTheStepUses) {
    struct Row {
        const char* what;
        std::function<void(const rt::Ref<rt::Object>& other)> inside;
    };
    auto scratch = [](const char* name) {
        return rt::getStatic(*rt::findClass("physics.dynamics.PhWorld"), name).object();
    };
    const Row rows[] = {
        {"nothing", [](const rt::Ref<rt::Object>&) {}},
        {"another world stepped", [](const rt::Ref<rt::Object>& other) { call(other, "step", {0.5, 8, 3}); }},
        {"s_timestep2 written by name",
         [&](const rt::Ref<rt::Object>&) {
             rt::setField(scratch("s_timestep2"), "velocityIterations", INT_MAX);
             rt::setField(scratch("s_timestep2"), "positionIterations", INT_MAX);
             rt::setField(scratch("s_timestep2"), "dt", 0.5);
         }},
        {"s_timestep written by name",
         [&](const rt::Ref<rt::Object>&) { rt::setField(scratch("s_timestep"), "velocityIterations", INT_MAX); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        auto a = newWorld();
        call(a, "setContinuousPhysics", {true});
        body(a, "ph_staticBody", 0, 0, 1);
        body(a, "ph_dynamicBody", 0, 1.45, 0.5);
        auto faller = body(a, "ph_dynamicBody", 10, 10, 0.5);
        auto b = newWorld();
        body(b, "ph_dynamicBody", 0, 0, 0.5);
        auto hook = std::make_shared<Hook>();
        call(a, "addController", {hook});
        hook->run = [&] { row.inside(b); };
        for (int i = 0; i < 2; ++i) call(a, "step", {1.0 / 60, 8, 3});
        EXPECT_NEAR(static_cast<PhBody&>(*faller).getLinearVelocity().y, -20.0 / 60, 1e-9);
        EXPECT_NEAR(cxx(a).m_inv_dt0, 60, 1e-9);
    }
}

// A time step given by name is checked once and solved as it was then: a listener that writes it
// in the middle of the solve changes nothing (the next island would loop for good). The solve runs
// locked, as in a step.
TEST(PhWorldLockAndOwners, AStepGivenByNameIsSolvedAsItWasChecked) {
    auto world = newWorld();
    body(world, "ph_staticBody", 0, 0, 10);
    body(world, "ph_dynamicBody", -5, 10.45, 0.5);
    body(world, "ph_dynamicBody", 5, 10.45, 0.5);
    step(world);
    auto params = make("physics.dynamics.PhTimeStep");
    rt::setField(params, "dt", 1.0 / 60);
    rt::setField(params, "inv_dt", 60.0);
    rt::setField(params, "velocityIterations", 8);
    rt::setField(params, "positionIterations", 3);
    // It also tries what the step's lock refuses: the world stepped, a body of the next island ended.
    struct Writer : rt::Object, PhContactListener {
        rt::Ref<rt::Object> params, world, body;
        int reports = 0;
        std::vector<std::string> refusals;
        void postSolve(contacts::PhContact*, const PhContactImpulse&) override {
            ++reports;
            rt::setField(params, "velocityIterations", INT_MAX);
            rt::setField(params, "positionIterations", INT_MAX);
            for (auto act : {+[](Writer& w) { step(w.world); },
                             +[](Writer& w) { call(w.world, "destroyBody", {w.body}); }}) {
                try {
                    act(*this);
                } catch (const rt::TextError& e) {
                    refusals.push_back(e.message());
                }
            }
        }
    };
    auto listener = std::make_shared<Writer>();
    listener->params = params;
    listener->world = world;
    // The list's head seeds the first island; the body after it, the second.
    listener->body = call(call(world, "getBodyList").object(), "getNext").object();
    call(world, "setContactListener", {rt::Ref<rt::Object>(listener)});
    call(world, "solve", {params});
    EXPECT_EQ(listener->reports, 2) << "one report an island";
    ASSERT_EQ(listener->refusals.size(), 4u);
    for (const std::string& r : listener->refusals) EXPECT_NE(r.find(": the world is locked"), std::string::npos) << r;
    EXPECT_EQ(call(world, "getBodyCount").toInt(), 4);
    EXPECT_FALSE(cxx(world).isLocked());
    listener->world = listener->body = nullptr;
    for (int i = 0; i < 3; ++i) step(world);
}

// Two worlds, each with a ground, a body on a hinge to it and a second one on a slider.
struct Owner {
    rt::Ref<rt::Object> world, ground, a, b, hinge, slider;
    Owner() {
        world = newWorld();
        ground = call(world, "getGroundBody").object();
        a = body(world, "ph_dynamicBody", 0, 2, 0.5);
        b = body(world, "ph_dynamicBody", 3, 2, 0.5);
        auto h = make("physics.dynamics.joints.PhRevoluteJointDef");
        call(h, "initialize", {ground, a, vec(0, 2)});
        hinge = call(world, "createJoint", {h}).object();
        auto s = make("physics.dynamics.joints.PhPrismaticJointDef");
        call(s, "initialize", {ground, b, vec(3, 2), vec(0, 1)});
        slider = call(world, "createJoint", {s}).object();
    }
    rt::Ref<rt::Object> gear(const rt::Ref<rt::Object>& j1, const rt::Ref<rt::Object>& j2) const {
        auto def = make("physics.dynamics.joints.PhGearJointDef");
        rt::setField(def, "bodyA", a);
        rt::setField(def, "bodyB", b);
        rt::setField(def, "joint1", j1);
        rt::setField(def, "joint2", j2);
        return def;
    }
};

// A gear, a controller or a definition that names another world's object, or one already ended,
// is refused by name (null in C++) and linked nowhere; then both worlds step, one goes, the other
// runs on and ends its bodies.
TEST(PhWorldLockAndOwners, AWorldLinksOnlyItsOwnLiveObjects) {
    struct Row {
        const char* what;
        std::function<void(Owner& mine, Owner& theirs)> link;
        const char* error;
    };
    const Row rows[] = {
        {"gear of another world's joints",
         [](Owner& mine, Owner& theirs) { call(mine.world, "createJoint", {mine.gear(theirs.hinge, theirs.slider)}); },
         "PhWorld.createJoint: a joint the gear couples is not one of this world's"},
        {"gear of one joint of each",
         [](Owner& mine, Owner& theirs) { call(mine.world, "createJoint", {mine.gear(mine.hinge, theirs.slider)}); },
         "PhWorld.createJoint: a joint the gear couples"},
        {"gear of a hinge whose body was destroyed",
         [](Owner& mine, Owner&) {
             auto lost = body(mine.world, "ph_dynamicBody", -3, 2, 0.5);
             auto h = make("physics.dynamics.joints.PhRevoluteJointDef");
             call(h, "initialize", {mine.ground, lost, vec(-3, 2)});
             auto hinge = call(mine.world, "createJoint", {h}).object();
             call(mine.world, "destroyBody", {lost});
             call(mine.world, "createJoint", {mine.gear(hinge, mine.slider)});
         },
         "PhWorld.createJoint: a joint the gear couples"},
        {"definition of another world's body",
         [](Owner& mine, Owner& theirs) {
             auto d = make("physics.dynamics.joints.PhDistanceJointDef");
             call(d, "initialize", {mine.a, theirs.a, vec(0, 2), vec(0, 2)});
             call(mine.world, "createJoint", {d});
         },
         "PhWorld.createJoint: a body of the definition is not one of this world's"},
        {"controller given another world's body",
         [](Owner& mine, Owner& theirs) {
             auto c = make("physics.dynamics.controllers.PhController");
             call(mine.world, "addController", {c});
             call(c, "addBody", {theirs.a});
         },
         "PhController.addBody: the body is not a live one"},
        {"controller holding another world's body added",
         [](Owner& mine, Owner& theirs) {
             auto c = make("physics.dynamics.controllers.PhController");
             call(c, "addBody", {theirs.a});
             call(mine.world, "addController", {c});
         },
         "PhWorld.addController: a body of the controller is not one of this world's"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        auto mine = std::make_unique<Owner>();
        auto theirs = std::make_unique<Owner>();
        expectNamedError([&] { row.link(*mine, *theirs); }, row.error);
        EXPECT_EQ(call(mine->world, "getJointCount").toInt(), 2);
        EXPECT_EQ(call(theirs->world, "getJointCount").toInt(), 2);
        EXPECT_EQ(static_cast<PhBody&>(*theirs->a).m_controllerList, nullptr);
        for (int i = 0; i < 3; ++i) {
            step(mine->world);
            step(theirs->world);
        }
        theirs.reset();
        for (int i = 0; i < 3; ++i) step(mine->world);
        call(mine->world, "drawDebugData");
        call(mine->world, "destroyBody", {mine->a});
        call(mine->world, "destroyBody", {mine->b});
        EXPECT_EQ(call(mine->world, "getJointCount").toInt(), 0);
    }

    // In C++ the world makes no such joint.
    Owner mine, theirs;
    auto def = std::static_pointer_cast<joints::PhJointDef>(mine.gear(theirs.hinge, theirs.slider));
    EXPECT_EQ(cxx(mine.world).createJoint(*def), nullptr);
    EXPECT_EQ(cxx(mine.world).getJointCount(), 2);
}

// A body's joint loop ends whatever destroyJoint does with the joint it meets: here one of no
// world, which the world does not destroy, linked into the body's list by hand.
TEST(PhWorldLockAndOwners, DestroyBodyEndsPastAJointTheWorldDoesNotDestroy) {
    auto world = newWorld();
    PhWorld& w = cxx(world);
    auto held = body(world, "ph_dynamicBody", 0, 2, 0.5);
    PhBody* b = &static_cast<PhBody&>(*held);
    joints::PhRevoluteJointDef def;
    def.initialize(w.getGroundBody()->selfRef<PhBody>(), b->selfRef<PhBody>(), PhVec2(0, 2));
    rt::Ref<joints::PhJoint> stray = joints::PhJoint::create(def, rt::Dynamic());
    ASSERT_NE(stray, nullptr);
    stray->m_edgeB.joint = stray.get();
    stray->m_edgeB.other = w.getGroundBody();
    stray->m_edgeB.next = b->m_jointList;
    b->m_jointList = &stray->m_edgeB;
    const int32_t bodies = w.getBodyCount();
    w.destroyBody(b);
    EXPECT_EQ(w.getBodyCount(), bodies - 1);
    EXPECT_EQ(b->m_world, nullptr);
    step(world);
}

} // namespace
} // namespace physics::dynamics::worldlockandowners
