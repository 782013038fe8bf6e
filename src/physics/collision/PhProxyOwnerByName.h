#pragma once

#include "physics/collision/PhDynamicTreeNode.h"
#include "runtime/Reflect.h"

namespace physics::collision {

// The owner a tree node's by-name members walk: that of the user data of a leaf under it (a
// fixture's world). The tree keeps no link to its world; its proxies name their fixtures.
inline rt::Ref<rt::Object> ownerThroughLeaf(const PhDynamicTreeNode* node) {
    // A tree is far shallower than this; a loop made by name ends here.
    for (int depth = 0; depth < 256; ++depth) {
        const PhDynamicTreeNode* live = rt::liveAs<PhDynamicTreeNode>(node);
        if (!live) return nullptr;
        if (live->isLeaf()) {
            rt::Ref<rt::Object> user = live->userData.isObject() ? live->userData.object() : nullptr;
            return user ? rt::ownerOf(*user) : nullptr;
        }
        node = live->child1;
    }
    return nullptr;
}

} // namespace physics::collision
