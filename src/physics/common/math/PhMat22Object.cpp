/*
 * Makes the 2x2 matrix callable by name by wrapping PhMat22's operations around the value held in
 * the box. Arguments are unpacked through boxargs, the native method runs on b.value, and a matrix
 * or vector result is converted with toDynamic. Operations that only change the receiver return an
 * empty Dynamic, while getInverse and solve write into a box the caller supplies and return that
 * same box.
 */
#include "physics/common/math/PhMat22Object.h"

#include "physics/common/math/PhBoxArgs.h"
#include "physics/common/math/PhVec2Object.h"
#include "runtime/ClassBuilder.h"

namespace physics::common::math {

void PhMat22Object::describe(rt::ClassBuilder<PhMat22Object>& c) {
    using B = PhMat22Object;
    // Omitted arguments take defaults: setM with none copies PhMat22(), whose columns are both (0,
    // 1), so the result is neither zero nor the identity.
    c.name("physics.common.math.PhMat22")
        .property("col1", [](B& b) { return rt::toDynamic(b.value.col1); },
                  [](B& b, const rt::Dynamic& v) { b.value.col1 = rt::fromDynamic<PhVec2>(v); })
        .property("col2", [](B& b) { return rt::toDynamic(b.value.col2); },
                  [](B& b, const rt::Dynamic& v) { b.value.col2 = rt::fromDynamic<PhVec2>(v); })
        .rawMethod("set", [](B& b, const rt::Args& a) { b.value.set(boxargs::number(a, 0)); return rt::Dynamic(); })
        .rawMethod("setVV", [](B& b, const rt::Args& a) {
            b.value.setVV(boxargs::value<PhVec2>(a, 0), boxargs::value<PhVec2>(a, 1));
            return rt::Dynamic();
        })
        .rawMethod("copy", [](B& b, const rt::Args&) { return rt::toDynamic(b.value.copy()); })
        .rawMethod("setM", [](B& b, const rt::Args& a) { b.value.setM(boxargs::value<PhMat22>(a, 0)); return rt::Dynamic(); })
        .rawMethod("addM", [](B& b, const rt::Args& a) { b.value.addM(boxargs::value<PhMat22>(a, 0)); return rt::Dynamic(); })
        .rawMethod("multiplyV",
                   [](B& b, const rt::Args& a) { return rt::toDynamic(b.value.multiplyV(boxargs::value<PhVec2>(a, 0))); })
        .rawMethod("setIdentity", [](B& b, const rt::Args&) { b.value.setIdentity(); return rt::Dynamic(); })
        .rawMethod("setZero", [](B& b, const rt::Args&) { b.value.setZero(); return rt::Dynamic(); })
        .rawMethod("setAngle", [](B& b, const rt::Args& a) { b.value.setAngle(boxargs::number(a, 0)); return rt::Dynamic(); })
        .rawMethod("getAngle", [](B& b, const rt::Args&) { return rt::Dynamic(b.value.getAngle()); })
        // The out box is written in place and handed back, so it may be the receiver itself.
        .rawMethod("getInverse", [](B& b, const rt::Args& a) {
            // Fails here, before anything is written, if the first argument is missing or is not a
            // matrix box; the a[0] returned below therefore exists.
            B& out = boxargs::out<B>(a, 0, "PhMat22.getInverse");
            b.value.getInverse(out.value);
            return a[0];
        })
        .rawMethod("solve", [](B& b, const rt::Args& a) {
            // The target is a vector box, unlike in getInverse, and the right-hand side starts at
            // the second argument; an omitted bX or bY counts as 0.
            PhVec2Object& out = boxargs::out<PhVec2Object>(a, 0, "PhMat22.solve");
            b.value.solve(out.value, boxargs::number(a, 1), boxargs::number(a, 2));
            return a[0];
        })
        .rawMethod("abs", [](B& b, const rt::Args&) { b.value.abs(); return rt::Dynamic(); })
        .rawStaticMethod("fromAngle", [](const rt::Args& a) { return rt::toDynamic(PhMat22::fromAngle(boxargs::number(a, 0))); })
        .rawStaticMethod("fromVV", [](const rt::Args& a) {
            return rt::toDynamic(PhMat22::fromVV(boxargs::value<PhVec2>(a, 0), boxargs::value<PhVec2>(a, 1)));
        });
}

} // namespace physics::common::math
