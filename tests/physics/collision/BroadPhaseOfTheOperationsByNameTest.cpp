/*
 * Builds a small world whose broad phase is a forwarding wrapper, lets a two-fixture body settle
 * on the ground, then changes that body by name and watches whether anything sinks. The change
 * runs either directly between steps or through a one-shot contact listener that fires while the
 * world is stepping. Afterwards the test compares heights with the settled one, checks the contact
 * graph and matches the proxy count to the fixtures. Finally it empties the world to show that no
 * proxy is left behind.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "../dynamics/ContactGraphWhole.h"
#include "physics/MadeByName.h"
#include "physics/PhysicsClasses.h"
#include "physics/collision/IBroadPhase.h"
#include "physics/collision/PhDynamicTreeBroadPhase.h"
#include "physics/collision/shapes/PhPolygonShape.h"
#include "physics/dynamics/PhBody.h"
#include "physics/dynamics/PhBodyDef.h"
#include "physics/dynamics/PhContactListener.h"
#include "physics/dynamics/PhFixture.h"
#include "physics/dynamics/PhFixtureDef.h"
#include "physics/dynamics/PhWorld.h"
#include "physics/dynamics/contacts/PhContact.h"
#include "physics/common/math/PhVec2.h"
#include "runtime/Reflect.h"
#include "runtime/TextError.h"

// A broad phase of the interface's operations alone (it buffers a move only out of the fat box)
// under split, merge and moves made by name, outside a step and from a contact listener inside
// one: the proxies stay one a fixture, the contact graph whole, and a box resting on the ground
// keeps resting there.
namespace {

using namespace physics::collision;
using namespace physics::dynamics;
using physics::collision::shapes::PhPolygonShape;
using physics::common::math::PhVec2;

// Forwards the listed operations to a real tree but does not override touchProxy, so a call to
// that through the interface gets IBroadPhase's own version and not the one of the inner tree.
// Adding an override here would bypass the very path this test exercises.
class OperationsOnly : public IBroadPhase {
public:
    PhDynamicTreeBroadPhase inner;
    bool isEmpty() const override { return inner.isEmpty(); }
    PhDynamicTreeNode* createProxy(const PhAABB& aabb, const rt::Dynamic& u) override { return inner.createProxy(aabb, u); }
    void destroyProxy(PhDynamicTreeNode* p) override { inner.destroyProxy(p); }
    void moveProxy(PhDynamicTreeNode* p, const PhAABB& aabb, const PhVec2& d) override { inner.moveProxy(p, aabb, d); }
    bool testOverlap(PhDynamicTreeNode* a, PhDynamicTreeNode* b) const override { return inner.testOverlap(a, b); }
    const rt::Dynamic& getUserData(PhDynamicTreeNode* p) const override { return inner.getUserData(p); }
    PhAABB& getFatAABB(PhDynamicTreeNode* p) const override { return inner.getFatAABB(p); }
    int32_t getProxyCount() const override { return inner.getProxyCount(); }
    void updatePairs(const PairCallback& cb) override { inner.updatePairs(cb); }
    void query(const PhDynamicTree::QueryCallback& cb, const PhAABB& aabb) override { inner.query(cb, aabb); }
    void rayCast(const PhDynamicTree::RayCastCallback& cb, const PhRayCastInput& in) override { inner.rayCast(cb, in); }
    void validate() override {}
    void rebalance(int32_t n) override { inner.rebalance(n); }
};

// A contact listener that runs a stored action at the first preSolve after it is set, which places
// the action in the middle of a step.
struct Hook : rt::Object, PhContactListener {
    std::function<void()> once;
    void preSolve(contacts::PhContact*, const PhManifold&) override {
        if (!once) return;
        // The action is moved out and the member cleared before the call, so a further preSolve,
        // even one caused by the action itself, finds nothing to run. The explicit null is needed
        // because a moved-from std::function has an unspecified state.
        auto f = std::move(once);
        once = nullptr;
        f();
    }
};

int fixtureCount(const PhWorld& w) {
    int n = 0;
    for (PhBody* b = w.getBodyList(); b; b = b->getNext())
        for (PhFixture* f = b->getFixtureList(); f; f = f->getNext()) ++n;
    return n;
}

TEST(BroadPhaseOfTheOperationsByName, SplitMergeAndMovesInsideAndOutsideAStep) {
    physics::registerPhysicsClasses();
    const char* actions[] = {"split", "split then merge", "setPosition by a hair", "split, merge, split"};
    for (bool inStep : {false, true})
        for (const std::string action : actions) {
            SCOPED_TRACE(action + (inStep ? " inside a step" : " outside a step"));
            auto world = std::make_shared<PhWorld>(PhVec2(0, -10), false);
            world->setBroadPhase(std::make_shared<OperationsOnly>());
            auto hook = std::make_shared<Hook>();
            world->m_contactManager.setContactListener(hook.get(), hook);
            PhBodyDef groundDef;
            auto ground = world->createBody(groundDef);
            PhFixtureDef gf;
            gf.shape = PhPolygonShape::asBox(20, 0.5);
            ground->createFixture(gf);
            PhBodyDef def;
            def.type = PhBody::ph_dynamicBody;
            // The ground's top is at y = 0.5 and both halves reach 0.5 below the body's centre, so
            // at y = 1 the body starts flush with the ground. The halves cover x from -1 to 0 and
            // from 0 to 1.
            def.position.set(0, 1);
            auto pair = world->createBody(def);
            PhFixtureDef half;
            half.density = 1;
            half.shape = PhPolygonShape::asOrientedBox(0.5, 0.5, PhVec2(-0.5, 0), 0);
            pair->createFixture(half);
            half.shape = PhPolygonShape::asOrientedBox(0.5, 0.5, PhVec2(0.5, 0), 0);
            PhFixture* moving = pair->createFixture(half).get();
            // One simulated second lets the body settle, so the height read next is a measured
            // baseline, not the nominal 1.
            for (int i = 0; i < 60; ++i) world->step(1.0 / 60, 8, 3);
            const double resting = pair->getPosition().y;
            const rt::Ref<rt::Object> byName = rt::lockIfLive(pair.get());
            const rt::Ref<rt::Object> movingByName = rt::lockIfLive(moving);
            // The predicate picks the right half alone by object identity, and checks that an
            // object was passed before reading it.
            rt::Function chooseMoving([movingByName](const rt::Args& a) {
                return rt::Dynamic(!a.empty() && a[0].isObject() && a[0].object() == movingByName);
            });
            // Captures locals by reference, which holds because the hook calls it within this same
            // iteration.
            auto run = [&] {
                try {
                    if (action == "setPosition by a hair") {
                        // Only x changes, by 0.001, a shift small enough to stay inside the fat
                        // box, so the move itself buffers nothing for pairing.
                        rt::callMethod(byName, "setPosition", {vec(0.001, resting)});
                        return;
                    }
                    rt::Dynamic taken = rt::callMethod(byName, "split", {rt::Dynamic(chooseMoving)});
                    if (action == "split") return;
                    // Merging needs the body that split returned; without one this step is
                    // skipped.
                    if (taken.isObject()) rt::callMethod(byName, "merge", {taken});
                    if (action == "split then merge") return;
                    rt::callMethod(byName, "split", {rt::Dynamic(chooseMoving)});
                } catch (const rt::TextError& e) {
                    (void)e; // refused inside the step: nothing moved
                }
            };
            if (inStep) {
                hook->once = run;
                world->step(1.0 / 60, 8, 3);
                // An emptied hook proves that preSolve was reached and the action really ran
                // inside the step.
                EXPECT_FALSE(hook->once);
            } else {
                run();
            }
            // Starts far above any real height, so if no dynamic body with fixtures were left, the
            // comparison below would fail instead of passing unnoticed.
            double lowest = 1e9;
            for (int i = 0; i < 40; ++i) {
                // Forty steps are about 0.67 s, in which a body that lost its ground contact would
                // fall roughly 2.2 units, far beyond the 0.02 tolerance.
                world->step(1.0 / 60, 8, 3);
                for (PhBody* b = world->getBodyList(); b; b = b->getNext())
                    if (b->getType() == PhBody::ph_dynamicBody && b->getFixtureList()) lowest = std::min(lowest, b->getPosition().y);
            }
            EXPECT_NEAR(lowest, resting, 0.02);
            EXPECT_TRUE(wgtest::contactGraphWhole(*world));
            // Catches a proxy leaked or lost while a fixture changed bodies.
            EXPECT_EQ(world->getProxyCount(), fixtureCount(*world));
            while (PhBody* b = world->getBodyList()) world->destroyBody(b);
            // Stepping the emptied world checks that no stale pair or proxy is still waiting to be
            // processed.
            world->step(1.0 / 60, 8, 3);
            EXPECT_EQ(world->getProxyCount(), 0);
        }
}

} // namespace
