#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "physics/collision/IBroadPhase.h"
#include "physics/collision/PhDynamicTreeBroadPhase.h"
#include "physics/collision/shapes/PhPolygonShape.h"
#include "physics/dynamics/PhBody.h"
#include "physics/dynamics/PhBodyDef.h"
#include "physics/dynamics/PhFixture.h"
#include "physics/dynamics/PhFixtureDef.h"
#include "physics/dynamics/PhWorld.h"
#include "physics/dynamics/contacts/PhContact.h"
#include "runtime/TextError.h"

using namespace physics::collision;
using physics::common::math::PhVec2;

namespace {

// A broad phase written against the interface before touchProxy was part of it: it says nothing of
// touching, and reports the pairs of every proxy it is asked to move.
class OlderBroadPhase : public IBroadPhase {
public:
    PhDynamicTreeBroadPhase inner;

    bool isEmpty() const override { return inner.isEmpty(); }
    PhDynamicTreeNode* createProxy(const PhAABB& aabb, const rt::Dynamic& userData) override {
        return inner.createProxy(aabb, userData);
    }
    void destroyProxy(PhDynamicTreeNode* proxy) override { inner.destroyProxy(proxy); }
    void moveProxy(PhDynamicTreeNode* proxy, const PhAABB& aabb, const PhVec2& displacement) override {
        inner.moveProxy(proxy, aabb, displacement);
        inner.unBufferMove(proxy);
        inner.bufferMove(proxy);
    }
    bool testOverlap(PhDynamicTreeNode* a, PhDynamicTreeNode* b) const override { return inner.testOverlap(a, b); }
    const rt::Dynamic& getUserData(PhDynamicTreeNode* proxy) const override { return inner.getUserData(proxy); }
    PhAABB& getFatAABB(PhDynamicTreeNode* proxy) const override { return inner.getFatAABB(proxy); }
    int32_t getProxyCount() const override { return inner.getProxyCount(); }
    void updatePairs(const PairCallback& callback) override { inner.updatePairs(callback); }
    void query(const PhDynamicTree::QueryCallback& callback, const PhAABB& aabb) override { inner.query(callback, aabb); }
    void rayCast(const PhDynamicTree::RayCastCallback& callback, const PhRayCastInput& input) override {
        inner.rayCast(callback, input);
    }
    void validate() override {}
    void rebalance(int32_t iterations) override { inner.rebalance(iterations); }
};


// A broad phase written to the interface's operations alone, as its Part describes them: a move
// is buffered only when the box leaves the proxy's fat box, so a move to where it is reports nothing.
class FatBoxBroadPhase : public IBroadPhase {
public:
    PhDynamicTreeBroadPhase inner;

    bool isEmpty() const override { return inner.isEmpty(); }
    PhDynamicTreeNode* createProxy(const PhAABB& aabb, const rt::Dynamic& userData) override {
        return inner.createProxy(aabb, userData);
    }
    void destroyProxy(PhDynamicTreeNode* proxy) override { inner.destroyProxy(proxy); }
    void moveProxy(PhDynamicTreeNode* proxy, const PhAABB& aabb, const PhVec2& displacement) override {
        inner.moveProxy(proxy, aabb, displacement);
    }
    bool testOverlap(PhDynamicTreeNode* a, PhDynamicTreeNode* b) const override { return inner.testOverlap(a, b); }
    const rt::Dynamic& getUserData(PhDynamicTreeNode* proxy) const override { return inner.getUserData(proxy); }
    PhAABB& getFatAABB(PhDynamicTreeNode* proxy) const override { return inner.getFatAABB(proxy); }
    int32_t getProxyCount() const override { return inner.getProxyCount(); }
    void updatePairs(const PairCallback& callback) override { inner.updatePairs(callback); }
    void query(const PhDynamicTree::QueryCallback& callback, const PhAABB& aabb) override { inner.query(callback, aabb); }
    void rayCast(const PhDynamicTree::RayCastCallback& callback, const PhRayCastInput& input) override {
        inner.rayCast(callback, input);
    }
    void validate() override {}
    void rebalance(int32_t iterations) override { inner.rebalance(iterations); }
};

} // namespace

// The world touches the proxy of a fixture that moved to another body, whose contacts it has yet
// to get: a broad phase that says nothing of touching reports that proxy's pairs again at once,
// under the same user data, and its count stays.
TEST(IBroadPhase, ABroadPhaseOfTheOperationsAloneReportsATouchedProxyAgain) {
    for (bool older : {false, true}) {
        SCOPED_TRACE(older ? "reports every move" : "reports moves out of the fat box");
        OlderBroadPhase olderBroadPhase;
        FatBoxBroadPhase fatBoxBroadPhase;
        IBroadPhase& broadPhase = older ? static_cast<IBroadPhase&>(olderBroadPhase) : fatBoxBroadPhase;
        const PhAABB box(PhVec2(0, 0), PhVec2(1, 1));
        PhDynamicTreeNode* a = broadPhase.createProxy(box, rt::Dynamic(1));
        broadPhase.createProxy(PhAABB(PhVec2(0.5, 0.5), PhVec2(1.5, 1.5)), rt::Dynamic(2));
        broadPhase.createProxy(PhAABB(PhVec2(5, 5), PhVec2(6, 6)), rt::Dynamic(3));
        int pairs = 0;
        auto count = [&pairs](const rt::Dynamic& x, const rt::Dynamic& y) {
            EXPECT_EQ(x.toInt() + y.toInt(), 3);
            ++pairs;
        };
        broadPhase.updatePairs(count);
        ASSERT_EQ(pairs, 1);
        broadPhase.moveProxy(a, box, PhVec2());
        broadPhase.updatePairs(count);
        ASSERT_EQ(pairs, older ? 2 : 1); // a move within the fat box may go unreported
        PhDynamicTreeNode* touched = broadPhase.touchProxy(a, box);
        broadPhase.updatePairs(count);
        EXPECT_EQ(pairs, older ? 3 : 2);
        EXPECT_EQ(broadPhase.getUserData(touched).toInt(), 1);
        EXPECT_EQ(broadPhase.getProxyCount(), 3);
        EXPECT_TRUE(broadPhase.getFatAABB(touched).testOverlap(box));
    }
}

// A box split off a body resting on the ground keeps resting there with such a broad phase: its
// fixture is paired with the ground again at the very next step.
TEST(IBroadPhase, AFixtureSplitOffKeepsItsGroundWithABroadPhaseOfTheOperationsAlone) {
    using namespace physics::dynamics;
    using physics::collision::shapes::PhPolygonShape;
    auto world = std::make_shared<PhWorld>(PhVec2(0, -10), false);
    world->setBroadPhase(std::make_shared<FatBoxBroadPhase>());
    PhBodyDef groundDef;
    auto ground = world->createBody(groundDef);
    PhFixtureDef groundFixture;
    groundFixture.shape = PhPolygonShape::asBox(20, 0.5);
    ground->createFixture(groundFixture);
    PhBodyDef def;
    def.type = PhBody::ph_dynamicBody;
    def.position.set(0, 1);
    auto pair = world->createBody(def);
    PhFixtureDef half;
    half.density = 1;
    half.shape = PhPolygonShape::asOrientedBox(0.5, 0.5, PhVec2(-0.5, 0), 0);
    pair->createFixture(half);
    half.shape = PhPolygonShape::asOrientedBox(0.5, 0.5, PhVec2(0.5, 0), 0);
    PhFixture* moving = pair->createFixture(half).get();
    for (int i = 0; i < 60; ++i) world->step(1.0 / 60, 8, 3);
    const double resting = pair->getPosition().y;

    rt::Ref<PhBody> taken = pair->split([moving](PhFixture* f) { return f == moving; });
    ASSERT_NE(taken, nullptr);
    ASSERT_EQ(moving->getBody(), taken.get());
    world->step(1.0 / 60, 8, 3);
    bool touchesGround = false;
    for (auto* e = taken->getContactList(); e; e = e->next) {
        touchesGround = touchesGround || (e->other == ground.get() && e->contact->isTouching());
    }
    EXPECT_TRUE(touchesGround);
    double lowest = taken->getPosition().y;
    for (int i = 0; i < 30; ++i) {
        world->step(1.0 / 60, 8, 3);
        lowest = std::min(lowest, taken->getPosition().y);
    }
    EXPECT_NEAR(lowest, resting, 0.01);
    EXPECT_NEAR(pair->getPosition().y, resting, 0.01);
    EXPECT_EQ(world->getProxyCount(), 3);
}

// The move buffer is cleared before the pairs are reported: a callback that raises at one pair
// must not lose the others, which are reported before the error is raised.
TEST(IBroadPhase, ARaisingPairCallbackLosesNoOtherPair) {
    PhDynamicTreeBroadPhase broadPhase;
    for (double x : {0.0, 0.5, 10.0, 10.5, 20.0, 20.5}) {
        broadPhase.createProxy(PhAABB(PhVec2(x, 0), PhVec2(x + 1, 1)), rt::Dynamic(static_cast<int32_t>(x)));
    }
    int pairs = 0;
    auto raiseAtFirst = [&pairs](const rt::Dynamic&, const rt::Dynamic&) {
        if (pairs++ == 0) throw rt::TextError("refused");
    };
    EXPECT_THROW(broadPhase.updatePairs(raiseAtFirst), rt::TextError);
    EXPECT_EQ(pairs, 3);
}
