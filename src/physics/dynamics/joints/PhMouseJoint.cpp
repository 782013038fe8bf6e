/*
 * Pulls a point of body B towards a target as if by a damped spring, with a cap on the force. The
 * constructor fixes the grabbed point; after that setTarget moves the goal. Each step
 * initVelocityConstraints turns frequency and damping into m_gamma and m_beta, inverts the
 * softened mass matrix and records the position error, and solveVelocityConstraints then iterates
 * on those values. Body A is never moved here, and there is no separate position correction.
 */
#include "physics/dynamics/joints/PhMouseJoint.h"

#include "physics/common/PhSettings.h"
#include "physics/common/math/PhMat22Object.h"
#include "physics/common/math/PhMath.h"
#include "physics/common/math/PhVec2Object.h"
#include "physics/dynamics/PhBody.h"
#include "physics/dynamics/PhTimeStep.h"
#include "physics/dynamics/joints/PhMouseJointDef.h"
#include "runtime/ClassBuilder.h"

namespace physics::dynamics::joints {

using common::PhSettings;
using common::math::PhMat22;
using common::math::PhMath;
using common::math::PhVec2;

PhMouseJoint::PhMouseJoint(const PhMouseJointDef& def) : PhJoint(def) {
    m_target = def.target;
    // Undoes B's position and rotation to find the point under the target. An unrotated body at
    // (2, 1) with a target at (3, 1) gives (1, 0).
    m_localAnchor = PhMath::mulTMV(m_bodyB->m_xf.R, m_target - m_bodyB->m_xf.position);
    m_maxForce = def.maxForce;
    m_frequencyHz = def.frequencyHz;
    m_dampingRatio = def.dampingRatio;
}

std::optional<PhVec2> PhMouseJoint::getAnchorB() const { return m_bodyB->getWorldPoint(m_localAnchor); }

void PhMouseJoint::setTarget(const PhVec2& target) {
    if (!m_bodyB->isAwake()) m_bodyB->setAwake(true);
    m_target = target;
}

void PhMouseJoint::initVelocityConstraints(const PhTimeStep& step) {
    PhBody& b = *m_bodyB;
    const double mass = b.getMass();
    const double omega = 2 * PhSettings::ph_pi * m_frequencyHz;
    const double dampingCoefficient = 2 * mass * m_dampingRatio * omega;
    const double stiffness = mass * omega * omega;
    // Spring and damper become two solver terms: m_gamma softens the row and m_beta feeds back the
    // position error. With mass 1, 5 Hz, damping ratio 0.7 and dt 1/60, the stiffness is about 987
    // and the damping about 44, giving m_gamma near 0.99 and m_beta near 16.3. A frequency of 0
    // makes both 0, so the joint resists motion of the point without pulling it to the target.
    m_gamma = step.dt * (dampingCoefficient + step.dt * stiffness);
    m_gamma = m_gamma != 0 ? 1 / m_gamma : 0;
    m_beta = step.dt * stiffness * m_gamma;

    const PhVec2 r = PhMath::mulMV(b.m_xf.R, m_localAnchor - b.m_sweep.localCenter);
    const double mInv = b.m_invMass, iInv = b.m_invI;
    K1.setVV(PhVec2(mInv, 0), PhVec2(0, mInv));
    K2.setVV(PhVec2(iInv * r.y * r.y, -iInv * r.x * r.y), PhVec2(-iInv * r.x * r.y, iInv * r.x * r.x));
    K.setM(K1);
    K.addM(K2);
    // The softness goes on the diagonal before the inverse is taken, so m_mass already accounts
    // for it.
    K.col1.x += m_gamma;
    K.col2.y += m_gamma;
    K.getInverse(m_mass);
    // The error is measured once here and stays fixed while the velocity passes run.
    m_C = b.m_sweep.c + r - m_target;
    // A steady damping of the spin keeps a dragged body from twirling.
    b.m_angularVelocity *= 0.98;
    m_impulse.multiply(step.dtRatio);
    b.m_linearVelocity.x += mInv * m_impulse.x;
    b.m_linearVelocity.y += mInv * m_impulse.y;
    b.m_angularVelocity += iInv * PhMath::crossVV(r, m_impulse);
}

void PhMouseJoint::solveVelocityConstraints(const PhTimeStep& step) {
    PhBody& b = *m_bodyB;
    const PhVec2 r = PhMath::mulMV(b.m_xf.R, m_localAnchor - b.m_sweep.localCenter);
    const PhVec2 e = b.m_linearVelocity + PhMath::crossFV(b.m_angularVelocity, r);
    // The m_gamma term uses the impulse gathered so far, so the row gives way more as the pull
    // grows.
    const PhVec2 t = e + m_beta * m_C + m_gamma * m_impulse;
    const PhVec2 impulse = -PhMath::mulMV(m_mass, t);
    const PhVec2 old = m_impulse;
    m_impulse.add(impulse);
    const double cap = step.dt * m_maxForce;
    // The cap applies to the accumulated impulse, not to one pass. With dt 1/60 and a maximum
    // force of 600 the cap is 10, so (12, 16) of length 20 shrinks to (6, 8). The strict
    // comparison keeps a zero impulse away from the division.
    if (m_impulse.lengthSquared() > cap * cap) m_impulse.multiply(cap / m_impulse.length());
    // Earlier passes have already been applied, so the body receives just the difference, which
    // may point backwards after capping.
    const PhVec2 delta = m_impulse - old;
    b.m_linearVelocity.x += b.m_invMass * delta.x;
    b.m_linearVelocity.y += b.m_invMass * delta.y;
    b.m_angularVelocity += b.m_invI * PhMath::crossVV(r, delta);
}

void PhMouseJoint::describe(rt::ClassBuilder<PhMouseJoint>& c) {
    c.name("physics.dynamics.joints.PhMouseJoint")
        .base<PhJoint>()
        .field("K", &PhMouseJoint::K)
        .field("K1", &PhMouseJoint::K1)
        .field("K2", &PhMouseJoint::K2)
        .field("m_localAnchor", &PhMouseJoint::m_localAnchor)
        .field("m_target", &PhMouseJoint::m_target)
        .field("m_impulse", &PhMouseJoint::m_impulse)
        .field("m_mass", &PhMouseJoint::m_mass)
        .field("m_C", &PhMouseJoint::m_C)
        .field("m_maxForce", &PhMouseJoint::m_maxForce)
        .field("m_frequencyHz", &PhMouseJoint::m_frequencyHz)
        .field("m_dampingRatio", &PhMouseJoint::m_dampingRatio)
        .field("m_beta", &PhMouseJoint::m_beta)
        .field("m_gamma", &PhMouseJoint::m_gamma)
        .method("getTarget", &PhMouseJoint::getTarget)
        .method("setTarget", &PhMouseJoint::setTarget)
        .method("getMaxForce", &PhMouseJoint::getMaxForce)
        .method("setMaxForce", &PhMouseJoint::setMaxForce)
        .method("getFrequency", &PhMouseJoint::getFrequency)
        .method("setFrequency", &PhMouseJoint::setFrequency)
        .method("getDampingRatio", &PhMouseJoint::getDampingRatio)
        .method("setDampingRatio", &PhMouseJoint::setDampingRatio);
    // The anchor on A is the target itself; everything else follows body B.
    needLinks(c.cls(), {"getAnchorB", "initVelocityConstraints", "solveVelocityConstraints", "setTarget"});
    // Its settings and reads run inside a step, as joint changes may.
    c.runsLocked({"getTarget", "setTarget", "getMaxForce", "setMaxForce", "getFrequency", "setFrequency", "getDampingRatio", "setDampingRatio"});
}

} // namespace physics::dynamics::joints
