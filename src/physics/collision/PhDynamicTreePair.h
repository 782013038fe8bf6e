#pragma once

#include "physics/collision/PhDynamicTreeNode.h"
#include "runtime/Object.h"

namespace physics::collision {

// A candidate pair of the broad phase; proxyA has the smaller node id.
class PhDynamicTreePair : public rt::Object {
public:
    PhDynamicTreeNode* proxyA = nullptr;
    PhDynamicTreeNode* proxyB = nullptr;

    static void describe(rt::ClassBuilder<PhDynamicTreePair>& c);
};

} // namespace physics::collision
