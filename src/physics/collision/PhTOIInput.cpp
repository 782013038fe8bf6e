/*
 * Exposes the time-of-impact input by name: the sweeps and tolerance are plain fields, while the
 * two proxies go through accessor pairs.
 */
#include "physics/collision/PhTOIInput.h"

#include "physics/common/math/PhBoxArgs.h"
#include "physics/common/math/PhSweepObject.h"
#include "runtime/ClassBuilder.h"

namespace physics::collision {

void PhTOIInput::describe(rt::ClassBuilder<PhTOIInput>& c) {
    namespace ba = common::math::boxargs;
    using T = PhTOIInput;
    // The proxies are held by value, so the getter is given the owning input together with the
    // member, and the setter assigns into the existing proxy.
    c.name("physics.collision.PhTOIInput")
        .property("proxyA", [](T& in) { return ba::member(in, in.proxyA); },
                  [](T& in, const rt::Dynamic& v) { ba::assign(in.proxyA, v); })
        .property("proxyB", [](T& in) { return ba::member(in, in.proxyB); },
                  [](T& in, const rt::Dynamic& v) { ba::assign(in.proxyB, v); })
        .field("sweepA", &T::sweepA)
        .field("sweepB", &T::sweepB)
        .field("tolerance", &T::tolerance);
}

} // namespace physics::collision
