/*
 * Describes the 2D vector to the runtime, on a box that holds its own PhVec2. Small helpers turn
 * arguments into numbers and vectors and fill in zeros for missing ones, so a call with too few
 * arguments still runs. Results that are vectors leave as new boxes, including the pooled ones,
 * while the pool's list and index are reachable as statics.
 */
#include "physics/common/math/PhVec2Object.h"

#include "physics/common/math/PhBoxArgs.h"
#include "physics/common/math/PhMat22Object.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Convert.h"

namespace physics::common::math {

namespace {

using Box = PhVec2Object;

// A missing argument counts as 0, so building a vector by name from the single number 3 gives (3,
// 0).
double number(const rt::Args& a, size_t i) { return i < a.size() ? rt::toNumber(a[i]) : 0.0; }
// Both a missing argument and one that is not a vector box give (0, 0), the latter through
// PhValueTraits. A minV called without an argument therefore compares against the origin.
PhVec2 vec(const rt::Args& a, size_t i) {
    return i < a.size() ? rt::fromDynamic<PhVec2>(a[i]) : PhVec2();
}
// The box takes a copy. A pooled vector that passes through here is no longer tied to its slot, so
// later reuse of the slot does not change what the caller holds.
rt::Dynamic boxed(const PhVec2& v) { return rt::toDynamic(v); }

} // namespace

void PhVec2Object::describe(rt::ClassBuilder<PhVec2Object>& c) {
    c.name("physics.common.math.PhVec2")
        .factory([](const rt::Args& a) { return std::make_shared<Box>(PhVec2(number(a, 0), number(a, 1))); })
        .property("x", [](Box& b) { return rt::Dynamic(b.value.x); },
                  [](Box& b, const rt::Dynamic& v) { b.value.x = rt::toNumber(v); })
        .property("y", [](Box& b) { return rt::Dynamic(b.value.y); },
                  [](Box& b, const rt::Dynamic& v) { b.value.y = rt::toNumber(v); })
        .rawMethod("setZero", [](Box& b, const rt::Args&) { b.value.setZero(); return rt::Dynamic(); })
        .rawMethod("reset", [](Box& b, const rt::Args&) { b.value.reset(); return rt::Dynamic(); })
        .rawMethod("set", [](Box& b, const rt::Args& a) { b.value.set(number(a, 0), number(a, 1)); return rt::Dynamic(); })
        .rawMethod("setV", [](Box& b, const rt::Args& a) { b.value.setV(vec(a, 0)); return rt::Dynamic(); })
        .rawMethod("getNegative", [](Box& b, const rt::Args&) { return boxed(b.value.getNegative()); })
        .rawMethod("negativeSelf", [](Box& b, const rt::Args&) { b.value.negativeSelf(); return rt::Dynamic(); })
        .rawMethod("getNegativePooled", [](Box& b, const rt::Args&) { return boxed(b.value.getNegativePooled()); })
        // copy(true) draws its result from the pool, as the engine's own callers do.
        .rawMethod("copy", [](Box& b, const rt::Args& a) {
            // The two branches have different types, a reference into the pool and a plain value,
            // so the conditional yields a separate PhVec2 either way. Drawing from the pool still
            // moves pooli on by one.
            return boxed(a.size() > 0 && rt::toFlag(a[0]) ? b.value.copyPooled() : b.value.copy());
        })
        .rawMethod("add", [](Box& b, const rt::Args& a) { b.value.add(vec(a, 0)); return rt::Dynamic(); })
        .rawMethod("subtract", [](Box& b, const rt::Args& a) { b.value.subtract(vec(a, 0)); return rt::Dynamic(); })
        .rawMethod("multiply", [](Box& b, const rt::Args& a) { b.value.multiply(number(a, 0)); return rt::Dynamic(); })
        .rawMethod("mulM", [](Box& b, const rt::Args& a) { b.value.mulM(boxargs::value<PhMat22>(a, 0)); return rt::Dynamic(); })
        .rawMethod("mulTM", [](Box& b, const rt::Args& a) { b.value.mulTM(boxargs::value<PhMat22>(a, 0)); return rt::Dynamic(); })
        .rawMethod("crossVF", [](Box& b, const rt::Args& a) { b.value.crossVF(number(a, 0)); return rt::Dynamic(); })
        .rawMethod("crossFV", [](Box& b, const rt::Args& a) { b.value.crossFV(number(a, 0)); return rt::Dynamic(); })
        .rawMethod("minV", [](Box& b, const rt::Args& a) { b.value.minV(vec(a, 0)); return rt::Dynamic(); })
        .rawMethod("maxV", [](Box& b, const rt::Args& a) { b.value.maxV(vec(a, 0)); return rt::Dynamic(); })
        .rawMethod("abs", [](Box& b, const rt::Args&) { b.value.abs(); return rt::Dynamic(); })
        .rawMethod("length", [](Box& b, const rt::Args&) { return rt::Dynamic(b.value.length()); })
        .rawMethod("lengthSquared", [](Box& b, const rt::Args&) { return rt::Dynamic(b.value.lengthSquared()); })
        .rawMethod("normalize", [](Box& b, const rt::Args&) { return rt::Dynamic(b.value.normalize()); })
        .rawMethod("perpDot", [](Box& b, const rt::Args& a) { return rt::Dynamic(b.value.perpDot(vec(a, 0))); })
        .rawMethod("winding",
                   [](Box& b, const rt::Args& a) { return rt::Dynamic(b.value.winding(vec(a, 0), vec(a, 1))); })
        .rawMethod("isValid", [](Box& b, const rt::Args&) { return rt::Dynamic(b.value.isValid()); })
        .rawStaticMethod("make", [](const rt::Args& a) { return boxed(PhVec2(number(a, 0), number(a, 1))); })
        .rawStaticMethod("getFromPool", [](const rt::Args&) { return boxed(PhVec2::getFromPool()); })
        .rawStaticMethod("freePool", [](const rt::Args&) {
            // Vectors obtained by name before this call keep their values, because they were boxed
            // as copies.
            PhVec2::freePool();
            return rt::Dynamic();
        })
        .staticField("pooli", &PhVec2::pooli)
        // A list written by name replaces the pool's vectors, never past its bound.
        .staticProperty("pool", [] { return rt::toDynamic(PhVec2::pool); },
                        [](const rt::Dynamic& v) {
                            std::vector<PhVec2> vectors = rt::fromDynamic<std::vector<PhVec2>>(v);
                            // A list of 600 vectors is cut to its first 501.
                            if (vectors.size() > static_cast<size_t>(PhVec2::POOL_SIZE)) vectors.resize(PhVec2::POOL_SIZE);
                            // Copying with assign keeps the storage that getFromPool reserved, so
                            // a list within the bound fits without reallocating. Moving the new
                            // vector in would replace that storage and leave references already
                            // handed out dangling. The index pooli is not touched.
                            PhVec2::pool.assign(vectors.begin(), vectors.end());
                        });
}

} // namespace physics::common::math
