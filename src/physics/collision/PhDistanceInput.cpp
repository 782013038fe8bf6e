/*
 * Registers the distance query's inputs by name. The two proxies are embedded by value, so they
 * are read through ba::member with their owning input and written through ba::assign into the
 * existing proxy; the transforms and the radius flag are plain fields.
 */
#include "physics/collision/PhDistanceInput.h"

#include "physics/common/math/PhBoxArgs.h"
#include "physics/common/math/PhTransformObject.h"
#include "runtime/ClassBuilder.h"

namespace physics::collision {

void PhDistanceInput::describe(rt::ClassBuilder<PhDistanceInput>& c) {
    namespace ba = common::math::boxargs;
    using T = PhDistanceInput;
    c.name("physics.collision.PhDistanceInput")
        .property("proxyA", [](T& in) { return ba::member(in, in.proxyA); },
                  [](T& in, const rt::Dynamic& v) { ba::assign(in.proxyA, v); })
        .property("proxyB", [](T& in) { return ba::member(in, in.proxyB); },
                  [](T& in, const rt::Dynamic& v) { ba::assign(in.proxyB, v); })
        .field("transformA", &T::transformA)
        .field("transformB", &T::transformB)
        .field("useRadii", &T::useRadii);
}

} // namespace physics::collision
