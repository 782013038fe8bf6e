/*
 * Keeps axis-aligned boxes in a binary tree so that overlap queries and segment casts can skip
 * whole branches whose box is missed. Callers hold a leaf as their proxy: creating, moving and
 * rebalancing all go through insertLeaf, and moving, destroying and rebalancing go through
 * removeLeaf, which between them splice internal nodes in and out and refit the boxes above. Nodes
 * come from a free list threaded through their parent pointers, so a freed node is reused before a
 * new one is made. Both walks share one stack, lent out by a small guard object. The rest exposes
 * the tree by name, and checks there that a node handed in is in the right state before the raw
 * link operations run.
 */
#include "physics/collision/PhDynamicTree.h"

#include <cmath>
#include <functional>
#include <string>

#include "physics/collision/PhAABBObject.h"
#include "physics/common/PhSettings.h"
#include "physics/common/math/PhBoxArgs.h"
#include "physics/common/math/PhMath.h"
#include "physics/common/math/PhVec2Object.h"
#include "physics/collision/PhProxyOwnerByName.h"
#include "runtime/ByNameError.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Convert.h"
#include "runtime/Function.h"
#include "runtime/TextError.h"

namespace physics::collision {

using common::PhSettings;
using common::math::PhMath;
using common::math::PhVec2;

// One counter serves the nodes of all trees, internal nodes included, so the ids of a single
// tree's leaves need not be consecutive.
int32_t PhDynamicTreeNode::currentID = 0;

// Lends the tree's walk stack to the outermost walk and a fresh one to any nested walk.
class PhDynamicTreeWalk {
public:
    // The depth is tested before the body raises it, so the first walk sees 0 and binds to the
    // tree's stack, while a walk started from a callback sees 1 or more and binds to own_. Sharing
    // one stack there would wipe the nodes the outer walk has yet to visit.
    explicit PhDynamicTreeWalk(PhDynamicTree& tree) : tree_(tree), stack_(tree.m_walkDepth == 0 ? tree.m_stack : own_) {
        ++tree_.m_walkDepth;
        // A walk that stopped early or threw leaves nodes behind in the shared stack. They go
        // here, while the vector's capacity stays for reuse.
        stack_.clear();
    }
    // Running as a destructor, this lowers the depth on early returns and on exceptions from a
    // callback too. A missed decrement would make later walks allocate their own stacks.
    ~PhDynamicTreeWalk() { --tree_.m_walkDepth; }
    std::vector<PhDynamicTreeNode*>& stack() { return stack_; }

private:
    PhDynamicTree& tree_;
    std::vector<PhDynamicTreeNode*> own_;
    std::vector<PhDynamicTreeNode*>& stack_;
};

namespace {

// Pushes each side out by dx or dy, so the width grows by twice dx. Each corner is computed from
// the same corner of the source, so box and from may be one object.
void grow(PhAABB& box, const PhAABB& from, double dx, double dy) {
    box.lowerBound.set(from.lowerBound.x - dx, from.lowerBound.y - dy);
    box.upperBound.set(from.upperBound.x + dx, from.upperBound.y + dy);
}

// Sum of the horizontal and vertical distances between the box's centre and the point, which
// avoids a square root and is enough for comparing two children. A box from (0,0) to (4,2) has its
// centre at (2,1), so the point (5,5) scores 3 + 4 = 7.
double centreDistance(const PhAABB& box, const PhVec2& center) {
    double cx = (box.lowerBound.x + box.upperBound.x) / 2;
    double cy = (box.lowerBound.y + box.upperBound.y) / 2;
    return std::fabs(cx - center.x) + std::fabs(cy - center.y);
}

// Bounds the part of the segment from p1 up to maxFraction. With p1 (0,0), p2 (10,4) and 0.5 the
// end is (5,2), giving a box from (0,0) to (5,2). Taking minimum and maximum per axis keeps the
// corners ordered when the segment runs left or down.
void segmentBox(PhAABB& box, const PhVec2& p1, const PhVec2& p2, double maxFraction) {
    PhVec2 t = p1 + maxFraction * (p2 - p1);
    box.lowerBound = PhMath::minV(p1, t);
    box.upperBound = PhMath::maxV(p1, t);
}

} // namespace

PhDynamicTree::~PhDynamicTree() {
    // Nodes link by raw pointers, and a node still referenced elsewhere survives m_nodes. Clearing
    // all three links keeps it from pointing at nodes that are destroyed with the tree.
    for (const auto& node : m_nodes) node->parent = node->child1 = node->child2 = nullptr;
}

PhDynamicTreeNode* PhDynamicTree::allocateNode() {
    if (m_freeList) {
        PhDynamicTreeNode* node = m_freeList;
        m_freeList = node->parent;
        // Clearing the links does two jobs: a node without child1 counts as a leaf, and inTree
        // relies on a recycled parent no longer listing its old children. The box and user data
        // keep their old contents, so createProxy and insertLeaf set both.
        node->parent = nullptr;
        node->child1 = nullptr;
        node->child2 = nullptr;
        return node;
    }
    // Each node is a separate allocation, so the raw pointers held as links and proxies stay valid
    // when the vector itself reallocates.
    m_nodes.push_back(std::make_shared<PhDynamicTreeNode>());
    return m_nodes.back().get();
}

// Pushes the node on the front of the free list, overwriting its parent link. The node must
// already be unlinked and not on the list; child links stay as they were until allocateNode clears
// them.
void PhDynamicTree::freeNode(PhDynamicTreeNode* node) {
    node->parent = m_freeList;
    m_freeList = node;
}

PhDynamicTreeNode* PhDynamicTree::createProxy(const PhAABB& aabb, const rt::Dynamic& userData) {
    PhDynamicTreeNode* node = allocateNode();
    const double ext = PhSettings::ph_aabbExtension;
    grow(node->aabb, aabb, ext, ext);
    node->userData = userData;
    insertLeaf(node);
    return node;
}

void PhDynamicTree::destroyProxy(PhDynamicTreeNode* proxy) {
    // The order matters: removeLeaf finds the sibling and grandparent through proxy->parent, which
    // freeNode then overwrites with the free-list link.
    removeLeaf(proxy);
    freeNode(proxy);
}

// The same node is removed and put back, so the caller's proxy pointer, its id and its user data
// survive the move. While the new tight box still fits in the fat one, nothing changes and the
// cost is one containment test.
bool PhDynamicTree::moveProxy(PhDynamicTreeNode* proxy, const PhAABB& aabb, const PhVec2& displacement) {
    PhSettings::phAssert(proxy->isLeaf());
    if (proxy->aabb.contains(aabb)) return false;
    removeLeaf(proxy);
    const double ext = PhSettings::ph_aabbExtension;
    const double k = PhSettings::ph_aabbMultiplier;
    // The margin grows with the size of the displacement, whatever its sign, and applies to both
    // sides. If the extension were 0.1 and the multiplier 2, a displacement of -3 in x would widen
    // the box by 6.1 to the left and to the right.
    grow(proxy->aabb, aabb, ext + k * std::fabs(displacement.x), ext + k * std::fabs(displacement.y));
    insertLeaf(proxy);
    return true;
}

// Walks down to a leaf that becomes the new leaf's sibling, then puts a new internal node in that
// leaf's place with both as children. This keeps the rule that an internal node has exactly two
// children. The leaf must be unlinked and its box already set, since the box steers the descent.
void PhDynamicTree::insertLeaf(PhDynamicTreeNode* leaf) {
    // Counts insertions, not leaves: moveProxy and each rebalance pass add to it as well.
    m_insertionCount = rt::addInt(m_insertionCount, 1);
    if (!m_root) {
        m_root = leaf;
        leaf->parent = nullptr;
        return;
    }
    PhVec2 center = leaf->aabb.getCenter();
    PhDynamicTreeNode* sibling = m_root;
    while (!sibling->isLeaf()) {
        double norm1 = centreDistance(sibling->child1->aabb, center);
        double norm2 = centreDistance(sibling->child2->aabb, center);
        // Goes to the child whose centre is nearer; a tie goes to child2.
        sibling = norm1 < norm2 ? sibling->child1 : sibling->child2;
    }
    PhDynamicTreeNode* oldParent = sibling->parent;
    // When the leaf was just taken out by removeLeaf from a tree that still has other leaves, this
    // gets back the internal node freed there, so a move or rebalance pass needs no allocation.
    PhDynamicTreeNode* newParent = allocateNode();
    newParent->parent = oldParent;
    // A recycled node may have been a leaf before; without this it would keep the old proxy's user
    // data alive.
    newParent->userData = nullptr;
    newParent->aabb.combine(leaf->aabb, sibling->aabb);
    newParent->child1 = sibling;
    newParent->child2 = leaf;
    sibling->parent = newParent;
    leaf->parent = newParent;
    if (!oldParent) {
        m_root = newParent;
        return;
    }
    if (oldParent->child1 == sibling) {
        oldParent->child1 = newParent;
    } else {
        oldParent->child2 = newParent;
    }
    PhDynamicTreeNode* child = newParent;
    // Grows the ancestors until one already contains the changed child. Ancestors above that one
    // contain it in turn, so they need no update.
    for (PhDynamicTreeNode* node = oldParent; node; node = node->parent) {
        if (node->aabb.contains(child->aabb)) break;
        node->aabb.combine(node->child1->aabb, node->child2->aabb);
        child = node;
    }
}

// Undoes what insertLeaf built: the parent is dropped and the sibling takes its place. The leaf
// itself is neither freed nor cleared, so it can be inserted again. It must be linked in this
// tree, because its parent is read without a check unless it is the root.
void PhDynamicTree::removeLeaf(PhDynamicTreeNode* leaf) {
    if (leaf == m_root) {
        m_root = nullptr;
        return;
    }
    PhDynamicTreeNode* parent = leaf->parent;
    PhDynamicTreeNode* grandParent = parent->parent;
    PhDynamicTreeNode* sibling = parent->child1 == leaf ? parent->child2 : parent->child1;
    // The parent was the root, so the sibling, which may be a leaf or a whole subtree, becomes the
    // root and has no ancestors to refit.
    if (!grandParent) {
        m_root = sibling;
        sibling->parent = nullptr;
        freeNode(parent);
        return;
    }
    if (grandParent->child1 == parent) {
        grandParent->child1 = sibling;
    } else {
        grandParent->child2 = sibling;
    }
    sibling->parent = grandParent;
    // Freed only after its links have been read and the grandparent points past it, since this
    // overwrites parent->parent.
    freeNode(parent);
    for (PhDynamicTreeNode* node = grandParent; node; node = node->parent) {
        PhAABB old = node->aabb;
        node->aabb.combine(node->child1->aabb, node->child2->aabb);
        if (old.contains(node->aabb)) break;
    }
}

// Takes one leaf out per pass and inserts it afresh, letting it settle beside a nearer neighbour
// as the tree has changed. Zero or negative counts do nothing; the upper limit is 1048576 and is
// checked even for an empty tree.
void PhDynamicTree::rebalance(int32_t iterations) {
    // Each pass walks the tree; a count from a script beyond this would run on for minutes.
    constexpr int32_t most = 1 << 20;
    if (iterations > most) throw rt::TextError("PhDynamicTree.rebalance: more than " + std::to_string(most) + " passes");
    if (!m_root) return;
    for (int32_t i = 0; i < iterations; ++i) {
        PhDynamicTreeNode* node = m_root;
        uint32_t bit = 0;
        while (!node->isLeaf()) {
            // The lowest bit decides at the root, the next one a level down, and so on; a 1 goes
            // to child2. With m_path 5, binary 101, the walk goes right, left, right. Below 32
            // levels the bits are used again from the start.
            bool right = (static_cast<uint32_t>(m_path) >> bit) & 1u;
            node = right ? node->child2 : node->child1;
            bit = (bit + 1) & 31u;
        }
        // Adding one flips the lowest bit, so successive passes start on alternate sides of the
        // root. The sum is unsigned because signed overflow would be undefined.
        m_path = static_cast<int32_t>(static_cast<uint32_t>(m_path) + 1u);
        removeLeaf(node);
        insertLeaf(node);
    }
}

// Depth-first walk that drops a branch as soon as its box misses aabb. child2 is pushed last and
// so visited first. A null callback raises an error only when a leaf is reached, so an empty tree
// or a query that hits nothing passes silently.
void PhDynamicTree::query(const QueryCallback& callback, const PhAABB& aabb) {
    if (!m_root) return;
    PhDynamicTreeWalk walk(*this);
    auto& stack = walk.stack();
    stack.push_back(m_root);
    while (!stack.empty()) {
        PhDynamicTreeNode* node = stack.back();
        stack.pop_back();
        if (!node->aabb.testOverlap(aabb)) continue;
        if (node->isLeaf()) {
            if (!callback) throw rt::TextError("Null Function Pointer");
            if (!callback(node)) return;
            continue;
        }
        stack.push_back(node->child1);
        stack.push_back(node->child2);
    }
}

// Each node must pass two tests: its box overlaps the box of the remaining segment, and the
// segment's line does not pass to one side of it. Both are conservative, so the callback has to do
// the exact test against the leaf's shape.
void PhDynamicTree::rayCast(const RayCastCallback& callback, const PhRayCastInput& input) {
    if (!m_root) return;
    const PhVec2& p1 = input.p1;
    const PhVec2& p2 = input.p2;
    PhVec2 r = p1 - p2;
    r.normalize();
    // The segment's direction turned by a quarter, so a dot product with v measures distance from
    // the line. Its sign does not matter, since absolute values are taken below.
    PhVec2 v(-r.y, r.x);
    PhVec2 absV = PhMath::absV(v);
    double maxFraction = input.maxFraction;
    PhAABB segment;
    segmentBox(segment, p1, p2, maxFraction);

    PhDynamicTreeWalk walk(*this);
    auto& stack = walk.stack();
    stack.push_back(m_root);
    while (!stack.empty()) {
        PhDynamicTreeNode* node = stack.back();
        stack.pop_back();
        if (!node->aabb.testOverlap(segment)) continue;
        PhVec2 c = node->aabb.getCenter();
        PhVec2 h = node->aabb.getExtents();
        // Distance from the box's centre to the line, less the box's reach along v. For a segment
        // from (0,0) to (10,10) and a box centred on (8,2) with half sizes 1, that is about 4.24 -
        // 1.41 = 2.83, so the node is skipped although it lies inside the segment's box.
        double separation = std::fabs(PhMath::dot(v, p1 - c)) - absV.x * h.x - absV.y * h.y;
        if (separation > 0) continue;
        if (node->isLeaf()) {
            if (!callback) throw rt::TextError("Null Function Pointer");
            double value = callback(PhRayCastInput(p1, p2, input.maxFraction), node);
            if (value == 0) return;
            maxFraction = value;
            // Nodes already on the stack are tested against the new box when popped. If p1 is
            // (0,0), p2 is (8,0) and the callback returns 0.25, the segment now ends at x = 2, and
            // a box starting at x = 3 is skipped.
            segmentBox(segment, p1, p2, maxFraction);
            continue;
        }
        stack.push_back(node->child1);
        stack.push_back(node->child2);
    }
}

// Compares addresses only, so the pointer is not dereferenced before it is known to be one of this
// tree's nodes. The cost is linear in the number of nodes made.
bool PhDynamicTree::ownsNode(const PhDynamicTreeNode* node) const {
    for (const auto& held : m_nodes) {
        if (held.get() == node) return true;
    }
    return false;
}

// A removed leaf keeps a stale parent, so every step up must also be a child link.
bool PhDynamicTree::inTree(const PhDynamicTreeNode* node) const {
    // A leaf just removed can still be listed by its old parent, which then sits on the free list.
    // The climb follows the free links from there to null and answers false, because the root is
    // not on that list.
    const PhDynamicTreeNode* n = node;
    while (n && n != m_root) {
        const PhDynamicTreeNode* p = n->parent;
        if (!p || (p->child1 != n && p->child2 != n)) return false;
        n = p;
    }
    return n != nullptr;
}

bool PhDynamicTree::isFree(const PhDynamicTreeNode* node) const {
    for (const PhDynamicTreeNode* n = m_freeList; n; n = n->parent) {
        if (n == node) return true;
    }
    return false;
}

// Looks up m_proxy by name on the user data's class, so this code needs no fixture type. User data
// that is no object, or has no such field, counts as not holding the node.
bool PhDynamicTree::heldByUser(const PhDynamicTreeNode& node) {
    rt::Ref<rt::Object> user = node.userData.isObject() ? node.userData.object() : nullptr;
    const rt::Class* cls = user ? user->getClass() : nullptr;
    const rt::FieldInfo* proxy = cls ? cls->findField("m_proxy") : nullptr;
    return proxy && proxy->get(*user).objectAs<PhDynamicTreeNode>().get() == &node;
}

namespace {

namespace tba = common::math::boxargs;

// A node handed in by name must be one of this tree's own, else the tree would keep a pointer to
// an object it does not own.
PhDynamicTreeNode* treeNodeArg(const PhDynamicTree& tree, const rt::Args& a, size_t i, const char* routine) {
    // The raw pointer stays valid after the temporary reference is gone, because ownsNode confirms
    // that the tree holds the node too. A missing argument takes the same error path as a null
    // one, and the message counts arguments from 1.
    PhDynamicTreeNode* node = i < a.size() ? a[i].objectAs<PhDynamicTreeNode>().get() : nullptr;
    if (!node || !tree.ownsNode(node)) {
        throw rt::TextError(std::string(routine) + ": argument " + std::to_string(i + 1) + " is not a node of this tree");
    }
    return node;
}

// A leaf linked into the tree: what removing, moving and destroying need.
PhDynamicTreeNode* treeLeafArg(const PhDynamicTree& tree, const rt::Args& a, size_t i, const char* routine) {
    PhDynamicTreeNode* node = treeNodeArg(tree, a, i, routine);
    if (!tree.inTree(node) || !node->isLeaf()) throw rt::TextError(std::string(routine) + ": the node is not a leaf of the tree");
    return node;
}

// A leaf taken out of the tree by name: never one a fixture still uses as its proxy.
PhDynamicTreeNode* treeFreeableLeafArg(const PhDynamicTree& tree, const rt::Args& a, size_t i, const char* routine) {
    PhDynamicTreeNode* node = treeLeafArg(tree, a, i, routine);
    if (PhDynamicTree::heldByUser(*node)) throw rt::TextError(std::string(routine) + ": the proxy is in use by its user data");
    return node;
}

PhAABB treeBoxArg(const rt::Args& a, size_t i) {
    // A missing or null argument becomes a default-constructed box instead of an error.
    auto box = i < a.size() ? rt::fromDynamic<rt::Ref<PhAABB>>(a[i]) : nullptr;
    return box ? *box : PhAABB();
}

// A world reads each leaf of its tree as a fixture's proxy: by name no other leaf is made there.
template <class T>
T& openTree(T& tree, const char* routine) {
    if (tree.m_ownedByWorld) rt::memberError(routine, "the tree is a world's: its leaves are its fixtures' proxies");
    return tree;
}

// The tree's links are read by name, never written: a link written from outside would break the tree.
template <class T>
std::function<void(T&, const rt::Dynamic&)> treeLink(const char* member) {
    return [member](T&, const rt::Dynamic&) {
        rt::readOnlyError(member, rt::engineLinkReason);
    };
}

// A node's box, seen by name as the node's own box while the node is held.
rt::Dynamic nodeBox(PhDynamicTreeNode& node) {
    if (rt::Ref<rt::Object> held = node.weak_from_this().lock()) {
        // The returned reference points at the box but shares ownership of the whole node, so
        // writes reach the node and it stays alive while the box is held. A node not held by a
        // shared pointer gets a copy instead, and writes to that do not reach it.
        return rt::toDynamic(rt::Ref<PhAABB>(held, &node.aabb));
    }
    return rt::toDynamic(std::make_shared<PhAABB>(node.aabb));
}

} // namespace

void PhDynamicTreeNode::describe(rt::ClassBuilder<PhDynamicTreeNode>& c) {
    using T = PhDynamicTreeNode;
    // The links are read-only by name: a link written from outside would break the tree.
    c.name("physics.collision.PhDynamicTreeNode")
        .owner([](T& n) { return ownerThroughLeaf(&n); })
        .field("id", &T::id)
        // A fixture's proxy names its fixture: the broad phase's pairs read it as one.
        .property("userData", [](T& n) { return n.userData; },
                  [](T& n, const rt::Dynamic& v) {
                      // The check looks at the user data being replaced; once overwritten, the
                      // node could no longer be recognised as a fixture's proxy.
                      if (PhDynamicTree::heldByUser(n)) {
                          rt::readOnlyError("PhDynamicTreeNode.userData", "the node is a fixture's proxy");
                      }
                      n.userData = v;
                  })
        .property("aabb", [](T& n) { return nodeBox(n); },
                  [](T& n, const rt::Dynamic& v) {
                      // Copies the corners into the node's own box; a null value leaves it
                      // unchanged.
                      if (auto box = rt::fromDynamic<rt::Ref<PhAABB>>(v)) n.aabb = *box;
                  })
        .property("parent", [](T& n) { return rt::toDynamic(n.parent); }, treeLink<T>("PhDynamicTreeNode.parent"))
        .property("child1", [](T& n) { return rt::toDynamic(n.child1); }, treeLink<T>("PhDynamicTreeNode.child1"))
        .property("child2", [](T& n) { return rt::toDynamic(n.child2); }, treeLink<T>("PhDynamicTreeNode.child2"))
        .staticField("currentID", &T::currentID)
        .method("isLeaf", &T::isLeaf)
        .runsLocked({"isLeaf"});
}

void PhDynamicTree::describe(rt::ClassBuilder<PhDynamicTree>& c) {
    using T = PhDynamicTree;
    c.name("physics.collision.PhDynamicTree")
        .owner([](T& t) { return ownerThroughLeaf(t.m_root); })
        .property("m_root", [](T& t) { return rt::toDynamic(t.m_root); }, treeLink<T>("PhDynamicTree.m_root"))
        .property("m_freeList", [](T& t) { return rt::toDynamic(t.m_freeList); }, treeLink<T>("PhDynamicTree.m_freeList"))
        .field("m_path", &T::m_path)
        .field("m_insertionCount", &T::m_insertionCount)
        .rawMethod("createProxy", [](T& t, const rt::Args& a) {
            T& tree = openTree(t, "PhDynamicTree.createProxy");
            return rt::toDynamic(tree.createProxy(treeBoxArg(a, 0), a.size() > 1 ? a[1] : rt::Dynamic()));
        })
        .rawMethod("destroyProxy", [](T& t, const rt::Args& a) {
            t.destroyProxy(treeFreeableLeafArg(t, a, 0, "PhDynamicTree.destroyProxy"));
            return rt::Dynamic();
        })
        .rawMethod("moveProxy", [](T& t, const rt::Args& a) {
            // An internal node fails the engine's own assertion.
            PhDynamicTreeNode* proxy = treeNodeArg(t, a, 0, "PhDynamicTree.moveProxy");
            // Checked here because the tree's own assertion covers only the leaf test: a removed
            // leaf would pass it, and removeLeaf would then follow a stale parent.
            common::PhSettings::phAssert(proxy->isLeaf() && t.inTree(proxy));
            return rt::Dynamic(t.moveProxy(proxy, treeBoxArg(a, 1), tba::value<PhVec2>(a, 2)));
        })
        .rawMethod("rebalance", [](T& t, const rt::Args& a) {
            t.rebalance(a.empty() ? 0 : rt::fromDynamic<int32_t>(a[0]));
            return rt::Dynamic();
        })
        .rawMethod("getFatAABB", [](T& t, const rt::Args& a) {
            return nodeBox(*treeNodeArg(t, a, 0, "PhDynamicTree.getFatAABB"));
        })
        .rawMethod("getUserData", [](T& t, const rt::Args& a) {
            return t.getUserData(treeNodeArg(t, a, 0, "PhDynamicTree.getUserData"));
        })
        .rawMethod("query", [](T& t, const rt::Args& a) {
            rt::Function fn = a.empty() ? rt::Function() : a[0].function();
            QueryCallback callback;
            // A null function leaves the callback empty, so the tree's own null-function error is
            // raised when the first leaf is hit.
            if (!fn.isNull()) {
                callback = [fn](PhDynamicTreeNode* proxy) {
                    rt::Dynamic r = fn({rt::toDynamic(proxy)});
                    // A function that returns nothing counts as false and ends the query after its
                    // first leaf.
                    return !r.isNull() && rt::toFlag(r);
                };
            }
            t.query(callback, treeBoxArg(a, 1));
            return rt::Dynamic();
        })
        .rawMethod("rayCast", [](T& t, const rt::Args& a) {
            rt::Function fn = a.empty() ? rt::Function() : a[0].function();
            auto input = a.size() > 1 ? a[1].objectAs<PhRayCastInput>() : nullptr;
            if (!input) rt::argumentError("PhDynamicTree.rayCast", 2);
            RayCastCallback callback;
            if (!fn.isNull()) {
                callback = [fn](const PhRayCastInput& sub, PhDynamicTreeNode* proxy) {
                    // A fresh object per call, so a script may keep or change it without touching
                    // the input of the running cast.
                    auto subInput = std::make_shared<PhRayCastInput>(sub.p1, sub.p2, sub.maxFraction);
                    rt::Dynamic r = fn({rt::Dynamic(rt::Ref<rt::Object>(subInput)), rt::toDynamic(proxy)});
                    // No result becomes 0, which stops the cast.
                    return r.isNull() ? 0.0 : rt::toNumber(r);
                };
            }
            t.rayCast(callback, *input);
            return rt::Dynamic();
        })
        .rawMethod("allocateNode", [](T& t, const rt::Args&) {
            return rt::toDynamic(openTree(t, "PhDynamicTree.allocateNode").allocateNode());
        })
        // A node freed twice would close the free list into a loop.
        .rawMethod("freeNode", [](T& t, const rt::Args& a) {
            PhDynamicTreeNode* node = treeNodeArg(t, a, 0, "PhDynamicTree.freeNode");
            if (t.inTree(node) || t.isFree(node)) throw rt::TextError("PhDynamicTree.freeNode: the node is in use or already free");
            t.freeNode(node);
            return rt::Dynamic();
        })
        .rawMethod("insertLeaf", [](T& t, const rt::Args& a) {
            const char* routine = "PhDynamicTree.insertLeaf";
            PhDynamicTreeNode* node = treeNodeArg(openTree(t, routine), a, 0, routine);
            // Accepts a node from allocateNode or one taken out by removeLeaf. Inserting a linked
            // node would give it two parents, and inserting a free one would overwrite the parent
            // pointer that carries the free list.
            if (t.inTree(node) || t.isFree(node) || !node->isLeaf()) {
                throw rt::TextError("PhDynamicTree.insertLeaf: the node is already linked");
            }
            t.insertLeaf(node);
            return rt::Dynamic();
        })
        .rawMethod("removeLeaf", [](T& t, const rt::Args& a) {
            t.removeLeaf(treeFreeableLeafArg(t, a, 0, "PhDynamicTree.removeLeaf"));
            return rt::Dynamic();
        })
        // Reads and queries run inside its world's step; what changes the tree does not.
        .runsLocked({"getFatAABB", "getUserData", "query", "rayCast"});
}

} // namespace physics::collision
