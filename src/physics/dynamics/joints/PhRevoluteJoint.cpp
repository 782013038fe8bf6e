/*
 * Solves a hinge by sequential impulses. initVelocityConstraints runs first in a step: it builds
 * the masses, picks the limit state and applies the impulses carried over from the last step.
 * solveVelocityConstraints then corrects the velocities, and solvePositionConstraints moves the
 * bodies directly to remove the drift that is left. Both rely on the limit state and motor mass
 * from that first call, so neither may run without it.
 */
#include "physics/dynamics/joints/PhRevoluteJoint.h"

#include "physics/common/PhSettings.h"
#include "physics/common/math/PhMat22Object.h"
#include "physics/common/math/PhMat33Object.h"
#include "physics/common/math/PhMath.h"
#include "physics/common/math/PhVec2Object.h"
#include "physics/common/math/PhVec3Object.h"
#include "physics/dynamics/PhBody.h"
#include "physics/dynamics/PhTimeStep.h"
#include "physics/dynamics/joints/PhRevoluteJointDef.h"
#include "runtime/ClassBuilder.h"

namespace physics::dynamics::joints {

using common::PhSettings;
using common::math::PhMat22;
using common::math::PhMath;
using common::math::PhVec2;
using common::math::PhVec3;

// Overwritten by the position solve of whichever joint runs last, so its value means nothing
// between calls and two revolute joints must not run that step at the same time.
PhVec2 PhRevoluteJoint::tImpulse;

namespace {
// Velocity of B's anchor relative to A's, which a perfect hinge keeps at zero. With A at rest and
// B turning in place at 2 with rB = (1, 0), the result is (0, 2).
PhVec2 pointVelocityError(const PhBody& a, const PhBody& b, const PhVec2& rA, const PhVec2& rB) {
    return b.m_linearVelocity + PhMath::crossFV(b.m_angularVelocity, rB) - a.m_linearVelocity -
           PhMath::crossFV(a.m_angularVelocity, rA);
}
} // namespace

PhRevoluteJoint::PhRevoluteJoint(const PhRevoluteJointDef& def) : PhJoint(def) {
    m_localAnchor1 = def.localAnchorA;
    m_localAnchor2 = def.localAnchorB;
    m_referenceAngle = def.referenceAngle;
    m_lowerAngle = def.lowerAngle;
    m_upperAngle = def.upperAngle;
    m_maxMotorTorque = def.maxMotorTorque;
    m_motorSpeed = def.motorSpeed;
    m_enableLimit = def.enableLimit;
    m_enableMotor = def.enableMotor;
}

std::optional<PhVec2> PhRevoluteJoint::getAnchorA() const { return m_bodyA->getWorldPoint(m_localAnchor1); }

std::optional<PhVec2> PhRevoluteJoint::getAnchorB() const { return m_bodyB->getWorldPoint(m_localAnchor2); }

// Dividing an impulse by the step length gives the average force: 0.5 at an inv_dt of 60 is 30.
// The limit's share is reported by getReactionTorque, the motor's by neither.
std::optional<PhVec2> PhRevoluteJoint::getReactionForce(double inv_dt) const {
    return PhVec2(inv_dt * m_impulse.x, inv_dt * m_impulse.y);
}

// The angle is not wrapped, so a full turn adds 2 pi and the limits can span several turns. With A
// at 0.2, B at 1.0 and a reference of 0.3 it is 0.5.
double PhRevoluteJoint::getJointAngle() const { return m_bodyB->m_sweep.a - m_bodyA->m_sweep.a - m_referenceAngle; }

double PhRevoluteJoint::angleBetween(const PhBody& a, const PhBody& b) const {
    return b.m_sweep.a - a.m_sweep.a - m_referenceAngle;
}

// Has the same sign as m_motorSpeed: positive when B turns faster than A.
double PhRevoluteJoint::getJointSpeed() const { return m_bodyB->m_angularVelocity - m_bodyA->m_angularVelocity; }

bool PhRevoluteJoint::isMotorEnabled() {
    m_bodyA->setAwake(true);
    m_bodyB->setAwake(true);
    return m_enableMotor;
}

// The limit's impulse belongs to the limit it was built for: switching the limit or moving it
// drops it, so the warm start never turns the bodies with a push no limit asks for any more.
void PhRevoluteJoint::enableLimit(bool flag) {
    if (flag != m_enableLimit) m_impulse.z = 0;
    m_enableLimit = flag;
}

void PhRevoluteJoint::setLimits(double lower, double upper) {
    // Setting the same bounds again keeps the impulse, so repeating the call each step does not
    // lose the warm start.
    if (lower != m_lowerAngle || upper != m_upperAngle) m_impulse.z = 0;
    m_lowerAngle = lower;
    m_upperAngle = upper;
}

void PhRevoluteJoint::setMotorSpeed(double speed) {
    m_bodyA->setAwake(true);
    m_bodyB->setAwake(true);
    m_motorSpeed = speed;
}

void PhRevoluteJoint::initVelocityConstraints(const PhTimeStep& step) {
    PhBody& a = *m_bodyA;
    PhBody& b = *m_bodyB;
    const PhVec2 rA = leverArm(a, m_localAnchor1);
    const PhVec2 rB = leverArm(b, m_localAnchor2);
    const double mA = a.m_invMass, mB = b.m_invMass, iA = a.m_invI, iB = b.m_invI;

    // Symmetric matrix that maps an impulse (x, y, torque) to the change in relative velocity it
    // causes. The upper left 2x2 part is the point, col3 couples it to turning. With all inverse
    // masses and inertias 1, rA = (1, 0) and rB = (-1, 0), col1.x is 2 and col2.y is 4: a push
    // across the arms also turns the bodies, so they yield more.
    m_mass.col1.x = mA + mB + rA.y * rA.y * iA + rB.y * rB.y * iB;
    m_mass.col2.x = -rA.y * rA.x * iA - rB.y * rB.x * iB;
    m_mass.col3.x = -rA.y * iA - rB.y * iB;
    m_mass.col1.y = m_mass.col2.x;
    m_mass.col2.y = mA + mB + rA.x * rA.x * iA + rB.x * rB.x * iB;
    m_mass.col3.y = rA.x * iA + rB.x * iB;
    m_mass.col1.z = m_mass.col3.x;
    m_mass.col2.z = m_mass.col3.y;
    m_mass.col3.z = iA + iB;
    // Two bodies that cannot turn leave the motor without a mass rather than dividing by zero.
    m_motorMass = (iA + iB) != 0 ? 1 / (iA + iB) : 0;

    // Keeps a disabled motor out of the warm start, and lets it begin from zero when enabled
    // again.
    if (!m_enableMotor) m_motorImpulse = 0;

    if (m_enableLimit) {
        const double angle = getJointAngle();
        // Must be tested first: with a range this narrow the angle would otherwise flip between
        // the two bounds. The state holds the angle in both directions.
        if (PhMath::abs(m_upperAngle - m_lowerAngle) < 2 * PhSettings::ph_angularSlop) {
            m_limitState = e_equalLimits;
        } else if (angle <= m_lowerAngle) {
            // The lower limit pushes with a positive impulse and the upper with a negative one, so
            // an impulse left from another state could push the wrong way. Staying at the same
            // limit keeps it for the warm start.
            if (m_limitState != e_atLowerLimit) m_impulse.z = 0;
            m_limitState = e_atLowerLimit;
        } else if (angle >= m_upperAngle) {
            if (m_limitState != e_atUpperLimit) m_impulse.z = 0;
            m_limitState = e_atUpperLimit;
        } else {
            m_limitState = e_inactiveLimit;
            m_impulse.z = 0;
        }
    } else {
        // A limit switched off holds nothing, so its impulse must not be warm-started.
        m_limitState = e_inactiveLimit;
        m_impulse.z = 0;
    }

    if (!step.warmStarting) {
        m_impulse.setZero();
        m_motorImpulse = 0;
        return;
    }
    // An impulse is force times time, so a changed step length rescales it: with dtRatio 0.5 a
    // stored 4 becomes 2.
    m_impulse.x *= step.dtRatio;
    m_impulse.y *= step.dtRatio;
    m_motorImpulse *= step.dtRatio;
    // Motor and limit both act as pure torques between the same two bodies, so they are applied as
    // one sum.
    applyPointImpulse(a, b, rA, rB, PhVec2(m_impulse.x, m_impulse.y), m_motorImpulse + m_impulse.z);
}

void PhRevoluteJoint::solveVelocityConstraints(const PhTimeStep& step) {
    PhBody& a = *m_bodyA;
    PhBody& b = *m_bodyB;
    const double iA = a.m_invI, iB = b.m_invI;

    // With equal limits the angle is fixed, and a motor would only fight the limit.
    if (m_enableMotor && m_limitState != e_equalLimits) {
        const double Cdot = b.m_angularVelocity - a.m_angularVelocity - m_motorSpeed;
        double impulse = -m_motorMass * Cdot;
        const double old = m_motorImpulse;
        const double maxImpulse = step.dt * m_maxMotorTorque;
        // The running total is clamped, not this pass's share, so a later pass can take back what
        // an earlier one gave too much. With a maximum torque of 10 and dt 0.1 the bound is 1: a
        // total of 0.8 plus 0.5 becomes 1, and only 0.2 is applied.
        m_motorImpulse = PhMath::clamp(old + impulse, -maxImpulse, maxImpulse);
        impulse = m_motorImpulse - old;
        a.m_angularVelocity -= iA * impulse;
        b.m_angularVelocity += iB * impulse;
    }

    const PhVec2 rA = leverArm(a, m_localAnchor1);
    const PhVec2 rB = leverArm(b, m_localAnchor2);
    if (m_enableLimit && m_limitState != e_inactiveLimit) {
        // Measured after the motor has changed the velocities, so the hinge and the limit correct
        // what the motor disturbed.
        const PhVec2 Cdot1 = pointVelocityError(a, b, rA, rB);
        const double Cdot2 = b.m_angularVelocity - a.m_angularVelocity;
        m_mass.solve33(impulse3, -Cdot1.x, -Cdot1.y, -Cdot2);
        if (m_limitState == e_equalLimits) {
            // Equal limits may push either way, so no sign is checked.
            m_impulse.add(impulse3);
        } else {
            const double newImpulse = m_impulse.z + impulse3.z;
            // A limit may push only away from its bound: the total must not fall below zero at the
            // lower limit or rise above it at the upper.
            const bool letsGo = m_limitState == e_atLowerLimit ? newImpulse < 0 : newImpulse > 0;
            if (letsGo) {
                m_mass.solve22(reduced, -Cdot1.x, -Cdot1.y);
                // The z part takes back what was stored. At the lower limit with 2 stored and -3
                // solved, the total would be -1, so -2 is applied and the stored impulse ends at
                // 0.
                impulse3.set(reduced.x, reduced.y, -m_impulse.z);
                m_impulse.x += reduced.x;
                m_impulse.y += reduced.y;
                m_impulse.z = 0;
            }
        }
        applyPointImpulse(a, b, rA, rB, PhVec2(impulse3.x, impulse3.y), impulse3.z);
        return;
    }
    const PhVec2 Cdot = pointVelocityError(a, b, rA, rB);
    // Without an active limit turning is free, so only the point's 2x2 part is solved and no
    // torque is applied.
    m_mass.solve22(impulse2, -Cdot.x, -Cdot.y);
    m_impulse.x += impulse2.x;
    m_impulse.y += impulse2.y;
    applyPointImpulse(a, b, rA, rB, impulse2, 0);
}

// Corrects the angle first and the point second, because turning the bodies moves their anchors.
// The Baumgarte factor is not used.
bool PhRevoluteJoint::solvePositionConstraints(double) {
    PhBody& a = *m_bodyA;
    PhBody& b = *m_bodyB;
    const double mA = a.m_invMass, mB = b.m_invMass, iA = a.m_invI, iB = b.m_invI;
    double angularError = 0;

    if (m_enableLimit && m_limitState != e_inactiveLimit) {
        const double angle = getJointAngle();
        const double maxCorr = PhSettings::ph_maxAngularCorrection;
        const double slop = PhSettings::ph_angularSlop;
        double C = 0;
        if (m_limitState == e_equalLimits) {
            C = PhMath::clamp(angle - m_lowerAngle, -maxCorr, maxCorr);
            angularError = PhMath::abs(C);
        } else if (m_limitState == e_atLowerLimit) {
            // Negative once the angle is past the bound. The correction stops one slop short, so
            // the joint stays in touch with the limit. With a slop of 0.03, an angle 0.10 below
            // gives an error of 0.10 and a C of -0.07 before the cap. Inside the range C clamps to
            // 0.
            C = angle - m_lowerAngle;
            angularError = -C;
            C = PhMath::clamp(C + slop, -maxCorr, 0);
        } else {
            C = angle - m_upperAngle;
            angularError = C;
            C = PhMath::clamp(C - slop, 0, maxCorr);
        }
        // m_motorMass is the inverse of the summed inverse inertias, which the limit needs too,
        // even with the motor disabled.
        const double limitImpulse = -m_motorMass * C;
        a.m_sweep.a -= iA * limitImpulse;
        b.m_sweep.a += iB * limitImpulse;
        // The sweep angles were changed directly, so the transforms must follow before the lever
        // arms are taken again.
        a.synchronizeTransform();
        b.synchronizeTransform();
    }

    const PhVec2 rA = leverArm(a, m_localAnchor1);
    const PhVec2 rB = leverArm(b, m_localAnchor2);
    PhVec2 C = b.m_sweep.c + rB - a.m_sweep.c - rA;
    // Taken before the point is corrected, so the return value judges the pose found here, not the
    // one left behind.
    const double positionError = C.length();
    const double k_allowedStretch = 10 * PhSettings::ph_linearSlop;
    if (C.lengthSquared() > k_allowedStretch * k_allowedStretch && mA + mB > 0) {
        // Far apart: pull the centres together first, without turning.
        const double k = mA + mB;
        // The factor 0.5 below closes half the gap. With C = (4, 0) and both inverse masses 1, the
        // impulse is -2, each centre moves 1 and the gap drops to 2. The angles stay as they are,
        // so rA and rB remain valid.
        const PhVec2 impulse(-C.x / k, -C.y / k);
        a.m_sweep.c.x -= 0.5 * mA * impulse.x;
        a.m_sweep.c.y -= 0.5 * mA * impulse.y;
        b.m_sweep.c.x += 0.5 * mB * impulse.x;
        b.m_sweep.c.y += 0.5 * mB * impulse.y;
        C = b.m_sweep.c + rB - a.m_sweep.c - rA;
    }
    // Same terms as the point part of m_mass, rebuilt because the lever arms may have changed: K1
    // holds the masses, K2 the turning of A, K3 that of B.
    K1.setVV(PhVec2(mA + mB, 0), PhVec2(0, mA + mB));
    K2.setVV(PhVec2(iA * rA.y * rA.y, -iA * rA.x * rA.y), PhVec2(-iA * rA.x * rA.y, iA * rA.x * rA.x));
    K3.setVV(PhVec2(iB * rB.y * rB.y, -iB * rB.x * rB.y), PhVec2(-iB * rB.x * rB.y, iB * rB.x * rB.x));
    K.setM(K1);
    K.addM(K2);
    K.addM(K3);
    const PhVec2& impulse = K.solve(tImpulse, -C.x, -C.y);
    a.m_sweep.c.x -= mA * impulse.x;
    a.m_sweep.c.y -= mA * impulse.y;
    a.m_sweep.a -= iA * PhMath::crossVV(rA, impulse);
    b.m_sweep.c.x += mB * impulse.x;
    b.m_sweep.c.y += mB * impulse.y;
    b.m_sweep.a += iB * PhMath::crossVV(rB, impulse);
    a.synchronizeTransform();
    b.synchronizeTransform();
    // True only if both errors were already within slop. Without an active limit the angular error
    // is 0.
    return positionError <= PhSettings::ph_linearSlop && angularError <= PhSettings::ph_angularSlop;
}

void PhRevoluteJoint::describe(rt::ClassBuilder<PhRevoluteJoint>& c) {
    c.name("physics.dynamics.joints.PhRevoluteJoint")
        .base<PhJoint>()
        .field("K", &PhRevoluteJoint::K)
        .field("K1", &PhRevoluteJoint::K1)
        .field("K2", &PhRevoluteJoint::K2)
        .field("K3", &PhRevoluteJoint::K3)
        .field("impulse3", &PhRevoluteJoint::impulse3)
        .field("impulse2", &PhRevoluteJoint::impulse2)
        .field("reduced", &PhRevoluteJoint::reduced)
        .field("m_localAnchor1", &PhRevoluteJoint::m_localAnchor1)
        .field("m_localAnchor2", &PhRevoluteJoint::m_localAnchor2)
        .field("m_impulse", &PhRevoluteJoint::m_impulse)
        .field("m_motorImpulse", &PhRevoluteJoint::m_motorImpulse)
        .field("m_mass", &PhRevoluteJoint::m_mass)
        .field("m_motorMass", &PhRevoluteJoint::m_motorMass)
        .field("m_enableMotor", &PhRevoluteJoint::m_enableMotor)
        .field("m_maxMotorTorque", &PhRevoluteJoint::m_maxMotorTorque)
        .field("m_motorSpeed", &PhRevoluteJoint::m_motorSpeed)
        .field("m_enableLimit", &PhRevoluteJoint::m_enableLimit)
        .field("m_referenceAngle", &PhRevoluteJoint::m_referenceAngle)
        .field("m_lowerAngle", &PhRevoluteJoint::m_lowerAngle)
        .field("m_upperAngle", &PhRevoluteJoint::m_upperAngle)
        .field("m_limitState", &PhRevoluteJoint::m_limitState)
        .method("getJointAngle", &PhRevoluteJoint::getJointAngle)
        .method("getJointSpeed", &PhRevoluteJoint::getJointSpeed)
        .method("isLimitEnabled", &PhRevoluteJoint::isLimitEnabled)
        .method("enableLimit", &PhRevoluteJoint::enableLimit)
        .method("getLowerLimit", &PhRevoluteJoint::getLowerLimit)
        .method("getUpperLimit", &PhRevoluteJoint::getUpperLimit)
        .method("setLimits", &PhRevoluteJoint::setLimits)
        .method("isMotorEnabled", &PhRevoluteJoint::isMotorEnabled)
        .method("enableMotor", &PhRevoluteJoint::enableMotor)
        .method("setMotorSpeed", &PhRevoluteJoint::setMotorSpeed)
        .method("getMotorSpeed", &PhRevoluteJoint::getMotorSpeed)
        .method("setMaxMotorTorque", &PhRevoluteJoint::setMaxMotorTorque)
        .method("getMotorTorque", &PhRevoluteJoint::getMotorTorque)
        .staticField("tImpulse", &PhRevoluteJoint::tImpulse);
    needBodyLinks(c.cls());
    // Of the methods registered here, these four dereference the joint's bodies; the others use
    // only its own fields.
    needLinks(c.cls(), {"getJointAngle", "getJointSpeed", "isMotorEnabled", "setMotorSpeed"});
    // Its settings and reads run inside a step, as joint changes may.
    c.runsLocked({"getJointAngle", "getJointSpeed", "isLimitEnabled", "enableLimit", "getLowerLimit", "getUpperLimit", "setLimits", "isMotorEnabled", "enableMotor", "setMotorSpeed", "getMotorSpeed", "setMaxMotorTorque", "getMotorTorque"});
}

} // namespace physics::dynamics::joints
