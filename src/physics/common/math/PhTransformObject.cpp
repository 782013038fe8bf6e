/*
 * Describes the transform to the runtime, on a box that holds its own PhTransform. Position and
 * rotation are read as boxed copies, so a change to one of them takes effect only when it is
 * assigned back through the property.
 */
#include "physics/common/math/PhTransformObject.h"

#include "physics/common/math/PhBoxArgs.h"
#include "physics/common/math/PhMat22Object.h"
#include "physics/common/math/PhVec2Object.h"
#include "runtime/ClassBuilder.h"

namespace physics::common::math {

void PhTransformObject::describe(rt::ClassBuilder<PhTransformObject>& c) {
    using B = PhTransformObject;
    c.name("physics.common.math.PhTransform")
        // A position given copies both it and the rotation; none keeps the defaults.
        .factory([](const rt::Args& a) {
            auto t = std::make_shared<B>();
            // Without a position the box keeps the default R, which is not the identity;
            // setIdentity has to be called on it when that is wanted.
            if (boxargs::present(a, 0)) t->value.initialize(boxargs::value<PhVec2>(a, 0), boxargs::value<PhMat22>(a, 1));
            return t;
        })
        .property("position", [](B& b) { return rt::toDynamic(b.value.position); },
                  [](B& b, const rt::Dynamic& v) { b.value.position = rt::fromDynamic<PhVec2>(v); })
        .property("R", [](B& b) { return rt::toDynamic(b.value.R); },
                  [](B& b, const rt::Dynamic& v) { b.value.R = rt::fromDynamic<PhMat22>(v); })
        .rawMethod("initialize", [](B& b, const rt::Args& a) {
            // Both arguments are converted before either member is assigned.
            b.value.initialize(boxargs::value<PhVec2>(a, 0), boxargs::value<PhMat22>(a, 1));
            return rt::Dynamic();
        })
        .rawMethod("setIdentity", [](B& b, const rt::Args&) { b.value.setIdentity(); return rt::Dynamic(); })
        .rawMethod("set", [](B& b, const rt::Args& a) { b.value.set(boxargs::value<PhTransform>(a, 0)); return rt::Dynamic(); })
        .rawMethod("getAngle", [](B& b, const rt::Args&) { return rt::Dynamic(b.value.getAngle()); })
        .rawMethod("multiply",
                   [](B& b, const rt::Args& a) { return rt::toDynamic(b.value.multiply(boxargs::value<PhVec2>(a, 0))); });
}

} // namespace physics::common::math
