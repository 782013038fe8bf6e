#include <gtest/gtest.h>

#include <memory>

#include "physics/collision/IBroadPhase.h"
#include "physics/collision/PhDynamicTreeBroadPhase.h"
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

} // namespace

// The world touches the proxy of a fixture that moved to another body, whose contacts it has yet
// to get: an older broad phase reports that proxy's pairs again, through a move to its own box.
TEST(IBroadPhase, AnOlderBroadPhaseReportsATouchedProxyAgain) {
    OlderBroadPhase older;
    PhDynamicTreeNode* a = older.createProxy(PhAABB(PhVec2(0, 0), PhVec2(1, 1)), rt::Dynamic(1));
    older.createProxy(PhAABB(PhVec2(0.5, 0.5), PhVec2(1.5, 1.5)), rt::Dynamic(2));
    older.createProxy(PhAABB(PhVec2(5, 5), PhVec2(6, 6)), rt::Dynamic(3));
    int pairs = 0;
    auto count = [&pairs](const rt::Dynamic& x, const rt::Dynamic& y) {
        EXPECT_EQ(x.toInt() + y.toInt(), 3);
        ++pairs;
    };
    older.updatePairs(count);
    ASSERT_EQ(pairs, 1);
    older.updatePairs(count);
    ASSERT_EQ(pairs, 1); // nothing moved, nothing reported
    const PhAABB before = older.getFatAABB(a);
    older.touchProxy(a);
    older.updatePairs(count);
    EXPECT_EQ(pairs, 2);
    EXPECT_EQ(older.getFatAABB(a).lowerBound, before.lowerBound);
    EXPECT_EQ(older.getFatAABB(a).upperBound, before.upperBound);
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
