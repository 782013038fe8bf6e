/*
 * Registers the by-name face of a manifold point held through a shared reference. Reads and writes
 * go straight to the point behind b.value, so they reach the manifold that contains it. Numbers
 * and vectors are converted on the way in, and the id is handed out as a reference into the point.
 */
#include "physics/collision/PhManifoldPointObject.h"

#include "physics/collision/PhContactIDObject.h"
#include "physics/common/math/PhBoxArgs.h"
#include "physics/common/math/PhVec2Object.h"
#include "runtime/ClassBuilder.h"

namespace physics::collision {

void PhManifoldPointObject::describe(rt::ClassBuilder<PhManifoldPointObject>& c) {
    namespace ba = common::math::boxargs;
    using B = PhManifoldPointObject;
    c.name("physics.collision.PhManifoldPoint")
        .rawMethod("reset", [](B& b, const rt::Args&) { b.value->reset(); return rt::Dynamic(); })
        .rawMethod("set", [](B& b, const rt::Args& a) {
            b.value->set(ba::held<PhManifoldPoint>(a, 0, "PhManifoldPoint.set"));
            return rt::Dynamic();
        })
        .property("m_localPoint", [](B& b) { return rt::toDynamic(b.value->m_localPoint); },
                  [](B& b, const rt::Dynamic& v) { b.value->m_localPoint = rt::fromDynamic<common::math::PhVec2>(v); })
        .property("m_normalImpulse", [](B& b) { return rt::Dynamic(b.value->m_normalImpulse); },
                  [](B& b, const rt::Dynamic& v) { b.value->m_normalImpulse = rt::toNumber(v); })
        .property("m_tangentImpulse", [](B& b) { return rt::Dynamic(b.value->m_tangentImpulse); },
                  [](B& b, const rt::Dynamic& v) { b.value->m_tangentImpulse = rt::toNumber(v); })
        .property("m_id", [](B& b) { return rt::toDynamic(rt::Ref<PhContactID>(b.value, &b.value->m_id)); },
                  [](B& b, const rt::Dynamic& v) {
                      // The id's contents are assigned and the member stays in place, so
                      // references handed out earlier by the getter still refer to it. A value
                      // that yields no id changes nothing.
                      if (auto id = rt::fromDynamic<rt::Ref<PhContactID>>(v)) b.value->m_id = *id;
                  });
}

} // namespace physics::collision
