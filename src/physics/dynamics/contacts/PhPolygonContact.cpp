/*
 * Finds the contact between two polygon fixtures by passing their shapes and their bodies'
 * transforms to the polygon collider, along with the contact's manifold. Both fixtures must be set
 * before evaluate runs, since it reads the shape and the body of each.
 */
#include "physics/dynamics/contacts/PhPolygonContact.h"

#include "physics/collision/PhCollision.h"
#include "physics/collision/shapes/PhPolygonShape.h"
#include "physics/dynamics/PhBody.h"
#include "physics/dynamics/PhFixture.h"

namespace physics::dynamics::contacts {

using collision::shapes::PhPolygonShape;

rt::Ref<PhContact> PhPolygonContact::create(const rt::Dynamic&) { return std::make_shared<PhPolygonContact>(); }

void PhPolygonContact::reset(PhFixture* fixtureA, PhFixture* fixtureB) { PhContact::reset(fixtureA, fixtureB); }

void PhPolygonContact::evaluate() {
    // The factory pairs this kind with two polygons only.
    auto& a = static_cast<const PhPolygonShape&>(*m_fixtureA->m_shape);
    auto& b = static_cast<const PhPolygonShape&>(*m_fixtureB->m_shape);
    // The transforms are read afresh on each call, so the result follows the bodies as they move.
    collision::PhCollision::collidePolygons(*m_manifold, a, m_fixtureA->m_body->m_xf, b, m_fixtureB->m_body->m_xf);
}

} // namespace physics::dynamics::contacts
