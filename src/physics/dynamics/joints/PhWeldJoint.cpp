/*
 * Holds two bodies rigidly together by solving the anchor offset and the relative angle as one 3x3
 * block, first for velocities and then for positions. initVelocityConstraints must come first in
 * each step: it builds the matrix the velocity passes use and applies the impulse kept from the
 * last step. The position pass overwrites that matrix with one for the pose it finds.
 */
#include "physics/dynamics/joints/PhWeldJoint.h"

#include "physics/common/PhSettings.h"
#include "physics/common/math/PhMat33Object.h"
#include "physics/common/math/PhMath.h"
#include "physics/common/math/PhVec2Object.h"
#include "physics/common/math/PhVec3Object.h"
#include "physics/dynamics/PhBody.h"
#include "physics/dynamics/PhTimeStep.h"
#include "physics/dynamics/joints/PhWeldJointDef.h"
#include "runtime/ClassBuilder.h"

namespace physics::dynamics::joints {

using common::PhSettings;
using common::math::PhMath;
using common::math::PhVec2;
using common::math::PhVec3;

PhWeldJoint::PhWeldJoint(const PhWeldJointDef& def) : PhJoint(def) {
    m_localAnchorA = def.localAnchorA;
    m_localAnchorB = def.localAnchorB;
    m_referenceAngle = def.referenceAngle;
}

std::optional<PhVec2> PhWeldJoint::getAnchorA() const { return m_bodyA->getWorldPoint(m_localAnchorA); }

std::optional<PhVec2> PhWeldJoint::getAnchorB() const { return m_bodyB->getWorldPoint(m_localAnchorB); }

std::optional<PhVec2> PhWeldJoint::getReactionForce(double inv_dt) const {
    return PhVec2(inv_dt * m_impulse.x, inv_dt * m_impulse.y);
}

// Fills m_mass from the lever arms given, so it holds only for the pose they were taken in. It is
// symmetric: the off-diagonal terms are computed once and copied.
void PhWeldJoint::buildMass(const PhVec2& rA, const PhVec2& rB) {
    const double mA = m_bodyA->m_invMass, mB = m_bodyB->m_invMass;
    const double iA = m_bodyA->m_invI, iB = m_bodyB->m_invI;
    m_mass.col1.x = mA + mB + rA.y * rA.y * iA + rB.y * rB.y * iB;
    m_mass.col2.x = -rA.y * rA.x * iA - rB.y * rB.x * iB;
    m_mass.col3.x = -rA.y * iA - rB.y * iB;
    m_mass.col1.y = m_mass.col2.x;
    m_mass.col2.y = mA + mB + rA.x * rA.x * iA + rB.x * rB.x * iB;
    m_mass.col3.y = rA.x * iA + rB.x * iB;
    m_mass.col1.z = m_mass.col3.x;
    m_mass.col2.z = m_mass.col3.y;
    m_mass.col3.z = iA + iB;
}

namespace {
// Applies P to B and its opposite to A, so the pair's total momentum is unchanged. P.z is a pure
// torque added to that of the point impulse: with rB = (2, 0) and P = (0, 3, 1), B receives 2 * 3
// + 1 = 7. An inverse mass or inertia of 0 leaves that part of the motion untouched.
void applyVelocity(PhBody& a, PhBody& b, const PhVec2& rA, const PhVec2& rB, const PhVec3& P) {
    a.m_linearVelocity.x -= a.m_invMass * P.x;
    a.m_linearVelocity.y -= a.m_invMass * P.y;
    a.m_angularVelocity -= a.m_invI * (rA.x * P.y - rA.y * P.x + P.z);
    b.m_linearVelocity.x += b.m_invMass * P.x;
    b.m_linearVelocity.y += b.m_invMass * P.y;
    b.m_angularVelocity += b.m_invI * (rB.x * P.y - rB.y * P.x + P.z);
}
} // namespace

void PhWeldJoint::initVelocityConstraints(const PhTimeStep& step) {
    const PhVec2 rA = leverArm(*m_bodyA, m_localAnchorA);
    const PhVec2 rB = leverArm(*m_bodyB, m_localAnchorB);
    buildMass(rA, rB);
    if (!step.warmStarting) {
        m_impulse.setZero();
        return;
    }
    // All three parts are rescaled to the new step length before they are applied again.
    m_impulse.multiply(step.dtRatio);
    applyVelocity(*m_bodyA, *m_bodyB, rA, rB, m_impulse);
}

void PhWeldJoint::solveVelocityConstraints(const PhTimeStep&) {
    PhBody& a = *m_bodyA;
    PhBody& b = *m_bodyB;
    const PhVec2 rA = leverArm(a, m_localAnchorA);
    const PhVec2 rB = leverArm(b, m_localAnchorB);
    const double wA = a.m_angularVelocity, wB = b.m_angularVelocity;
    // ex and ey are the velocity of B's anchor relative to A's, ez the relative spin; a rigid weld
    // keeps all three at zero.
    const double ex = b.m_linearVelocity.x - wB * rB.y - a.m_linearVelocity.x + wA * rA.y;
    const double ey = b.m_linearVelocity.y + wB * rB.x - a.m_linearVelocity.y - wA * rA.x;
    const double ez = wB - wA;
    PhVec3 P;
    m_mass.solve33(P, -ex, -ey, -ez);
    // The total is not clamped, since a weld may push, pull and twist either way. It serves the
    // next warm start and the reaction force.
    m_impulse.add(P);
    applyVelocity(a, b, rA, rB, P);
}

bool PhWeldJoint::solvePositionConstraints(double) {
    PhBody& a = *m_bodyA;
    PhBody& b = *m_bodyB;
    const PhVec2 rA = leverArm(a, m_localAnchorA);
    const PhVec2 rB = leverArm(b, m_localAnchorB);
    const PhVec2 d = b.m_sweep.c + rB - a.m_sweep.c - rA;
    // Not wrapped, so a body a full turn away from the reference counts as 2 pi off and is turned
    // back.
    const double g = b.m_sweep.a - a.m_sweep.a - m_referenceAngle;
    const double linearError = d.length();
    const double angularError = PhMath::abs(g);
    buildMass(rA, rB);
    PhVec3 P;
    // Solves for the shift that removes both errors at once. With zero lever arms, inverse masses
    // of 1 and d = (0.2, 0), P.x is -0.1 and each body moves 0.1 towards the other. Turning moves
    // the anchors along arcs, so larger errors need several passes.
    m_mass.solve33(P, -d.x, -d.y, -g);
    a.m_sweep.c.x -= a.m_invMass * P.x;
    a.m_sweep.c.y -= a.m_invMass * P.y;
    a.m_sweep.a -= a.m_invI * (rA.x * P.y - rA.y * P.x + P.z);
    b.m_sweep.c.x += b.m_invMass * P.x;
    b.m_sweep.c.y += b.m_invMass * P.y;
    b.m_sweep.a += b.m_invI * (rB.x * P.y - rB.y * P.x + P.z);
    // The sweeps were changed directly; without this the transforms would still show the old pose.
    a.synchronizeTransform();
    b.synchronizeTransform();
    // Both errors date from before the correction, so a pass that has just removed a large error
    // still returns false.
    return linearError <= PhSettings::ph_linearSlop && angularError <= PhSettings::ph_angularSlop;
}

void PhWeldJoint::describe(rt::ClassBuilder<PhWeldJoint>& c) {
    c.name("physics.dynamics.joints.PhWeldJoint")
        .base<PhJoint>()
        .field("m_localAnchorA", &PhWeldJoint::m_localAnchorA)
        .field("m_localAnchorB", &PhWeldJoint::m_localAnchorB)
        .field("m_referenceAngle", &PhWeldJoint::m_referenceAngle)
        .field("m_impulse", &PhWeldJoint::m_impulse)
        .field("m_mass", &PhWeldJoint::m_mass);
    needBodyLinks(c.cls());
}

} // namespace physics::dynamics::joints
