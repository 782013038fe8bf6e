/*
 * Describes the 3D vector to the runtime, on a box that holds its own PhVec3. Arithmetic called by
 * name changes that box in place and returns nothing, whereas getNegative and copy answer with a
 * new box. Components are read and written one at a time as numbers.
 */
#include "physics/common/math/PhVec3Object.h"

#include "physics/common/math/PhBoxArgs.h"
#include "runtime/ClassBuilder.h"

namespace physics::common::math {

void PhVec3Object::describe(rt::ClassBuilder<PhVec3Object>& c) {
    using B = PhVec3Object;
    c.name("physics.common.math.PhVec3")
        .factory([](const rt::Args& a) {
            // Arguments 0, 1 and 2 become x, y and z in that order, and the finished vector is
            // copied into the new box.
            return std::make_shared<B>(PhVec3(boxargs::number(a, 0), boxargs::number(a, 1), boxargs::number(a, 2)));
        })
        .property("x", [](B& b) { return rt::Dynamic(b.value.x); },
                  [](B& b, const rt::Dynamic& v) { b.value.x = rt::toNumber(v); })
        .property("y", [](B& b) { return rt::Dynamic(b.value.y); },
                  [](B& b, const rt::Dynamic& v) { b.value.y = rt::toNumber(v); })
        .property("z", [](B& b) { return rt::Dynamic(b.value.z); },
                  [](B& b, const rt::Dynamic& v) { b.value.z = rt::toNumber(v); })
        .rawMethod("setZero", [](B& b, const rt::Args&) { b.value.setZero(); return rt::Dynamic(); })
        .rawMethod("set", [](B& b, const rt::Args& a) {
            // All three numbers are converted before set assigns any component, so the vector is
            // not left half written if a conversion fails.
            b.value.set(boxargs::number(a, 0), boxargs::number(a, 1), boxargs::number(a, 2));
            return rt::Dynamic();
        })
        .rawMethod("setV", [](B& b, const rt::Args& a) { b.value.setV(boxargs::value<PhVec3>(a, 0)); return rt::Dynamic(); })
        .rawMethod("getNegative", [](B& b, const rt::Args&) { return rt::toDynamic(b.value.getNegative()); })
        .rawMethod("negativeSelf", [](B& b, const rt::Args&) { b.value.negativeSelf(); return rt::Dynamic(); })
        .rawMethod("copy", [](B& b, const rt::Args&) { return rt::toDynamic(b.value.copy()); })
        .rawMethod("add", [](B& b, const rt::Args& a) { b.value.add(boxargs::value<PhVec3>(a, 0)); return rt::Dynamic(); })
        .rawMethod("subtract",
                   [](B& b, const rt::Args& a) { b.value.subtract(boxargs::value<PhVec3>(a, 0)); return rt::Dynamic(); })
        .rawMethod("multiply", [](B& b, const rt::Args& a) { b.value.multiply(boxargs::number(a, 0)); return rt::Dynamic(); });
}

} // namespace physics::common::math
