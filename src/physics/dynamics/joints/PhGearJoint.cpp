/*
 * Ties two other joints together so that the first coordinate plus m_ratio times the second keeps
 * the value it had at construction. A coordinate is the angle of a revolute joint or the
 * translation of a prismatic one. The constructor takes body A of each coupled joint as a ground
 * and body B as one of the gear's own two bodies. initVelocityConstraints must run before the
 * solvers, as it builds the Jacobian m_J and the effective mass that both the velocity and the
 * position pass use to spread one impulse over the two bodies.
 */
#include "physics/dynamics/joints/PhGearJoint.h"

#include <functional>
#include <string>

#include "physics/common/PhSettings.h"
#include "physics/common/math/PhMath.h"
#include "physics/common/math/PhVec2Object.h"
#include "physics/dynamics/PhBody.h"
#include "physics/dynamics/PhTimeStep.h"
#include "physics/dynamics/joints/PhGearJointDef.h"
#include "physics/dynamics/joints/PhPrismaticJoint.h"
#include "physics/dynamics/joints/PhRevoluteJoint.h"
#include "runtime/ByNameError.h"
#include "runtime/ClassBuilder.h"
#include "runtime/TextError.h"

namespace physics::dynamics::joints {

using common::PhSettings;
using common::math::PhMath;
using common::math::PhVec2;

namespace {
// Reads one coupled joint: its ground, its driven body, its two anchors and its coordinate.
struct Coupling {
    // couple fills exactly one of these two. Later code tests the revolute one and otherwise
    // follows the prismatic one unchecked.
    rt::Ref<PhRevoluteJoint> revolute;
    rt::Ref<PhPrismaticJoint> prismatic;
    double coordinate = 0;
};

// A coupled joint whose bodies are gone (its world dropped) would be followed through them at once:
// they are held while its coordinate is read.
PhJoint::HeldBodies requireCoupled(const PhJoint& joint) {
    // The caller must keep the returned references for as long as it reads through the joint.
    PhJoint::HeldBodies held{PhJoint::liveBody(joint.m_bodyA), PhJoint::liveBody(joint.m_bodyB)};
    if (!held[0] || !held[1] || !joint.linksLive()) throw rt::TextError("PhGearJoint: a coupled joint has no bodies");
    return held;
}

// The ground is read before the coupled joint is checked: never through a body that is gone.
rt::Ref<PhBody> gearHeldBody(PhBody* body) { return PhJoint::liveBody(body); }

// Any type other than revolute is tried as prismatic, so a distance joint, say, ends in the cast
// error.
Coupling couple(const rt::Ref<PhJoint>& joint, PhVec2& groundAnchor, PhVec2& localAnchor) {
    Coupling c;
    if (joint->getType() == PhJoint::e_revoluteJoint) {
        c.revolute = std::dynamic_pointer_cast<PhRevoluteJoint>(joint);
        if (!c.revolute) throw rt::TextError("Invalid Cast");
        // Not read again, but it keeps both bodies alive until the coordinate has been taken.
        const PhJoint::HeldBodies held = requireCoupled(*joint);
        groundAnchor = c.revolute->m_localAnchor1;
        localAnchor = c.revolute->m_localAnchor2;
        c.coordinate = c.revolute->getJointAngle();
        return c;
    }
    c.prismatic = std::dynamic_pointer_cast<PhPrismaticJoint>(joint);
    if (!c.prismatic) throw rt::TextError("Invalid Cast");
    const PhJoint::HeldBodies held = requireCoupled(*joint);
    groundAnchor = c.prismatic->m_localAnchor1;
    localAnchor = c.prismatic->m_localAnchor2;
    c.coordinate = c.prismatic->getJointTranslation();
    return c;
}
} // namespace

PhGearJoint::PhGearJoint(const PhGearJointDef& def) : PhJoint(def) {
    // Both joints are followed from the next line on.
    PhSettings::phAssert(def.joint1 != nullptr && def.joint2 != nullptr);
    m_ground1 = gearHeldBody(def.joint1->getBodyA());
    // The gear acts on the driven body of each coupled joint, whatever bodies the definition
    // names.
    m_bodyA = def.joint1->getBodyB();
    const Coupling c1 = couple(def.joint1, m_groundAnchor1, m_localAnchor1);
    m_revolute1 = c1.revolute;
    m_prismatic1 = c1.prismatic;
    m_ground2 = gearHeldBody(def.joint2->getBodyA());
    m_bodyB = def.joint2->getBodyB();
    const Coupling c2 = couple(def.joint2, m_groundAnchor2, m_localAnchor2);
    m_revolute2 = c2.revolute;
    m_prismatic2 = c2.prismatic;
    m_ratio = def.ratio;
    // Coordinates of 0.5 and 2 with a ratio of 3 fix the constant at 6.5.
    m_constant = c1.coordinate + m_ratio * c2.coordinate;
}

// Adds what coordinate1 and coordinate2 follow: both grounds, and for each side one joint of
// either kind.
bool PhGearJoint::linksLive() const {
    return PhJoint::linksLive() && m_ground1 && m_ground2 && (m_revolute1 || m_prismatic1) &&
           (m_revolute2 || m_prismatic2);
}

double PhGearJoint::coordinate1() const {
    // Measured between the held ground and this joint's body, which are the coupled joint's own
    // bodies: the coupled joint, once destroyed and released, no longer links to them.
    return m_revolute1 ? m_revolute1->angleBetween(*m_ground1, *m_bodyA)
                       : m_prismatic1->translationBetween(*m_ground1, *m_bodyA);
}

// The ground goes first, in the place of the coupled joint's body A, so the sign matches the
// coordinate taken at construction.
double PhGearJoint::coordinate2() const {
    return m_revolute2 ? m_revolute2->angleBetween(*m_ground2, *m_bodyB)
                       : m_prismatic2->translationBetween(*m_ground2, *m_bodyB);
}

std::optional<PhVec2> PhGearJoint::getAnchorA() const { return m_bodyA->getWorldPoint(m_localAnchor1); }

std::optional<PhVec2> PhGearJoint::getAnchorB() const { return m_bodyB->getWorldPoint(m_localAnchor2); }

// Force on body B. It is zero when the second joint is revolute, because linearB then stays zero.
std::optional<PhVec2> PhGearJoint::getReactionForce(double inv_dt) const {
    return PhVec2(inv_dt * m_impulse * m_J.linearB.x, inv_dt * m_impulse * m_J.linearB.y);
}

double PhGearJoint::getReactionTorque(double inv_dt) const {
    const PhBody& b = *m_bodyB;
    const PhVec2 rB = PhMath::mulMV(b.m_xf.R, m_localAnchor2 - b.m_sweep.localCenter);
    const PhVec2 P = m_impulse * m_J.linearB;
    // Takes away the turning that the linear impulse causes at its arm, leaving the pure torque.
    // For a revolute second joint P is zero: a ratio of 2, an impulse of 0.5 and an inv_dt of 60
    // give -60. For a prismatic one the two parts cancel while the body keeps the rotation m_J was
    // built with.
    return inv_dt * (m_impulse * m_J.angularB - rB.x * P.y + rB.y * P.x);
}

void PhGearJoint::initVelocityConstraints(const PhTimeStep& step) {
    PhBody& a = *m_bodyA;
    PhBody& b = *m_bodyB;
    // The revolute branches set only an angular part, so linear parts from an earlier build must
    // not remain.
    m_J.setZero();
    double K = 0;
    if (m_revolute1) {
        // The signs in m_J are negative because the error is the constant minus the coordinates: a
        // growing coordinate lowers it.
        m_J.angularA = -1;
        K += a.m_invI;
    } else {
        // The slide axis is fixed in the ground and turns with it. The cross product s is how much
        // an impulse along that axis turns the body: inverse mass 1, inverse inertia 2 and s 0.5
        // add 1 + 2 * 0.25 = 1.5 to K.
        const PhVec2 u = PhMath::mulMV(m_ground1->m_xf.R, m_prismatic1->m_localXAxis1);
        const PhVec2 r = PhMath::mulMV(a.m_xf.R, m_localAnchor1 - a.m_sweep.localCenter);
        const double s = PhMath::crossVV(r, u);
        m_J.linearA = -u;
        m_J.angularA = -s;
        K += a.m_invMass + a.m_invI * s * s;
    }
    if (m_revolute2) {
        m_J.angularB = -m_ratio;
        // The ratio counts twice, once in the impulse the body gets and once in how its motion
        // counts in the error: a ratio of 3 and an inverse inertia of 2 add 18.
        K += m_ratio * m_ratio * b.m_invI;
    } else {
        const PhVec2 u = PhMath::mulMV(m_ground2->m_xf.R, m_prismatic2->m_localXAxis1);
        const PhVec2 r = PhMath::mulMV(b.m_xf.R, m_localAnchor2 - b.m_sweep.localCenter);
        const double s = PhMath::crossVV(r, u);
        m_J.linearB = -m_ratio * u;
        m_J.angularB = -m_ratio * s;
        K += m_ratio * m_ratio * (b.m_invMass + b.m_invI * s * s);
    }
    // K is zero when neither body can respond, and the gear then applies nothing.
    m_mass = K > 0 ? 1 / K : 0;
    if (!step.warmStarting) {
        m_impulse = 0;
        return;
    }
    // The stored impulse goes through the new Jacobian, so it follows the axes as they point now.
    a.m_linearVelocity.add(a.m_invMass * m_impulse * m_J.linearA);
    a.m_angularVelocity += a.m_invI * m_impulse * m_J.angularA;
    b.m_linearVelocity.add(b.m_invMass * m_impulse * m_J.linearB);
    b.m_angularVelocity += b.m_invI * m_impulse * m_J.angularB;
}

void PhGearJoint::solveVelocityConstraints(const PhTimeStep&) {
    PhBody& a = *m_bodyA;
    PhBody& b = *m_bodyB;
    // The rate at which the coordinate error changes. No bias is added, so drift already present
    // is left to solvePositionConstraints.
    const double e = m_J.compute(a.m_linearVelocity, a.m_angularVelocity, b.m_linearVelocity, b.m_angularVelocity);
    const double impulse = -m_mass * e;
    m_impulse += impulse;
    a.m_linearVelocity.add(a.m_invMass * impulse * m_J.linearA);
    a.m_angularVelocity += a.m_invI * impulse * m_J.angularA;
    b.m_linearVelocity.add(b.m_invMass * impulse * m_J.linearB);
    b.m_angularVelocity += b.m_invI * impulse * m_J.angularB;
}

bool PhGearJoint::solvePositionConstraints(double) {
    PhBody& a = *m_bodyA;
    PhBody& b = *m_bodyB;
    // Same sign as m_J. With the constant 6.5, ratio 3, coordinates 0.5 and 2.1, two revolute
    // joints and inverse inertias of 1, C is -0.3, m_mass 0.1 and the impulse 0.03. The angles
    // move to 0.47 and 2.01, and 0.47 + 3 * 2.01 is 6.5 again.
    const double C = m_constant - (coordinate1() + m_ratio * coordinate2());
    const double impulse = -m_mass * C;
    a.m_sweep.c.add(a.m_invMass * impulse * m_J.linearA);
    a.m_sweep.a += a.m_invI * impulse * m_J.angularA;
    b.m_sweep.c.add(b.m_invMass * impulse * m_J.linearB);
    b.m_sweep.a += b.m_invI * impulse * m_J.angularB;
    // The coordinates and arms are measured from the bodies' poses, so the transforms must catch
    // up with the moved sweeps.
    a.synchronizeTransform();
    b.synchronizeTransform();
    // The joint reports no position error of its own.
    return 0 < PhSettings::ph_linearSlop;
}

namespace {
// The setter for the coupling's properties: it stores nothing and reports the field as read-only.
// It keeps the bare pointer, so the name must outlive the description; the callers pass literals.
std::function<void(PhGearJoint&, const rt::Dynamic&)> refuseCoupling(const char* field) {
    return [field](PhGearJoint&, const rt::Dynamic&) {
        rt::readOnlyError(std::string("PhGearJoint.") + field, rt::engineLinkReason);
    };
}
} // namespace

void PhGearJoint::describe(rt::ClassBuilder<PhGearJoint>& c) {
    c.name("physics.dynamics.joints.PhGearJoint")
        .base<PhJoint>()
        // The coupling is fixed at construction: the step follows these without a check.
        .property("m_ground1", [](PhGearJoint& g) { return rt::toDynamic(g.m_ground1); }, refuseCoupling("m_ground1"))
        .property("m_ground2", [](PhGearJoint& g) { return rt::toDynamic(g.m_ground2); }, refuseCoupling("m_ground2"))
        .property("m_revolute1", [](PhGearJoint& g) { return rt::toDynamic(g.m_revolute1); }, refuseCoupling("m_revolute1"))
        .property("m_prismatic1", [](PhGearJoint& g) { return rt::toDynamic(g.m_prismatic1); },
                  refuseCoupling("m_prismatic1"))
        .property("m_revolute2", [](PhGearJoint& g) { return rt::toDynamic(g.m_revolute2); }, refuseCoupling("m_revolute2"))
        .property("m_prismatic2", [](PhGearJoint& g) { return rt::toDynamic(g.m_prismatic2); },
                  refuseCoupling("m_prismatic2"))
        .field("m_groundAnchor1", &PhGearJoint::m_groundAnchor1)
        .field("m_groundAnchor2", &PhGearJoint::m_groundAnchor2)
        .field("m_localAnchor1", &PhGearJoint::m_localAnchor1)
        .field("m_localAnchor2", &PhGearJoint::m_localAnchor2)
        .field("m_constant", &PhGearJoint::m_constant)
        .field("m_ratio", &PhGearJoint::m_ratio)
        .field("m_mass", &PhGearJoint::m_mass)
        .field("m_impulse", &PhGearJoint::m_impulse)
        // The Jacobian lives inside the joint: by name it is the joint's own, shared with the joint.
        .property("m_J",
                  [](PhGearJoint& g) {
                      // The returned reference points at m_J but shares ownership of the joint, so
                      // holding the Jacobian keeps the whole joint alive and writes to it reach
                      // the solver.
                      rt::Ref<rt::Object> held = g.weak_from_this().lock();
                      // A joint that no shared reference owns cannot be kept alive this way, so a
                      // detached copy is handed out and changes to it do not come back.
                      if (!held) return rt::toDynamic(rt::Ref<PhJacobian>(std::make_shared<PhJacobian>(g.m_J)));
                      return rt::Dynamic(rt::Ref<rt::Object>(held, &g.m_J));
                  },
                  [](PhGearJoint& g, const rt::Dynamic& v) {
                      // Assigning copies the values into m_J rather than replacing the object, so
                      // references handed out earlier stay valid. No Jacobian means all zeros, and
                      // assigning the joint's own one changes nothing.
                      auto from = v.objectAs<PhJacobian>();
                      if (!from) {
                          g.m_J.setZero();
                      } else if (from.get() != &g.m_J) {
                          g.m_J.set(from->linearA, from->angularA, from->linearB, from->angularB);
                      }
                  })
        .method("getRatio", &PhGearJoint::getRatio)
        .method("setRatio", &PhGearJoint::setRatio);
    needBodyLinks(c.cls());
    // The torque is worked out from body B's transform and sweep, so this read needs the links
    // too.
    needLinks(c.cls(), {"getReactionTorque"});
    // Its settings and reads run inside a step, as joint changes may.
    c.runsLocked({"getRatio", "setRatio"});
}

} // namespace physics::dynamics::joints
