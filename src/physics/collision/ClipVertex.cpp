/*
 * Opens a clip vertex to by-name access. The field v is bound straight to its member, while a
 * write to id is assigned into the contact id embedded in the vertex, which is never replaced as
 * an object.
 */
#include "physics/collision/ClipVertex.h"

#include "physics/common/math/PhBoxArgs.h"
#include "physics/common/math/PhVec2Object.h"
#include "runtime/ClassBuilder.h"

namespace physics::collision {

void ClipVertex::describe(rt::ClassBuilder<ClipVertex>& c) {
    namespace ba = common::math::boxargs;
    using T = ClipVertex;
    c.name("physics.collision.ClipVertex")
        .rawMethod("set", [](T& v, const rt::Args& a) {
            v.set(ba::ref<T>(a, 0, "ClipVertex.set"));
            return rt::Dynamic();
        })
        .field("v", &T::v)
        .property("id", [](T& v) { return ba::member(v, v.id); }, [](T& v, const rt::Dynamic& d) { ba::assign(v.id, d); });
}

} // namespace physics::collision
