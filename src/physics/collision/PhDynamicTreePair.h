#pragma once

#include "physics/collision/PhDynamicTreeNode.h"

namespace physics::collision {

// A candidate pair of the broad phase; proxyA has the smaller node id.
class PhDynamicTreePair {
public:
    PhDynamicTreeNode* proxyA = nullptr;
    PhDynamicTreeNode* proxyB = nullptr;
};

} // namespace physics::collision
