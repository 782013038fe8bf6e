/*
 * Registers the by-name face of a manifold that is held through a shared reference. Each handler
 * goes through b.value, so a change made by name lands in the manifold its owner sees. Points are
 * handed out as references into that same manifold, while values written to them are copied in.
 * The copy method is the exception to sharing, since it puts a separate manifold behind a new
 * reference.
 */
#include "physics/collision/PhManifoldObject.h"

#include <algorithm>

#include "physics/collision/PhManifoldPointObject.h"
#include "physics/common/math/PhBoxArgs.h"
#include "physics/common/math/PhVec2Object.h"
#include "runtime/Array.h"
#include "runtime/ClassBuilder.h"

namespace physics::collision {

void PhManifoldObject::describe(rt::ClassBuilder<PhManifoldObject>& c) {
    namespace ba = common::math::boxargs;
    using common::math::PhVec2;
    using B = PhManifoldObject;
    c.name("physics.collision.PhManifold")
        .rawMethod("reset", [](B& b, const rt::Args&) { b.value->reset(); return rt::Dynamic(); })
        .rawMethod("set", [](B& b, const rt::Args& a) {
            b.value->set(ba::held<PhManifold>(a, 0, "PhManifold.set"));
            return rt::Dynamic();
        })
        .rawMethod("copy", [](B& b, const rt::Args&) { return rt::toDynamic(std::make_shared<PhManifold>(b.value->copy())); })
        // The points are the manifold's own and never replaced: a list written by name is copied
        // into them point by point.
        .property("m_points",
                  [](B& b) {
                      auto list = rt::Array::make();
                      // The reference is built from the manifold's own reference and the address
                      // of the point inside it, because the point is an array element and has no
                      // allocation of its own. Writing through it changes this manifold.
                      for (PhManifoldPoint& p : b.value->m_points) list->push(rt::toDynamic(rt::Ref<PhManifoldPoint>(b.value, &p)));
                      return rt::Dynamic(list);
                  },
                  [](B& b, const rt::Dynamic& v) {
                      auto list = v.array();
                      if (!list) return;
                      for (size_t i = 0; i < b.value->m_points.size() && i < list->items().size(); ++i) {
                          // An item that yields no point is skipped, and the point at that index
                          // keeps its old values. The indices still line up, so item 2 is never
                          // moved into slot 1.
                          if (auto p = rt::fromDynamic<rt::Ref<PhManifoldPoint>>(list->items()[i])) b.value->m_points[i].set(*p);
                      }
                  })
        .property("m_localPlaneNormal", [](B& b) { return rt::toDynamic(b.value->m_localPlaneNormal); },
                  [](B& b, const rt::Dynamic& v) { b.value->m_localPlaneNormal = rt::fromDynamic<PhVec2>(v); })
        .property("m_localPoint", [](B& b) { return rt::toDynamic(b.value->m_localPoint); },
                  [](B& b, const rt::Dynamic& v) { b.value->m_localPoint = rt::fromDynamic<PhVec2>(v); })
        .property("m_type", [](B& b) { return rt::Dynamic(b.value->m_type); },
                  [](B& b, const rt::Dynamic& v) { b.value->m_type = rt::fromDynamic<int32_t>(v); })
        // Never past the points the manifold holds.
        .property("m_pointCount", [](B& b) { return rt::Dynamic(b.value->m_pointCount); },
                  [](B& b, const rt::Dynamic& v) {
                      // A negative count becomes 0, so loops that run up to m_pointCount stay
                      // inside the array.
                      b.value->m_pointCount = std::clamp(rt::fromDynamic<int32_t>(v), 0, common::PhSettings::ph_maxManifoldPoints);
                  })
        .staticField("e_circles", &PhManifold::e_circles)
        .staticField("e_faceA", &PhManifold::e_faceA)
        .staticField("e_faceB", &PhManifold::e_faceB);
}

} // namespace physics::collision
