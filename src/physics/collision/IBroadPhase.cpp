/*
 * Lets by-name callers drive a broad phase, and re-enters a proxy by destroying and recreating it.
 * Arguments are unpacked and checked first, because the native routines take raw tree nodes;
 * runtime functions are then wrapped as native callbacks. The owner, where there is one, governs
 * what is allowed: it rules out creating proxies by name, it is locked during a pair update, and
 * while it is locked just the routines listed in runsLocked are open to callers.
 */
#include "physics/collision/IBroadPhase.h"

#include <algorithm>

#include "physics/collision/PhAABBObject.h"
#include "physics/collision/PhDynamicTreeBroadPhase.h"
#include "physics/common/math/PhBoxArgs.h"
#include "physics/common/math/PhVec2Object.h"
#include "runtime/ByNameError.h"
#include "runtime/Array.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Function.h"
#include "runtime/OwnerLock.h"

namespace physics::collision {

namespace {

namespace bba = common::math::boxargs;

// The interface does not expose a tree, so the check on proxies depends on the concrete class. Any
// other implementation of IBroadPhase throws here.
const PhDynamicTree& broadPhaseTree(IBroadPhase& b) {
    auto* tree = dynamic_cast<PhDynamicTreeBroadPhase*>(&b);
    if (!tree) throw rt::TextError("IBroadPhase: no tree behind this broad phase");
    return tree->m_tree;
}

// A proxy handed in by name must be a leaf of this broad phase's own tree.
PhDynamicTreeNode* broadPhaseProxyArg(IBroadPhase& b, const rt::Args& a, size_t i, const char* routine) {
    const PhDynamicTree& tree = broadPhaseTree(b);
    PhDynamicTreeNode* node = i < a.size() ? a[i].objectAs<PhDynamicTreeNode>().get() : nullptr;
    // The order matters: ownership is settled before the node's place in the tree and its kind are
    // looked at. A missing argument has become null and fails here too. An inner node is refused
    // because it stands for a group of proxies, not for one.
    if (!node || !tree.ownsNode(node) || !tree.inTree(node) || !node->isLeaf()) {
        // Arguments are counted from 1 in the message, so index 0 is reported as argument 1.
        throw rt::TextError(std::string(routine) + ": argument " + std::to_string(i + 1) + " is not a proxy of this broad phase");
    }
    return node;
}

// A missing or null box is no error: the caller gets a default-constructed PhAABB in its place.
PhAABB broadPhaseBoxArg(const rt::Args& a, size_t i) {
    auto box = i < a.size() ? rt::fromDynamic<rt::Ref<PhAABB>>(a[i]) : nullptr;
    return box ? *box : PhAABB();
}

// The proxy's own fat box while the proxy is held, else a copy.
rt::Dynamic proxyBox(PhDynamicTreeNode& node) {
    // The lock succeeds only while some shared reference holds the node. The result then points at
    // the node's own box and keeps the node alive with it. With no holder, a bare pointer into the
    // node could outlive it, hence the copy.
    if (rt::Ref<rt::Object> held = node.weak_from_this().lock()) return rt::toDynamic(rt::Ref<PhAABB>(held, &node.aabb));
    return rt::toDynamic(std::make_shared<PhAABB>(node.aabb));
}

} // namespace

// Takes a proxy out and enters it again with the given box and the same user data. The old pointer
// is finished after this call, so the caller must store the returned one in its place.
PhDynamicTreeNode* IBroadPhase::touchProxy(PhDynamicTreeNode* proxy, const PhAABB& aabb) {
    // Copies: both live in the proxy that goes.
    const rt::Dynamic userData = getUserData(proxy);
    const PhAABB box = aabb;
    destroyProxy(proxy);
    return createProxy(box, userData);
}

void IBroadPhase::describe(rt::ClassBuilder<IBroadPhase>& c) {
    using T = IBroadPhase;
    c.name("physics.collision.IBroadPhase")
        .owner([](T& b) { return rt::lockIfLive(b.m_owner); })
        .rawMethod("createProxy", [](T& b, const rt::Args& a) {
            // A world reads each proxy's user data as one of its fixtures.
            if (b.m_owner) {
                rt::memberError("IBroadPhase.createProxy", "the broad phase is a world's: its proxies are its fixtures'");
            }
            // Without a second argument the proxy is created with null user data.
            return rt::toDynamic(b.createProxy(broadPhaseBoxArg(a, 0), a.size() > 1 ? a[1] : rt::Dynamic()));
        })
        .rawMethod("destroyProxy", [](T& b, const rt::Args& a) {
            PhDynamicTreeNode* proxy = broadPhaseProxyArg(b, a, 0, "IBroadPhase.destroyProxy");
            // A fixture's proxy goes with its fixture; destroyed by name the fixture would keep a free node.
            if (PhDynamicTree::heldByUser(*proxy)) throw rt::TextError("IBroadPhase.destroyProxy: the proxy is in use by its user data");
            b.destroyProxy(proxy);
            return rt::Dynamic();
        })
        .rawMethod("moveProxy", [](T& b, const rt::Args& a) {
            b.moveProxy(broadPhaseProxyArg(b, a, 0, "IBroadPhase.moveProxy"), broadPhaseBoxArg(a, 1),
                        bba::value<common::math::PhVec2>(a, 2));
            return rt::Dynamic();
        })
        .rawMethod("testOverlap", [](T& b, const rt::Args& a) {
            // Both proxies have to belong to this broad phase; one taken from another tree is
            // refused.
            return rt::Dynamic(b.testOverlap(broadPhaseProxyArg(b, a, 0, "IBroadPhase.testOverlap"),
                                             broadPhaseProxyArg(b, a, 1, "IBroadPhase.testOverlap")));
        })
        .rawMethod("getUserData", [](T& b, const rt::Args& a) {
            return b.getUserData(broadPhaseProxyArg(b, a, 0, "IBroadPhase.getUserData"));
        })
        .rawMethod("getFatAABB", [](T& b, const rt::Args& a) {
            return proxyBox(*broadPhaseProxyArg(b, a, 0, "IBroadPhase.getFatAABB"));
        })
        .method("getProxyCount", &T::getProxyCount)
        .rawMethod("updatePairs", [](T& b, const rt::Args& a) {
            rt::Function fn = a.empty() ? rt::Function() : a[0].function();
            PairCallback callback;
            // The function is captured by value, so the callback holds its own handle to it. A
            // null or missing function leaves the callback empty, and the update is still run.
            if (!fn.isNull()) callback = [fn](const rt::Dynamic& userA, const rt::Dynamic& userB) { fn({userA, userB}); };
            // Each callback runs with the owner holding still, as in its step.
            rt::OwnerLock locked(rt::lockIfLive(b.m_owner));
            // The guard above must be declared before this call and lasts to the end of the
            // lambda, so it covers every callback made during the update.
            b.updatePairs(callback);
            return rt::Dynamic();
        })
        .rawMethod("query", [](T& b, const rt::Args& a) {
            rt::Function fn = a.empty() ? rt::Function() : a[0].function();
            PhDynamicTree::QueryCallback callback;
            if (!fn.isNull()) {
                callback = [fn](PhDynamicTreeNode* proxy) {
                    rt::Dynamic r = fn({rt::toDynamic(proxy)});
                    // A callback that returns nothing counts as false; any other result is
                    // converted by toFlag.
                    return !r.isNull() && rt::toFlag(r);
                };
            }
            b.query(callback, broadPhaseBoxArg(a, 1));
            return rt::Dynamic();
        })
        .rawMethod("rayCast", [](T& b, const rt::Args& a) {
            rt::Function fn = a.empty() ? rt::Function() : a[0].function();
            auto input = a.size() > 1 ? a[1].objectAs<PhRayCastInput>() : nullptr;
            // The ray is required, unlike the function. The 2 is its position counted from 1, for
            // index 1 in the arguments.
            if (!input) rt::argumentError("IBroadPhase.rayCast", 2);
            PhDynamicTree::RayCastCallback callback;
            if (!fn.isNull()) {
                callback = [fn](const PhRayCastInput& sub, PhDynamicTreeNode* proxy) {
                    // The callback gets its own copy of the ray, since sub is only a reference
                    // lent for this call. It may keep or change that object without affecting the
                    // cast.
                    auto subInput = std::make_shared<PhRayCastInput>(sub.p1, sub.p2, sub.maxFraction);
                    rt::Dynamic r = fn({rt::Dynamic(rt::Ref<rt::Object>(subInput)), rt::toDynamic(proxy)});
                    // Returning nothing is taken as 0.0; a number goes back to the cast as it is.
                    return r.isNull() ? 0.0 : rt::toNumber(r);
                };
            }
            b.rayCast(callback, *input);
            return rt::Dynamic();
        })
        .method("validate", &T::validate)
        .method("rebalance", &T::rebalance)
        // Reads and queries run inside its world's step; what moves proxies does not.
        .runsLocked({"testOverlap", "getUserData", "getFatAABB", "getProxyCount", "query", "rayCast", "validate"});
}

// Adds the tree, the counter and the two buffers to what IBroadPhase describes. The buffers cross
// as lists built afresh on each read, so adding to or removing from such a list does not alter the
// broad phase.
void PhDynamicTreeBroadPhase::describe(rt::ClassBuilder<PhDynamicTreeBroadPhase>& c) {
    using T = PhDynamicTreeBroadPhase;
    c.name("physics.collision.PhDynamicTreeBroadPhase")
        .base<IBroadPhase>()
        // The broad phase's own tree while the broad phase is held; a tree cannot be copied.
        .property("m_tree",
                  [](T& b) {
                      // Reads as null when the helper can give no shared reference to the tree.
                      rt::Ref<PhDynamicTree> tree = bba::liveMember(b, b.m_tree);
                      return tree ? rt::Dynamic(rt::Ref<rt::Object>(tree)) : rt::Dynamic();
                  })
        .field("m_proxyCount", &T::m_proxyCount)
        .property("m_moveBuffer",
                  [](T& b) {
                      auto list = rt::Array::make();
                      for (PhDynamicTreeNode* proxy : b.m_moveBuffer) list->push(rt::toDynamic(proxy));
                      return rt::Dynamic(list);
                  })
        // The buffer moves when it grows, even inside a step: each pair crosses as a copy, and
        // only the pairs of the last update are listed.
        .property("m_pairBuffer",
                  [](T& b) {
                      auto list = rt::Array::make();
                      // The count is raised to at least 0 before the cast, as a negative number
                      // would turn into a huge size_t. It is then capped by the buffer: a count of
                      // 5 over 3 stored pairs lists 3, and a count of -1 lists none.
                      const auto count = std::min<size_t>(static_cast<size_t>(std::max(b.m_pairCount, 0)), b.m_pairBuffer.size());
                      for (size_t i = 0; i < count; ++i) {
                          list->push(rt::Dynamic(rt::Ref<rt::Object>(std::make_shared<PhDynamicTreePair>(b.m_pairBuffer[i]))));
                      }
                      return rt::Dynamic(list);
                  })
        // Never past the pairs the buffer holds.
        .property("m_pairCount", [](T& b) { return rt::Dynamic(b.m_pairCount); },
                  [](T& b, const rt::Dynamic& v) {
                      // With 4 pairs in the buffer, writing 10 stores 4 and writing -1 stores 0.
                      b.m_pairCount = std::clamp(rt::fromDynamic<int32_t>(v), 0, static_cast<int32_t>(b.m_pairBuffer.size()));
                  })
        .rawMethod("bufferMove", [](T& b, const rt::Args& a) {
            // Only a leaf in this tree may enter the move buffer by name; anything else throws
            // before the buffer is touched.
            b.bufferMove(broadPhaseProxyArg(b, a, 0, "PhDynamicTreeBroadPhase.bufferMove"));
            return rt::Dynamic();
        })
        .rawMethod("unBufferMove", [](T& b, const rt::Args& a) {
            auto node = a.empty() ? nullptr : a[0].objectAs<PhDynamicTreeNode>();
            // Looser than bufferMove: the node is not checked against the tree, so one that has
            // already left it can still be passed. A missing or null node is ignored without an
            // error.
            if (node) b.unBufferMove(node.get());
            return rt::Dynamic();
        })
        .rawMethod("comparePairs", [](T&, const rt::Args&) { return rt::Dynamic(0); })
        .runsLocked({"comparePairs"});
}

} // namespace physics::collision
