/*
 * Clears and copies contact manifolds, and registers the class so that its members can be reached
 * by name. Both operations work on the fixed array of points in place: reset and set go through
 * each slot and leave the array itself standing. The by-name side follows the same rule, reading
 * the points out as a list and writing them back one at a time.
 */
#include "physics/collision/PhManifold.h"

namespace physics::collision {

void PhManifold::reset() {
    for (PhManifoldPoint& p : m_points) p.reset();
    m_localPlaneNormal.setZero();
    m_localPoint.setZero();
    // Zero matches none of e_circles, e_faceA and e_faceB, so a reset manifold has no type until
    // one is assigned.
    m_type = 0;
    m_pointCount = 0;
}

void PhManifold::set(const PhManifold& other) {
    m_pointCount = other.m_pointCount;
    for (size_t i = 0; i < m_points.size(); ++i) m_points[i].set(other.m_points[i]);
    m_localPlaneNormal = other.m_localPlaneNormal;
    m_localPoint = other.m_localPoint;
    m_type = other.m_type;
}

} // namespace physics::collision

#include "physics/common/math/PhBoxArgs.h"
#include "physics/common/math/PhVec2Object.h"
#include "runtime/Array.h"
#include "runtime/ClassBuilder.h"

namespace physics::collision {

void PhManifold::describe(rt::ClassBuilder<PhManifold>& c) {
    namespace ba = common::math::boxargs;
    using T = PhManifold;
    c.name("physics.collision.PhManifold")
        .method("reset", &T::reset)
        .rawMethod("set", [](T& m, const rt::Args& a) {
            m.set(ba::ref<T>(a, 0, "PhManifold.set"));
            return rt::Dynamic();
        })
        .rawMethod("copy", [](T& m, const rt::Args&) { return rt::Dynamic(rt::Ref<rt::Object>(std::make_shared<T>(m.copy()))); })
        // The points are the manifold's own and never replaced: a list written by name is copied
        // into them point by point.
        .property("m_points",
                  [](T& m) {
                      auto list = rt::Array::make();
                      // A new list is built on each read, so replacing an entry in it does not
                      // change the manifold.
                      for (PhManifoldPoint& p : m.m_points) list->push(ba::member(m, p));
                      return rt::Dynamic(list);
                  },
                  [](T& m, const rt::Dynamic& v) {
                      auto list = v.array();
                      if (!list) return;
                      // The shorter of the two sizes ends the loop: a list with one item writes
                      // point 0 and leaves the later points and m_pointCount as they were.
                      for (size_t i = 0; i < m.m_points.size() && i < list->items().size(); ++i) {
                          ba::assign(m.m_points[i], list->items()[i]);
                      }
                  })
        .field("m_localPlaneNormal", &T::m_localPlaneNormal)
        .field("m_localPoint", &T::m_localPoint)
        .field("m_type", &T::m_type)
        .field("m_pointCount", &T::m_pointCount)
        .staticField("e_circles", &T::e_circles)
        .staticField("e_faceA", &T::e_faceA)
        .staticField("e_faceB", &T::e_faceB);
}

} // namespace physics::collision
