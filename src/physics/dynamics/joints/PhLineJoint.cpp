#include "physics/dynamics/joints/PhLineJoint.h"

#include "physics/common/PhSettings.h"
#include "physics/common/math/PhMath.h"
#include "physics/dynamics/PhBody.h"
#include "physics/dynamics/PhTimeStep.h"
#include "physics/dynamics/joints/PhLineJointDef.h"

namespace physics::dynamics::joints {

using common::PhSettings;
using common::math::PhMat22;
using common::math::PhMath;
using common::math::PhVec2;

PhLineJoint::PhLineJoint(const PhLineJointDef& def) : PhJoint(def) {
    m_localAnchor1 = def.localAnchorA;
    m_localAnchor2 = def.localAnchorB;
    m_localXAxis1 = def.localAxisA;
    m_localYAxis1.set(-m_localXAxis1.y, m_localXAxis1.x);
    m_lowerTranslation = def.lowerTranslation;
    m_upperTranslation = def.upperTranslation;
    m_maxMotorForce = def.maxMotorForce;
    m_motorSpeed = def.motorSpeed;
    m_enableLimit = def.enableLimit;
    m_enableMotor = def.enableMotor;
}

void PhLineJoint::wakeBodies() {
    m_bodyA->setAwake(true);
    m_bodyB->setAwake(true);
}

void PhLineJoint::enableLimit(bool flag) {
    wakeBodies();
    m_enableLimit = flag;
}

void PhLineJoint::setLimits(double lower, double upper) {
    wakeBodies();
    m_lowerTranslation = lower;
    m_upperTranslation = upper;
}

void PhLineJoint::enableMotor(bool flag) {
    wakeBodies();
    m_enableMotor = flag;
}

void PhLineJoint::setMotorSpeed(double speed) {
    wakeBodies();
    m_motorSpeed = speed;
}

void PhLineJoint::setMaxMotorForce(double force) {
    wakeBodies();
    m_maxMotorForce = force;
}

std::optional<PhVec2> PhLineJoint::getAnchorA() const { return m_bodyA->getWorldPoint(m_localAnchor1); }

std::optional<PhVec2> PhLineJoint::getAnchorB() const { return m_bodyB->getWorldPoint(m_localAnchor2); }

std::optional<PhVec2> PhLineJoint::getReactionForce(double inv_dt) const {
    return inv_dt * (m_impulse.x * m_perp + (m_motorImpulse + m_impulse.y) * m_axis);
}

double PhLineJoint::getJointTranslation() const {
    const PhVec2 pA = m_bodyA->getWorldPoint(m_localAnchor1);
    const PhVec2 pB = m_bodyB->getWorldPoint(m_localAnchor2);
    return PhMath::dot(pB - pA, m_bodyA->getWorldVector(m_localXAxis1));
}

double PhLineJoint::getJointSpeed() const {
    const PhBody& a = *m_bodyA;
    const PhBody& b = *m_bodyB;
    const PhVec2 rA = PhMath::mulMV(a.m_xf.R, m_localAnchor1 - a.m_sweep.localCenter);
    const PhVec2 rB = PhMath::mulMV(b.m_xf.R, m_localAnchor2 - b.m_sweep.localCenter);
    const PhVec2 d = (b.m_sweep.c + rB) - (a.m_sweep.c + rA);
    const PhVec2 axis = a.getWorldVector(m_localXAxis1);
    const double wA = a.m_angularVelocity, wB = b.m_angularVelocity;
    return PhMath::dot(d, PhMath::crossFV(wA, axis)) +
           PhMath::dot(axis, b.m_linearVelocity + PhMath::crossFV(wB, rB) - a.m_linearVelocity -
                                 PhMath::crossFV(wA, rA));
}

namespace {
void lineApplyImpulse(PhBody& a, PhBody& b, double mA, double mB, double iA, double iB, const PhVec2& P, double LA,
                  double LB) {
    a.m_linearVelocity.x -= mA * P.x;
    a.m_linearVelocity.y -= mA * P.y;
    a.m_angularVelocity -= iA * LA;
    b.m_linearVelocity.x += mB * P.x;
    b.m_linearVelocity.y += mB * P.y;
    b.m_angularVelocity += iB * LB;
}
} // namespace

void PhLineJoint::initVelocityConstraints(const PhTimeStep& step) {
    PhBody& a = *m_bodyA;
    PhBody& b = *m_bodyB;
    m_localCenterA = a.getLocalCenter();
    m_localCenterB = b.getLocalCenter();
    const PhVec2 rA = PhMath::mulMV(a.m_xf.R, m_localAnchor1 - m_localCenterA);
    const PhVec2 rB = PhMath::mulMV(b.m_xf.R, m_localAnchor2 - m_localCenterB);
    const PhVec2 d = b.m_sweep.c + rB - a.m_sweep.c - rA;
    m_invMassA = a.m_invMass;
    m_invMassB = b.m_invMass;
    m_invIA = a.m_invI;
    m_invIB = b.m_invI;
    const double mA = m_invMassA, mB = m_invMassB, iA = m_invIA, iB = m_invIB;

    m_axis = PhMath::mulMV(a.m_xf.R, m_localXAxis1);
    m_a1 = PhMath::crossVV(d + rA, m_axis);
    m_a2 = PhMath::crossVV(rB, m_axis);
    const double k = mA + mB + iA * m_a1 * m_a1 + iB * m_a2 * m_a2;
    m_motorMass = k > PhMath::MIN_VALUE ? 1 / k : 0;

    m_perp = PhMath::mulMV(a.m_xf.R, m_localYAxis1);
    m_s1 = PhMath::crossVV(d + rA, m_perp);
    m_s2 = PhMath::crossVV(rB, m_perp);
    m_K.col1.x = mA + mB + iA * m_s1 * m_s1 + iB * m_s2 * m_s2;
    m_K.col1.y = iA * m_s1 * m_a1 + iB * m_s2 * m_a2;
    m_K.col2.x = m_K.col1.y;
    m_K.col2.y = mA + mB + iA * m_a1 * m_a1 + iB * m_a2 * m_a2;

    if (m_enableLimit) {
        const double t = PhMath::dot(m_axis, d);
        if (PhMath::abs(m_upperTranslation - m_lowerTranslation) < 2 * PhSettings::ph_linearSlop) {
            m_limitState = e_equalLimits;
        } else if (t <= m_lowerTranslation) {
            if (m_limitState != e_atLowerLimit) m_impulse.y = 0;
            m_limitState = e_atLowerLimit;
        } else if (t >= m_upperTranslation) {
            if (m_limitState != e_atUpperLimit) m_impulse.y = 0;
            m_limitState = e_atUpperLimit;
        } else {
            m_limitState = e_inactiveLimit;
            m_impulse.y = 0;
        }
    } else {
        m_limitState = e_inactiveLimit;
    }
    if (!m_enableMotor) m_motorImpulse = 0;

    if (!step.warmStarting) {
        m_impulse.setZero();
        m_motorImpulse = 0;
        return;
    }
    m_impulse.multiply(step.dtRatio);
    m_motorImpulse *= step.dtRatio;
    const double f = m_motorImpulse + m_impulse.y;
    const PhVec2 P = m_impulse.x * m_perp + f * m_axis;
    lineApplyImpulse(a, b, mA, mB, iA, iB, P, m_impulse.x * m_s1 + f * m_a1, m_impulse.x * m_s2 + f * m_a2);
}

void PhLineJoint::solveVelocityConstraints(const PhTimeStep& step) {
    PhBody& a = *m_bodyA;
    PhBody& b = *m_bodyB;
    const double mA = m_invMassA, mB = m_invMassB, iA = m_invIA, iB = m_invIB;
    auto rowVelocity = [&](const PhVec2& dir, double angA, double angB) {
        return PhMath::dot(dir, b.m_linearVelocity - a.m_linearVelocity) + angB * b.m_angularVelocity -
               angA * a.m_angularVelocity;
    };

    if (m_enableMotor && m_limitState != e_equalLimits) {
        const double Cdot = rowVelocity(m_axis, m_a1, m_a2);
        double impulse = m_motorMass * (m_motorSpeed - Cdot);
        const double old = m_motorImpulse;
        const double maxImpulse = step.dt * m_maxMotorForce;
        m_motorImpulse = PhMath::clamp(old + impulse, -maxImpulse, maxImpulse);
        impulse = m_motorImpulse - old;
        lineApplyImpulse(a, b, mA, mB, iA, iB, impulse * m_axis, impulse * m_a1, impulse * m_a2);
    }

    const double Cdot1 = rowVelocity(m_perp, m_s1, m_s2);
    if (m_enableLimit && m_limitState != e_inactiveLimit) {
        const double Cdot2 = rowVelocity(m_axis, m_a1, m_a2);
        const PhVec2 f1 = m_impulse;
        PhVec2 df;
        m_K.solve(df, -Cdot1, -Cdot2);
        m_impulse.add(df);
        if (m_limitState == e_atLowerLimit) {
            m_impulse.y = PhMath::max(m_impulse.y, 0);
        } else if (m_limitState == e_atUpperLimit) {
            m_impulse.y = PhMath::min(m_impulse.y, 0);
        }
        const double bx = -Cdot1 - (m_impulse.y - f1.y) * m_K.col2.x;
        m_impulse.x = m_K.col1.x != 0 ? bx / m_K.col1.x + f1.x : f1.x;
        df = m_impulse - f1;
        lineApplyImpulse(a, b, mA, mB, iA, iB, df.x * m_perp + df.y * m_axis, df.x * m_s1 + df.y * m_a1,
                     df.x * m_s2 + df.y * m_a2);
        return;
    }
    const double delta = m_K.col1.x != 0 ? -Cdot1 / m_K.col1.x : 0;
    m_impulse.x += delta;
    lineApplyImpulse(a, b, mA, mB, iA, iB, delta * m_perp, delta * m_s1, delta * m_s2);
}

bool PhLineJoint::solvePositionConstraints(double) {
    PhBody& a = *m_bodyA;
    PhBody& b = *m_bodyB;
    const double mA = m_invMassA, mB = m_invMassB, iA = m_invIA, iB = m_invIB;
    const PhMat22 RA = PhMat22::fromAngle(a.m_sweep.a);
    const PhMat22 RB = PhMat22::fromAngle(b.m_sweep.a);
    const PhVec2 rA = PhMath::mulMV(RA, m_localAnchor1 - m_localCenterA);
    const PhVec2 rB = PhMath::mulMV(RB, m_localAnchor2 - m_localCenterB);
    const PhVec2 d = b.m_sweep.c + rB - a.m_sweep.c - rA;
    double linearError = 0, C2 = 0;
    bool active = false;

    if (m_enableLimit) {
        m_axis = PhMath::mulMV(RA, m_localXAxis1);
        m_a1 = PhMath::crossVV(d + rA, m_axis);
        m_a2 = PhMath::crossVV(rB, m_axis);
        const double t = PhMath::dot(m_axis, d);
        const double slop = PhSettings::ph_linearSlop;
        const double maxC = PhSettings::ph_maxLinearCorrection;
        if (PhMath::abs(m_upperTranslation - m_lowerTranslation) < 2 * slop) {
            C2 = PhMath::clamp(t, -maxC, maxC);
            linearError = PhMath::abs(t);
            active = true;
        } else if (t <= m_lowerTranslation) {
            C2 = PhMath::clamp(t - m_lowerTranslation + slop, -maxC, 0);
            linearError = m_lowerTranslation - t;
            active = true;
        } else if (t >= m_upperTranslation) {
            // The slop leaves room beyond the limit, as at the lower one, so a body resting on it stays put.
            C2 = PhMath::clamp(t - m_upperTranslation - slop, 0, maxC);
            linearError = t - m_upperTranslation;
            active = true;
        }
    }

    m_perp = PhMath::mulMV(RA, m_localYAxis1);
    m_s1 = PhMath::crossVV(d + rA, m_perp);
    m_s2 = PhMath::crossVV(rB, m_perp);
    const double C1 = PhMath::dot(m_perp, d);
    linearError = PhMath::max(linearError, PhMath::abs(C1));

    PhVec2 impulse;
    if (active) {
        m_K.col1.x = mA + mB + iA * m_s1 * m_s1 + iB * m_s2 * m_s2;
        m_K.col1.y = iA * m_s1 * m_a1 + iB * m_s2 * m_a2;
        m_K.col2.x = m_K.col1.y;
        m_K.col2.y = mA + mB + iA * m_a1 * m_a1 + iB * m_a2 * m_a2;
        m_K.solve(impulse, -C1, -C2);
    } else {
        const double k11 = mA + mB + iA * m_s1 * m_s1 + iB * m_s2 * m_s2;
        impulse.x = k11 != 0 ? -C1 / k11 : 0;
    }
    const PhVec2 P = impulse.x * m_perp + impulse.y * m_axis;
    const double LA = impulse.x * m_s1 + impulse.y * m_a1;
    const double LB = impulse.x * m_s2 + impulse.y * m_a2;
    a.m_sweep.c.x -= mA * P.x;
    a.m_sweep.c.y -= mA * P.y;
    a.m_sweep.a -= iA * LA;
    b.m_sweep.c.x += mB * P.x;
    b.m_sweep.c.y += mB * P.y;
    b.m_sweep.a += iB * LB;
    a.synchronizeTransform();
    b.synchronizeTransform();
    return linearError <= PhSettings::ph_linearSlop;
}

} // namespace physics::dynamics::joints
