#include "physics/collision/PhDynamicTreePair.h"

#include <string>

#include "runtime/ClassBuilder.h"
#include "runtime/TextError.h"

namespace physics::collision {

namespace {
[[noreturn]] void refusePairLink(const char* member) {
    throw rt::TextError(std::string("PhDynamicTreePair.") + member + " is read-only by name: it is a link the engine keeps");
}
} // namespace

void PhDynamicTreePair::describe(rt::ClassBuilder<PhDynamicTreePair>& c) {
    // Read-only by name: a pair only ever names proxies of its own broad phase.
    c.name("physics.collision.PhDynamicTreePair")
        .property("proxyA", [](PhDynamicTreePair& p) { return rt::toDynamic(p.proxyA); },
                  [](PhDynamicTreePair&, const rt::Dynamic&) { refusePairLink("proxyA"); })
        .property("proxyB", [](PhDynamicTreePair& p) { return rt::toDynamic(p.proxyB); },
                  [](PhDynamicTreePair&, const rt::Dynamic&) { refusePairLink("proxyB"); });
}

} // namespace physics::collision
