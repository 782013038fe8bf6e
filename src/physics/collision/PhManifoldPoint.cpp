/*
 * Resets and copies a single contact point, and registers its members by name. The impulses travel
 * with the position and the id in both operations, so a copied point keeps what the solver has
 * accumulated and a reset one starts from nothing.
 */
#include "physics/collision/PhManifoldPoint.h"

namespace physics::collision {

void PhManifoldPoint::reset() {
    m_localPoint.setZero();
    m_normalImpulse = 0;
    m_tangentImpulse = 0;
    // The id is cleared through its key, not by replacing the object.
    m_id.set_key(0);
}

void PhManifoldPoint::set(const PhManifoldPoint& other) {
    m_localPoint = other.m_localPoint;
    m_normalImpulse = other.m_normalImpulse;
    m_tangentImpulse = other.m_tangentImpulse;
    m_id.set(other.m_id);
}

} // namespace physics::collision

#include "physics/common/math/PhBoxArgs.h"
#include "physics/common/math/PhVec2Object.h"
#include "runtime/ClassBuilder.h"

namespace physics::collision {

void PhManifoldPoint::describe(rt::ClassBuilder<PhManifoldPoint>& c) {
    namespace ba = common::math::boxargs;
    using T = PhManifoldPoint;
    c.name("physics.collision.PhManifoldPoint")
        .method("reset", &T::reset)
        .rawMethod("set", [](T& p, const rt::Args& a) {
            // The argument is taken by reference and its values are copied into p.
            p.set(ba::ref<T>(a, 0, "PhManifoldPoint.set"));
            return rt::Dynamic();
        })
        .field("m_localPoint", &T::m_localPoint)
        .field("m_normalImpulse", &T::m_normalImpulse)
        .field("m_tangentImpulse", &T::m_tangentImpulse)
        .property("m_id", [](T& p) { return ba::member(p, p.m_id); },
                  [](T& p, const rt::Dynamic& v) { ba::assign(p.m_id, v); });
}

} // namespace physics::collision
