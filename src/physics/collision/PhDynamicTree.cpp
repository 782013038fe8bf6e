#include "physics/collision/PhDynamicTree.h"

#include <cmath>

#include "physics/common/PhSettings.h"
#include "physics/common/math/PhMath.h"
#include "runtime/TextError.h"

namespace physics::collision {

using common::PhSettings;
using common::math::PhMath;
using common::math::PhVec2;

int32_t PhDynamicTreeNode::currentID = 0;

// Lends the tree's walk stack to the outermost walk and a fresh one to any nested walk.
class PhDynamicTreeWalk {
public:
    explicit PhDynamicTreeWalk(PhDynamicTree& tree) : tree_(tree), stack_(tree.m_walkDepth == 0 ? tree.m_stack : own_) {
        ++tree_.m_walkDepth;
        stack_.clear();
    }
    ~PhDynamicTreeWalk() { --tree_.m_walkDepth; }
    std::vector<PhDynamicTreeNode*>& stack() { return stack_; }

private:
    PhDynamicTree& tree_;
    std::vector<PhDynamicTreeNode*> own_;
    std::vector<PhDynamicTreeNode*>& stack_;
};

namespace {

void grow(PhAABB& box, const PhAABB& from, double dx, double dy) {
    box.lowerBound.set(from.lowerBound.x - dx, from.lowerBound.y - dy);
    box.upperBound.set(from.upperBound.x + dx, from.upperBound.y + dy);
}

double centreDistance(const PhAABB& box, const PhVec2& center) {
    double cx = (box.lowerBound.x + box.upperBound.x) / 2;
    double cy = (box.lowerBound.y + box.upperBound.y) / 2;
    return std::fabs(cx - center.x) + std::fabs(cy - center.y);
}

void segmentBox(PhAABB& box, const PhVec2& p1, const PhVec2& p2, double maxFraction) {
    PhVec2 t = p1 + maxFraction * (p2 - p1);
    box.lowerBound = PhMath::minV(p1, t);
    box.upperBound = PhMath::maxV(p1, t);
}

} // namespace

PhDynamicTreeNode* PhDynamicTree::allocateNode() {
    if (m_freeList) {
        PhDynamicTreeNode* node = m_freeList;
        m_freeList = node->parent;
        node->parent = nullptr;
        node->child1 = nullptr;
        node->child2 = nullptr;
        return node;
    }
    m_nodes.push_back(std::make_unique<PhDynamicTreeNode>());
    return m_nodes.back().get();
}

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
    removeLeaf(proxy);
    freeNode(proxy);
}

bool PhDynamicTree::moveProxy(PhDynamicTreeNode* proxy, const PhAABB& aabb, const PhVec2& displacement) {
    PhSettings::phAssert(proxy->isLeaf());
    if (proxy->aabb.contains(aabb)) return false;
    removeLeaf(proxy);
    const double ext = PhSettings::ph_aabbExtension;
    const double k = PhSettings::ph_aabbMultiplier;
    grow(proxy->aabb, aabb, ext + k * std::fabs(displacement.x), ext + k * std::fabs(displacement.y));
    insertLeaf(proxy);
    return true;
}

void PhDynamicTree::insertLeaf(PhDynamicTreeNode* leaf) {
    ++m_insertionCount;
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
        sibling = norm1 < norm2 ? sibling->child1 : sibling->child2;
    }
    PhDynamicTreeNode* oldParent = sibling->parent;
    PhDynamicTreeNode* newParent = allocateNode();
    newParent->parent = oldParent;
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
    for (PhDynamicTreeNode* node = oldParent; node; node = node->parent) {
        if (node->aabb.contains(child->aabb)) break;
        node->aabb.combine(node->child1->aabb, node->child2->aabb);
        child = node;
    }
}

void PhDynamicTree::removeLeaf(PhDynamicTreeNode* leaf) {
    if (leaf == m_root) {
        m_root = nullptr;
        return;
    }
    PhDynamicTreeNode* parent = leaf->parent;
    PhDynamicTreeNode* grandParent = parent->parent;
    PhDynamicTreeNode* sibling = parent->child1 == leaf ? parent->child2 : parent->child1;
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
    freeNode(parent);
    for (PhDynamicTreeNode* node = grandParent; node; node = node->parent) {
        PhAABB old = node->aabb;
        node->aabb.combine(node->child1->aabb, node->child2->aabb);
        if (old.contains(node->aabb)) break;
    }
}

void PhDynamicTree::rebalance(int32_t iterations) {
    if (!m_root) return;
    for (int32_t i = 0; i < iterations; ++i) {
        PhDynamicTreeNode* node = m_root;
        uint32_t bit = 0;
        while (!node->isLeaf()) {
            bool right = (static_cast<uint32_t>(m_path) >> bit) & 1u;
            node = right ? node->child2 : node->child1;
            bit = (bit + 1) & 31u;
        }
        m_path = static_cast<int32_t>(static_cast<uint32_t>(m_path) + 1u);
        removeLeaf(node);
        insertLeaf(node);
    }
}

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

void PhDynamicTree::rayCast(const RayCastCallback& callback, const PhRayCastInput& input) {
    if (!m_root) return;
    const PhVec2& p1 = input.p1;
    const PhVec2& p2 = input.p2;
    PhVec2 r = p1 - p2;
    r.normalize();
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
        double separation = std::fabs(PhMath::dot(v, p1 - c)) - absV.x * h.x - absV.y * h.y;
        if (separation > 0) continue;
        if (node->isLeaf()) {
            if (!callback) throw rt::TextError("Null Function Pointer");
            double value = callback(PhRayCastInput(p1, p2, input.maxFraction), node);
            if (value == 0) return;
            maxFraction = value;
            segmentBox(segment, p1, p2, maxFraction);
            continue;
        }
        stack.push_back(node->child1);
        stack.push_back(node->child2);
    }
}

} // namespace physics::collision
