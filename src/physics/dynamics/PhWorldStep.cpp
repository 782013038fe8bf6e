// PhWorld's stepping: the locked step, the island solve with screen-bounds activation, and the
// time-of-impact solve.
#include "physics/dynamics/PhWorld.h"

#include "physics/common/PhSettings.h"
#include "physics/common/math/PhMath.h"
#include "physics/dynamics/PhBody.h"
#include "physics/dynamics/PhFixture.h"
#include "physics/dynamics/contacts/PhContact.h"
#include "physics/dynamics/controllers/PhController.h"
#include "physics/dynamics/joints/PhJoint.h"

namespace physics::dynamics {

using common::PhSettings;
using common::math::PhMath;
using common::math::PhSweep;
using common::math::PhVec2;
using contacts::PhContact;
using contacts::PhContactEdge;
using joints::PhJoint;
using joints::PhJointEdge;

// stepLocked publishes to s_timestep2 and solveTOIWhole to the other three. These three are
// written only when an impact is found, so after a step without one they still show an earlier
// step's values.
PhTimeStep PhWorld::s_timestep2;
PhTimeStep PhWorld::s_timestep;
PhSweep PhWorld::s_backupA;
PhSweep PhWorld::s_backupB;

// Clean-up and the pair search for new fixtures come before the locked part. A call made while the
// world is locked returns before anything is released, so objects the outer step may still be
// walking stay alive.
void PhWorld::step(double dt, int32_t velocityIterations, int32_t positionIterations) {
    if (isLocked()) return;
    // A call-out may let go of the last hold on this world: it lives until its step is done.
    const rt::Ref<rt::Object> self = weak_from_this().lock();
    PhCallOutErrors& errors = m_contactManager.m_errors;
    // Errors raised inside keepFrom are held by this scope, so a failing call-out does not stop
    // the remaining parts of the step.
    PhCallOutErrors::Scope scope(errors);
    PhVec2::freePool();
    // Objects destroyed since the last step are no longer reachable through any list.
    if (!m_retired.empty()) releaseRetired();
    // A query still running holds its own reference to the broad phase it walks, so clearing the
    // list does not take that one away.
    m_retiredBroadPhases.clear();
    if (m_flags & e_newFixture) {
        // Cleared before the search, not after it: if the flag is set again during the search, it
        // survives and the next step searches again.
        m_flags &= ~e_newFixture;
        errors.keepFrom([this] { m_contactManager.findNewContacts(); });
    }
    stepLocked(dt, velocityIterations, positionIterations);
    // Every part ran whole; now the first error a call-out raised.
    scope.finish();
}

// Contacts are updated first, then the islands are solved, then the impacts. Each part has its own
// keepFrom, so an error in one does not skip the next. With dt at 0 only the contact update runs
// and nothing is moved.
void PhWorld::stepLocked(double dt, int32_t velocityIterations, int32_t positionIterations) {
    PhCallOutErrors& errors = m_contactManager.m_errors;
    ScopedLock lock(this);
    PhTimeStep step;
    step.dt = dt;
    step.velocityIterations = velocityIterations;
    step.positionIterations = positionIterations;
    step.inv_dt = dt > 0 ? 1 / dt : 0;
    // The ratio of this step's length to the last one's: after a step of 0.02 (inverse 50), a step
    // of 0.04 gives 2. It is 0 on the first step, as m_inv_dt0 starts at 0.
    step.dtRatio = m_inv_dt0 * dt;
    step.warmStarting = m_warmStarting;
    s_timestep2.set(step);
    s_timestep2.dtRatio = step.dtRatio;
    errors.keepFrom([this] { m_contactManager.collide(); });
    if (dt > 0) errors.keepFrom([&] { solve(step); });
    if (m_continuousPhysics && dt > 0) errors.keepFrom([&] { solveTOI(step); });
    // A step with dt of 0 leaves the stored inverse alone, so the next real step is still compared
    // with the last real one.
    if (dt > 0) m_inv_dt0 = step.inv_dt;
}

// The body's box is origin and size added to its position, without rotation. With bounds from (0,
// 0) to (100, 100), a body at x = -4 with origin.x -5 and size.x 10 spans -9 to 1 and overlaps on
// x. Without bounds the answer is true, so solve reactivates an inactive body it reaches as a seed
// unless it is always active.
bool PhWorld::insideBounds(const PhBody& b) const {
    if (!m_aabb) return true;
    const PhVec2& P = b.m_xf.position;
    const PhVec2& L = m_aabb->lowerBound;
    const PhVec2& U = m_aabb->upperBound;
    return P.x + b.origin.x + b.size.x >= L.x && P.y + b.origin.y + b.size.y >= L.y && U.x >= P.x + b.origin.x &&
           U.y >= P.y + b.origin.y;
}

// Here one axis is enough, where insideBounds needs overlap on both. Both tests accept equality,
// so a box that exactly touches an edge satisfies both; do not treat one as the negation of the
// other.
bool PhWorld::outsideBounds(const PhBody& b) const {
    if (!m_aabb) return false;
    const PhVec2& P = b.m_xf.position;
    const PhVec2& L = m_aabb->lowerBound;
    const PhVec2& U = m_aabb->upperBound;
    return L.x >= P.x + b.origin.x + b.size.x || L.y >= P.y + b.origin.y + b.size.y || P.x + b.origin.x >= U.x ||
           P.y + b.origin.y >= U.y;
}

// Floods depth-first from the seed through touching contacts and joints. A body is flagged when it
// is pushed, not when it is popped, so it enters the stack once even if several neighbours lead to
// it.
void PhWorld::buildIsland(PhBody* seed) {
    m_island.clear();
    int32_t stackCount = 0;
    auto push = [&](PhBody* b) {
        // The stack grows on demand and keeps its size between islands; solve blanks its entries
        // at the end.
        if (stackCount >= static_cast<int32_t>(s_stack.size())) s_stack.resize(stackCount + 1, nullptr);
        s_stack[stackCount++] = b;
        b->m_flags |= PhBody::e_islandFlag;
    };
    push(seed);
    while (stackCount > 0) {
        PhBody* b = s_stack[--stackCount];
        m_island.addBody(b);
        if (!b->isAwake()) b->setAwake(true);
        // A static body joins the island but is not searched further. Otherwise two separate piles
        // on the same floor would merge into one island.
        if (b->getType() == PhBody::ph_staticBody) continue;
        for (PhContactEdge* ce = b->m_contactList; ce; ce = ce->next) {
            PhContact* c = ce->contact;
            // A contact hangs in the edge lists of both its bodies; the island flag keeps it from
            // being added again from the other side.
            if ((c->m_flags & PhContact::e_islandFlag) || c->isSensor() || !c->isEnabled() || !c->isTouching()) {
                continue;
            }
            m_island.addContact(c);
            c->m_flags |= PhContact::e_islandFlag;
            if (!(ce->other->m_flags & PhBody::e_islandFlag)) push(ce->other);
        }
        for (PhJointEdge* je = b->m_jointList; je; je = je->next) {
            if (je->joint->m_islandFlag || !je->other->isActive()) continue;
            m_island.addJoint(je->joint);
            je->joint->m_islandFlag = true;
            if (!(je->other->m_flags & PhBody::e_islandFlag)) push(je->other);
        }
    }
}

// Controllers act first so that their effect enters this step's solve. Then every flag is cleared,
// islands are built and solved one by one, and only after the last one are the moved fixtures
// passed to the broad phase and new pairs sought.
void PhWorld::solve(const PhTimeStep& step) {
    const rt::Ref<rt::Object> self = weak_from_this().lock();
    PhCallOutErrors& errors = m_contactManager.m_errors;
    PhCallOutErrors::Scope scope(errors);
    for (controllers::PhController* c = m_controllerList; c; c = c->m_next) c->step(step);
    // The capacities are the world's totals, because a single island may take in everything.
    m_island.initialize(m_bodyCount, m_contactCount, m_jointCount, rt::Dynamic(), m_contactManager.m_contactListener,
                        &m_contactSolver);
    m_island.m_listenerSource = &m_contactManager;
    for (PhBody* b = m_bodyList; b; b = b->m_next) b->m_flags &= ~PhBody::e_islandFlag;
    for (PhContact* c = m_contactList; c; c = c->m_next) c->m_flags &= ~PhContact::e_islandFlag;
    for (PhJoint* j = m_jointList; j; j = j->m_next) j->m_islandFlag = false;

    for (PhBody* seed = m_bodyList; seed; seed = seed->m_next) {
        if (seed->m_flags & PhBody::e_islandFlag) continue;
        // This comes before the awake test, so a body that is back within the bounds is simulated
        // in this same step.
        if (!seed->isActive() && !seed->isAlwaysActive() && insideBounds(*seed)) {
            seed->setActive(true);
            seed->setAwake(true);
        }
        // A paused body starts no island, but buildIsland does not test for pausing, so a
        // neighbour can still draw one in.
        if (!seed->isAwake() || !seed->isActive() || seed->isPaused()) continue;
        if (seed->getType() == PhBody::ph_staticBody) continue;
        if (!seed->isAlwaysActive() && outsideBounds(*seed)) {
            seed->setAwake(false);
            // Deactivation may raise an error from a call-out; it is kept so that the remaining
            // seeds are still handled.
            errors.keepFrom([seed] { seed->setActive(false); });
            continue;
        }
        buildIsland(seed);
        m_island.solve(step, m_gravity->value, m_allowSleep);
        // Static bodies may join other islands of this pass.
        for (int32_t i = 0; i < m_island.m_bodyCount; ++i) {
            PhBody* b = m_island.m_bodies[i];
            if (b->getType() == PhBody::ph_staticBody) b->m_flags &= ~PhBody::e_islandFlag;
        }
    }
    // Slots are filled from the front without gaps, so the first null marks the end of what this
    // pass used. Blanking them leaves no pointers to bodies that may be destroyed later.
    for (auto& entry : s_stack) {
        if (!entry) break;
        entry = nullptr;
    }
    for (PhBody* b = m_bodyList; b; b = b->m_next) {
        if (!b->isAwake() || !b->isActive() || b->getType() == PhBody::ph_staticBody) continue;
        b->synchronizeFixtures();
    }
    errors.keepFrom([this] { m_contactManager.findNewContacts(); });
    scope.finish();
}

// Returns the smallest impact time as a fraction of the whole step, with its contact in found, or
// 1 and null if there is none. Times are cached on the contact under e_toiFlag, so whoever moves a
// body must clear that flag on its contacts.
double PhWorld::earliestTOI(PhContact*& found) {
    found = nullptr;
    double minTOI = 1.0;
    for (PhContact* c = m_contactList; c; c = c->m_next) {
        if (c->isSensor() || !c->isEnabled() || !c->isContinuous()) continue;
        double toi = 1.0;
        if (c->m_flags & PhContact::e_toiFlag) {
            toi = c->m_toi;
        } else {
            PhBody* a = c->m_fixtureA->m_body;
            PhBody* b = c->m_fixtureB->m_body;
            const bool aMoves = a->getType() == PhBody::ph_dynamicBody && a->isAwake();
            const bool bMoves = b->getType() == PhBody::ph_dynamicBody && b->isAwake();
            if (!aMoves && !bMoves) continue;
            // Both sweeps must start at the same moment before they are compared: with starts of 0
            // and 0.4, the first is advanced to 0.4.
            double t0 = a->m_sweep.t0;
            if (a->m_sweep.t0 < b->m_sweep.t0) {
                t0 = b->m_sweep.t0;
                a->m_sweep.advance(t0);
            } else if (b->m_sweep.t0 < a->m_sweep.t0) {
                b->m_sweep.advance(t0);
            }
            toi = c->computeTOI(a->m_sweep, b->m_sweep);
            PhSettings::phAssert(0 <= toi && toi <= 1);
            if (toi > 0 && toi < 1) {
                // computeTOI answers within what is left after t0, and this turns it into a
                // fraction of the whole step. With t0 = 0.4, a result of 0.5 becomes 0.5 + 0.5 *
                // 0.4 = 0.7, halfway between 0.4 and 1.
                toi = toi + (1 - toi) * t0;
                if (toi > 1) toi = 1;
            }
            c->m_toi = toi;
            c->m_flags |= PhContact::e_toiFlag;
        }
        // The strict comparison keeps the first contact on a tie, and a time of 1, meaning no
        // impact within the step, is never chosen.
        if (toi > PhMath::MIN_VALUE && toi < minTOI) {
            found = c;
            minTOI = toi;
        }
    }
    return minTOI;
}

// Spreads breadth-first from the seed, which the caller has already advanced to the impact. Unlike
// buildIsland it goes on only from dynamic bodies, so kinematic ones end the search as static ones
// do.
void PhWorld::growTOIIsland(PhBody* seed, double toi) {
    m_island.clear();
    s_queue.clear();
    std::size_t front = 0;
    s_queue.push_back(seed);
    seed->m_flags |= PhBody::e_islandFlag;
    auto enqueue = [&](PhBody* other) {
        if (other->m_flags & PhBody::e_islandFlag) return;
        if (other->getType() != PhBody::ph_staticBody) {
            // Everything that can move is brought to the same moment before it is solved together;
            // the flag test above keeps a body from being queued twice.
            other->advance(toi);
            other->setAwake(true);
        }
        s_queue.push_back(other);
        other->m_flags |= PhBody::e_islandFlag;
    };
    // An index is used, not an iterator, because enqueue may reallocate the vector while it is
    // being walked.
    while (front < s_queue.size()) {
        PhBody* b = s_queue[front++];
        m_island.addBody(b);
        if (!b->isAwake()) b->setAwake(true);
        if (b->getType() != PhBody::ph_dynamicBody) continue;
        for (PhContactEdge* ce = b->m_contactList; ce; ce = ce->next) {
            // The impact island has fixed limits on contacts and joints; whatever exceeds them is
            // left out of this sub-step.
            if (m_island.m_contactCount == m_island.m_contactCapacity) break;
            PhContact* c = ce->contact;
            if ((c->m_flags & PhContact::e_islandFlag) || c->isSensor() || !c->isEnabled() || !c->isTouching()) {
                continue;
            }
            m_island.addContact(c);
            c->m_flags |= PhContact::e_islandFlag;
            enqueue(ce->other);
        }
        for (PhJointEdge* je = b->m_jointList; je; je = je->next) {
            if (m_island.m_jointCount == m_island.m_jointCapacity) continue;
            if (je->joint->m_islandFlag || !je->other->isActive()) continue;
            m_island.addJoint(je->joint);
            je->joint->m_islandFlag = true;
            enqueue(je->other);
        }
    }
}

// The loop is a function of its own so that its early return still comes back here, where finish
// raises the first kept error.
void PhWorld::solveTOI(const PhTimeStep& step) {
    const rt::Ref<rt::Object> self = weak_from_this().lock();
    PhCallOutErrors& errors = m_contactManager.m_errors;
    PhCallOutErrors::Scope scope(errors);
    solveTOIWhole(step);
    scope.finish();
}

// Each round takes the earliest impact, moves its two bodies there, solves the small island around
// them for the rest of the step, and drops the cached times this made stale. It ends when no
// impact before the end of the step remains.
void PhWorld::solveTOIWhole(const PhTimeStep& step) {
    PhCallOutErrors& errors = m_contactManager.m_errors;
    m_island.initialize(m_bodyCount, PhSettings::ph_maxTOIContactsPerIsland, PhSettings::ph_maxTOIJointsPerIsland,
                        rt::Dynamic(), m_contactManager.m_contactListener, &m_contactSolver);
    m_island.m_listenerSource = &m_contactManager;
    for (PhBody* b = m_bodyList; b; b = b->m_next) {
        b->m_flags &= ~PhBody::e_islandFlag;
        // Every sweep starts again at 0, so impact times are measured over the whole step just
        // solved.
        b->m_sweep.t0 = 0;
    }
    for (PhContact* c = m_contactList; c; c = c->m_next) {
        c->m_flags &= ~(PhContact::e_islandFlag | PhContact::e_toiFlag);
    }
    for (PhJoint* j = m_jointList; j; j = j->m_next) j->m_islandFlag = false;

    for (;;) {
        PhContact* minContact = nullptr;
        const double minTOI = earliestTOI(minContact);
        if (!minContact || minTOI > 1) return;
        PhBody* a = minContact->m_fixtureA->m_body;
        PhBody* b = minContact->m_fixtureB->m_body;
        PhSweep backupA;
        PhSweep backupB;
        // Taken before the bodies are advanced, since advancing changes the sweep and the restore
        // below needs the old one.
        backupA.set(a->m_sweep);
        backupB.set(b->m_sweep);
        s_backupA.set(backupA);
        s_backupB.set(backupB);
        a->advance(minTOI);
        b->advance(minTOI);
        m_contactManager.update(minContact);
        minContact->m_flags &= ~PhContact::e_toiFlag;
        // A listener may have ended the contact (a body deactivated): nothing of it is solved.
        if (minContact->m_pooled || minContact->isSensor() || !minContact->isEnabled()) {
            // The sweep alone is not enough: the transform was moved to the impact as well and has
            // to be derived again from the restored sweep.
            a->m_sweep.set(backupA);
            b->m_sweep.set(backupB);
            a->synchronizeTransform();
            b->synchronizeTransform();
            continue;
        }
        // The bodies stay at the impact time here. With the cached time cleared, the next search
        // computes this contact afresh from that later start.
        if (!minContact->isTouching()) continue;

        // The seed has to be dynamic, or the island would not grow beyond it. earliestTOI only
        // computes times for pairs with a dynamic body, so if a is not dynamic, b is.
        growTOIIsland(a->getType() == PhBody::ph_dynamicBody ? a : b, minTOI);

        PhTimeStep subStep;
        subStep.warmStarting = false;
        // Only the time after the impact is left: a step of 0.02 with an impact at 0.75 leaves
        // 0.005, whose inverse is 200. A found contact has a time below 1, so this is not 0.
        subStep.dt = (1 - minTOI) * step.dt;
        subStep.inv_dt = 1 / subStep.dt;
        subStep.dtRatio = 0;
        subStep.velocityIterations = step.velocityIterations;
        subStep.positionIterations = step.positionIterations;
        s_timestep.set(subStep);
        s_timestep.dtRatio = subStep.dtRatio;
        m_island.solveTOI(subStep);

        for (int32_t i = 0; i < m_island.m_bodyCount; ++i) {
            PhBody* body = m_island.m_bodies[i];
            // Cleared for static bodies too, so that the next round's island can take them in
            // again.
            body->m_flags &= ~PhBody::e_islandFlag;
            if (!body->isAwake() || body->getType() != PhBody::ph_dynamicBody) continue;
            body->synchronizeFixtures();
            for (PhContactEdge* ce = body->m_contactList; ce; ce = ce->next) {
                // The body's motion has changed, so the cached impact times of all its contacts
                // are stale, including contacts outside the island. Contacts of untouched bodies
                // keep theirs, which saves computing them again.
                ce->contact->m_flags &= ~PhContact::e_toiFlag;
            }
        }
        for (int32_t i = 0; i < m_island.m_contactCount; ++i) {
            m_island.m_contacts[i]->m_flags &= ~(PhContact::e_islandFlag | PhContact::e_toiFlag);
        }
        for (int32_t i = 0; i < m_island.m_jointCount; ++i) m_island.m_joints[i]->m_islandFlag = false;
        // The solved bodies may have reached new neighbours, so pairs are sought before the next
        // round looks for its earliest impact.
        errors.keepFrom([this] { m_contactManager.findNewContacts(); });
    }
}

} // namespace physics::dynamics
