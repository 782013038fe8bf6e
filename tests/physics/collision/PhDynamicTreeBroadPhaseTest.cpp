/*
 * Checks how the broad phase turns moved proxies into candidate pairs. Creating a proxy, or moving
 * one out of its enlarged box, puts it in m_moveBuffer; updatePairs queries the tree for the
 * buffered proxies, hands the user data of overlapping ones to the callback and empties the
 * buffer. The tests use integer ids as user data so that pairs can be compared by value.
 */
#include "physics/collision/PhDynamicTreeBroadPhase.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "runtime/TextError.h"

using physics::collision::PhAABB;
using physics::collision::PhDynamicTreeBroadPhase;
using physics::collision::PhDynamicTreeNode;
using physics::common::math::PhVec2;

namespace {

PhAABB broadBox(double x0, double y0, double x1, double y1) { return PhAABB(PhVec2(x0, y0), PhVec2(x1, y1)); }

using Pairs = std::vector<std::pair<int, int>>;

Pairs update(PhDynamicTreeBroadPhase& bp) {
    Pairs pairs;
    bp.updatePairs([&](const rt::Dynamic& a, const rt::Dynamic& b) { pairs.emplace_back(a.toInt(), b.toInt()); });
    return pairs;
}

} // namespace

TEST(PhDynamicTreeBroadPhase, NewOverlappingProxiesPairOnce) {
    PhDynamicTreeBroadPhase bp;
    bp.createProxy(broadBox(0, 0, 1, 1), 1);
    bp.createProxy(broadBox(0.5, 0, 1.5, 1), 2);
    EXPECT_EQ(update(bp), (Pairs{{1, 2}}));
    EXPECT_TRUE(bp.m_moveBuffer.empty());
    EXPECT_TRUE(update(bp).empty());
}

// The three fat boxes overlap one another, so each pair is found twice, once from either side, and
// m_pairCount is 6. The list groups into the finds of proxy 1 (3, then 2), of proxy 2 and of proxy
// 3.
TEST(PhDynamicTreeBroadPhase, PairsAreReportedInCollectionOrder) {
    PhDynamicTreeBroadPhase bp;
    bp.createProxy(broadBox(0, 0, 1, 1), 1);
    bp.createProxy(broadBox(0.5, 0, 1.5, 1), 2);
    bp.createProxy(broadBox(1, 0, 2, 1), 3);
    EXPECT_EQ(update(bp), (Pairs{{1, 3}, {1, 2}, {2, 3}, {1, 2}, {2, 3}, {1, 3}}));
    EXPECT_EQ(bp.m_pairCount, 6);
}

TEST(PhDynamicTreeBroadPhase, OnlyProxiesLeavingTheirFatBoxAreQueried) {
    PhDynamicTreeBroadPhase bp;
    PhDynamicTreeNode* a = bp.createProxy(broadBox(0, 0, 1, 1), 1);
    bp.createProxy(broadBox(3, 0, 4, 1), 2);
    EXPECT_TRUE(update(bp).empty());
    // Still within the fat box, which reaches from -0.1 to 1.1 in x, so nothing is buffered.
    bp.moveProxy(a, broadBox(0.05, 0, 1.05, 1), PhVec2(0.05, 0));
    EXPECT_TRUE(bp.m_moveBuffer.empty());
    bp.moveProxy(a, broadBox(2.5, 0, 3.5, 1), PhVec2(2.5, 0));
    EXPECT_EQ(update(bp), (Pairs{{1, 2}}));
}

TEST(PhDynamicTreeBroadPhase, DestroyedProxyYieldsNoPair) {
    PhDynamicTreeBroadPhase bp;
    bp.createProxy(broadBox(0, 0, 1, 1), 1);
    PhDynamicTreeNode* b = bp.createProxy(broadBox(0, 0, 1, 1), 2);
    bp.moveProxy(b, broadBox(0.5, 0.5, 1.6, 1.6), PhVec2(2, 2)); // buffered a second time
    EXPECT_EQ(bp.getProxyCount(), 2);
    bp.destroyProxy(b);
    EXPECT_EQ(bp.getProxyCount(), 1);
    // The entry left is proxy 1's; both entries of b must go, or the buffer would name a freed
    // node.
    EXPECT_EQ(bp.m_moveBuffer.size(), 1u);
    EXPECT_TRUE(update(bp).empty());
}

TEST(PhDynamicTreeBroadPhase, OverlapTestUsesFatBoxes) {
    PhDynamicTreeBroadPhase bp;
    PhDynamicTreeNode* a = bp.createProxy(broadBox(0, 0, 1, 1), 1);
    // Fat boxes add 0.1 a side: a ends at 1.1, b starts at 1.05 and c at 1.15, so only b meets a.
    PhDynamicTreeNode* b = bp.createProxy(broadBox(1.15, 0, 2, 1), 2);
    PhDynamicTreeNode* c = bp.createProxy(broadBox(1.25, 0, 2, 1), 3);
    EXPECT_TRUE(bp.testOverlap(a, b));
    EXPECT_FALSE(bp.testOverlap(a, c));
}

TEST(PhDynamicTreeBroadPhase, MissingCallbackFailsAsText) {
    PhDynamicTreeBroadPhase bp;
    bp.createProxy(broadBox(0, 0, 1, 1), 1);
    bp.createProxy(broadBox(0, 0, 1, 1), 2);
    EXPECT_THROW(bp.updatePairs(nullptr), rt::TextError);
}
