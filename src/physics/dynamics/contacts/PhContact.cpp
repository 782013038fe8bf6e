/*
 * Keeps one fixture pair's contact state current. reset binds the pair; each update then swaps the
 * two manifolds, runs the narrow phase through the virtual evaluate, carries impulses over from
 * the old points and records whether the pair touches. The listener is told afterwards, from the
 * touching state before and after. computeTOI stands apart from this cycle and works from the
 * fixtures' shapes and the sweeps it is given.
 */
#include "physics/dynamics/contacts/PhContact.h"

#include <utility>

#include "physics/collision/PhTimeOfImpact.h"
#include "physics/collision/PhWorldManifold.h"
#include "physics/collision/shapes/PhShape.h"
#include "physics/common/PhSettings.h"
#include "physics/dynamics/PhBody.h"
#include "physics/dynamics/PhContactListener.h"
#include "physics/dynamics/PhFixture.h"

namespace physics::dynamics::contacts {

collision::PhTOIInput PhContact::s_input;

void PhContact::getWorldManifold(collision::PhWorldManifold& worldManifold) const {
    PhBody* bodyA = m_fixtureA->getBody();
    PhBody* bodyB = m_fixtureB->getBody();
    worldManifold.initialize(*m_manifold, bodyA->getTransform(), m_fixtureA->getShape()->m_radius,
                             bodyB->getTransform(), m_fixtureB->getShape()->m_radius);
}

void PhContact::updateContinuous() {
    const PhBody* a = m_fixtureA->getBody();
    const PhBody* b = m_fixtureB->getBody();
    // Two dynamic bodies that are not bullets give false; a dynamic body against a static one
    // gives true.
    const bool continuous = a->getType() != PhBody::ph_dynamicBody || a->isBullet() ||
                            b->getType() != PhBody::ph_dynamicBody || b->isBullet();
    set(e_continuousFlag, continuous);
}

void PhContact::reset(PhFixture* fixtureA, PhFixture* fixtureB) {
    // Assigning instead of or-ing drops the touching, island, TOI and filter bits of an earlier
    // use.
    m_flags = e_enabledFlag;
    if (!fixtureA || !fixtureB) {
        m_fixtureA = m_fixtureB = nullptr;
        return;
    }
    if (fixtureA->isSensor() || fixtureB->isSensor()) m_flags |= e_sensorFlag;
    m_fixtureA = fixtureA;
    m_fixtureB = fixtureB;
    m_typeA = fixtureA->getType();
    m_typeB = fixtureB->getType();
    updateContinuous();
    m_manifold->m_pointCount = 0;
    m_prev = m_next = nullptr;
    m_nodeA = PhContactEdge();
    m_nodeB = PhContactEdge();
}

// reset leaves the held references alone, so this has to follow it to hold the new pair.
void PhContact::holdFixtures() {
    m_heldFixtureA = rt::lockAs<PhFixture>(m_fixtureA);
    m_heldFixtureB = rt::lockAs<PhFixture>(m_fixtureB);
}

void PhContact::update(PhContactListener* listener) {
    const bool wasTouching = updateManifold();
    const bool touching = isTouching();
    if (!listener) return;
    // False to true begins the contact and true to false ends it; preSolve then runs for every
    // non-sensor, even one without points.
    if (!wasTouching && touching) listener->beginContact(this);
    if (wasTouching && !touching) listener->endContact(this);
    if (!isSensor()) listener->preSolve(this, *m_oldManifold);
}

bool PhContact::updateManifold() {
    // After the swap m_manifold still has the points of two updates ago, so every path below must
    // refill it or zero its count.
    std::swap(m_manifold, m_oldManifold);
    // A setEnabled(false) therefore lasts only until the next update.
    m_flags |= e_enabledFlag;
    const bool wasTouching = isTouching();
    bool touching = false;
    PhBody* bodyA = m_fixtureA->m_body;
    PhBody* bodyB = m_fixtureB->m_body;
    const bool overlap = m_fixtureA->m_aabb.testOverlap(m_fixtureB->m_aabb);

    if (isSensor()) {
        if (overlap) {
            touching = collision::shapes::PhShape::testOverlap(*m_fixtureA->getShape(), bodyA->getTransform(),
                                                               *m_fixtureB->getShape(), bodyB->getTransform());
        }
        m_manifold->m_pointCount = 0;
    } else {
        updateContinuous();
        if (overlap) {
            evaluate();
            touching = m_manifold->m_pointCount > 0;
            // Carry the impulses of matching points over for warm starting.
            for (int32_t i = 0; i < m_manifold->m_pointCount; ++i) {
                auto& mp2 = m_manifold->m_points[i];
                mp2.m_normalImpulse = 0;
                mp2.m_tangentImpulse = 0;
                // With old keys 5 and 9 and new keys 9 and 12, point 9 takes over its impulses and
                // point 12 starts from zero.
                for (int32_t j = 0; j < m_oldManifold->m_pointCount; ++j) {
                    const auto& mp1 = m_oldManifold->m_points[j];
                    if (mp1.m_id.get_key() != mp2.m_id.get_key()) continue;
                    mp2.m_normalImpulse = mp1.m_normalImpulse;
                    mp2.m_tangentImpulse = mp1.m_tangentImpulse;
                    break;
                }
            }
        } else {
            m_manifold->m_pointCount = 0;
        }
        // Only a change wakes the bodies, so a pair that stays in touch is not kept awake from
        // here; sensors wake nothing.
        if (touching != wasTouching) {
            bodyA->setAwake(true);
            bodyB->setAwake(true);
        }
    }
    set(e_touchingFlag, touching);
    return wasTouching;
}

// Each call overwrites s_input, which all contacts share, so one computation must finish before
// another starts.
double PhContact::computeTOI(const common::math::PhSweep& sweepA, const common::math::PhSweep& sweepB) {
    s_input.proxyA.set(*m_fixtureA->getShape());
    s_input.proxyB.set(*m_fixtureB->getShape());
    s_input.sweepA = sweepA;
    s_input.sweepB = sweepB;
    s_input.tolerance = common::PhSettings::ph_linearSlop;
    return collision::PhTimeOfImpact::timeOfImpact(s_input);
}

} // namespace physics::dynamics::contacts
