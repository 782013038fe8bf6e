/*
 * Describes the sweep to the runtime, with each call working on the PhSweep inside its own box.
 * Vector properties are read as boxed copies, so changing x on a c0 that was read leaves the sweep
 * alone until the vector is assigned back. Numbers go through rt::toNumber when written.
 */
#include "physics/common/math/PhSweepObject.h"

#include "physics/common/math/PhBoxArgs.h"
#include "physics/common/math/PhTransformObject.h"
#include "physics/common/math/PhVec2Object.h"
#include "runtime/ClassBuilder.h"

namespace physics::common::math {

void PhSweepObject::describe(rt::ClassBuilder<PhSweepObject>& c) {
    using B = PhSweepObject;
    // The registered name is PhSweep, without the box's suffix, so callers by name see only the
    // value type.
    c.name("physics.common.math.PhSweep")
        .property("localCenter", [](B& b) { return rt::toDynamic(b.value.localCenter); },
                  [](B& b, const rt::Dynamic& v) { b.value.localCenter = rt::fromDynamic<PhVec2>(v); })
        .property("c0", [](B& b) { return rt::toDynamic(b.value.c0); },
                  [](B& b, const rt::Dynamic& v) { b.value.c0 = rt::fromDynamic<PhVec2>(v); })
        .property("c", [](B& b) { return rt::toDynamic(b.value.c); },
                  [](B& b, const rt::Dynamic& v) { b.value.c = rt::fromDynamic<PhVec2>(v); })
        .property("a0", [](B& b) { return rt::Dynamic(b.value.a0); },
                  [](B& b, const rt::Dynamic& v) { b.value.a0 = rt::toNumber(v); })
        .property("a", [](B& b) { return rt::Dynamic(b.value.a); },
                  [](B& b, const rt::Dynamic& v) { b.value.a = rt::toNumber(v); })
        .property("t0", [](B& b) { return rt::Dynamic(b.value.t0); },
                  [](B& b, const rt::Dynamic& v) { b.value.t0 = rt::toNumber(v); })
        .rawMethod("set", [](B& b, const rt::Args& a) { b.value.set(boxargs::value<PhSweep>(a, 0)); return rt::Dynamic(); })
        .rawMethod("copy", [](B& b, const rt::Args&) { return rt::toDynamic(b.value.copy()); })
        // Writes into the transform box it is given.
        .rawMethod("getTransform", [](B& b, const rt::Args& a) {
            // The reference leads into the caller's own box, so the interpolated transform appears
            // there and the call itself has nothing to return.
            PhTransformObject& xf = boxargs::out<PhTransformObject>(a, 0, "PhSweep.getTransform");
            b.value.getTransform(xf.value, boxargs::number(a, 1));
            return rt::Dynamic();
        })
        .rawMethod("advance", [](B& b, const rt::Args& a) { b.value.advance(boxargs::number(a, 0)); return rt::Dynamic(); });
}

} // namespace physics::common::math
