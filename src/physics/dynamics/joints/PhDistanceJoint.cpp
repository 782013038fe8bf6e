/*
 * Holds two anchors at a rest length with impulses along the line between them, as a rigid row or,
 * when the frequency is above zero, as a damped spring. initVelocityConstraints has to run first
 * in a step: it leaves the direction, effective mass and spring terms that
 * solveVelocityConstraints reads while adding to m_impulse. solvePositionConstraints then moves
 * the sweeps themselves to remove the length error left in the rigid case. m_impulse outlives the
 * step and becomes the next one's warm start.
 */
#include "physics/dynamics/joints/PhDistanceJoint.h"

#include "physics/common/PhSettings.h"
#include "physics/common/math/PhMath.h"
#include "physics/common/math/PhVec2Object.h"
#include "physics/dynamics/PhBody.h"
#include "physics/dynamics/PhTimeStep.h"
#include "physics/dynamics/joints/PhDistanceJointDef.h"
#include "runtime/ClassBuilder.h"
#include <cmath>

namespace physics::dynamics::joints {

using common::PhSettings;
using common::math::PhMath;
using common::math::PhVec2;

namespace {
// B receives P at rB and A its opposite at rA, so the pair adds no net linear momentum. A body
// with zero inverse mass and inertia stays as it is.
void applyImpulse(PhBody& a, PhBody& b, const PhVec2& rA, const PhVec2& rB, const PhVec2& P) {
    a.m_linearVelocity.x -= a.m_invMass * P.x;
    a.m_linearVelocity.y -= a.m_invMass * P.y;
    a.m_angularVelocity -= a.m_invI * PhMath::crossVV(rA, P);
    b.m_linearVelocity.x += b.m_invMass * P.x;
    b.m_linearVelocity.y += b.m_invMass * P.y;
    b.m_angularVelocity += b.m_invI * PhMath::crossVV(rB, P);
}
} // namespace

// The solver fields keep their zero defaults, so the first warm start applies nothing.
PhDistanceJoint::PhDistanceJoint(const PhDistanceJointDef& def) : PhJoint(def) {
    m_localAnchor1 = def.localAnchorA;
    m_localAnchor2 = def.localAnchorB;
    m_length = def.length;
    m_frequencyHz = def.frequencyHz;
    m_dampingRatio = def.dampingRatio;
}

std::optional<PhVec2> PhDistanceJoint::getAnchorA() const { return m_bodyA->getWorldPoint(m_localAnchor1); }

std::optional<PhVec2> PhDistanceJoint::getAnchorB() const { return m_bodyB->getWorldPoint(m_localAnchor2); }

std::optional<PhVec2> PhDistanceJoint::getReactionForce(double inv_dt) const {
    // Impulse over step length gives force: 0.5 at an inv_dt of 60 is 30 along m_u, as felt by
    // body B.
    return PhVec2(inv_dt * m_impulse * m_u.x, inv_dt * m_impulse * m_u.y);
}

void PhDistanceJoint::initVelocityConstraints(const PhTimeStep& step) {
    PhBody& a = *m_bodyA;
    PhBody& b = *m_bodyB;
    const PhVec2 rA = leverArm(a, m_localAnchor1);
    const PhVec2 rB = leverArm(b, m_localAnchor2);
    m_u = (b.m_sweep.c + rB) - (a.m_sweep.c + rA);
    const double length = m_u.length();
    // Too short a vector has no reliable direction. With m_u at zero, the impulses of this step's
    // velocity phase vanish too.
    if (length > PhSettings::ph_linearSlop) {
        m_u.multiply(1 / length);
    } else {
        m_u.setZero();
    }
    const double crA = PhMath::crossVV(rA, m_u);
    const double crB = PhMath::crossVV(rB, m_u);
    // Velocity gained along m_u per unit impulse. Two bodies of inverse mass 1 with arms parallel
    // to m_u give 2, so m_mass is 0.5.
    const double invMass = a.m_invMass + a.m_invI * crA * crA + b.m_invMass + b.m_invI * crB * crB;
    m_mass = invMass != 0 ? 1 / invMass : 0;

    if (m_frequencyHz > 0) {
        const double C = length - m_length;
        const double omega = 2 * PhSettings::ph_pi * m_frequencyHz;
        // Damping and stiffness are scaled by the rigid effective mass, so they must be taken
        // before m_mass is softened below.
        const double d = 2 * m_mass * m_dampingRatio * omega;
        const double k = m_mass * omega * omega;
        // With invMass 1, omega 10, no damping and dt 0.1, k is 100 and m_gamma 1 / (0.1 * 10) =
        // 1. A stretch of 0.2 gives a bias of 2, and m_mass drops from 1 to 0.5.
        m_gamma = step.dt * (d + step.dt * k);
        m_gamma = m_gamma != 0 ? 1 / m_gamma : 0;
        m_bias = C * step.dt * k * m_gamma;
        m_mass = invMass + m_gamma;
        m_mass = m_mass != 0 ? 1 / m_mass : 0;
    } else {
        // A rigid joint again: no spring terms left from a frequency that was switched off.
        m_gamma = 0;
        m_bias = 0;
    }

    if (!step.warmStarting) {
        m_impulse = 0;
        return;
    }
    // The stored impulse was built up over the previous step's length, so it is rescaled before
    // being applied again.
    m_impulse *= step.dtRatio;
    applyImpulse(a, b, rA, rB, m_impulse * m_u);
}

void PhDistanceJoint::solveVelocityConstraints(const PhTimeStep&) {
    PhBody& a = *m_bodyA;
    PhBody& b = *m_bodyB;
    const PhVec2 rA = leverArm(a, m_localAnchor1);
    const PhVec2 rB = leverArm(b, m_localAnchor2);
    const PhVec2 vpA = a.m_linearVelocity + PhMath::crossFV(a.m_angularVelocity, rA);
    const PhVec2 vpB = b.m_linearVelocity + PhMath::crossFV(b.m_angularVelocity, rB);
    const double Cdot = PhMath::dot(m_u, vpB - vpA);
    // The m_gamma term feeds the accumulated impulse back, so the spring yields as its load grows.
    // The total is not clamped: the joint pushes as well as pulls.
    const double impulse = -m_mass * (Cdot + m_bias + m_gamma * m_impulse);
    m_impulse += impulse;
    applyImpulse(a, b, rA, rB, impulse * m_u);
}

bool PhDistanceJoint::solvePositionConstraints(double) {
    // A spring is meant to stretch; correcting its length here would cancel that.
    if (m_frequencyHz > 0) return true;
    PhBody& a = *m_bodyA;
    PhBody& b = *m_bodyB;
    const PhVec2 rA = leverArm(a, m_localAnchor1);
    const PhVec2 rB = leverArm(b, m_localAnchor2);
    // Measured anew, since earlier passes and other joints may have moved the bodies.
    PhVec2 d = (b.m_sweep.c + rB) - (a.m_sweep.c + rA);
    const double length = d.length();
    // Coincident anchors give no direction to push along.
    if (length > 0) d.multiply(1 / length);
    // Limits how far one pass may push; a larger error is worked off over several passes.
    const double C = PhMath::clamp(length - m_length, -PhSettings::ph_maxLinearCorrection,
                                   PhSettings::ph_maxLinearCorrection);
    const double impulse = -m_mass * C;
    // getReactionForce reads m_u, so after this it reports along the corrected direction.
    m_u = d;
    const PhVec2 P = impulse * m_u;
    a.m_sweep.c.x -= a.m_invMass * P.x;
    a.m_sweep.c.y -= a.m_invMass * P.y;
    a.m_sweep.a -= a.m_invI * PhMath::crossVV(rA, P);
    b.m_sweep.c.x += b.m_invMass * P.x;
    b.m_sweep.c.y += b.m_invMass * P.y;
    b.m_sweep.a += b.m_invI * PhMath::crossVV(rB, P);
    // The sweeps were changed directly, so the transforms must follow before anything measures
    // from them again.
    a.synchronizeTransform();
    b.synchronizeTransform();
    return PhMath::abs(C) < PhSettings::ph_linearSlop;
}

// The setters only store their value; the spring terms pick it up at the next
// initVelocityConstraints.
void PhDistanceJoint::describe(rt::ClassBuilder<PhDistanceJoint>& c) {
    c.name("physics.dynamics.joints.PhDistanceJoint")
        .base<PhJoint>()
        .field("m_localAnchor1", &PhDistanceJoint::m_localAnchor1)
        .field("m_localAnchor2", &PhDistanceJoint::m_localAnchor2)
        .field("m_u", &PhDistanceJoint::m_u)
        .field("m_frequencyHz", &PhDistanceJoint::m_frequencyHz)
        .field("m_dampingRatio", &PhDistanceJoint::m_dampingRatio)
        .field("m_gamma", &PhDistanceJoint::m_gamma)
        .field("m_bias", &PhDistanceJoint::m_bias)
        .field("m_impulse", &PhDistanceJoint::m_impulse)
        .field("m_mass", &PhDistanceJoint::m_mass)
        .field("m_length", &PhDistanceJoint::m_length)
        .method("getLength", &PhDistanceJoint::getLength)
        .method("setLength", &PhDistanceJoint::setLength)
        .method("getFrequency", &PhDistanceJoint::getFrequency)
        .method("setFrequency", &PhDistanceJoint::setFrequency)
        .method("getDampingRatio", &PhDistanceJoint::getDampingRatio)
        .method("setDampingRatio", &PhDistanceJoint::setDampingRatio);
    needBodyLinks(c.cls());
    // Its settings and reads run inside a step, as joint changes may.
    c.runsLocked({"getLength", "setLength", "getFrequency", "setFrequency", "getDampingRatio", "setDampingRatio"});
}

} // namespace physics::dynamics::joints
