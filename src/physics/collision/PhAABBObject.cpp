/*
 * Exposes the box to code that reaches it by name. Each accessor and method goes through the
 * shared box in value, so a corner that is set or a combine that is run changes the box its owner
 * sees. Box arguments come through boxArg as copies, while the ray test takes its output and input
 * by reference.
 */
#include "physics/collision/PhAABBObject.h"

#include "physics/collision/PhRayCastInput.h"
#include "physics/collision/PhRayCastOutput.h"
#include "physics/common/math/PhBoxArgs.h"
#include "physics/common/math/PhVec2Object.h"
#include "runtime/ClassBuilder.h"

namespace physics::collision {

namespace {

using Box = PhAABBObject;
using common::math::PhVec2;

// A box argument, or an empty box when the argument is not one.
PhAABB boxArg(const rt::Args& a, size_t i) {
    // A missing argument is handled like one of the wrong kind. The result is a copy, so later
    // changes to it do not reach the caller's box.
    if (i >= a.size()) return PhAABB();
    auto shared = rt::fromDynamic<rt::Ref<PhAABB>>(a[i]);
    return shared ? *shared : PhAABB();
}

} // namespace

void PhAABBObject::describe(rt::ClassBuilder<PhAABBObject>& c) {
    c.name("physics.collision.PhAABB")
        .property("lowerBound", [](Box& b) { return rt::toDynamic(b.value->lowerBound); },
                  [](Box& b, const rt::Dynamic& v) { b.value->lowerBound = rt::fromDynamic<PhVec2>(v); })
        .property("upperBound", [](Box& b) { return rt::toDynamic(b.value->upperBound); },
                  [](Box& b, const rt::Dynamic& v) { b.value->upperBound = rt::fromDynamic<PhVec2>(v); })
        .rawMethod("isValid", [](Box& b, const rt::Args&) { return rt::Dynamic(b.value->isValid()); })
        .rawMethod("getCenter", [](Box& b, const rt::Args&) { return rt::toDynamic(b.value->getCenter()); })
        .rawMethod("getExtents", [](Box& b, const rt::Args&) { return rt::toDynamic(b.value->getExtents()); })
        .rawMethod("contains", [](Box& b, const rt::Args& a) { return rt::Dynamic(b.value->contains(boxArg(a, 0))); })
        .rawMethod("rayCast", [](Box& b, const rt::Args& a) {
            // The output comes first and the input second. The output is bound by reference
            // because rayCast reports the normal and fraction through it; the returned value only
            // says whether the ray hit.
            auto& output = common::math::boxargs::ref<PhRayCastOutput>(a, 0, "PhAABB.rayCast");
            const auto& input = common::math::boxargs::ref<PhRayCastInput>(a, 1, "PhAABB.rayCast");
            return rt::Dynamic(b.value->rayCast(output, input));
        })
        .rawMethod("testOverlap",
                   [](Box& b, const rt::Args& a) { return rt::Dynamic(b.value->testOverlap(boxArg(a, 0))); })
        .rawMethod("combine", [](Box& b, const rt::Args& a) {
            // Both arguments are copied before the box is written, so it may itself be one of
            // them.
            b.value->combine(boxArg(a, 0), boxArg(a, 1));
            return rt::Dynamic();
        });
}

} // namespace physics::collision
