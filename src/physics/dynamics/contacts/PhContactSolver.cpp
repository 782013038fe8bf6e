/*
 * Turns the touching contacts of one island into constraints and solves them one after another,
 * first for velocities and then for positions. initialize copies what the solve needs from
 * fixtures, bodies and manifolds, so it has to run first. initVelocityConstraints then applies the
 * impulses kept from the last solve, solveVelocityConstraints refines them with one pass per call,
 * and finalizeVelocityConstraints hands the result back to the manifolds for the next step.
 * solvePositionConstraints works on the same constraints but moves sweeps and transforms and
 * leaves velocities alone. The manifolds and bodies are held by raw pointer and must outlive the
 * whole sequence.
 */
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

// Refilled for each contact in initialize and read within the same loop turn. As all solvers share
// it, they have to run one after another.
collision::PhWorldManifold PhContactSolver::s_worldManifold;
PhPositionSolverManifold PhContactSolver::s_psm;

namespace {
constexpr double kMaxConditionNumber = 100.0;

// w x r
inline PhVec2 crossW(double w, const PhVec2& r) { return PhVec2(-w * r.y, w * r.x); }
} // namespace

// Needs at least count entries in contacts, each with both fixtures, their shapes and their bodies
// set.
void PhContactSolver::initialize(const PhTimeStep& step, const std::vector<PhContact*>& contacts, int32_t count,
                                 const rt::Dynamic& allocator) {
    m_step.set(step);
    m_heldLinks.clear();
    m_allocator = allocator;
    m_constraintCount = count;
    // Entries past count keep data of an earlier, larger solve, so every loop is bounded by
    // m_constraintCount and not by the size of the array.
    if (static_cast<int32_t>(m_constraints.size()) < count) m_constraints.resize(count);
    m_bodies.clear();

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

        // A contact whose sensor flag a listener cleared inside the step touches with no points
        // until its next update: its constraint has none and pushes nothing.
        s_worldManifold.initialize(manifold, bodyA->m_xf, radiusA, bodyB->m_xf, radiusB);
        const PhVec2 n = s_worldManifold.m_normal;
        // The tangent is the normal turned clockwise: n = (0, 1) gives t = (1, 0). The velocity
        // methods rebuild it with the same formula, and a different turn there would flip the sign
        // of the stored tangent impulses.
        const PhVec2 t(n.y, -n.x);

        PhContactConstraint& cc = m_constraints[i];
        cc.bodyA = bodyA;
        cc.bodyB = bodyB;
        cc.indexA = solverIndex(bodyA);
        cc.indexB = solverIndex(bodyB);
        cc.invMassA = bodyA->m_invMass;
        cc.invIA = bodyA->m_invI;
        cc.invMassB = bodyB->m_invMass;
        cc.invIB = bodyB->m_invI;
        // Points into the contact, so finalizeVelocityConstraints writes to the contact's own
        // manifold.
        cc.manifold = &manifold;
        cc.contact = contact;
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
            // These are the impulses the last solve left in the manifold, the starting guess for
            // this one.
            ccp.normalImpulse = cp.m_normalImpulse;
            ccp.tangentImpulse = cp.m_tangentImpulse;
            ccp.localPoint = cp.m_localPoint;
            // Arms run from the centre of mass, not the body origin. They can stay fixed for all
            // velocity passes because those passes change velocities and move nothing.
            ccp.rA = s_worldManifold.m_points[k] - bodyA->m_sweep.c;
            ccp.rB = s_worldManifold.m_points[k] - bodyB->m_sweep.c;
            const double rnA = PhMath::crossVV(ccp.rA, n);
            const double rnB = PhMath::crossVV(ccp.rB, n);
            // The inverse of how much the normal velocity at this point changes per unit of
            // impulse. With mA = 0, mB = 0.5 and no turning arms it is 1 / 0.5 = 2, so an approach
            // speed of 3 takes an impulse of 6. At least one body must contribute a term above
            // zero.
            ccp.normalMass = 1 / (mA + mB + iA * rnA * rnA + iB * rnB * rnB);
            // Same idea for the position solver, with each body's terms scaled by its mass;
            // solvePositionConstraints must use the same scaling. For masses 2 and 8 with matching
            // inverses and no arms this is 1 / (1 + 1) = 0.5, so each body takes half of the
            // correction whatever its weight.
            ccp.equalizedMass = 1 / (bodyA->m_mass * mA + bodyB->m_mass * mB + bodyA->m_mass * iA * rnA * rnA +
                                     bodyB->m_mass * iB * rnB * rnB);
            const double rtA = PhMath::crossVV(ccp.rA, t);
            const double rtB = PhMath::crossVV(ccp.rB, t);
            ccp.tangentMass = 1 / (mA + mB + iA * rtA * rtA + iB * rtB * rtB);
            ccp.rnA = rnA;
            ccp.rnB = rnB;
            ccp.rtA = rtA;
            ccp.rtB = rtB;
            ccp.velocityBias = 0;
            const double vRel = PhMath::dot(n, vB + crossW(wB, ccp.rB) - vA - crossW(wA, ccp.rA));
            // A negative vRel means the bodies approach. Above the threshold speed the bias
            // becomes the rebound speed: restitution 0.5 and vRel -4 give a bias of 2, which the
            // velocity solver then aims for. Slower contacts keep bias 0, so resting bodies don't
            // bounce.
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
            // The block solver inverts K, which fails when the two rows are almost the same. With
            // k11 = k22 = 2, k12 = 1 gives 4 < 100 * 3 and passes, while k12 = 1.99 gives 4
            // against 3.99 and is refused. When refused, the second point gets no velocity or
            // position correction and its impulses in the manifold stay as they were.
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

// Gives a body one slot per solve, however many constraints share it, so that they all see each
// other's velocity changes. The index cached on the body may be left over from an earlier solve;
// it counts only if that slot holds this very body. An old index 3 with two bodies listed is out
// of range, so the body is appended as 2.
int32_t PhContactSolver::solverIndex(PhBody* body) {
    const int32_t index = body->m_solverIndex;
    if (index >= 0 && index < static_cast<int32_t>(m_bodies.size()) && m_bodies[index] == body) return index;
    body->m_solverIndex = static_cast<int32_t>(m_bodies.size());
    m_bodies.push_back(body);
    return body->m_solverIndex;
}

// Warm starting: applies the stored impulses straight to the bodies, so the passes begin near the
// last answer. It must run once, after initialize and before the first solveVelocityConstraints,
// which starts from the bodies' velocities and assumes the stored impulses are already in them.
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
                // Without warm starting the sums must begin at zero, since nothing has been
                // applied to the bodies yet.
                ccp.normalImpulse = 0;
                ccp.tangentImpulse = 0;
                continue;
            }
            // An impulse is force times time, so it is scaled to the new step length: 4 with a
            // dtRatio of 0.5 becomes 2.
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

// One pass over all constraints; further calls converge further because the impulses accumulate in
// the constraint points. Velocities are copied out of the bodies at the start and back at the end,
// so code that runs between two calls can read and change the bodies' own values.
void PhContactSolver::solveVelocityConstraints() {
    const std::size_t bodyCount = m_bodies.size();
    if (m_velocities.size() < bodyCount) m_velocities.resize(bodyCount);
    for (std::size_t i = 0; i < bodyCount; ++i) {
        m_velocities[i].v = m_bodies[i]->m_linearVelocity;
        m_velocities[i].w = m_bodies[i]->m_angularVelocity;
    }
    for (int32_t i = 0; i < m_constraintCount; ++i) {
        PhContactConstraint& c = m_constraints[i];
        Velocity& velocityA = m_velocities[c.indexA];
        Velocity& velocityB = m_velocities[c.indexB];
        // Worked on in registers and written back once: the points of one constraint form one
        // chain of updates, and a round trip through memory would lengthen it.
        PhVec2 vA = velocityA.v;
        double wA = velocityA.w;
        PhVec2 vB = velocityB.v;
        double wB = velocityB.w;
        const double mA = c.invMassA, iA = c.invIA;
        const double mB = c.invMassB, iB = c.invIB;
        const PhVec2 n = c.normal;
        const PhVec2 t(n.y, -n.x);
        // Each update is split into its linear part and the precomputed arm terms, which keeps
        // the chain from one point's impulse to the next point's velocity short.
        auto normalVelocity = [&](const PhContactConstraintPoint& ccp) {
            return PhMath::dot(vB - vA, n) + (wB * ccp.rnB - wA * ccp.rnA);
        };
        // P pushes B and pulls A; the turns are the arms crossed with P, already scaled.
        auto push = [&](const PhVec2& P, double turnA, double turnB) {
            vA.x -= mA * P.x;
            vA.y -= mA * P.y;
            wA -= iA * turnA;
            vB.x += mB * P.x;
            vB.y += mB * P.y;
            wB += iB * turnB;
        };

        // Friction goes before the normal impulses, so it doesn't disturb the normal velocities
        // solved last. Its limit uses the normal impulse known so far, which is 0 in a first pass
        // without warm starting.
        for (int32_t j = 0; j < c.pointCount; ++j) {
            PhContactConstraintPoint& ccp = c.points[j];
            const double vt = PhMath::dot(vB - vA, t) + (wB * ccp.rtB - wA * ccp.rtA);
            const double maxFriction = c.friction * ccp.normalImpulse;
            // The accumulated impulse is clamped, not the increment. With friction 0.5 and a
            // normal impulse of 10 the range is -5 to 5: a sum that would go from 4 to 7 stops at
            // 5, and just the difference of 1 is applied.
            const double newImpulse =
                PhMath::clamp(ccp.tangentImpulse - ccp.tangentMass * vt, -maxFriction, maxFriction);
            const double lambda = newImpulse - ccp.tangentImpulse;
            push(lambda * t, lambda * ccp.rtA, lambda * ccp.rtB);
            ccp.tangentImpulse = newImpulse;
        }

        if (c.pointCount == 1) {
            PhContactConstraintPoint& ccp = c.points[0];
            const double vn = normalVelocity(ccp);
            const double sum = ccp.normalImpulse - ccp.normalMass * (vn - ccp.velocityBias);
            // Contacts may push but not pull, so the sum is held at zero or more, while a single
            // increment may be negative. A sum of 3 with a correction of -5 becomes 0, which takes
            // back the 3 given before.
            const double newImpulse = sum > 0 ? sum : 0;
            const double lambda = newImpulse - ccp.normalImpulse;
            push(lambda * n, lambda * ccp.rnA, lambda * ccp.rnB);
            ccp.normalImpulse = newImpulse;
        } else if (c.pointCount == 2) {
            // Both normal impulses are solved together. The wanted x has x >= 0, resulting
            // velocities K * x + b >= 0, and for each point either its impulse or its velocity
            // zero. The cases below try each choice of pushing points in turn and stop at the
            // first that fits.
            PhContactConstraintPoint& cp1 = c.points[0];
            PhContactConstraintPoint& cp2 = c.points[1];
            const double aX = cp1.normalImpulse, aY = cp2.normalImpulse;
            const double vn1 = normalVelocity(cp1);
            const double vn2 = normalVelocity(cp2);
            // b is the normal velocity, less the bias, that would remain with the accumulated
            // impulses a taken away. This lets x be the new total instead of an increment.
            const double bX = vn1 - cp1.velocityBias - (c.K.col1.x * aX + c.K.col2.x * aY);
            const double bY = vn2 - cp2.velocityBias - (c.K.col1.y * aX + c.K.col2.y * aY);
            double xX = 0, xY = 0;
            bool found = false;
            // Both points active.
            xX = -(c.normalMass.col1.x * bX + c.normalMass.col2.x * bY);
            xY = -(c.normalMass.col1.y * bX + c.normalMass.col2.y * bY);
            if (xX >= 0 && xY >= 0) found = true;
            if (!found) { // only point 1
                // Point 2 gets no impulse and must then separate by itself. With the same K and b
                // = (-4, 1) the first case gives (3, -2) and fails; here x is 2 and the velocity
                // at point 2 is 1 * 2 + 1 = 3, so it fits.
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
                // No impulse at all is right only if both points already separate without one.
                xX = 0;
                xY = 0;
                found = bX >= 0 && bY >= 0;
            }
            // If no case fits, as rounding can cause, impulses and velocities keep their values
            // from before this block.
            if (found) {
                // The old totals are already in the velocities, so the change alone is applied.
                const double dX = xX - aX, dY = xY - aY;
                push((dX + dY) * n, dX * cp1.rnA + dY * cp2.rnA, dX * cp1.rnB + dY * cp2.rnB);
                cp1.normalImpulse = xX;
                cp2.normalImpulse = xY;
            }
        }
        velocityA.v = vA;
        velocityA.w = wA;
        velocityB.v = vB;
        velocityB.w = wB;
    }
    for (std::size_t i = 0; i < bodyCount; ++i) {
        m_bodies[i]->m_linearVelocity = m_velocities[i].v;
        m_bodies[i]->m_angularVelocity = m_velocities[i].w;
    }
}

// Stores the final sums for the next initialize to read. It belongs after the last velocity pass;
// skipping it would warm start the next step from old impulses.
void PhContactSolver::finalizeVelocityConstraints() {
    for (int32_t i = 0; i < m_constraintCount; ++i) {
        const PhContactConstraint& c = m_constraints[i];
        for (int32_t j = 0; j < c.pointCount; ++j) {
            c.manifold->m_points[j].m_normalImpulse = c.points[j].normalImpulse;
            c.manifold->m_points[j].m_tangentImpulse = c.points[j].tangentImpulse;
        }
    }
}

// One pass that pushes overlapping bodies apart by moving them directly, so the correction adds no
// speed. Callers may repeat it until it returns true.
bool PhContactSolver::solvePositionConstraints(double baumgarte) {
    double minSeparation = 0;
    for (int32_t i = 0; i < m_constraintCount; ++i) {
        PhContactConstraint& c = m_constraints[i];
        if (c.pointCount == 0) continue;
        PhBody* bodyA = c.bodyA;
        PhBody* bodyB = c.bodyB;
        // These match the scaling in equalizedMass; plain inverse masses here would give
        // corrections of the wrong size.
        const double invMassA = bodyA->m_mass * bodyA->m_invMass;
        const double invIA = bodyA->m_mass * bodyA->m_invI;
        const double invMassB = bodyB->m_mass * bodyB->m_invMass;
        const double invIB = bodyB->m_mass * bodyB->m_invI;
        // Places the points anew from where the bodies are now, as earlier constraints in this
        // pass may have moved them.
        s_psm.initialize(c);
        const PhVec2 n = s_psm.m_normal;
        PhVec2 cA = bodyA->m_sweep.c;
        double aA = bodyA->m_sweep.a;
        PhVec2 cB = bodyB->m_sweep.c;
        double aB = bodyB->m_sweep.a;
        bool moved = false;
        for (int32_t j = 0; j < c.pointCount; ++j) {
            const PhContactConstraintPoint& ccp = c.points[j];
            const PhVec2 point = s_psm.m_points[j];
            const double separation = s_psm.m_separations[j];
            minSeparation = PhMath::min(minSeparation, separation);
            // Corrects a fraction of the overlap beyond the slop, up to a maximum. With a slop of
            // 0.005, baumgarte 0.2 and separation -0.025, C is 0.2 * -0.02 = -0.004 unless the
            // maximum is smaller. The slop is left in place so that resting contacts keep
            // touching.
            const double C = PhMath::clamp(baumgarte * (separation + PhSettings::ph_linearSlop),
                                           -PhSettings::ph_maxLinearCorrection, 0.0);
            // A point within the slop pushes nothing.
            if (C == 0) continue;
            // Arms are taken from the local centres, which already include the push of the
            // manifold's first point.
            const PhVec2 rA = point - cA;
            const PhVec2 rB = point - cB;
            const double impulse = -ccp.equalizedMass * C;
            const PhVec2 P = impulse * n;
            cA.x -= invMassA * P.x;
            cA.y -= invMassA * P.y;
            aA -= invIA * PhMath::crossVV(rA, P);
            cB.x += invMassB * P.x;
            cB.y += invMassB * P.y;
            aB += invIB * PhMath::crossVV(rB, P);
            moved = true;
        }
        if (!moved) continue;
        bodyA->m_sweep.c = cA;
        bodyA->m_sweep.a = aA;
        bodyB->m_sweep.c = cB;
        bodyB->m_sweep.a = aB;
        // The points of one manifold read the sweeps only, so the transforms are rebuilt once
        // per manifold, before the next manifold places its points.
        bodyA->synchronizeTransform();
        bodyB->synchronizeTransform();
    }
    // Separations were measured before each constraint's own push, so the answer lags behind the
    // final positions. The limit lies beyond one slop because the pushes aim for a separation of
    // minus one slop and come close to it gradually.
    return minSeparation > -1.5 * PhSettings::ph_linearSlop;
}

} // namespace physics::dynamics::contacts
