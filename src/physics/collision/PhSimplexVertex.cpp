/*
 * Exposes the simplex vertex by name, binding its data members as fields and wrapping set so that
 * it takes its source from an argument list.
 */
#include "physics/collision/PhSimplexVertex.h"

#include "physics/common/math/PhBoxArgs.h"
#include "physics/common/math/PhVec2Object.h"
#include "runtime/ClassBuilder.h"

namespace physics::collision {

void PhSimplexVertex::describe(rt::ClassBuilder<PhSimplexVertex>& c) {
    namespace ba = common::math::boxargs;
    using T = PhSimplexVertex;
    c.name("physics.collision.PhSimplexVertex")
        .rawMethod("set", [](T& v, const rt::Args& a) {
            // The name passed along with the argument index identifies this call to the argument
            // helper.
            v.set(ba::ref<T>(a, 0, "PhSimplexVertex.set"));
            return rt::Dynamic();
        })
        .field("wA", &T::wA)
        .field("wB", &T::wB)
        .field("w", &T::w)
        .field("a", &T::a)
        .field("indexA", &T::indexA)
        .field("indexB", &T::indexB);
}

} // namespace physics::collision
