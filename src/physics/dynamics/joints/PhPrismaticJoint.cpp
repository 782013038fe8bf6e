/*
 * Lets one body slide along an axis of another while their relative angle is held, by solving
 * perpendicular, angular and axial rows together. initVelocityConstraints must come first in a
 * step: it prepares the levers, m_K and the limit state for the repeated solveVelocityConstraints
 * passes. solvePositionConstraints then works on the positions directly and writes over m_K.
 * Impulses gathered in m_impulse (x perpendicular, y angular, z axial) and m_motorImpulse live on
 * into the next step.
 */
#include "physics/dynamics/joints/PhPrismaticJoint.h"

#include "physics/common/PhSettings.h"
#include "physics/common/math/PhMat22.h"
#include "physics/common/math/PhMat33Object.h"
#include "physics/common/math/PhMath.h"
#include "physics/common/math/PhVec3Object.h"
#include "physics/dynamics/PhBody.h"
#include "physics/dynamics/PhTimeStep.h"
#include "physics/dynamics/joints/PhPrismaticJointDef.h"
#include "runtime/ClassBuilder.h"

namespace physics::dynamics::joints {

using common::PhSettings;
using common::math::PhMat22;
using common::math::PhMath;
using common::math::PhVec2;
using common::math::PhVec3;

PhPrismaticJoint::PhPrismaticJoint(const PhPrismaticJointDef& def) : PhAxisJoint(def) {
    m_refAngle = def.referenceAngle;
}

std::optional<PhVec2> PhPrismaticJoint::getReactionForce(double inv_dt) const {
    return inv_dt * (m_impulse.x * m_perp + (m_motorImpulse + m_impulse.z) * m_axis);
}

// Fills the symmetric 3x3 matrix that maps row impulses to row velocity changes. It reads m_s1,
// m_s2, m_a1 and m_a2, so those must be current first. With both inverse masses 1, both inverse
// inertias 0.5, m_s1 = 1 and m_s2 = 2, the perpendicular entry is 4.5, its coupling to the angle
// 1.5 and the angular entry 1.
void PhPrismaticJoint::buildK() {
    const double mA = m_invMassA, mB = m_invMassB, iA = m_invIA, iB = m_invIB;
    m_K.col1.set(mA + mB + iA * m_s1 * m_s1 + iB * m_s2 * m_s2, iA * m_s1 + iB * m_s2,
                 iA * m_s1 * m_a1 + iB * m_s2 * m_a2);
    m_K.col2.set(m_K.col1.y, iA + iB, iA * m_a1 + iB * m_a2);
    m_K.col3.set(m_K.col1.z, m_K.col2.z, mA + mB + iA * m_a1 * m_a1 + iB * m_a2 * m_a2);
}

void PhPrismaticJoint::initVelocityConstraints(const PhTimeStep& step) {
    Arms arms;
    m_motorMass = prepareRows(arms);
    if (m_motorMass > PhMath::MIN_VALUE) m_motorMass = 1 / m_motorMass;
    buildK();

    if (updateLimitState(PhMath::dot(m_axis, arms.d))) m_impulse.z = 0;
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
    // The angular impulse has no linear part and enters both angular terms with a lever of 1.
    applyImpulse(m_impulse.x * m_perp + f * m_axis, m_impulse.x * m_s1 + m_impulse.y + f * m_a1,
                 m_impulse.x * m_s2 + m_impulse.y + f * m_a2);
}

void PhPrismaticJoint::solveVelocityConstraints(const PhTimeStep& step) {
    solveMotor(step);
    const double cdot1x = rowVelocity(m_perp, m_s1, m_s2);
    const double cdot1y = m_bodyB->m_angularVelocity - m_bodyA->m_angularVelocity;
    if (m_enableLimit && m_limitState != e_inactiveLimit) {
        const double Cdot2 = rowVelocity(m_axis, m_a1, m_a2);
        const PhVec3 f1 = m_impulse;
        PhVec3 df;
        // The three rows are solved together because a push in one changes the velocity of the
        // others.
        m_K.solve33(df, -cdot1x, -cdot1y, -Cdot2);
        m_impulse.add(df);
        if (m_limitState == e_atLowerLimit) {
            m_impulse.z = PhMath::max(m_impulse.z, 0);
        } else if (m_limitState == e_atUpperLimit) {
            m_impulse.z = PhMath::min(m_impulse.z, 0);
        }
        // If the clamp changed the axial impulse, the other two rows no longer fit it. They are
        // solved again with the kept axial change moved to the right-hand side: z going from 2 to
        // 0 adds 2 * m_K.col3.x to bx.
        const double bx = -cdot1x - (m_impulse.z - f1.z) * m_K.col3.x;
        const double by = -cdot1y - (m_impulse.z - f1.z) * m_K.col3.y;
        PhVec2 f2;
        m_K.solve22(f2, bx, by);
        m_impulse.x = f2.x + f1.x;
        m_impulse.y = f2.y + f1.y;
        const PhVec3 d(m_impulse.x - f1.x, m_impulse.y - f1.y, m_impulse.z - f1.z);
        applyImpulse(d.x * m_perp + d.z * m_axis, d.x * m_s1 + d.y + d.z * m_a1, d.x * m_s2 + d.y + d.z * m_a2);
        return;
    }
    PhVec2 df;
    m_K.solve22(df, -cdot1x, -cdot1y);
    m_impulse.x += df.x;
    m_impulse.y += df.y;
    applyImpulse(df.x * m_perp, df.x * m_s1 + df.y, df.x * m_s2 + df.y);
}

bool PhPrismaticJoint::solvePositionConstraints(double) {
    const double mA = m_invMassA, mB = m_invMassB, iA = m_invIA, iB = m_invIB;
    PhMat22 RA;
    const Arms arms = positionArms(RA);
    const LimitCorrection limit = limitCorrection(RA, arms);

    m_perp = PhMath::mulMV(RA, m_localYAxis1);
    m_s1 = PhMath::crossVV(arms.d + arms.rA, m_perp);
    m_s2 = PhMath::crossVV(arms.rB, m_perp);
    const double c1x = PhMath::dot(m_perp, arms.d);
    // The angular error is the drift from the reference angle: body angles 0.5 and 0.1 with a
    // reference of 0.3 leave 0.1 to correct.
    const double c1y = m_bodyB->m_sweep.a - m_bodyA->m_sweep.a - m_refAngle;
    const double linearError = PhMath::max(limit.linearError, PhMath::abs(c1x));
    const double angularError = PhMath::abs(c1y);

    PhVec3 impulse;
    if (limit.active) {
        buildK();
        m_K.solve33(impulse, -c1x, -c1y, -limit.C2);
    } else {
        const double k11 = mA + mB + iA * m_s1 * m_s1 + iB * m_s2 * m_s2;
        const double k12 = iA * m_s1 + iB * m_s2;
        const double k22 = iA + iB;
        // Without an active limit just the upper 2x2 block is filled and solved. m_K then lacks
        // its axial terms until buildK runs again, which initVelocityConstraints does at the next
        // step.
        m_K.col1.set(k11, k12, 0);
        m_K.col2.set(k12, k22, 0);
        PhVec2 xy;
        m_K.solve22(xy, -c1x, -c1y);
        impulse.set(xy.x, xy.y, 0);
    }
    applyPositionImpulse(impulse.x * m_perp + impulse.z * m_axis, impulse.x * m_s1 + impulse.y + impulse.z * m_a1,
                         impulse.x * m_s2 + impulse.y + impulse.z * m_a2);
    // Both errors were measured before this pass moved anything, so a pass that fixes the joint
    // can still return false.
    return linearError <= PhSettings::ph_linearSlop && angularError <= PhSettings::ph_angularSlop;
}

void PhPrismaticJoint::describe(rt::ClassBuilder<PhPrismaticJoint>& c) {
    // The registered base is PhJoint although the C++ base is PhAxisJoint, so describeAxis is
    // called on the same builder.
    c.name("physics.dynamics.joints.PhPrismaticJoint").base<PhJoint>();
    describeAxis(c);
    c.field("m_K", &PhPrismaticJoint::m_K)
        .field("m_impulse", &PhPrismaticJoint::m_impulse)
        .field("m_refAngle", &PhPrismaticJoint::m_refAngle);
    needBodyLinks(c.cls());
}

} // namespace physics::dynamics::joints
