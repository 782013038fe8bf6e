/*
 * Joins two bodies by a rope over two ground anchors, keeping length1 + ratio * length2 from
 * growing past a constant, and also limits each side's length. initVelocityConstraints decides
 * which of the three constraints are taut and computes their masses; the velocity and position
 * solvers rely on those states and masses, so it must run before them. A taut constraint can pull
 * but never push, which is why the velocity passes clamp each accumulated impulse at zero. pull
 * changes velocities, while shift moves the bodies themselves.
 */
#include "physics/dynamics/joints/PhPulleyJoint.h"

#include "physics/common/PhSettings.h"
#include "physics/common/math/PhMath.h"
#include "physics/common/math/PhVec2Object.h"
#include "physics/dynamics/PhBody.h"
#include "physics/dynamics/PhTimeStep.h"
#include "physics/dynamics/PhWorld.h"
#include "physics/dynamics/joints/PhPulleyJointDef.h"
#include "runtime/ClassBuilder.h"

namespace physics::dynamics::joints {

using common::PhSettings;
using common::math::PhMath;
using common::math::PhVec2;

namespace {
// Unit direction of v and its length; a rope shorter than the slop has no direction.
double direction(PhVec2& v) {
    // Taken before v is changed, so the caller gets the real length even when the direction is
    // zeroed.
    const double length = v.length();
    if (length > PhSettings::ph_linearSlop) {
        v.multiply(1 / length);
    } else {
        v.setZero();
    }
    return length;
}

// Applies impulse P at lever r from the centre of mass, changing velocities at once so that the
// next row sees them.
void pull(PhBody& b, const PhVec2& r, const PhVec2& P) {
    b.m_linearVelocity.x += b.m_invMass * P.x;
    b.m_linearVelocity.y += b.m_invMass * P.y;
    b.m_angularVelocity += b.m_invI * PhMath::crossVV(r, P);
}

// The position counterpart of pull. It changes the sweep and leaves the transform behind, so
// callers follow it with synchronizeTransform.
void shift(PhBody& b, const PhVec2& r, const PhVec2& P) {
    b.m_sweep.c.x += b.m_invMass * P.x;
    b.m_sweep.c.y += b.m_invMass * P.y;
    b.m_sweep.a += b.m_invI * PhMath::crossVV(r, P);
}

double inverseOrZero(double x) { return x != 0 ? 1 / x : 0; }
} // namespace

PhPulleyJoint::PhPulleyJoint(const PhPulleyJointDef& def) : PhJoint(def) {
    // A body made by name may have no world, and a world its ground destroyed.
    PhBody* ground = m_bodyA->m_world ? m_bodyA->m_world->m_groundBody : nullptr;
    m_ground = ground ? ground->selfRef<PhBody>() : nullptr;
    const PhVec2 g = m_ground ? m_ground->m_xf.position : PhVec2();
    // Anchors are stored relative to the ground body's position; without a ground body the offset
    // is zero and they stay in world coordinates.
    m_groundAnchor1 = def.groundAnchorA - g;
    m_groundAnchor2 = def.groundAnchorB - g;
    m_localAnchor1 = def.localAnchorA;
    m_localAnchor2 = def.localAnchorB;
    m_ratio = def.ratio;
    // The total the rope may reach: lengths 4 and 3 with a ratio of 2 give 10.
    m_constant = def.lengthA + m_ratio * def.lengthB;
    // Each side is also capped so that the other keeps at least ph_minPulleyLength. With a
    // constant of 10, a ratio of 2 and a minimum of L, side 1 may reach 10 - 2L and side 2 may
    // reach (10 - L) / 2.
    m_maxLength1 = PhMath::min(def.maxLengthA, m_constant - m_ratio * ph_minPulleyLength);
    m_maxLength2 = PhMath::min(def.maxLengthB, (m_constant - ph_minPulleyLength) / m_ratio);
}

// The ground position is read at each call, so the anchor follows the ground body if it is moved.
PhVec2 PhPulleyJoint::getGroundAnchorA() const {
    return (m_ground ? m_ground->m_xf.position : PhVec2()) + m_groundAnchor1;
}

PhVec2 PhPulleyJoint::getGroundAnchorB() const {
    return (m_ground ? m_ground->m_xf.position : PhVec2()) + m_groundAnchor2;
}

std::optional<PhVec2> PhPulleyJoint::getAnchorA() const { return m_bodyA->getWorldPoint(m_localAnchor1); }

std::optional<PhVec2> PhPulleyJoint::getAnchorB() const { return m_bodyB->getWorldPoint(m_localAnchor2); }

double PhPulleyJoint::getLength1() const { return (m_bodyA->getWorldPoint(m_localAnchor1) - getGroundAnchorA()).length(); }

double PhPulleyJoint::getLength2() const { return (m_bodyB->getWorldPoint(m_localAnchor2) - getGroundAnchorB()).length(); }

void PhPulleyJoint::initVelocityConstraints(const PhTimeStep& step) {
    PhBody& a = *m_bodyA;
    PhBody& b = *m_bodyB;
    const PhVec2 rA = leverArm(a, m_localAnchor1);
    const PhVec2 rB = leverArm(b, m_localAnchor2);
    // Points from the ground anchor to the body, so a pull on the body runs along minus m_u1.
    m_u1 = a.m_sweep.c + rA - getGroundAnchorA();
    m_u2 = b.m_sweep.c + rB - getGroundAnchorB();
    const double length1 = direction(m_u1);
    const double length2 = direction(m_u2);

    // What is left of the rope. With a constant of 10 and a ratio of 2, lengths 3 and 3 leave 1
    // and the rope is slack; lengths 4 and 3 leave 0 and it counts as taut. A slack rope drops its
    // old impulse so the warm start cannot pull with it.
    if (m_constant - length1 - m_ratio * length2 > 0) {
        m_state = e_inactiveLimit;
        m_impulse = 0;
    } else {
        m_state = e_atUpperLimit;
    }
    if (length1 < m_maxLength1) {
        m_limitState1 = e_inactiveLimit;
        m_limitImpulse1 = 0;
    } else {
        m_limitState1 = e_atUpperLimit;
    }
    if (length2 < m_maxLength2) {
        m_limitState2 = e_inactiveLimit;
        m_limitImpulse2 = 0;
    } else {
        m_limitState2 = e_atUpperLimit;
    }

    const double crA = PhMath::crossVV(rA, m_u1);
    const double crB = PhMath::crossVV(rB, m_u2);
    m_limitMass1 = a.m_invMass + a.m_invI * crA * crA;
    m_limitMass2 = b.m_invMass + b.m_invI * crB * crB;
    // Uses the two values above while they are still inverse masses, so it must stay ahead of the
    // inversions below. With 0.5 and 0.25 and a ratio of 2 the sum is 0.5 + 4 * 0.25 = 1.5.
    m_pulleyMass = m_limitMass1 + m_ratio * m_ratio * m_limitMass2;
    // A rope on a body that cannot move has no mass to solve for.
    m_limitMass1 = inverseOrZero(m_limitMass1);
    m_limitMass2 = inverseOrZero(m_limitMass2);
    m_pulleyMass = inverseOrZero(m_pulleyMass);

    if (!step.warmStarting) {
        m_impulse = m_limitImpulse1 = m_limitImpulse2 = 0;
        return;
    }
    m_impulse *= step.dtRatio;
    m_limitImpulse1 *= step.dtRatio;
    m_limitImpulse2 *= step.dtRatio;
    // The rope impulse and the side's own limit pull the same way, so they are applied together. B
    // feels the rope impulse multiplied by the ratio.
    pull(a, rA, -(m_impulse + m_limitImpulse1) * m_u1);
    pull(b, rB, (-m_ratio * m_impulse - m_limitImpulse2) * m_u2);
}

void PhPulleyJoint::solveVelocityConstraints(const PhTimeStep&) {
    PhBody& a = *m_bodyA;
    PhBody& b = *m_bodyB;
    const PhVec2 rA = leverArm(a, m_localAnchor1);
    const PhVec2 rB = leverArm(b, m_localAnchor2);
    auto pointVelocity = [](const PhBody& body, const PhVec2& r) {
        return body.m_linearVelocity + PhMath::crossFV(body.m_angularVelocity, r);
    };

    if (m_state == e_atUpperLimit) {
        // The rate at which the spare rope changes; a negative value means the rope is being
        // stretched and calls for more pull.
        const double Cdot = -PhMath::dot(m_u1, pointVelocity(a, rA)) - m_ratio * PhMath::dot(m_u2, pointVelocity(b, rB));
        double lambda = m_pulleyMass * -Cdot;
        const double old = m_impulse;
        // The running total is clamped, not the single change, so a later pass may take back an
        // earlier pull. An old total of 2 with a lambda of -5 ends at 0, and -2 is applied.
        m_impulse = PhMath::max(0, old + lambda);
        lambda = m_impulse - old;
        pull(a, rA, -lambda * m_u1);
        pull(b, rB, -m_ratio * lambda * m_u2);
    }
    // Runs after the rope row and reads the velocity that row left behind.
    if (m_limitState1 == e_atUpperLimit) {
        const double Cdot = -PhMath::dot(m_u1, pointVelocity(a, rA));
        double lambda = -m_limitMass1 * Cdot;
        const double old = m_limitImpulse1;
        m_limitImpulse1 = PhMath::max(0, old + lambda);
        lambda = m_limitImpulse1 - old;
        pull(a, rA, -lambda * m_u1);
    }
    if (m_limitState2 == e_atUpperLimit) {
        const double Cdot = -PhMath::dot(m_u2, pointVelocity(b, rB));
        double lambda = -m_limitMass2 * Cdot;
        const double old = m_limitImpulse2;
        m_limitImpulse2 = PhMath::max(0, old + lambda);
        lambda = m_limitImpulse2 - old;
        pull(b, rB, -lambda * m_u2);
    }
}

// Moves the bodies to take up stretch, one taut constraint after another. The states and masses
// come from initVelocityConstraints and are not refreshed here, while lengths and directions are.
bool PhPulleyJoint::solvePositionConstraints(double) {
    PhBody& a = *m_bodyA;
    PhBody& b = *m_bodyB;
    const PhVec2 sA = getGroundAnchorA();
    const PhVec2 sB = getGroundAnchorB();
    const double slop = PhSettings::ph_linearSlop;
    const double maxC = PhSettings::ph_maxLinearCorrection;
    double linearError = 0;

    if (m_state == e_atUpperLimit) {
        const PhVec2 rA = leverArm(a, m_localAnchor1);
        const PhVec2 rB = leverArm(b, m_localAnchor2);
        m_u1 = a.m_sweep.c + rA - sA;
        m_u2 = b.m_sweep.c + rB - sB;
        const double length1 = direction(m_u1);
        const double length2 = direction(m_u2);
        double C = m_constant - length1 - m_ratio * length2;
        // Records the stretch before the slop is allowed for and before anything moves.
        linearError = PhMath::max(linearError, -C);
        // One slop of stretch is tolerated and one pass is limited to maxC. A stretch of three
        // slops is corrected by two, unless that exceeds maxC.
        C = PhMath::clamp(C + slop, -maxC, 0);
        const double lambda = -m_pulleyMass * C;
        shift(a, rA, -lambda * m_u1);
        shift(b, rB, -m_ratio * lambda * m_u2);
        // Brings the transforms up to date with the moved sweeps before the limit blocks below
        // measure again.
        a.synchronizeTransform();
        b.synchronizeTransform();
    }
    if (m_limitState1 == e_atUpperLimit) {
        // The lever is taken afresh because the rope block may have moved and turned the body.
        const PhVec2 rA = leverArm(a, m_localAnchor1);
        m_u1 = a.m_sweep.c + rA - sA;
        const double length1 = direction(m_u1);
        double C = m_maxLength1 - length1;
        linearError = PhMath::max(linearError, -C);
        C = PhMath::clamp(C + slop, -maxC, 0);
        // C is zero or negative and m_u1 points away from the ground anchor, so the body moves
        // towards the anchor.
        shift(a, rA, m_limitMass1 * C * m_u1);
        a.synchronizeTransform();
    }
    if (m_limitState2 == e_atUpperLimit) {
        const PhVec2 rB = leverArm(b, m_localAnchor2);
        m_u2 = b.m_sweep.c + rB - sB;
        const double length2 = direction(m_u2);
        double C = m_maxLength2 - length2;
        linearError = PhMath::max(linearError, -C);
        C = PhMath::clamp(C + slop, -maxC, 0);
        shift(b, rB, m_limitMass2 * C * m_u2);
        b.synchronizeTransform();
    }
    // With no constraint taut the error stays 0, and the joint reports itself solved.
    return linearError < slop;
}

void PhPulleyJoint::describe(rt::ClassBuilder<PhPulleyJoint>& c) {
    c.name("physics.dynamics.joints.PhPulleyJoint")
        .base<PhJoint>()
        .field("m_ground", &PhPulleyJoint::m_ground)
        .field("m_groundAnchor1", &PhPulleyJoint::m_groundAnchor1)
        .field("m_groundAnchor2", &PhPulleyJoint::m_groundAnchor2)
        .field("m_localAnchor1", &PhPulleyJoint::m_localAnchor1)
        .field("m_localAnchor2", &PhPulleyJoint::m_localAnchor2)
        .field("m_u1", &PhPulleyJoint::m_u1)
        .field("m_u2", &PhPulleyJoint::m_u2)
        .field("m_constant", &PhPulleyJoint::m_constant)
        .field("m_ratio", &PhPulleyJoint::m_ratio)
        .field("m_maxLength1", &PhPulleyJoint::m_maxLength1)
        .field("m_maxLength2", &PhPulleyJoint::m_maxLength2)
        .field("m_pulleyMass", &PhPulleyJoint::m_pulleyMass)
        .field("m_limitMass1", &PhPulleyJoint::m_limitMass1)
        .field("m_limitMass2", &PhPulleyJoint::m_limitMass2)
        .field("m_impulse", &PhPulleyJoint::m_impulse)
        .field("m_limitImpulse1", &PhPulleyJoint::m_limitImpulse1)
        .field("m_limitImpulse2", &PhPulleyJoint::m_limitImpulse2)
        .field("m_state", &PhPulleyJoint::m_state)
        .field("m_limitState1", &PhPulleyJoint::m_limitState1)
        .field("m_limitState2", &PhPulleyJoint::m_limitState2)
        .method("getGroundAnchorA", &PhPulleyJoint::getGroundAnchorA)
        .method("getGroundAnchorB", &PhPulleyJoint::getGroundAnchorB)
        .method("getLength1", &PhPulleyJoint::getLength1)
        .method("getLength2", &PhPulleyJoint::getLength2)
        .method("getRatio", &PhPulleyJoint::getRatio)
        .staticField("ph_minPulleyLength", &PhPulleyJoint::ph_minPulleyLength);
    needBodyLinks(c.cls());
    // Both lengths are measured from a point on a body, so these methods dereference m_bodyA or
    // m_bodyB and are listed as needing their links.
    needLinks(c.cls(), {"getLength1", "getLength2"});
    // Its settings and reads run inside a step, as joint changes may.
    c.runsLocked({"getGroundAnchorA", "getGroundAnchorB", "getLength1", "getLength2", "getRatio"});
}

} // namespace physics::dynamics::joints
