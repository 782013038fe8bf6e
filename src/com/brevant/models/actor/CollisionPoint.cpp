/*
 * Registers the contact point with the runtime's class table, so that points can be built and
 * their fields reached by name.
 */
#include "com/brevant/models/actor/CollisionPoint.h"

#include "runtime/ClassBuilder.h"

namespace com::brevant::models::actor {

void CollisionPoint::describe(rt::ClassBuilder<CollisionPoint>& c) {
    c.name("com.brevant.models.actor.CollisionPoint")
        .factory([](const rt::Args& a) {
            // An omitted trailing argument counts as 0: two arguments give a point with a zero
            // normal.
            auto n = [&](std::size_t i) { return i < a.size() ? a[i].toNumber() : 0.0; };
            return std::make_shared<CollisionPoint>(n(0), n(1), n(2), n(3));
        })
        .field("x", &CollisionPoint::x)
        .field("y", &CollisionPoint::y)
        .field("normalX", &CollisionPoint::normalX)
        .field("normalY", &CollisionPoint::normalY);
}

}  // namespace com::brevant::models::actor
