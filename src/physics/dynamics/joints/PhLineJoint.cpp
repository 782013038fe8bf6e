/*
 * Holds an anchor of one body on a line fixed in another, with a perpendicular row, an axial row
 * for the limit and a separate motor row. In a step initVelocityConstraints must run first, since
 * it fills the row levers, m_K and the limit state that solveVelocityConstraints reads on each
 * pass. solvePositionConstraints then corrects the drift that velocity solving leaves, and
 * overwrites the perpendicular row and, at a limit, m_K. The accumulated impulses stay in the
 * joint between steps, so the next step can start from them.
 */
#include "physics/dynamics/joints/PhLineJoint.h"

#include "physics/common/PhSettings.h"
#include "physics/common/math/PhMat22Object.h"
#include "physics/common/math/PhMath.h"
#include "physics/dynamics/PhTimeStep.h"
#include "physics/dynamics/joints/PhLineJointDef.h"
#include "runtime/ClassBuilder.h"

namespace physics::dynamics::joints {

using common::PhSettings;
using common::math::PhMat22;
using common::math::PhMath;
using common::math::PhVec2;

PhLineJoint::PhLineJoint(const PhLineJointDef& def) : PhAxisJoint(def) {}

std::optional<PhVec2> PhLineJoint::getReactionForce(double inv_dt) const {
    // Motor and limit act along the same axis, so their impulses add up before inv_dt turns the
    // sum into a force.
    return inv_dt * (m_impulse.x * m_perp + (m_motorImpulse + m_impulse.y) * m_axis);
}

void PhLineJoint::initVelocityConstraints(const PhTimeStep& step) {
    Arms arms;
    const double k = prepareRows(arms);
    m_motorMass = k > PhMath::MIN_VALUE ? 1 / k : 0;
    const double mA = m_invMassA, mB = m_invMassB, iA = m_invIA, iB = m_invIB;
    m_K.col1.x = mA + mB + iA * m_s1 * m_s1 + iB * m_s2 * m_s2;
    m_K.col1.y = iA * m_s1 * m_a1 + iB * m_s2 * m_a2;
    m_K.col2.x = m_K.col1.y;
    m_K.col2.y = mA + mB + iA * m_a1 * m_a1 + iB * m_a2 * m_a2;

    if (updateLimitState(PhMath::dot(m_axis, arms.d))) m_impulse.y = 0;
    if (!m_enableMotor) m_motorImpulse = 0;

    if (!step.warmStarting) {
        m_impulse.setZero();
        m_motorImpulse = 0;
        return;
    }
    // A dtRatio of 0.5 turns a stored impulse of 4 into 2, which is the same force over a step
    // half as long.
    m_impulse.multiply(step.dtRatio);
    m_motorImpulse *= step.dtRatio;
    const double f = m_motorImpulse + m_impulse.y;
    applyImpulse(m_impulse.x * m_perp + f * m_axis, m_impulse.x * m_s1 + f * m_a1, m_impulse.x * m_s2 + f * m_a2);
}

void PhLineJoint::solveVelocityConstraints(const PhTimeStep& step) {
    // The motor goes first, so the row velocities below already include its push and the limit can
    // answer it.
    solveMotor(step);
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
        // Clamping can cut the axial change short, so the perpendicular impulse is solved again
        // for the change that was kept. If y was 1 and df.y is -3, the lower limit holds y at 0
        // and the change used here is -1.
        const double bx = -Cdot1 - (m_impulse.y - f1.y) * m_K.col2.x;
        m_impulse.x = m_K.col1.x != 0 ? bx / m_K.col1.x + f1.x : f1.x;
        df = m_impulse - f1;
        applyImpulse(df.x * m_perp + df.y * m_axis, df.x * m_s1 + df.y * m_a1, df.x * m_s2 + df.y * m_a2);
        return;
    }
    const double delta = m_K.col1.x != 0 ? -Cdot1 / m_K.col1.x : 0;
    m_impulse.x += delta;
    applyImpulse(delta * m_perp, delta * m_s1, delta * m_s2);
}

bool PhLineJoint::solvePositionConstraints(double) {
    const double mA = m_invMassA, mB = m_invMassB, iA = m_invIA, iB = m_invIB;
    PhMat22 RA;
    const Arms arms = positionArms(RA);
    const LimitCorrection limit = limitCorrection(RA, arms);

    m_perp = PhMath::mulMV(RA, m_localYAxis1);
    m_s1 = PhMath::crossVV(arms.d + arms.rA, m_perp);
    m_s2 = PhMath::crossVV(arms.rB, m_perp);
    const double C1 = PhMath::dot(m_perp, arms.d);
    const double linearError = PhMath::max(limit.linearError, PhMath::abs(C1));

    PhVec2 impulse;
    if (limit.active) {
        m_K.col1.x = mA + mB + iA * m_s1 * m_s1 + iB * m_s2 * m_s2;
        m_K.col1.y = iA * m_s1 * m_a1 + iB * m_s2 * m_a2;
        m_K.col2.x = m_K.col1.y;
        m_K.col2.y = mA + mB + iA * m_a1 * m_a1 + iB * m_a2 * m_a2;
        m_K.solve(impulse, -C1, -limit.C2);
    } else {
        // With the axial row out, one equation is left. k11 is 0 when neither body can respond,
        // and the impulse is then 0 instead of a division by zero.
        const double k11 = mA + mB + iA * m_s1 * m_s1 + iB * m_s2 * m_s2;
        impulse.x = k11 != 0 ? -C1 / k11 : 0;
    }
    applyPositionImpulse(impulse.x * m_perp + impulse.y * m_axis, impulse.x * m_s1 + impulse.y * m_a1,
                         impulse.x * m_s2 + impulse.y * m_a2);
    return linearError <= PhSettings::ph_linearSlop;
}

void PhLineJoint::describe(rt::ClassBuilder<PhLineJoint>& c) {
    c.name("physics.dynamics.joints.PhLineJoint").base<PhJoint>();
    describeAxis(c);
    c.field("m_K", &PhLineJoint::m_K)
        .field("m_impulse", &PhLineJoint::m_impulse)
        .method("getMaxMotorForce", &PhLineJoint::getMaxMotorForce);
    needBodyLinks(c.cls());
    // Its settings and reads run inside a step, as joint changes may.
    c.runsLocked({"getMaxMotorForce"});
}

} // namespace physics::dynamics::joints
