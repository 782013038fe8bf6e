/*
 * Advances a group of bodies, with the contacts and joints between them, through one time step.
 * The group is gathered by initialize and the add methods; then solve applies forces, iterates the
 * velocity constraints, moves the bodies, corrects positions, reports impulses and may put the
 * group to sleep. solveTOI runs a shorter sub-step without forces or sleep. The arrays keep their
 * storage between uses, so the counts, not the vector sizes, say which entries are live.
 */
#include "physics/dynamics/PhIsland.h"

#include "physics/common/PhSettings.h"
#include "physics/common/math/PhMath.h"
#include "physics/dynamics/PhBody.h"
#include "physics/dynamics/PhContactListener.h"
#include "physics/dynamics/PhContactManager.h"
#include "physics/dynamics/contacts/PhContact.h"
#include "physics/dynamics/contacts/PhContactSolver.h"
#include "physics/dynamics/joints/PhJoint.h"

namespace physics::dynamics {

using common::PhSettings;
using common::math::PhMath;
using common::math::PhVec2;

// One record shared by all islands and refilled for each reported contact, so a listener must copy
// what it wants to keep after postSolve returns.
PhContactImpulse PhIsland::s_impulse;

namespace {
// Never shrinks, so a reused island avoids reallocating, and old pointers can remain beyond the
// live count.
template <class T>
void growTo(std::vector<T*>& v, int32_t capacity) {
    if (static_cast<int32_t>(v.size()) < capacity) v.resize(capacity, nullptr);
}

// The capacities given to initialize are only a starting size: adding at index 4 of a 4-slot list
// grows it to 5.
template <class T>
void putAt(std::vector<T*>& v, int32_t index, T* item) {
    if (index >= static_cast<int32_t>(v.size())) v.resize(index + 1, nullptr);
    v[index] = item;
}
} // namespace

void PhIsland::initialize(int32_t bodyCapacity, int32_t contactCapacity, int32_t jointCapacity,
                          const rt::Dynamic& allocator, PhContactListener* listener,
                          contacts::PhContactSolver* contactSolver) {
    m_bodyCapacity = bodyCapacity;
    m_contactCapacity = contactCapacity;
    m_jointCapacity = jointCapacity;
    m_bodyCount = m_contactCount = m_jointCount = 0;
    // What was held for earlier lists, listener or solver is replaced (a by-name caller holds anew).
    m_heldLinks.clear();
    m_heldListener = nullptr;
    m_heldSolver = nullptr;
    m_allocator = allocator;
    m_listener = listener;
    // report prefers this source over the plain listener, so a caller that wants it must set it
    // after initialize.
    m_listenerSource = nullptr;
    m_contactSolver = contactSolver;
    growTo(m_bodies, bodyCapacity);
    growTo(m_contacts, contactCapacity);
    growTo(m_joints, jointCapacity);
}

// Solver, listener and allocator stay set, so the island can be filled again without another
// initialize.
void PhIsland::clear() {
    m_bodyCount = m_contactCount = m_jointCount = 0;
    m_heldLinks.clear();
}

void PhIsland::addBody(PhBody* body) {
    // Records the slot the body is about to take, so it must be read before the count goes up.
    body->m_islandIndex = m_bodyCount;
    putAt(m_bodies, m_bodyCount++, body);
}

void PhIsland::addContact(contacts::PhContact* contact) { putAt(m_contacts, m_contactCount++, contact); }

void PhIsland::addJoint(joints::PhJoint* joint) { putAt(m_joints, m_jointCount++, joint); }

void PhIsland::integratePositions(const PhTimeStep& step) {
    const double dt = step.dt;
    for (int32_t i = 0; i < m_bodyCount; ++i) {
        PhBody* b = m_bodies[i];
        if (b->getType() == PhBody::ph_staticBody) continue;
        PhVec2& v = b->m_linearVelocity;
        const double tx = dt * v.x, ty = dt * v.y;
        // Caps the distance moved in one step but keeps the direction. If the limit were 2 and dt
        // 0.1, a speed of 50 would move 5, so the speed is cut to 10 * 2 = 20.
        if (tx * tx + ty * ty > PhSettings::ph_maxTranslationSquared) {
            v.normalize();
            v.multiply(step.inv_dt * PhSettings::ph_maxTranslation);
        }
        const double rot = dt * b->m_angularVelocity;
        if (rot * rot > PhSettings::ph_maxRotationSquared) {
            b->m_angularVelocity = (b->m_angularVelocity < 0 ? -1 : 1) * PhSettings::ph_maxRotation * step.inv_dt;
        }
        // c0 and a0 keep the pose from before the move, so they must be saved before c and a
        // advance.
        b->m_sweep.c0 = b->m_sweep.c;
        b->m_sweep.a0 = b->m_sweep.a;
        b->m_sweep.c.x += dt * v.x;
        b->m_sweep.c.y += dt * v.y;
        b->m_sweep.a += dt * b->m_angularVelocity;
        b->synchronizeTransform();
    }
}

bool PhIsland::solveJointPositions() {
    bool jointsOkay = true;
    for (int32_t j = 0; j < m_jointCount; ++j) {
        // The joint is solved before the results are combined; folding the call into the && would
        // skip the remaining joints after the first failure.
        const bool ok = m_joints[j]->solvePositionConstraints(PhSettings::ph_contactBaumgarte);
        jointsOkay = jointsOkay && ok;
    }
    return jointsOkay;
}

void PhIsland::solve(const PhTimeStep& step, const PhVec2& gravity, bool allowSleep) {
    const double dt = step.dt;
    for (int32_t i = 0; i < m_bodyCount; ++i) {
        PhBody* b = m_bodies[i];
        // Bodies that are neither static nor dynamic take no force or damping here, yet
        // integratePositions still moves them by their velocity.
        if (b->getType() != PhBody::ph_dynamicBody) continue;
        const double gx = b->isIgnoringGravity() ? 0 : gravity.x;
        const double gy = b->isIgnoringGravity() ? 0 : gravity.y;
        b->m_linearVelocity.x += dt * (gx + b->m_invMass * b->m_force.x);
        b->m_linearVelocity.y += dt * (gy + b->m_invMass * b->m_force.y);
        b->m_angularVelocity += (b->m_invI * dt) * b->m_torque;
        // The clamp stops heavy damping from reversing the motion: with dt 0.1, damping 0.5 scales
        // by 0.95, while damping 20 gives -1 and is held at 0.
        b->m_linearVelocity.multiply(PhMath::clamp(1 - b->m_linearDamping * dt, 0, 1));
        b->m_angularVelocity *= PhMath::clamp(1 - b->m_angularDamping * dt, 0, 1);
    }

    m_contactSolver->initialize(step, m_contacts, m_contactCount, m_allocator);
    m_contactSolver->initVelocityConstraints(step);
    for (int32_t j = 0; j < m_jointCount; ++j) m_joints[j]->initVelocityConstraints(step);
    for (int32_t it = 0; it < step.velocityIterations; ++it) {
        // Joints go first in each pass, so contacts have the last word on velocity.
        for (int32_t j = 0; j < m_jointCount; ++j) m_joints[j]->solveVelocityConstraints(step);
        m_contactSolver->solveVelocityConstraints();
    }
    for (int32_t j = 0; j < m_jointCount; ++j) m_joints[j]->finalizeVelocityConstraints();
    m_contactSolver->finalizeVelocityConstraints();

    integratePositions(step);
    for (int32_t it = 0; it < step.positionIterations; ++it) {
        // Both solvers run in every pass, and the loop ends early only when both are satisfied in
        // the same pass.
        const bool contactsOkay = m_contactSolver->solvePositionConstraints(PhSettings::ph_contactBaumgarte);
        const bool jointsOkay = solveJointPositions();
        if (contactsOkay && jointsOkay) break;
    }
    report(m_contactSolver->m_constraints);

    if (!allowSleep) return;
    double minSleepTime = PhMath::MAX_VALUE;
    const double linTolSqr = PhSettings::ph_linearSleepTolerance * PhSettings::ph_linearSleepTolerance;
    const double angTolSqr = PhSettings::ph_angularSleepTolerance * PhSettings::ph_angularSleepTolerance;
    for (int32_t i = 0; i < m_bodyCount; ++i) {
        PhBody* b = m_bodies[i];
        if (b->getType() == PhBody::ph_staticBody) continue;
        if ((b->m_flags & PhBody::e_allowSleepFlag) == 0 || b->m_angularVelocity * b->m_angularVelocity > angTolSqr ||
            PhMath::dot(b->m_linearVelocity, b->m_linearVelocity) > linTolSqr) {
            // One body that is moving, or not allowed to sleep, brings the group's minimum to 0
            // and restarts its own timer.
            b->m_sleepTime = 0;
            minSleepTime = 0;
        } else {
            b->m_sleepTime += dt;
            minSleepTime = PhMath::min(minSleepTime, b->m_sleepTime);
        }
    }
    // The group sleeps as a whole: with a limit of 0.5, rest times of 0.6 and 0.2 give a minimum
    // of 0.2 and everyone stays awake.
    if (minSleepTime >= PhSettings::ph_timeToSleep) {
        for (int32_t i = 0; i < m_bodyCount; ++i) m_bodies[i]->setAwake(false);
    }
}

void PhIsland::solveTOI(const PhTimeStep& subStep) {
    m_contactSolver->initialize(subStep, m_contacts, m_contactCount, m_allocator);
    for (int32_t j = 0; j < m_jointCount; ++j) m_joints[j]->initVelocityConstraints(subStep);
    for (int32_t it = 0; it < subStep.velocityIterations; ++it) {
        m_contactSolver->solveVelocityConstraints();
        for (int32_t j = 0; j < m_jointCount; ++j) m_joints[j]->solveVelocityConstraints(subStep);
    }
    integratePositions(subStep);
    // Applies to contacts only; solveJointPositions keeps using its own factor.
    const double kToiBaumgarte = 0.75;
    for (int32_t it = 0; it < subStep.positionIterations; ++it) {
        const bool contactsOkay = m_contactSolver->solvePositionConstraints(kToiBaumgarte);
        const bool jointsOkay = solveJointPositions();
        if (contactsOkay && jointsOkay) break;
    }
    report(m_contactSolver->m_constraints);
}

void PhIsland::report(const std::vector<contacts::PhContactConstraint>& constraints) {
    if (m_listenerSource ? !m_listenerSource->m_contactListener : !m_listener) return;
    for (int32_t i = 0; i < m_contactCount; ++i) {
        // An earlier call may have ended this contact (its body deactivated).
        if (m_contacts[i]->m_pooled) continue;
        // Constraints are matched to contacts by index, which is why ended contacts are skipped
        // above rather than removed from the list.
        const auto& cc = constraints[i];
        const auto n = static_cast<std::size_t>(cc.pointCount);
        // The arrays only grow, so after a two-point contact a one-point contact leaves an old
        // second entry; only the first pointCount values belong to the current contact.
        if (s_impulse.normalImpulses.size() < n) {
            s_impulse.normalImpulses.resize(n, 0);
            s_impulse.tangentImpulses.resize(n, 0);
        }
        for (int32_t j = 0; j < cc.pointCount; ++j) {
            s_impulse.normalImpulses[j] = cc.points[j].normalImpulse;
            s_impulse.tangentImpulses[j] = cc.points[j].tangentImpulse;
        }
        if (m_listenerSource) {
            m_listenerSource->postSolve(m_contacts[i], s_impulse);
        } else {
            m_listener->postSolve(m_contacts[i], s_impulse);
        }
    }
}

} // namespace physics::dynamics
