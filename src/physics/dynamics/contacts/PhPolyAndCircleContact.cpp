/*
 * Connects a polygon fixture and a circle fixture to the shared polygon-circle collider, which
 * fills this contact's manifold.
 */
#include "physics/dynamics/contacts/PhPolyAndCircleContact.h"

#include "physics/collision/PhCollision.h"
#include "physics/collision/shapes/PhCircleShape.h"
#include "physics/collision/shapes/PhPolygonShape.h"
#include "physics/common/PhSettings.h"
#include "physics/dynamics/PhBody.h"
#include "physics/dynamics/PhFixture.h"

namespace physics::dynamics::contacts {

using collision::shapes::PhCircleShape;
using collision::shapes::PhPolygonShape;
using collision::shapes::PhShape;

rt::Ref<PhContact> PhPolyAndCircleContact::create(const rt::Dynamic&) {
    return std::make_shared<PhPolyAndCircleContact>();
}

// The order is checked, not swapped: the polygon must come first. Null fixtures are passed to the
// base and skip the type checks, which would dereference them.
void PhPolyAndCircleContact::reset(PhFixture* fixtureA, PhFixture* fixtureB) {
    PhContact::reset(fixtureA, fixtureB);
    if (!fixtureA || !fixtureB) return;
    common::PhSettings::phAssert(fixtureA->getType() == PhShape::e_polygonShape);
    common::PhSettings::phAssert(fixtureB->getType() == PhShape::e_circleShape);
}

void PhPolyAndCircleContact::evaluate() {
    // A reference cast throws std::bad_cast on a wrong shape, so a swapped pair cannot be collided
    // as the wrong types.
    auto& a = dynamic_cast<const PhPolygonShape&>(*m_fixtureA->m_shape);
    auto& b = dynamic_cast<const PhCircleShape&>(*m_fixtureB->m_shape);
    collision::PhCollision::collidePolygonAndCircle(*m_manifold, a, m_fixtureA->m_body->m_xf, b,
                                                    m_fixtureB->m_body->m_xf);
}

} // namespace physics::dynamics::contacts
