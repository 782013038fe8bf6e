#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ContactGraphWhole.h"
#include "PhWorldFixture.h"
#include "physics/MadeByName.h"
#include "physics/PhysicsClasses.h"
#include "physics/dynamics/PhContactListener.h"
#include "physics/dynamics/PhFilterData.h"
#include "physics/dynamics/contacts/PhContact.h"
#include "runtime/Reflect.h"

// The settings of bodies, fixtures and contacts that a step takes up when it next comes to them
// run by name from a contact listener inside the step, and have their effect there.
namespace physics::dynamics::settingsinstep {
namespace {

using contacts::PhContact;

// Runs its hook, by name, from inside the step; an error it raises is kept for the test.
struct Listener : rt::Object, PhContactListener {
    std::function<void(PhContact*)> onBegin, onPreSolve;
    std::string error;
    void beginContact(PhContact* c) override { guarded(onBegin, c); }
    void preSolve(PhContact* c, const collision::PhManifold&) override { guarded(onPreSolve, c); }

private:
    void guarded(const std::function<void(PhContact*)>& hook, PhContact* c) {
        if (!hook) return;
        try {
            hook(c);
        } catch (const rt::TextError& e) {
            if (error.empty()) error = e.message();
        }
    }
};

class SettingsInsideAStep : public PhWorldTestBase {
protected:
    std::shared_ptr<Listener> listener = std::make_shared<Listener>();

    // A fresh world and listener (each case of a table starts from one).
    void SetUp() override {
        registerPhysicsClasses();
        world = std::make_shared<PhWorld>(PhVec2(0, -10), false);
        listener = std::make_shared<Listener>();
        world->m_contactManager.setContactListener(listener.get(), listener);
    }
};

rt::Ref<rt::Object> filterWithCategory(int32_t bits) {
    auto filter = std::make_shared<PhFilterData>();
    filter->categoryBits = bits;
    return filter;
}

bool flaggedForFiltering(const PhContact* c) { return (c->m_flags & PhContact::e_filterFlag) != 0; }

TEST_F(SettingsInsideAStep, EachRunsByNameFromAContactListenerAndTakesEffect) {
    struct Case {
        const char* receiver; // "body", "fixture" or "contact"
        const char* member;
        rt::Args args;
        bool write; // a field written, not a method called
        std::function<bool(const PhBody&, const PhFixture&, const PhContact&)> done;
    };
    const std::vector<Case> cases = {
        {"body", "setBullet", {true}, false, [](auto& b, auto&, auto&) { return b.isBullet(); }},
        {"body", "setSleepingAllowed", {false}, false, [](auto& b, auto&, auto&) { return !b.isSleepingAllowed() && b.isAwake(); }},
        {"body", "setFixedRotation", {true}, false, [](auto& b, auto&, auto&) { return b.isFixedRotation() && b.getInertia() == 0; }},
        {"body", "setPaused", {true}, false, [](auto& b, auto&, auto&) { return b.isPaused(); }},
        {"body", "setIgnoreGravity", {true}, false, [](auto& b, auto&, auto&) { return b.isIgnoringGravity(); }},
        {"body", "setAlwaysActive", {true}, false, [](auto& b, auto&, auto&) { return b.isAlwaysActive(); }},
        {"body", "setFriction", {0.25}, false, [](auto&, auto& f, auto&) { return f.getFriction() == 0.25; }},
        {"body", "setBounciness", {0.5}, false, [](auto&, auto& f, auto&) { return f.getRestitution() == 0.5; }},
        {"body", "setLinearDamping", {0.3}, false, [](auto& b, auto&, auto&) { return b.getLinearDamping() == 0.3; }},
        {"body", "setAngularDamping", {0.4}, false, [](auto& b, auto&, auto&) { return b.getAngularDamping() == 0.4; }},
        {"body", "groupID", {7}, true, [](auto& b, auto&, auto&) { return b.groupID == 7; }},
        {"fixture", "setSensor", {true}, false, [](auto&, auto& f, auto& c) { return f.isSensor() && c.isSensor(); }},
        {"fixture", "setFilterData", {filterWithCategory(2)}, false,
         [](auto&, auto& f, auto& c) { return f.m_filter.categoryBits == 2 && flaggedForFiltering(&c); }},
        // Only the value: the body's mass follows at its next reset, not inside the step.
        {"fixture", "setDensity", {3.0}, false, [](auto& b, auto& f, auto&) { return f.getDensity() == 3 && b.getMass() == 1; }},
        {"fixture", "setFriction", {0.7}, false, [](auto&, auto& f, auto&) { return f.getFriction() == 0.7; }},
        {"fixture", "setRestitution", {0.2}, false, [](auto&, auto& f, auto&) { return f.getRestitution() == 0.2; }},
        {"fixture", "groupID", {5}, true, [](auto&, auto& f, auto&) { return f.groupID == 5; }},
        {"contact", "setSensor", {true}, false, [](auto&, auto&, auto& c) { return c.isSensor(); }},
        {"contact", "flagForFiltering", {}, false, [](auto&, auto&, auto& c) { return flaggedForFiltering(&c); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.receiver) + "." + k.member);
        SetUp();
        ground();
        PhBody* b = body(PhBody::ph_dynamicBody, PhVec2(0, 1.52));
        PhFixture* f = box(b, 0.5, 0.5);
        ASSERT_EQ(b->getMass(), 1);
        PhContact* touched = nullptr;
        bool ran = false;
        listener->onBegin = [&](PhContact* c) {
            if (ran) return;
            ran = true;
            touched = c;
            ASSERT_TRUE(world->isLocked());
            const std::string receiver = k.receiver;
            const rt::Ref<rt::Object> target = receiver == "body"      ? rt::lockIfLive(b)
                                               : receiver == "fixture" ? rt::lockIfLive(f)
                                                                       : rt::lockIfLive(c);
            ASSERT_NE(target, nullptr);
            if (k.write) {
                rt::setField(target, k.member, k.args[0]);
            } else {
                rt::callMethod(target, k.member, k.args);
            }
        };
        for (int i = 0; i < 10 && !ran; ++i) world->step(1.0 / 60, 8, 3);
        ASSERT_TRUE(ran);
        EXPECT_EQ(listener->error, "");
        EXPECT_FALSE(world->isLocked());
        ASSERT_TRUE(rt::isLive(touched));
        EXPECT_TRUE(k.done(*b, *f, *touched));
        // The step it ran in, and the steps after, go on over a whole contact graph.
        for (int i = 0; i < 5; ++i) world->step(1.0 / 60, 8, 3);
        EXPECT_TRUE(wgtest::contactGraphWhole(*world));
        EXPECT_EQ(listener->error, "");
    }
}

// A one-way platform: the listener turns the platform into a sensor when a box meets it, or
// filters the pair out, and the box falls through; the platform turns solid again while the box
// is still inside it, from the next collide pass, which the step goes on with.
TEST_F(SettingsInsideAStep, AOneWayPlatformLetsABoxThroughAndTurnsSolidAgain) {
    for (const std::string way : {"sensor", "filter"}) {
        SCOPED_TRACE(way);
        SetUp();
        ground();
        PhBody* platform = body(PhBody::ph_staticBody, PhVec2(0, 3));
        PhFixture* deck = box(platform, 2, 0.1, 0);
        PhBody* falling = body(PhBody::ph_dynamicBody, PhVec2(0, 5));
        box(falling, 0.5, 0.5);
        // Resting on the ground far off: its contact is updated in every collide pass.
        PhBody* marker = body(PhBody::ph_dynamicBody, PhVec2(10, 1.5));
        box(marker, 0.5, 0.5);
        const rt::Ref<rt::Object> byName = rt::lockIfLive(deck);
        bool opened = false, closed = false;
        listener->onBegin = [&](PhContact* c) {
            if (opened || (c->getFixtureA() != deck && c->getFixtureB() != deck)) return;
            opened = true;
            if (way == "sensor") {
                rt::callMethod(byName, "setSensor", {true});
            } else {
                rt::setField(byName, "groupID", -1);
                rt::callMethod(byName, "setFilterData", {filterWithCategory(1)});
            }
        };
        listener->onPreSolve = [&](PhContact* c) {
            const bool markers = c->getFixtureA()->getBody() == marker || c->getFixtureB()->getBody() == marker;
            if (!opened || closed || !markers || falling->getPosition().y > 2.8) return;
            closed = true;
            if (way == "sensor") {
                rt::callMethod(byName, "setSensor", {false});
            } else {
                rt::setField(byName, "groupID", 3);
                rt::callMethod(byName, "setFilterData", {filterWithCategory(1)});
            }
        };
        for (int i = 0; i < 120 && !closed; ++i) {
            world->step(1.0 / 60, 8, 3);
            ASSERT_EQ(listener->error, "");
        }
        ASSERT_TRUE(opened);
        ASSERT_TRUE(closed);
        for (int i = 0; i < 60; ++i) {
            world->step(1.0 / 60, 8, 3);
            ASSERT_EQ(listener->error, "");
        }
        EXPECT_TRUE(std::isfinite(falling->getPosition().y));
        EXPECT_TRUE(wgtest::contactGraphWhole(*world));
    }
}

} // namespace
} // namespace physics::dynamics::settingsinstep
