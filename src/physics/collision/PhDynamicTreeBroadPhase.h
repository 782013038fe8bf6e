#pragma once

#include <cstdint>
#include <vector>

#include "physics/collision/IBroadPhase.h"
#include "physics/collision/PhDynamicTree.h"
#include "physics/collision/PhDynamicTreePair.h"

namespace physics::collision {

// Finds the pairs of proxies whose fat boxes may touch. Only proxies created or moved out of
// their fat box since the last update are queried.
class PhDynamicTreeBroadPhase : public IBroadPhase {
public:
    PhDynamicTree m_tree;
    int32_t m_proxyCount = 0;
    // Created or moved since the last update, in call order.
    std::vector<PhDynamicTreeNode*> m_moveBuffer;
    // Only grows; the pairs beyond m_pairCount are stale.
    std::vector<PhDynamicTreePair> m_pairBuffer;
    int32_t m_pairCount = 0;

    PhDynamicTreeNode* createProxy(const PhAABB& aabb, const rt::Dynamic& userData) override;
    void destroyProxy(PhDynamicTreeNode* proxy) override;
    void moveProxy(PhDynamicTreeNode* proxy, const PhAABB& aabb, const common::math::PhVec2& displacement) override;
    PhDynamicTreeNode* touchProxy(PhDynamicTreeNode* proxy, const PhAABB&) override {
        bufferMove(proxy);
        return proxy;
    }
    // Compares the fat boxes.
    bool testOverlap(PhDynamicTreeNode* proxyA, PhDynamicTreeNode* proxyB) const override;
    const rt::Dynamic& getUserData(PhDynamicTreeNode* proxy) const override { return m_tree.getUserData(proxy); }
    PhAABB& getFatAABB(PhDynamicTreeNode* proxy) const override { return m_tree.getFatAABB(proxy); }
    int32_t getProxyCount() const override { return m_proxyCount; }
    // Reports each overlapping pair with at least one moved proxy at least once; identical pairs
    // collected one after another are reported once. A runtime error from the callback is raised
    // after the last pair.
    void updatePairs(const PairCallback& callback) override;
    void query(const PhDynamicTree::QueryCallback& callback, const PhAABB& aabb) override;
    void rayCast(const PhDynamicTree::RayCastCallback& callback, const PhRayCastInput& input) override;
    void validate() override {}
    void setOwner(const rt::Object* owner) override {
        m_owner = owner;
        m_tree.m_ownedByWorld = owner != nullptr;
    }
    bool isEmpty() const override { return m_tree.m_root == nullptr; }
    void rebalance(int32_t iterations) override { m_tree.rebalance(iterations); }

    void bufferMove(PhDynamicTreeNode* proxy) { m_moveBuffer.push_back(proxy); }
    // Removes every entry of the proxy, so a destroyed proxy can never be queried.
    void unBufferMove(PhDynamicTreeNode* proxy);
    int32_t comparePairs(const PhDynamicTreePair&, const PhDynamicTreePair&) const { return 0; }

    static void describe(rt::ClassBuilder<PhDynamicTreeBroadPhase>& c);

private:
    bool collectPair(PhDynamicTreeNode* queryProxy, PhDynamicTreeNode* proxy);
};

} // namespace physics::collision
