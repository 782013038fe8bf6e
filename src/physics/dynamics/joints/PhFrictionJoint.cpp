/*
 * Resists sliding and turning between two bodies at an anchor, with impulses capped by the maximum
 * force and torque times the step length. initVelocityConstraints builds the effective masses and
 * reapplies the previous step's impulses. solveVelocityConstraints then settles the angular row
 * first and the linear row on the velocities that leaves. The caps bind the accumulated impulses,
 * so repeated passes cannot add up to more friction than allowed.
 */
#include "physics/dynamics/joints/PhFrictionJoint.h"

#include "physics/common/math/PhMat22Object.h"
#include "physics/common/math/PhMath.h"
#include "physics/common/math/PhVec2Object.h"
#include "physics/dynamics/PhBody.h"
#include "physics/dynamics/PhTimeStep.h"
#include "physics/dynamics/joints/PhFrictionJointDef.h"
#include "runtime/ClassBuilder.h"

namespace physics::dynamics::joints {

using common::math::PhMat22;
using common::math::PhMath;
using common::math::PhVec2;

PhFrictionJoint::PhFrictionJoint(const PhFrictionJointDef& def) : PhJoint(def) {
    m_localAnchorA = def.localAnchorA;
    m_localAnchorB = def.localAnchorB;
    m_linearMass.setZero();
    m_maxForce = def.maxForce;
    m_maxTorque = def.maxTorque;
}

std::optional<PhVec2> PhFrictionJoint::getAnchorA() const { return m_bodyA->getWorldPoint(m_localAnchorA); }

std::optional<PhVec2> PhFrictionJoint::getAnchorB() const { return m_bodyB->getWorldPoint(m_localAnchorB); }

std::optional<PhVec2> PhFrictionJoint::getReactionForce(double inv_dt) const { return inv_dt * m_linearImpulse; }

void PhFrictionJoint::initVelocityConstraints(const PhTimeStep& step) {
    PhBody& a = *m_bodyA;
    PhBody& b = *m_bodyB;
    const PhVec2 rA = leverArm(a, m_localAnchorA);
    const PhVec2 rB = leverArm(b, m_localAnchorB);
    const double mA = a.m_invMass, mB = b.m_invMass, iA = a.m_invI, iB = b.m_invI;
    // K turns an impulse at the anchor into the change of relative velocity there. With inverse
    // masses of 1, iA 1, iB 0 and rA (0, 1), its diagonal is 3 and 2 and the rest 0: a push along
    // x also turns A, so that direction gives way more easily.
    PhMat22 K(PhVec2(mA + mB, 0), PhVec2(0, mA + mB));
    K.col1.x += iA * rA.y * rA.y + iB * rB.y * rB.y;
    K.col2.x += -iA * rA.x * rA.y - iB * rB.x * rB.y;
    K.col1.y += -iA * rA.x * rA.y - iB * rB.x * rB.y;
    K.col2.y += iA * rA.x * rA.x + iB * rB.x * rB.x;
    K.getInverse(m_linearMass);
    m_angularMass = iA + iB;
    // When neither body can turn the sum stays 0, and the angular row then yields no impulse.
    if (m_angularMass > 0) m_angularMass = 1 / m_angularMass;
    if (!step.warmStarting) {
        m_linearImpulse.setZero();
        m_angularImpulse = 0;
        return;
    }
    // Both impulses are rescaled to the new step length before they are reapplied.
    m_linearImpulse.multiply(step.dtRatio);
    m_angularImpulse *= step.dtRatio;
    applyPointImpulse(a, b, rA, rB, m_linearImpulse, m_angularImpulse);
}

void PhFrictionJoint::solveVelocityConstraints(const PhTimeStep& step) {
    PhBody& a = *m_bodyA;
    PhBody& b = *m_bodyB;
    const PhVec2 rA = leverArm(a, m_localAnchorA);
    const PhVec2 rB = leverArm(b, m_localAnchorB);

    const double oldAngular = m_angularImpulse;
    const double angularCap = step.dt * m_maxTorque;
    // The total is clamped and only its change applied: with a cap of 0.1, a total of 0.08 and a
    // wanted 0.05 more, the total stops at 0.1 and the bodies get 0.02.
    m_angularImpulse = PhMath::clamp(oldAngular - m_angularMass * (b.m_angularVelocity - a.m_angularVelocity),
                                     -angularCap, angularCap);
    const double angularDelta = m_angularImpulse - oldAngular;
    a.m_angularVelocity -= a.m_invI * angularDelta;
    b.m_angularVelocity += b.m_invI * angularDelta;

    // Read after the angular row, so the linear row sees the turning it has just changed.
    const double wA = a.m_angularVelocity, wB = b.m_angularVelocity;
    // Velocity of B's anchor minus that of A's, with the cross products written out.
    const PhVec2 e(b.m_linearVelocity.x - wB * rB.y - a.m_linearVelocity.x + wA * rA.y,
                   b.m_linearVelocity.y + wB * rB.x - a.m_linearVelocity.y - wA * rA.x);
    const PhVec2 impulse = PhMath::mulMV(m_linearMass, -e);
    const PhVec2 old = m_linearImpulse;
    m_linearImpulse.add(impulse);
    const double cap = step.dt * m_maxForce;
    // Scaling the whole vector keeps its direction and makes the cap equal in all directions: with
    // a cap of 5, (6, 8) becomes (3, 4). A cap of 0 leaves no impulse.
    if (m_linearImpulse.lengthSquared() > cap * cap) {
        m_linearImpulse.normalize();
        m_linearImpulse.multiply(cap);
    }
    // Only the change since the last pass is due; the angular part was applied above, hence the 0.
    applyPointImpulse(a, b, rA, rB, m_linearImpulse - old, 0);
}

// The caps are read on each velocity pass, so a changed limit needs no rebuilding of the masses.
void PhFrictionJoint::describe(rt::ClassBuilder<PhFrictionJoint>& c) {
    c.name("physics.dynamics.joints.PhFrictionJoint")
        .base<PhJoint>()
        .field("m_localAnchorA", &PhFrictionJoint::m_localAnchorA)
        .field("m_localAnchorB", &PhFrictionJoint::m_localAnchorB)
        .field("m_linearMass", &PhFrictionJoint::m_linearMass)
        .field("m_angularMass", &PhFrictionJoint::m_angularMass)
        .field("m_linearImpulse", &PhFrictionJoint::m_linearImpulse)
        .field("m_angularImpulse", &PhFrictionJoint::m_angularImpulse)
        .field("m_maxForce", &PhFrictionJoint::m_maxForce)
        .field("m_maxTorque", &PhFrictionJoint::m_maxTorque)
        .method("setMaxForce", &PhFrictionJoint::setMaxForce)
        .method("getMaxForce", &PhFrictionJoint::getMaxForce)
        .method("setMaxTorque", &PhFrictionJoint::setMaxTorque)
        .method("getMaxTorque", &PhFrictionJoint::getMaxTorque);
    needBodyLinks(c.cls());
    // Its settings and reads run inside a step, as joint changes may.
    c.runsLocked({"setMaxForce", "getMaxForce", "setMaxTorque", "getMaxTorque"});
}

} // namespace physics::dynamics::joints
