/*
 * Turns box movement into candidate pairs. Creating a proxy, or moving it out of its fat box, puts
 * it in a move buffer; updatePairs queries the tree once per entry, collects the overlaps in a
 * pair buffer, and then reports them through the callback. Collecting finishes before reporting
 * starts, so no callback runs in the middle of a tree walk.
 */
#include "physics/collision/PhDynamicTreeBroadPhase.h"

#include <algorithm>
#include <exception>

#include "runtime/Convert.h"
#include "runtime/TextError.h"

namespace physics::collision {

using common::math::PhVec2;

PhDynamicTreeNode* PhDynamicTreeBroadPhase::createProxy(const PhAABB& aabb, const rt::Dynamic& userData) {
    PhDynamicTreeNode* proxy = m_tree.createProxy(aabb, userData);
    m_proxyCount = rt::addInt(m_proxyCount, 1);
    bufferMove(proxy);
    return proxy;
}

void PhDynamicTreeBroadPhase::destroyProxy(PhDynamicTreeNode* proxy) {
    // Must come before the tree frees the node: the node can be recycled at the same address, and
    // a leftover entry would then refer to the new owner.
    unBufferMove(proxy);
    m_proxyCount = rt::addInt(m_proxyCount, -1);
    m_tree.destroyProxy(proxy);
}

void PhDynamicTreeBroadPhase::moveProxy(PhDynamicTreeNode* proxy, const PhAABB& aabb, const PhVec2& displacement) {
    // A move inside the fat box leaves that box as it was, so it can create no new overlap and
    // needs no query.
    if (m_tree.moveProxy(proxy, aabb, displacement)) bufferMove(proxy);
}

bool PhDynamicTreeBroadPhase::testOverlap(PhDynamicTreeNode* proxyA, PhDynamicTreeNode* proxyB) const {
    return getFatAABB(proxyA).testOverlap(getFatAABB(proxyB));
}

void PhDynamicTreeBroadPhase::unBufferMove(PhDynamicTreeNode* proxy) {
    m_moveBuffer.erase(std::remove(m_moveBuffer.begin(), m_moveBuffer.end(), proxy), m_moveBuffer.end());
}

bool PhDynamicTreeBroadPhase::collectPair(PhDynamicTreeNode* queryProxy, PhDynamicTreeNode* proxy) {
    if (proxy == queryProxy) return true;
    if (m_pairCount == static_cast<int32_t>(m_pairBuffer.size())) m_pairBuffer.emplace_back();
    PhDynamicTreePair& pair = m_pairBuffer[m_pairCount];
    // Ordering by id makes both directions of a pair equal: whether 7 finds 3 or 3 finds 7, the
    // entry is (3, 7).
    bool proxyFirst = proxy->id < queryProxy->id;
    pair.proxyA = proxyFirst ? proxy : queryProxy;
    pair.proxyB = proxyFirst ? queryProxy : proxy;
    ++m_pairCount;
    return true;
}

void PhDynamicTreeBroadPhase::updatePairs(const PairCallback& callback) {
    m_pairCount = 0;
    for (size_t i = 0; i < m_moveBuffer.size(); ++i) {
        PhDynamicTreeNode* queryProxy = m_moveBuffer[i];
        m_tree.query([this, queryProxy](PhDynamicTreeNode* proxy) { return collectPair(queryProxy, proxy); },
                     getFatAABB(queryProxy));
    }
    // Cleared, not replaced, so the buffer keeps its room for the next step.
    m_moveBuffer.clear();
    // The buffer is cleared already: a pair whose callback raises skips itself alone, and the first
    // error is raised once every pair is reported.
    std::exception_ptr first;
    int32_t i = 0;
    while (i < m_pairCount) {
        const PhDynamicTreePair primary = m_pairBuffer[i];
        if (!callback) throw rt::TextError("Null Function Pointer");
        try {
            callback(m_tree.getUserData(primary.proxyA), m_tree.getUserData(primary.proxyB));
        } catch (const rt::TextError&) {
            if (!first) first = std::current_exception();
        }
        ++i;
        // Skips equal neighbours only: (3,7), (3,7), (3,9), (3,7) gives three callbacks.
        while (i < m_pairCount && m_pairBuffer[i].proxyA == primary.proxyA && m_pairBuffer[i].proxyB == primary.proxyB) {
            ++i;
        }
    }
    if (first) std::rethrow_exception(first);
}

void PhDynamicTreeBroadPhase::query(const PhDynamicTree::QueryCallback& callback, const PhAABB& aabb) {
    m_tree.query(callback, aabb);
}

void PhDynamicTreeBroadPhase::rayCast(const PhDynamicTree::RayCastCallback& callback, const PhRayCastInput& input) {
    m_tree.rayCast(callback, input);
}

} // namespace physics::collision
