/*
 * Makes the 3x3 matrix callable by name, covering construction, column access, arithmetic and the
 * two linear solvers. Calls unpack their arguments through boxargs and act on the PhMat33 inside
 * the box. The solvers write their answer into a vector box passed as the first argument and
 * return it, so the caller must create that box beforehand.
 */
#include "physics/common/math/PhMat33Object.h"

#include "physics/common/math/PhBoxArgs.h"
#include "physics/common/math/PhVec2Object.h"
#include "physics/common/math/PhVec3Object.h"
#include "runtime/ClassBuilder.h"

namespace physics::common::math {

void PhMat33Object::describe(rt::ClassBuilder<PhMat33Object>& c) {
    using B = PhMat33Object;
    c.name("physics.common.math.PhMat33")
        // No columns: the zero matrix; otherwise each column copies its argument.
        .factory([](const rt::Args& a) {
            auto m = std::make_shared<B>();
            // A null counts as absent, so three nulls also leave the matrix as constructed. One
            // column given is enough to take this branch, and an omitted one is then set to
            // PhVec3().
            if (boxargs::present(a, 0) || boxargs::present(a, 1) || boxargs::present(a, 2)) {
                m->value.setVVV(boxargs::value<PhVec3>(a, 0), boxargs::value<PhVec3>(a, 1), boxargs::value<PhVec3>(a, 2));
            }
            return m;
        })
        .property("col1", [](B& b) { return rt::toDynamic(b.value.col1); },
                  [](B& b, const rt::Dynamic& v) { b.value.col1 = rt::fromDynamic<PhVec3>(v); })
        .property("col2", [](B& b) { return rt::toDynamic(b.value.col2); },
                  [](B& b, const rt::Dynamic& v) { b.value.col2 = rt::fromDynamic<PhVec3>(v); })
        .property("col3", [](B& b) { return rt::toDynamic(b.value.col3); },
                  [](B& b, const rt::Dynamic& v) { b.value.col3 = rt::fromDynamic<PhVec3>(v); })
        .rawMethod("setVVV", [](B& b, const rt::Args& a) {
            b.value.setVVV(boxargs::value<PhVec3>(a, 0), boxargs::value<PhVec3>(a, 1), boxargs::value<PhVec3>(a, 2));
            return rt::Dynamic();
        })
        .rawMethod("copy", [](B& b, const rt::Args&) { return rt::toDynamic(b.value.copy()); })
        .rawMethod("setM", [](B& b, const rt::Args& a) { b.value.setM(boxargs::value<PhMat33>(a, 0)); return rt::Dynamic(); })
        .rawMethod("addM", [](B& b, const rt::Args& a) { b.value.addM(boxargs::value<PhMat33>(a, 0)); return rt::Dynamic(); })
        .rawMethod("setIdentity", [](B& b, const rt::Args&) { b.value.setIdentity(); return rt::Dynamic(); })
        .rawMethod("setZero", [](B& b, const rt::Args&) { b.value.setZero(); return rt::Dynamic(); })
        // The 2x2 solve writes x and y of either kind of vector box.
        .rawMethod("solve22", [](B& b, const rt::Args& a) {
            // The size is checked first because a[0] does not exist in a call without arguments;
            // such a call goes on to boxargs::out, which raises the error.
            if (a.size() > 0) {
                if (auto v2 = a[0].objectAs<PhVec2Object>()) {
                    b.value.solve22(v2->value, boxargs::number(a, 1), boxargs::number(a, 2));
                    return a[0];
                }
            }
            // Reached with anything but a 2-vector box, so a wrong argument fails here under the
            // routine's name. The z of a 3-vector keeps its old value.
            PhVec3Object& out = boxargs::out<PhVec3Object>(a, 0, "PhMat33.solve22");
            b.value.solve22(out.value, boxargs::number(a, 1), boxargs::number(a, 2));
            return a[0];
        })
        .rawMethod("solve33", [](B& b, const rt::Args& a) {
            PhVec3Object& out = boxargs::out<PhVec3Object>(a, 0, "PhMat33.solve33");
            // The right-hand side follows the out box, an omitted component counting as 0.
            b.value.solve33(out.value, boxargs::number(a, 1), boxargs::number(a, 2), boxargs::number(a, 3));
            return a[0];
        });
}

} // namespace physics::common::math
