#include "physics/dynamics/joints/PhPrismaticJoint.h"

#include "physics/common/PhSettings.h"
#include "physics/common/math/PhMat22.h"
#include "physics/common/math/PhMath.h"
#include "physics/dynamics/PhBody.h"
#include "physics/dynamics/PhTimeStep.h"
#include "physics/dynamics/joints/PhPrismaticJointDef.h"

namespace physics::dynamics::joints {

using common::PhSettings;
using common::math::PhMat22;
using common::math::PhMath;
using common::math::PhVec2;
using common::math::PhVec3;

PhPrismaticJoint::PhPrismaticJoint(const PhPrismaticJointDef& def) : PhJoint(def) {
    m_localAnchor1 = def.localAnchorA;
    m_localAnchor2 = def.localAnchorB;
    m_localXAxis1 = def.localAxisA;
    m_localYAxis1.set(-m_localXAxis1.y, m_localXAxis1.x);
    m_refAngle = def.referenceAngle;
    m_lowerTranslation = def.lowerTranslation;
    m_upperTranslation = def.upperTranslation;
    m_maxMotorForce = def.maxMotorForce;
    m_motorSpeed = def.motorSpeed;
    m_enableLimit = def.enableLimit;
    m_enableMotor = def.enableMotor;
}

void PhPrismaticJoint::wakeBodies() {
    m_bodyA->setAwake(true);
    m_bodyB->setAwake(true);
}

void PhPrismaticJoint::enableLimit(bool flag) {
    wakeBodies();
    m_enableLimit = flag;
}

void PhPrismaticJoint::setLimits(double lower, double upper) {
    wakeBodies();
    m_lowerTranslation = lower;
    m_upperTranslation = upper;
}

void PhPrismaticJoint::enableMotor(bool flag) {
    wakeBodies();
    m_enableMotor = flag;
}

void PhPrismaticJoint::setMotorSpeed(double speed) {
    wakeBodies();
    m_motorSpeed = speed;
}

void PhPrismaticJoint::setMaxMotorForce(double force) {
    wakeBodies();
    m_maxMotorForce = force;
}

std::optional<PhVec2> PhPrismaticJoint::getAnchorA() const { return m_bodyA->getWorldPoint(m_localAnchor1); }

std::optional<PhVec2> PhPrismaticJoint::getAnchorB() const { return m_bodyB->getWorldPoint(m_localAnchor2); }

std::optional<PhVec2> PhPrismaticJoint::getReactionForce(double inv_dt) const {
    return inv_dt * (m_impulse.x * m_perp + (m_motorImpulse + m_impulse.z) * m_axis);
}

double PhPrismaticJoint::getJointTranslation() const {
    const PhVec2 pA = m_bodyA->getWorldPoint(m_localAnchor1);
    const PhVec2 pB = m_bodyB->getWorldPoint(m_localAnchor2);
    return PhMath::dot(pB - pA, m_bodyA->getWorldVector(m_localXAxis1));
}

double PhPrismaticJoint::getJointSpeed() const {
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

void PhPrismaticJoint::buildK() {
    const double mA = m_invMassA, mB = m_invMassB, iA = m_invIA, iB = m_invIB;
    m_K.col1.set(mA + mB + iA * m_s1 * m_s1 + iB * m_s2 * m_s2, iA * m_s1 + iB * m_s2,
                 iA * m_s1 * m_a1 + iB * m_s2 * m_a2);
    m_K.col2.set(m_K.col1.y, iA + iB, iA * m_a1 + iB * m_a2);
    m_K.col3.set(m_K.col1.z, m_K.col2.z, mA + mB + iA * m_a1 * m_a1 + iB * m_a2 * m_a2);
}

namespace {
void prismaticApplyImpulse(PhBody& a, PhBody& b, double mA, double mB, double iA, double iB, const PhVec2& P, double LA,
                  double LB) {
    a.m_linearVelocity.x -= mA * P.x;
    a.m_linearVelocity.y -= mA * P.y;
    a.m_angularVelocity -= iA * LA;
    b.m_linearVelocity.x += mB * P.x;
    b.m_linearVelocity.y += mB * P.y;
    b.m_angularVelocity += iB * LB;
}
} // namespace

void PhPrismaticJoint::initVelocityConstraints(const PhTimeStep& step) {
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
    m_motorMass = mA + mB + iA * m_a1 * m_a1 + iB * m_a2 * m_a2;
    if (m_motorMass > PhMath::MIN_VALUE) m_motorMass = 1 / m_motorMass;
    m_perp = PhMath::mulMV(a.m_xf.R, m_localYAxis1);
    m_s1 = PhMath::crossVV(d + rA, m_perp);
    m_s2 = PhMath::crossVV(rB, m_perp);
    buildK();

    if (m_enableLimit) {
        const double t = PhMath::dot(m_axis, d);
        if (PhMath::abs(m_upperTranslation - m_lowerTranslation) < 2 * PhSettings::ph_linearSlop) {
            m_limitState = e_equalLimits;
        } else if (t <= m_lowerTranslation) {
            if (m_limitState != e_atLowerLimit) m_impulse.z = 0;
            m_limitState = e_atLowerLimit;
        } else if (t >= m_upperTranslation) {
            if (m_limitState != e_atUpperLimit) m_impulse.z = 0;
            m_limitState = e_atUpperLimit;
        } else {
            m_limitState = e_inactiveLimit;
            m_impulse.z = 0;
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
    m_impulse.x *= step.dtRatio;
    m_impulse.y *= step.dtRatio;
    m_motorImpulse *= step.dtRatio;
    const double f = m_motorImpulse + m_impulse.z;
    prismaticApplyImpulse(a, b, mA, mB, iA, iB, m_impulse.x * m_perp + f * m_axis,
                 m_impulse.x * m_s1 + m_impulse.y + f * m_a1, m_impulse.x * m_s2 + m_impulse.y + f * m_a2);
}

void PhPrismaticJoint::solveVelocityConstraints(const PhTimeStep& step) {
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
        prismaticApplyImpulse(a, b, mA, mB, iA, iB, impulse * m_axis, impulse * m_a1, impulse * m_a2);
    }

    const double cdot1x = rowVelocity(m_perp, m_s1, m_s2);
    const double cdot1y = b.m_angularVelocity - a.m_angularVelocity;
    if (m_enableLimit && m_limitState != e_inactiveLimit) {
        const double Cdot2 = rowVelocity(m_axis, m_a1, m_a2);
        const PhVec3 f1 = m_impulse;
        PhVec3 df;
        m_K.solve33(df, -cdot1x, -cdot1y, -Cdot2);
        m_impulse.add(df);
        if (m_limitState == e_atLowerLimit) {
            m_impulse.z = PhMath::max(m_impulse.z, 0);
        } else if (m_limitState == e_atUpperLimit) {
            m_impulse.z = PhMath::min(m_impulse.z, 0);
        }
        const double bx = -cdot1x - (m_impulse.z - f1.z) * m_K.col3.x;
        const double by = -cdot1y - (m_impulse.z - f1.z) * m_K.col3.y;
        PhVec2 f2;
        m_K.solve22(f2, bx, by);
        m_impulse.x = f2.x + f1.x;
        m_impulse.y = f2.y + f1.y;
        const PhVec3 d(m_impulse.x - f1.x, m_impulse.y - f1.y, m_impulse.z - f1.z);
        prismaticApplyImpulse(a, b, mA, mB, iA, iB, d.x * m_perp + d.z * m_axis, d.x * m_s1 + d.y + d.z * m_a1,
                     d.x * m_s2 + d.y + d.z * m_a2);
        return;
    }
    PhVec2 df;
    m_K.solve22(df, -cdot1x, -cdot1y);
    m_impulse.x += df.x;
    m_impulse.y += df.y;
    prismaticApplyImpulse(a, b, mA, mB, iA, iB, df.x * m_perp, df.x * m_s1 + df.y, df.x * m_s2 + df.y);
}

bool PhPrismaticJoint::solvePositionConstraints(double) {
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
    const double c1x = PhMath::dot(m_perp, d);
    const double c1y = b.m_sweep.a - a.m_sweep.a - m_refAngle;
    linearError = PhMath::max(linearError, PhMath::abs(c1x));
    const double angularError = PhMath::abs(c1y);

    PhVec3 impulse;
    if (active) {
        buildK();
        m_K.solve33(impulse, -c1x, -c1y, -C2);
    } else {
        const double k11 = mA + mB + iA * m_s1 * m_s1 + iB * m_s2 * m_s2;
        const double k12 = iA * m_s1 + iB * m_s2;
        const double k22 = iA + iB;
        m_K.col1.set(k11, k12, 0);
        m_K.col2.set(k12, k22, 0);
        PhVec2 xy;
        m_K.solve22(xy, -c1x, -c1y);
        impulse.set(xy.x, xy.y, 0);
    }
    const PhVec2 P = impulse.x * m_perp + impulse.z * m_axis;
    const double LA = impulse.x * m_s1 + impulse.y + impulse.z * m_a1;
    const double LB = impulse.x * m_s2 + impulse.y + impulse.z * m_a2;
    a.m_sweep.c.x -= mA * P.x;
    a.m_sweep.c.y -= mA * P.y;
    a.m_sweep.a -= iA * LA;
    b.m_sweep.c.x += mB * P.x;
    b.m_sweep.c.y += mB * P.y;
    b.m_sweep.a += iB * LB;
    a.synchronizeTransform();
    b.synchronizeTransform();
    return linearError <= PhSettings::ph_linearSlop && angularError <= PhSettings::ph_angularSlop;
}

} // namespace physics::dynamics::joints
