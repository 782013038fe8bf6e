/*
 * Gives a vertex held by shared reference the same by-name surface as ClipVertex itself.
 * Everything works through the box's value, so a change made by name lands in the vertex its owner
 * holds.
 */
#include "physics/collision/ClipVertexObject.h"

#include "physics/collision/PhContactIDObject.h"
#include "physics/common/math/PhBoxArgs.h"
#include "physics/common/math/PhVec2Object.h"
#include "runtime/ClassBuilder.h"

namespace physics::collision {

void ClipVertexObject::describe(rt::ClassBuilder<ClipVertexObject>& c) {
    namespace ba = common::math::boxargs;
    using B = ClipVertexObject;
    c.name("physics.collision.ClipVertex")
        .rawMethod("set", [](B& b, const rt::Args& a) {
            b.value->set(ba::held<ClipVertex>(a, 0, "ClipVertex.set"));
            return rt::Dynamic();
        })
        .property("v", [](B& b) { return rt::toDynamic(b.value->v); },
                  [](B& b, const rt::Dynamic& v) { b.value->v = rt::fromDynamic<common::math::PhVec2>(v); })
        .property("id", [](B& b) { return rt::toDynamic(rt::Ref<PhContactID>(b.value, &b.value->id)); },
                  [](B& b, const rt::Dynamic& v) {
                      // A null id leaves the vertex's id as it was. Otherwise the contents are
                      // copied into the embedded id, so a reference handed out earlier by the
                      // getter still points at it.
                      if (auto id = rt::fromDynamic<rt::Ref<PhContactID>>(v)) b.value->id = *id;
                  });
}

} // namespace physics::collision
