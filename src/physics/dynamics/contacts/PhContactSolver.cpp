#include "physics/dynamics/contacts/PhContactSolver.h"

#include "physics/collision/PhWorldManifold.h"
#include "physics/collision/shapes/PhShape.h"
#include "physics/common/PhSettings.h"
#include "physics/common/math/PhMath.h"
#include "physics/dynamics/PhBody.h"
#include "physics/dynamics/PhFixture.h"
#include "physics/dynamics/contacts/PhContact.h"
#include "physics/dynamics/contacts/PhPositionSolverManifold.h"

namespace physics::dynamics::contacts {

using common::PhSettings;
using common::math::PhMath;
using common::math::PhVec2;

namespace {
collision::PhWorldManifold s_worldManifold;
PhPositionSolverManifold s_psm;
constexpr double kMaxConditionNumber = 100.0;

// w x r
inline PhVec2 crossW(double w, const PhVec2& r) { return PhVec2(-w * r.y, w * r.x); }
} // namespace

void PhContactSolver::initialize(const PhTimeStep& step, const std::vector<PhContact*>& contacts, int32_t count,
                                 const rt::Dynamic& allocator) {
    m_step.set(step);
    m_allocator = allocator;
    m_constraintCount = count;
    if (static_cast<int32_t>(m_constraints.size()) < count) m_constraints.resize(count);

    for (int32_t i = 0; i < count; ++i) {
        PhContact* contact = contacts[i];
        PhFixture* fixtureA = contact->m_fixtureA;
        PhFixture* fixtureB = contact->m_fixtureB;
        const double radiusA = fixtureA->m_shape->m_radius;
        const double radiusB = fixtureB->m_shape->m_radius;
        PhBody* bodyA = fixtureA->m_body;
        PhBody* bodyB = fixtureB->m_body;
        collision::PhManifold& manifold = contact->getManifold();
        const double friction = PhSettings::phMixFriction(fixtureA->getFriction(), fixtureB->getFriction());
        const double restitution = PhMath::max(fixtureA->getRestitution(), fixtureB->getRestitution());
        const PhVec2 vA = bodyA->m_linearVelocity;
        const PhVec2 vB = bodyB->m_linearVelocity;
        const double wA = bodyA->m_angularVelocity;
        const double wB = bodyB->m_angularVelocity;

        PhSettings::phAssert(manifold.m_pointCount > 0);
        s_worldManifold.initialize(manifold, bodyA->m_xf, radiusA, bodyB->m_xf, radiusB);
        const PhVec2 n = s_worldManifold.m_normal;
        const PhVec2 t(n.y, -n.x);

        PhContactConstraint& cc = m_constraints[i];
        cc.bodyA = bodyA;
        cc.bodyB = bodyB;
        cc.manifold = &manifold;
        cc.normal = n;
        cc.pointCount = manifold.m_pointCount;
        cc.friction = friction;
        cc.restitution = restitution;
        cc.localPlaneNormal = manifold.m_localPlaneNormal;
        cc.localPoint = manifold.m_localPoint;
        cc.radius = radiusA + radiusB;
        cc.type = manifold.m_type;

        const double mA = bodyA->m_invMass, iA = bodyA->m_invI;
        const double mB = bodyB->m_invMass, iB = bodyB->m_invI;
        for (int32_t k = 0; k < cc.pointCount; ++k) {
            const auto& cp = manifold.m_points[k];
            PhContactConstraintPoint& ccp = cc.points[k];
            ccp.normalImpulse = cp.m_normalImpulse;
            ccp.tangentImpulse = cp.m_tangentImpulse;
            ccp.localPoint = cp.m_localPoint;
            ccp.rA = s_worldManifold.m_points[k] - bodyA->m_sweep.c;
            ccp.rB = s_worldManifold.m_points[k] - bodyB->m_sweep.c;
            const double rnA = PhMath::crossVV(ccp.rA, n);
            const double rnB = PhMath::crossVV(ccp.rB, n);
            ccp.normalMass = 1 / (mA + mB + iA * rnA * rnA + iB * rnB * rnB);
            ccp.equalizedMass = 1 / (bodyA->m_mass * mA + bodyB->m_mass * mB + bodyA->m_mass * iA * rnA * rnA +
                                     bodyB->m_mass * iB * rnB * rnB);
            const double rtA = PhMath::crossVV(ccp.rA, t);
            const double rtB = PhMath::crossVV(ccp.rB, t);
            ccp.tangentMass = 1 / (mA + mB + iA * rtA * rtA + iB * rtB * rtB);
            ccp.velocityBias = 0;
            const double vRel = PhMath::dot(n, vB + crossW(wB, ccp.rB) - vA - crossW(wA, ccp.rA));
            if (vRel < -PhSettings::ph_velocityThreshold) ccp.velocityBias += -cc.restitution * vRel;
        }

        if (cc.pointCount == 2) {
            const auto& ccp1 = cc.points[0];
            const auto& ccp2 = cc.points[1];
            const double rn1A = PhMath::crossVV(ccp1.rA, n), rn1B = PhMath::crossVV(ccp1.rB, n);
            const double rn2A = PhMath::crossVV(ccp2.rA, n), rn2B = PhMath::crossVV(ccp2.rB, n);
            const double k11 = mA + mB + iA * rn1A * rn1A + iB * rn1B * rn1B;
            const double k22 = mA + mB + iA * rn2A * rn2A + iB * rn2B * rn2B;
            const double k12 = mA + mB + iA * rn1A * rn2A + iB * rn1B * rn2B;
            if (k11 * k11 < kMaxConditionNumber * (k11 * k22 - k12 * k12)) {
                cc.K.col1.set(k11, k12);
                cc.K.col2.set(k12, k22);
                cc.K.getInverse(cc.normalMass);
            } else {
                // Nearly coincident points: solve them as one.
                cc.pointCount = 1;
            }
        }
    }
}

void PhContactSolver::initVelocityConstraints(const PhTimeStep& step) {
    for (int32_t i = 0; i < m_constraintCount; ++i) {
        PhContactConstraint& c = m_constraints[i];
        PhBody* bodyA = c.bodyA;
        PhBody* bodyB = c.bodyB;
        const double mA = bodyA->m_invMass, iA = bodyA->m_invI;
        const double mB = bodyB->m_invMass, iB = bodyB->m_invI;
        const PhVec2 n = c.normal;
        const PhVec2 t(n.y, -n.x);
        for (int32_t j = 0; j < c.pointCount; ++j) {
            PhContactConstraintPoint& ccp = c.points[j];
            if (!step.warmStarting) {
                ccp.normalImpulse = 0;
                ccp.tangentImpulse = 0;
                continue;
            }
            ccp.normalImpulse *= step.dtRatio;
            ccp.tangentImpulse *= step.dtRatio;
            const PhVec2 P = ccp.normalImpulse * n + ccp.tangentImpulse * t;
            bodyA->m_angularVelocity -= iA * PhMath::crossVV(ccp.rA, P);
            bodyA->m_linearVelocity.x -= mA * P.x;
            bodyA->m_linearVelocity.y -= mA * P.y;
            bodyB->m_angularVelocity += iB * PhMath::crossVV(ccp.rB, P);
            bodyB->m_linearVelocity.x += mB * P.x;
            bodyB->m_linearVelocity.y += mB * P.y;
        }
    }
}

void PhContactSolver::solveVelocityConstraints() {
    for (int32_t i = 0; i < m_constraintCount; ++i) {
        PhContactConstraint& c = m_constraints[i];
        PhBody* bodyA = c.bodyA;
        PhBody* bodyB = c.bodyB;
        double wA = bodyA->m_angularVelocity;
        double wB = bodyB->m_angularVelocity;
        PhVec2& vA = bodyA->m_linearVelocity;
        PhVec2& vB = bodyB->m_linearVelocity;
        const double mA = bodyA->m_invMass, iA = bodyA->m_invI;
        const double mB = bodyB->m_invMass, iB = bodyB->m_invI;
        const PhVec2 n = c.normal;
        const PhVec2 t(n.y, -n.x);
        auto apply = [&](const PhVec2& P, const PhContactConstraintPoint& ccp) {
            vA.x -= mA * P.x;
            vA.y -= mA * P.y;
            wA -= iA * PhMath::crossVV(ccp.rA, P);
            vB.x += mB * P.x;
            vB.y += mB * P.y;
            wB += iB * PhMath::crossVV(ccp.rB, P);
        };
        auto relativeVelocity = [&](const PhContactConstraintPoint& ccp) {
            return vB + crossW(wB, ccp.rB) - vA - crossW(wA, ccp.rA);
        };

        for (int32_t j = 0; j < c.pointCount; ++j) {
            PhContactConstraintPoint& ccp = c.points[j];
            const double vt = PhMath::dot(relativeVelocity(ccp), t);
            double lambda = ccp.tangentMass * -vt;
            const double maxFriction = c.friction * ccp.normalImpulse;
            const double newImpulse = PhMath::clamp(ccp.tangentImpulse + lambda, -maxFriction, maxFriction);
            lambda = newImpulse - ccp.tangentImpulse;
            apply(lambda * t, ccp);
            ccp.tangentImpulse = newImpulse;
        }

        if (c.pointCount == 1) {
            PhContactConstraintPoint& ccp = c.points[0];
            const double vn = PhMath::dot(relativeVelocity(ccp), n);
            double lambda = -ccp.normalMass * (vn - ccp.velocityBias);
            const double sum = ccp.normalImpulse + lambda;
            const double newImpulse = sum > 0 ? sum : 0;
            lambda = newImpulse - ccp.normalImpulse;
            apply(lambda * n, ccp);
            ccp.normalImpulse = newImpulse;
        } else if (c.pointCount == 2) {
            PhContactConstraintPoint& cp1 = c.points[0];
            PhContactConstraintPoint& cp2 = c.points[1];
            const double aX = cp1.normalImpulse, aY = cp2.normalImpulse;
            const double vn1 = PhMath::dot(relativeVelocity(cp1), n);
            const double vn2 = PhMath::dot(relativeVelocity(cp2), n);
            const double bX = vn1 - cp1.velocityBias - (c.K.col1.x * aX + c.K.col2.x * aY);
            const double bY = vn2 - cp2.velocityBias - (c.K.col1.y * aX + c.K.col2.y * aY);
            double xX = 0, xY = 0;
            bool found = false;
            // Both points active.
            xX = -(c.normalMass.col1.x * bX + c.normalMass.col2.x * bY);
            xY = -(c.normalMass.col1.y * bX + c.normalMass.col2.y * bY);
            if (xX >= 0 && xY >= 0) found = true;
            if (!found) { // only point 1
                xX = -cp1.normalMass * bX;
                xY = 0;
                const double vn2b = c.K.col1.y * xX + bY;
                found = xX >= 0 && vn2b >= 0;
            }
            if (!found) { // only point 2
                xX = 0;
                xY = -cp2.normalMass * bY;
                const double vn1b = c.K.col2.x * xY + bX;
                found = xY >= 0 && vn1b >= 0;
            }
            if (!found) { // neither
                xX = 0;
                xY = 0;
                found = bX >= 0 && bY >= 0;
            }
            if (found) {
                const double dX = xX - aX, dY = xY - aY;
                const PhVec2 P1 = dX * n, P2 = dY * n;
                const PhVec2 P = P1 + P2;
                vA.x -= mA * P.x;
                vA.y -= mA * P.y;
                wA -= iA * (PhMath::crossVV(cp1.rA, P1) + PhMath::crossVV(cp2.rA, P2));
                vB.x += mB * P.x;
                vB.y += mB * P.y;
                wB += iB * (PhMath::crossVV(cp1.rB, P1) + PhMath::crossVV(cp2.rB, P2));
                cp1.normalImpulse = xX;
                cp2.normalImpulse = xY;
            }
        }
        bodyA->m_angularVelocity = wA;
        bodyB->m_angularVelocity = wB;
    }
}

void PhContactSolver::finalizeVelocityConstraints() {
    for (int32_t i = 0; i < m_constraintCount; ++i) {
        const PhContactConstraint& c = m_constraints[i];
        for (int32_t j = 0; j < c.pointCount; ++j) {
            c.manifold->m_points[j].m_normalImpulse = c.points[j].normalImpulse;
            c.manifold->m_points[j].m_tangentImpulse = c.points[j].tangentImpulse;
        }
    }
}

bool PhContactSolver::solvePositionConstraints(double baumgarte) {
    double minSeparation = 0;
    for (int32_t i = 0; i < m_constraintCount; ++i) {
        PhContactConstraint& c = m_constraints[i];
        PhBody* bodyA = c.bodyA;
        PhBody* bodyB = c.bodyB;
        const double invMassA = bodyA->m_mass * bodyA->m_invMass;
        const double invIA = bodyA->m_mass * bodyA->m_invI;
        const double invMassB = bodyB->m_mass * bodyB->m_invMass;
        const double invIB = bodyB->m_mass * bodyB->m_invI;
        s_psm.initialize(c);
        const PhVec2 n = s_psm.m_normal;
        for (int32_t j = 0; j < c.pointCount; ++j) {
            const PhContactConstraintPoint& ccp = c.points[j];
            const PhVec2 point = s_psm.m_points[j];
            const double separation = s_psm.m_separations[j];
            const PhVec2 rA = point - bodyA->m_sweep.c;
            const PhVec2 rB = point - bodyB->m_sweep.c;
            minSeparation = PhMath::min(minSeparation, separation);
            const double C = PhMath::clamp(baumgarte * (separation + PhSettings::ph_linearSlop),
                                           -PhSettings::ph_maxLinearCorrection, 0.0);
            const double impulse = -ccp.equalizedMass * C;
            const PhVec2 P = impulse * n;
            bodyA->m_sweep.c.x -= invMassA * P.x;
            bodyA->m_sweep.c.y -= invMassA * P.y;
            bodyA->m_sweep.a -= invIA * PhMath::crossVV(rA, P);
            bodyB->m_sweep.c.x += invMassB * P.x;
            bodyB->m_sweep.c.y += invMassB * P.y;
            bodyB->m_sweep.a += invIB * PhMath::crossVV(rB, P);
        }
        // The points of one manifold read the sweeps only, so the transforms are rebuilt once
        // per manifold, before the next manifold places its points.
        bodyA->synchronizeTransform();
        bodyB->synchronizeTransform();
    }
    return minSeparation > -1.5 * PhSettings::ph_linearSlop;
}

} // namespace physics::dynamics::contacts
