#include "physics/collision/PhDynamicTreePair.h"

#include "runtime/ClassBuilder.h"

namespace physics::collision {

void PhDynamicTreePair::describe(rt::ClassBuilder<PhDynamicTreePair>& c) {
    // Read-only by name: a pair only ever names proxies of its own broad phase.
    c.name("physics.collision.PhDynamicTreePair")
        .property("proxyA", [](PhDynamicTreePair& p) { return rt::toDynamic(p.proxyA); })
        .property("proxyB", [](PhDynamicTreePair& p) { return rt::toDynamic(p.proxyB); });
}

} // namespace physics::collision
