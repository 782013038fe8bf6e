/*
 * Exposes a pair's two proxies by name for reading, while both setters end in one shared function
 * that raises the read-only error.
 */
#include "physics/collision/PhDynamicTreePair.h"

#include <string>

#include "runtime/ByNameError.h"
#include "runtime/ClassBuilder.h"
#include "runtime/TextError.h"

namespace physics::collision {

namespace {
// Marked noreturn, so rt::readOnlyError has to throw; returning from here would be undefined
// behaviour. The member's name is appended so the error tells which link was written.
[[noreturn]] void refusePairLink(const char* member) {
    rt::readOnlyError(std::string("PhDynamicTreePair.") + member, rt::engineLinkReason);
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
