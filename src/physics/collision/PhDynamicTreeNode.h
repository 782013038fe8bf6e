#pragma once

#include <cstdint>

#include "physics/collision/PhAABB.h"
#include "runtime/Dynamic.h"
#include "runtime/Object.h"

namespace physics::collision {

// A node of the bounding-box tree. A leaf is a proxy of the broad phase and holds a fat box; an
// internal node holds the union of its children's boxes. The tree owns every node.
class PhDynamicTreeNode : public rt::Object {
public:
    // Serial number unique over the whole run; kept when the node is recycled.
    int32_t id;
    rt::Dynamic userData;
    PhAABB aabb;
    // The parent, or the next free node while the node is on the free list.
    PhDynamicTreeNode* parent = nullptr;
    PhDynamicTreeNode* child1 = nullptr;
    PhDynamicTreeNode* child2 = nullptr;

    static int32_t currentID;

    PhDynamicTreeNode() : id(currentID++) {}

    bool isLeaf() const { return child1 == nullptr; }

    static void describe(rt::ClassBuilder<PhDynamicTreeNode>& c);
};

} // namespace physics::collision
