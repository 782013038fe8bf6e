/*
 * Does the shared arithmetic for joints in which body B slides along an axis fixed in body A. For
 * the velocity phase, prepareRows caches the inverse masses, axes and levers in members, and
 * solveMotor and applyImpulse work from them. For the position phase, positionArms rebuilds the
 * arms from the sweeps, limitCorrection measures the error and applyPositionImpulse moves the
 * bodies, still with the centres and inverse masses that prepareRows stored. The setters wake both
 * bodies so that a change takes effect on a sleeping pair.
 */
#include "physics/dynamics/joints/PhAxisJoint.h"

#include "physics/common/PhSettings.h"
#include "physics/common/math/PhMath.h"
#include "physics/dynamics/PhBody.h"
#include "physics/dynamics/PhTimeStep.h"

namespace physics::dynamics::joints {

using common::PhSettings;
using common::math::PhMat22;
using common::math::PhMath;
using common::math::PhVec2;

void PhAxisJoint::wakeBodies() {
    m_bodyA->setAwake(true);
    m_bodyB->setAwake(true);
}

void PhAxisJoint::enableLimit(bool flag) {
    wakeBodies();
    // The stored impulse belongs to the old setting and must not carry over into the new one.
    // Setting the same flag again keeps it, so repeated calls do not disturb a joint at rest on
    // its limit.
    if (flag != m_enableLimit) dropLimitImpulse();
    m_enableLimit = flag;
}

void PhAxisJoint::setLimits(double lower, double upper) {
    wakeBodies();
    // The comparison has to come before the fields are overwritten, or a change would go
    // unnoticed.
    if (lower != m_lowerTranslation || upper != m_upperTranslation) dropLimitImpulse();
    m_lowerTranslation = lower;
    m_upperTranslation = upper;
}

void PhAxisJoint::enableMotor(bool flag) {
    wakeBodies();
    m_enableMotor = flag;
}

void PhAxisJoint::setMotorSpeed(double speed) {
    wakeBodies();
    m_motorSpeed = speed;
}

void PhAxisJoint::setMaxMotorForce(double force) {
    wakeBodies();
    m_maxMotorForce = force;
}

std::optional<PhVec2> PhAxisJoint::getAnchorA() const { return m_bodyA->getWorldPoint(m_localAnchor1); }

std::optional<PhVec2> PhAxisJoint::getAnchorB() const { return m_bodyB->getWorldPoint(m_localAnchor2); }

// Signed distance between the anchors along A's axis. With the axis at (1, 0) and anchors at (1,
// 0) and (4, 2) the result is 3; the sideways 2 does not count.
double PhAxisJoint::getJointTranslation() const {
    const PhVec2 pA = m_bodyA->getWorldPoint(m_localAnchor1);
    const PhVec2 pB = m_bodyB->getWorldPoint(m_localAnchor2);
    return PhMath::dot(pB - pA, m_bodyA->getWorldVector(m_localXAxis1));
}

// Measures as getJointTranslation does, but on the bodies passed in instead of the joint's own.
double PhAxisJoint::translationBetween(const PhBody& a, const PhBody& b) const {
    const PhVec2 pA = a.getWorldPoint(m_localAnchor1);
    const PhVec2 pB = b.getWorldPoint(m_localAnchor2);
    return PhMath::dot(pB - pA, a.getWorldVector(m_localXAxis1));
}

double PhAxisJoint::getJointSpeed() const {
    const PhBody& a = *m_bodyA;
    const PhBody& b = *m_bodyB;
    const PhVec2 rA = PhMath::mulMV(a.m_xf.R, m_localAnchor1 - a.m_sweep.localCenter);
    const PhVec2 rB = PhMath::mulMV(b.m_xf.R, m_localAnchor2 - b.m_sweep.localCenter);
    const PhVec2 d = (b.m_sweep.c + rB) - (a.m_sweep.c + rA);
    const PhVec2 axis = a.getWorldVector(m_localXAxis1);
    const double wA = a.m_angularVelocity, wB = b.m_angularVelocity;
    // The product rule applied to dot(d, axis): the first term comes from the axis turning with A,
    // the second from the relative velocity of the anchors. The first is zero when d lies along
    // the axis.
    return PhMath::dot(d, PhMath::crossFV(wA, axis)) +
           PhMath::dot(axis, b.m_linearVelocity + PhMath::crossFV(wB, rB) - a.m_linearVelocity -
                                 PhMath::crossFV(wA, rA));
}

double PhAxisJoint::prepareRows(Arms& arms) {
    PhBody& a = *m_bodyA;
    PhBody& b = *m_bodyB;
    m_localCenterA = a.getLocalCenter();
    m_localCenterB = b.getLocalCenter();
    arms.rA = PhMath::mulMV(a.m_xf.R, m_localAnchor1 - m_localCenterA);
    arms.rB = PhMath::mulMV(b.m_xf.R, m_localAnchor2 - m_localCenterB);
    arms.d = b.m_sweep.c + arms.rB - a.m_sweep.c - arms.rA;
    m_invMassA = a.m_invMass;
    m_invMassB = b.m_invMass;
    m_invIA = a.m_invI;
    m_invIB = b.m_invI;

    m_axis = PhMath::mulMV(a.m_xf.R, m_localXAxis1);
    // A's lever reaches to B's anchor, d + rA, not just to its own. That folds the turning of the
    // axis into the row, so rowVelocity with these levers equals the speed getJointSpeed works out
    // in two terms.
    m_a1 = PhMath::crossVV(arms.d + arms.rA, m_axis);
    m_a2 = PhMath::crossVV(arms.rB, m_axis);
    m_perp = PhMath::mulMV(a.m_xf.R, m_localYAxis1);
    m_s1 = PhMath::crossVV(arms.d + arms.rA, m_perp);
    m_s2 = PhMath::crossVV(arms.rB, m_perp);
    // This is the inverse of the axis row's effective mass: inverse masses of 1 and 1 with zero
    // levers give 2, so a unit impulse changes the relative speed by 2. It is 0 when all the
    // inverse masses and inertias are 0, so a caller has to test it before dividing.
    return m_invMassA + m_invMassB + m_invIA * m_a1 * m_a1 + m_invIB * m_a2 * m_a2;
}

// Returns true when the stored limit impulse no longer applies and the caller is to drop it; only
// the state is changed here.
bool PhAxisJoint::updateLimitState(double t) {
    if (!m_enableLimit) {
        m_limitState = e_inactiveLimit;
        // A limit switched off holds nothing, so the next warm start must not push with its impulse.
        return true;
    }
    // Limits closer than two slops are treated as a single position. The stored impulse is kept in
    // this state, and solveMotor does nothing while it lasts.
    if (PhMath::abs(m_upperTranslation - m_lowerTranslation) < 2 * PhSettings::ph_linearSlop) {
        m_limitState = e_equalLimits;
        return false;
    }
    int32_t state = e_inactiveLimit;
    if (t <= m_lowerTranslation) state = e_atLowerLimit;
    else if (t >= m_upperTranslation) state = e_atUpperLimit;
    // An impulse is kept only while the joint stays at the same limit. With a lower limit of 0 and
    // t at -0.1 on two calls, starting from inactive, the first call drops it and the second keeps
    // it. Jumping to the opposite limit drops it too, since that one pushes the other way.
    const bool drop = state == e_inactiveLimit || state != m_limitState;
    m_limitState = state;
    return drop;
}

// Relative velocity along a row, positive when B moves along dir away from A. The levers must
// belong to dir: m_a1 and m_a2 go with m_axis, m_s1 and m_s2 with m_perp.
double PhAxisJoint::rowVelocity(const PhVec2& dir, double angA, double angB) const {
    const PhBody& a = *m_bodyA;
    const PhBody& b = *m_bodyB;
    return PhMath::dot(dir, b.m_linearVelocity - a.m_linearVelocity) + angB * b.m_angularVelocity -
           angA * a.m_angularVelocity;
}

// A takes the impulse with a minus sign and B with a plus, so linear momentum is kept between two
// movable bodies. A body whose inverse mass and inertia are 0 is left unmoved.
void PhAxisJoint::applyImpulse(const PhVec2& P, double LA, double LB) {
    PhBody& a = *m_bodyA;
    PhBody& b = *m_bodyB;
    a.m_linearVelocity.x -= m_invMassA * P.x;
    a.m_linearVelocity.y -= m_invMassA * P.y;
    a.m_angularVelocity -= m_invIA * LA;
    b.m_linearVelocity.x += m_invMassB * P.x;
    b.m_linearVelocity.y += m_invMassB * P.y;
    b.m_angularVelocity += m_invIB * LB;
}

void PhAxisJoint::solveMotor(const PhTimeStep& step) {
    if (!m_enableMotor || m_limitState == e_equalLimits) return;
    const double Cdot = rowVelocity(m_axis, m_a1, m_a2);
    double impulse = m_motorMass * (m_motorSpeed - Cdot);
    const double old = m_motorImpulse;
    const double maxImpulse = step.dt * m_maxMotorForce;
    // The running total is clamped, not the single pass, so a later pass can take back what an
    // earlier one gave. With a maximum of 10, a total of 8 and a new impulse of 5, the total
    // becomes 10 and only 2 is applied.
    m_motorImpulse = PhMath::clamp(old + impulse, -maxImpulse, maxImpulse);
    impulse = m_motorImpulse - old;
    applyImpulse(impulse * m_axis, impulse * m_a1, impulse * m_a2);
}

PhAxisJoint::Arms PhAxisJoint::positionArms(PhMat22& RA) const {
    const PhBody& a = *m_bodyA;
    const PhBody& b = *m_bodyB;
    // The position phase corrects the sweep angles, so the rotations are built from those. RA is
    // handed back because limitCorrection needs the same rotation for the axis.
    RA = PhMat22::fromAngle(a.m_sweep.a);
    const PhMat22 RB = PhMat22::fromAngle(b.m_sweep.a);
    Arms arms;
    arms.rA = PhMath::mulMV(RA, m_localAnchor1 - m_localCenterA);
    arms.rB = PhMath::mulMV(RB, m_localAnchor2 - m_localCenterB);
    arms.d = b.m_sweep.c + arms.rB - a.m_sweep.c - arms.rA;
    return arms;
}

PhAxisJoint::LimitCorrection PhAxisJoint::limitCorrection(const PhMat22& RA, const Arms& arms) {
    LimitCorrection out;
    if (!m_enableLimit) return out;
    // The bodies have moved since prepareRows, so the cached axis and levers are refreshed; with
    // the limit off they stay as they were.
    m_axis = PhMath::mulMV(RA, m_localXAxis1);
    m_a1 = PhMath::crossVV(arms.d + arms.rA, m_axis);
    m_a2 = PhMath::crossVV(arms.rB, m_axis);
    const double t = PhMath::dot(m_axis, arms.d);
    const double slop = PhSettings::ph_linearSlop;
    const double maxC = PhSettings::ph_maxLinearCorrection;
    if (PhMath::abs(m_upperTranslation - m_lowerTranslation) < 2 * slop) {
        out.C2 = PhMath::clamp(t, -maxC, maxC);
        out.linearError = PhMath::abs(t);
        out.active = true;
    } else if (t <= m_lowerTranslation) {
        // The correction stops one slop short while the error reports the full overshoot. If the
        // slop were 0.005 and the lower limit 0, t = -0.02 would give C2 = -0.015, and t = -0.003
        // would give 0 with an error of 0.003. The clamp also caps how far one pass can move the
        // bodies.
        out.C2 = PhMath::clamp(t - m_lowerTranslation + slop, -maxC, 0);
        out.linearError = m_lowerTranslation - t;
        out.active = true;
    } else if (t >= m_upperTranslation) {
        // The slop leaves room beyond the limit, as at the lower one, so a body resting on it stays put.
        out.C2 = PhMath::clamp(t - m_upperTranslation - slop, 0, maxC);
        out.linearError = t - m_upperTranslation;
        out.active = true;
    }
    return out;
}

// Moves the sweeps directly and leaves the velocities alone, so correcting drift adds no speed.
void PhAxisJoint::applyPositionImpulse(const PhVec2& P, double LA, double LB) {
    PhBody& a = *m_bodyA;
    PhBody& b = *m_bodyB;
    a.m_sweep.c.x -= m_invMassA * P.x;
    a.m_sweep.c.y -= m_invMassA * P.y;
    a.m_sweep.a -= m_invIA * LA;
    b.m_sweep.c.x += m_invMassB * P.x;
    b.m_sweep.c.y += m_invMassB * P.y;
    b.m_sweep.a += m_invIB * LB;
    // The transforms are derived from the sweeps, so they must be brought up to date before other
    // code, such as the contact position solver, reads m_xf.
    a.synchronizeTransform();
    b.synchronizeTransform();
}

} // namespace physics::dynamics::joints
