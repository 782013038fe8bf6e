/*
 * Supplies the narrow phase for two circles, filling the manifold that the base contact's
 * updateManifold has just swapped in.
 */
#include "physics/dynamics/contacts/PhCircleContact.h"

#include "physics/collision/PhCollision.h"
#include "physics/collision/shapes/PhCircleShape.h"
#include "physics/dynamics/PhBody.h"
#include "physics/dynamics/PhFixture.h"

namespace physics::dynamics::contacts {

using collision::shapes::PhCircleShape;

rt::Ref<PhContact> PhCircleContact::create(const rt::Dynamic&) { return std::make_shared<PhCircleContact>(); }

void PhCircleContact::reset(PhFixture* fixtureA, PhFixture* fixtureB) { PhContact::reset(fixtureA, fixtureB); }

void PhCircleContact::evaluate() {
    // A reference cast throws std::bad_cast on any other shape, so this kind fits circle pairs
    // alone, as the factory registers it.
    auto& a = dynamic_cast<const PhCircleShape&>(*m_fixtureA->m_shape);
    auto& b = dynamic_cast<const PhCircleShape&>(*m_fixtureB->m_shape);
    collision::PhCollision::collideCircles(*m_manifold, a, m_fixtureA->m_body->m_xf, b, m_fixtureB->m_body->m_xf);
}

} // namespace physics::dynamics::contacts
