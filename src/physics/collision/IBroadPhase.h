#pragma once

#include <cstdint>
#include <functional>

#include "physics/collision/PhAABB.h"
#include "physics/collision/PhDynamicTree.h"
#include "physics/collision/PhDynamicTreeNode.h"
#include "physics/collision/PhRayCastInput.h"
#include "runtime/Dynamic.h"
#include "runtime/Object.h"

namespace physics::collision {

// How the world and the fixtures reach the broad phase. A proxy is a leaf of the tree.
class IBroadPhase : public rt::Object {
public:
    // Called with the user data of the two proxies of each new pair.
    using PairCallback = std::function<void(const rt::Dynamic&, const rt::Dynamic&)>;

    // The world whose fixtures alone have proxies here, or null: a world reads every proxy's user
    // data as one of its fixtures, so by name nothing else is put in (compared, never followed).
    const rt::Object* m_owner = nullptr;

    virtual ~IBroadPhase() = default;

    virtual void setOwner(const rt::Object* owner) { m_owner = owner; }
    // Whether no proxy is linked in.
    virtual bool isEmpty() const = 0;

    virtual PhDynamicTreeNode* createProxy(const PhAABB& aabb, const rt::Dynamic& userData) = 0;
    virtual void destroyProxy(PhDynamicTreeNode* proxy) = 0;
    virtual void moveProxy(PhDynamicTreeNode* proxy, const PhAABB& aabb, const common::math::PhVec2& displacement) = 0;
    // The proxy's pairs are reported again by the next update, as if it had moved (its fixture
    // went to another body, whose contacts it has yet to get); aabb is its user's box. Answers the
    // proxy that stands for it from now on. A broad phase that does not say how gets a new proxy
    // with the same user data in place of the old: a move within the fat box may be ignored, a
    // created proxy never is.
    virtual PhDynamicTreeNode* touchProxy(PhDynamicTreeNode* proxy, const PhAABB& aabb);
    virtual bool testOverlap(PhDynamicTreeNode* proxyA, PhDynamicTreeNode* proxyB) const = 0;
    virtual const rt::Dynamic& getUserData(PhDynamicTreeNode* proxy) const = 0;
    virtual PhAABB& getFatAABB(PhDynamicTreeNode* proxy) const = 0;
    virtual int32_t getProxyCount() const = 0;
    virtual void updatePairs(const PairCallback& callback) = 0;
    virtual void query(const PhDynamicTree::QueryCallback& callback, const PhAABB& aabb) = 0;
    virtual void rayCast(const PhDynamicTree::RayCastCallback& callback, const PhRayCastInput& input) = 0;
    virtual void validate() = 0;
    virtual void rebalance(int32_t iterations) = 0;

    static void describe(rt::ClassBuilder<IBroadPhase>& c);
};

} // namespace physics::collision
