/*
 * Exercises the bounding-box tree from its shape after insertion to queries, ray casts and
 * rebalancing. Leaves hold the proxies with boxes enlarged by 0.1 a side, and an internal node
 * covers its two children. Insertion order and distance decide which side a leaf lands on, and
 * queries and casts take child2 before child1, so the expected visit orders depend on the order of
 * the createProxy calls.
 */
#include "physics/collision/PhDynamicTree.h"

#include <gtest/gtest.h>

#include <vector>

#include "physics/PhVec2Printer.h"
#include "runtime/TextError.h"

using physics::collision::PhAABB;
using physics::collision::PhDynamicTree;
using physics::collision::PhDynamicTreeNode;
using physics::collision::PhRayCastInput;
using physics::common::math::PhVec2;

namespace {

PhAABB treeBox(double x0, double y0, double x1, double y1) { return PhAABB(PhVec2(x0, y0), PhVec2(x1, y1)); }

void expectBox(const PhAABB& b, double x0, double y0, double x1, double y1) {
    EXPECT_NEAR(b.lowerBound.x, x0, 1e-12);
    EXPECT_NEAR(b.lowerBound.y, y0, 1e-12);
    EXPECT_NEAR(b.upperBound.x, x1, 1e-12);
    EXPECT_NEAR(b.upperBound.y, y1, 1e-12);
}

} // namespace

TEST(PhDynamicTree, InsertionShapesTheTree) {
    PhDynamicTree tree;
    PhDynamicTreeNode* a = tree.createProxy(treeBox(0, 0, 1, 1), 1);
    expectBox(a->aabb, -0.1, -0.1, 1.1, 1.1);
    EXPECT_EQ(tree.m_root, a);
    // The old root leaf and the new one get a shared parent, with the older leaf as child1; its
    // box is the union of the two fat boxes.
    PhDynamicTreeNode* b = tree.createProxy(treeBox(4, 0, 5, 1), 2);
    ASSERT_NE(tree.m_root, a);
    EXPECT_EQ(tree.m_root->child1, a);
    EXPECT_EQ(tree.m_root->child2, b);
    EXPECT_EQ(a->parent, tree.m_root);
    expectBox(tree.m_root->aabb, -0.1, -0.1, 5.1, 1.1);
    // Equally far from both children: the tie goes to child2.
    PhDynamicTreeNode* c = tree.createProxy(treeBox(2, 0, 3, 1), 3);
    EXPECT_EQ(tree.m_root->child1, a);
    EXPECT_EQ(tree.m_root->child2->child1, b);
    EXPECT_EQ(tree.m_root->child2->child2, c);
    EXPECT_EQ(tree.getUserData(c).toInt(), 3);
}

TEST(PhDynamicTree, MoveProxyKeepsSmallMovesInsideTheFatBox) {
    PhDynamicTree tree;
    tree.createProxy(treeBox(0, 0, 1, 1), 1);
    PhDynamicTreeNode* p = tree.createProxy(treeBox(0, 0, 1, 1), 2);
    EXPECT_FALSE(tree.moveProxy(p, treeBox(0.05, 0, 1.05, 1), PhVec2(0.05, 0)));
    expectBox(p->aabb, -0.1, -0.1, 1.1, 1.1);
    // The new margin is 0.1 plus twice the size of the displacement on both sides, whatever its
    // sign: 0.1 + 2 * 1 = 2.1 in x and 0.1 + 2 * 0.5 = 1.1 in y.
    EXPECT_TRUE(tree.moveProxy(p, treeBox(2, 0, 3, 1), PhVec2(1, -0.5)));
    expectBox(p->aabb, -0.1, -1.1, 5.1, 2.1);
    EXPECT_TRUE(tree.m_root->aabb.contains(p->aabb));
    // With two leaves the root is an internal node, which moveProxy refuses.
    EXPECT_THROW(tree.moveProxy(tree.m_root, treeBox(9, 9, 10, 10), PhVec2()), rt::TextError);
}

TEST(PhDynamicTree, DestroyingRecyclesNodesLastFreedFirst) {
    PhDynamicTree tree;
    PhDynamicTreeNode* only = tree.createProxy(treeBox(0, 0, 1, 1), 1);
    tree.destroyProxy(only);
    EXPECT_EQ(tree.m_root, nullptr);

    PhDynamicTreeNode* a = tree.createProxy(treeBox(0, 0, 1, 1), 1); // reuses the freed node
    EXPECT_EQ(a, only);
    PhDynamicTreeNode* b = tree.createProxy(treeBox(2, 0, 3, 1), 2);
    PhDynamicTreeNode* oldRoot = tree.m_root;
    // b takes the place of the old root, which is freed before a; the free list hands nodes back
    // in reverse, so a comes out first.
    tree.destroyProxy(a);
    EXPECT_EQ(tree.m_root, b);
    EXPECT_EQ(b->parent, nullptr);
    EXPECT_EQ(tree.allocateNode(), a);
    EXPECT_EQ(tree.allocateNode(), oldRoot);
}

TEST(PhDynamicTree, QueryVisitsChild2FirstAndStopsOnFalse) {
    PhDynamicTree tree;
    PhDynamicTreeNode* a = tree.createProxy(treeBox(0, 0, 1, 1), 1);
    PhDynamicTreeNode* b = tree.createProxy(treeBox(0.5, 0, 1.5, 1), 2);
    std::vector<PhDynamicTreeNode*> seen;
    tree.query([&](PhDynamicTreeNode* n) { seen.push_back(n); return true; }, treeBox(0, 0, 2, 2));
    EXPECT_EQ(seen, (std::vector<PhDynamicTreeNode*>{b, a}));
    seen.clear();
    // Returning false ends the whole query, so one leaf is seen although both overlap.
    tree.query([&](PhDynamicTreeNode* n) { seen.push_back(n); return false; }, treeBox(0, 0, 2, 2));
    EXPECT_EQ(seen.size(), 1u);
    seen.clear();
    tree.query([&](PhDynamicTreeNode* n) { seen.push_back(n); return true; }, treeBox(5, 5, 6, 6));
    EXPECT_TRUE(seen.empty());
    EXPECT_THROW(tree.query(nullptr, treeBox(0, 0, 2, 2)), rt::TextError);
}

TEST(PhDynamicTree, NestedQueriesDoNotDisturbEachOther) {
    PhDynamicTree tree;
    for (int i = 0; i < 6; ++i) tree.createProxy(treeBox(i, 0, i + 1, 1), i);
    int inner = 0;
    int outer = 0;
    tree.query(
        [&](PhDynamicTreeNode*) {
            ++outer;
            // Six outer visits each run a full inner query, giving 6 * 6 = 36; traversal state
            // shared between the calls would upset the counts.
            tree.query([&](PhDynamicTreeNode*) { return ++inner, true; }, treeBox(0, 0, 10, 1));
            return true;
        },
        treeBox(0, 0, 10, 1));
    EXPECT_EQ(outer, 6);
    EXPECT_EQ(inner, 36);
}

TEST(PhDynamicTree, RayCastClipsToTheCallbacksFraction) {
    PhDynamicTree tree;
    // Built so that the near treeBox is reached first.
    PhDynamicTreeNode* far = tree.createProxy(treeBox(6, -1, 7, 1), 1);
    PhDynamicTreeNode* near = tree.createProxy(treeBox(2, -1, 3, 1), 2);
    tree.createProxy(treeBox(2, 5, 3, 6), 3); // off the ray
    PhRayCastInput input(PhVec2(0, 0), PhVec2(10, 0));
    std::vector<PhDynamicTreeNode*> seen;
    auto record = [&](double result) {
        // result is captured by value because this lambda outlives the call to record that holds
        // it.
        return [&seen, result](const PhRayCastInput& in, PhDynamicTreeNode* n) {
            EXPECT_EQ(in.maxFraction, 1);
            seen.push_back(n);
            return result;
        };
    };
    tree.rayCast(record(1.0), input);
    EXPECT_EQ(seen, (std::vector<PhDynamicTreeNode*>{near, far}));
    // A hit at 0.2 clips the segment short of the far treeBox.
    seen.clear();
    // The ray runs 10 along x, so 0.2 ends it at x = 2, while the far fat box starts at 5.9.
    tree.rayCast(record(0.2), input);
    EXPECT_EQ(seen, (std::vector<PhDynamicTreeNode*>{near}));
    // 0 stops the cast at the first leaf reached.
    seen.clear();
    tree.rayCast(record(0.0), input);
    EXPECT_EQ(seen, (std::vector<PhDynamicTreeNode*>{near}));
}

// Before rebalancing, the tree is a beside the pair b, c. m_path starts at 0, whose bits pick
// child1 at each level, so a is taken out and inserted again next to b, the nearer leaf (centres 4
// apart against 8). The step then adds one to m_path; an empty tree leaves it at 0.
TEST(PhDynamicTree, RebalanceFollowsThePathBits) {
    PhDynamicTree tree;
    PhDynamicTreeNode* a = tree.createProxy(treeBox(0, 0, 1, 1), 1);
    PhDynamicTreeNode* b = tree.createProxy(treeBox(4, 0, 5, 1), 2);
    PhDynamicTreeNode* c = tree.createProxy(treeBox(8, 0, 9, 1), 3);
    ASSERT_EQ(tree.m_root->child1, a);
    tree.rebalance(1);
    EXPECT_EQ(tree.m_path, 1);
    // The leaf reached through child1 links only was a; re-inserted, it now pairs with b.
    EXPECT_EQ(tree.m_root->child1->child1, b);
    EXPECT_EQ(tree.m_root->child1->child2, a);
    EXPECT_EQ(tree.m_root->child2, c);
    PhDynamicTree empty;
    empty.rebalance(3);
    EXPECT_EQ(empty.m_path, 0);
}
