#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "physics/collision/PhAABB.h"
#include "physics/collision/PhDynamicTreeNode.h"
#include "physics/collision/PhRayCastInput.h"
#include "runtime/Object.h"

namespace physics::collision {

// A tree of fat bounding boxes over the broad phase's proxies. A proxy is its leaf node.
class PhDynamicTree : public rt::Object {
public:
    // Returns false to stop the query.
    using QueryCallback = std::function<bool(PhDynamicTreeNode*)>;
    // Returns the new maximum fraction of the cast; 0 stops it.
    using RayCastCallback = std::function<double(const PhRayCastInput&, PhDynamicTreeNode*)>;

    PhDynamicTreeNode* m_root = nullptr;
    PhDynamicTreeNode* m_freeList = nullptr;
    int32_t m_path = 0;
    int32_t m_insertionCount = 0;
    // The tree of a world's broad phase: every leaf is one of the world's fixtures' proxies.
    bool m_ownedByWorld = false;

    PhDynamicTree() = default;
    PhDynamicTree(const PhDynamicTree&) = delete;
    // Nodes held by name outlive the tree: their links into it are cut.
    ~PhDynamicTree() override;
    PhDynamicTree& operator=(const PhDynamicTree&) = delete;

    // A new leaf whose fat box is aabb grown by the extension on every side.
    PhDynamicTreeNode* createProxy(const PhAABB& aabb, const rt::Dynamic& userData);
    void destroyProxy(PhDynamicTreeNode* proxy);
    // Re-inserts the proxy with a new fat box, stretched by the displacement, once aabb leaves the
    // old one; true when the tree changed.
    bool moveProxy(PhDynamicTreeNode* proxy, const PhAABB& aabb, const common::math::PhVec2& displacement);
    // Re-inserts iterations leaves, walking down by the bits of m_path.
    void rebalance(int32_t iterations);
    PhAABB& getFatAABB(PhDynamicTreeNode* proxy) const { return proxy->aabb; }
    const rt::Dynamic& getUserData(PhDynamicTreeNode* proxy) const { return proxy->userData; }
    // Calls back each leaf whose fat box overlaps aabb.
    void query(const QueryCallback& callback, const PhAABB& aabb);
    // Calls back each leaf whose fat box the segment may meet, clipped by the callback's results.
    void rayCast(const RayCastCallback& callback, const PhRayCastInput& input);

    PhDynamicTreeNode* allocateNode();
    void freeNode(PhDynamicTreeNode* node);
    void insertLeaf(PhDynamicTreeNode* leaf);
    void removeLeaf(PhDynamicTreeNode* leaf);

    // Checks for nodes handed in by name: made by this tree; linked into it (up to the root);
    // on its free list.
    bool ownsNode(const PhDynamicTreeNode* node) const;
    bool inTree(const PhDynamicTreeNode* node) const;
    bool isFree(const PhDynamicTreeNode* node) const;
    // Whether the node's user data names it as its own proxy (a fixture's m_proxy): such a node is
    // the engine's to remove, never a by-name caller's.
    static bool heldByUser(const PhDynamicTreeNode& node);

    static void describe(rt::ClassBuilder<PhDynamicTree>& c);

private:
    // Every node ever made: nodes are recycled through the free list and never given back. Shared,
    // so a node handed out by name stays the tree's own object.
    std::vector<rt::Ref<PhDynamicTreeNode>> m_nodes;
    // Reused walk stack, so queries allocate nothing once warm; a nested query uses its own.
    std::vector<PhDynamicTreeNode*> m_stack;
    int32_t m_walkDepth = 0;

    friend class PhDynamicTreeWalk;
};

} // namespace physics::collision
