/*
 * Registers the contact-point record's members by name. Most are plain fields, but the id is
 * embedded by value, so it is read through ba::member together with its owning point and written
 * through ba::assign into the existing id, which the point keeps.
 */
#include "physics/collision/PhContactPoint.h"

#include "physics/common/math/PhBoxArgs.h"
#include "physics/common/math/PhVec2Object.h"
#include "runtime/ClassBuilder.h"

namespace physics::collision {

void PhContactPoint::describe(rt::ClassBuilder<PhContactPoint>& c) {
    namespace ba = common::math::boxargs;
    using T = PhContactPoint;
    c.name("physics.collision.PhContactPoint")
        .field("shape1", &T::shape1)
        .field("shape2", &T::shape2)
        .field("position", &T::position)
        .field("velocity", &T::velocity)
        .field("normal", &T::normal)
        .field("separation", &T::separation)
        .field("friction", &T::friction)
        .field("restitution", &T::restitution)
        .property("id", [](T& p) { return ba::member(p, p.id); }, [](T& p, const rt::Dynamic& v) { ba::assign(p.id, v); });
}

} // namespace physics::collision
