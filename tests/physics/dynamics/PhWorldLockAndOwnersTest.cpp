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

} // namespace
} // namespace physics::dynamics::worldlockandowners
