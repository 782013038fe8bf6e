#include "physics/dynamics/PhWorld.h"

#include "physics/collision/IBroadPhase.h"
#include "physics/collision/PhRayCastInput.h"
#include "physics/collision/PhRayCastOutput.h"
#include "physics/collision/shapes/PhShape.h"
#include "physics/common/PhSettings.h"
#include "physics/common/math/PhMath.h"
#include "physics/dynamics/PhBody.h"
#include "physics/dynamics/PhBodyDef.h"
#include "physics/dynamics/PhContactFilter.h"
#include "physics/dynamics/PhContactListener.h"
#include "physics/dynamics/controllers/PhController.h"
#include "runtime/TextError.h"
#include "physics/dynamics/PhDebugDraw.h"
#include "physics/dynamics/PhDestructionListener.h"
#include "physics/dynamics/PhFixture.h"
#include "physics/dynamics/contacts/PhContact.h"
#include "physics/dynamics/joints/PhJoint.h"
#include "physics/dynamics/joints/PhJointDef.h"
#include "physics/dynamics/joints/PhPulleyJoint.h"
#include "physics/collision/shapes/PhCircleShape.h"
#include "physics/collision/shapes/PhEdgeShape.h"
#include "physics/collision/shapes/PhPolygonShape.h"
#include "physics/common/math/PhVec2Object.h"
#include "runtime/ClassBuilder.h"

namespace physics::dynamics {

using collision::PhAABB;
using common::PhSettings;
using common::math::PhMath;
using common::math::PhSweep;
using common::math::PhTransform;
using common::math::PhVec2;
using contacts::PhContact;
using contacts::PhContactEdge;
using joints::PhJoint;
using joints::PhJointEdge;

PhTimeStep PhWorld::s_timestep2;
PhTimeStep PhWorld::s_timestep;
PhSweep PhWorld::s_backupA;
PhSweep PhWorld::s_backupB;
bool PhWorld::m_warmStarting = true;
bool PhWorld::m_continuousPhysics = false;

namespace {
PhFixture* fixtureOf(const rt::Dynamic& userData) { return static_cast<PhFixture*>(userData.object().get()); }

// Clears the locked bit however the step ends, so an error thrown by a listener does not leave
// the world refusing every later change.
class StepLock {
public:
    explicit StepLock(int32_t& flags) : flags_(flags) { flags_ |= PhWorld::e_locked; }
    ~StepLock() { flags_ &= ~PhWorld::e_locked; }
    StepLock(const StepLock&) = delete;
    StepLock& operator=(const StepLock&) = delete;

private:
    int32_t& flags_;
};
} // namespace

PhWorld::PhWorld(const PhVec2& gravity, bool doSleep)
    : m_gravity(std::make_shared<common::math::PhVec2Object>(gravity)) {
    init(doSleep);
}

PhWorld::PhWorld(rt::Ref<common::math::PhVec2Object> gravity, bool doSleep) : m_gravity(std::move(gravity)) {
    if (!m_gravity) m_gravity = std::make_shared<common::math::PhVec2Object>();
    init(doSleep);
}

PhWorld::~PhWorld() = default;

void PhWorld::init(bool doSleep) {
    m_warmStarting = true;
    m_continuousPhysics = false;
    m_allowSleep = doSleep;
    m_inv_dt0 = 0;
    m_flags = 0;
    m_contactManager.m_world = this;
    m_groundBody = createBody(PhBodyDef()).get();
}

template <class T>
void PhWorld::storeAdd(std::vector<rt::Ref<T>>& store, const rt::Ref<T>& object) {
    object->m_storeIndex = static_cast<int32_t>(store.size());
    store.push_back(object);
}

template <class T>
void PhWorld::storeRetire(std::vector<rt::Ref<T>>& store, T* object) {
    const int32_t index = object->m_storeIndex;
    if (index < 0 || index >= static_cast<int32_t>(store.size()) || store[index].get() != object) return;
    m_retired.push_back(store[index]);
    store[index] = std::move(store.back());
    store[index]->m_storeIndex = index;
    store.pop_back();
    object->m_storeIndex = -1;
}

void PhWorld::adoptFixture(const rt::Ref<PhFixture>& fixture) { storeAdd(m_fixtures, fixture); }

void PhWorld::retireFixture(PhFixture* fixture) { storeRetire(m_fixtures, fixture); }

void PhWorld::setContactFilter(PhContactFilter* filter) { m_contactManager.m_contactFilter = filter; }

void PhWorld::setContactListener(PhContactListener* listener) { m_contactManager.m_contactListener = listener; }

void PhWorld::setBroadPhase(std::unique_ptr<collision::IBroadPhase> broadPhase) {
    std::unique_ptr<collision::IBroadPhase> old = std::move(m_contactManager.m_broadPhase);
    m_contactManager.m_broadPhase = std::move(broadPhase);
    for (PhBody* b = m_bodyList; b; b = b->m_next) {
        for (PhFixture* f = b->m_fixtureList; f; f = f->m_next) {
            if (!f->m_proxy) continue;
            f->m_proxy = m_contactManager.m_broadPhase->createProxy(old->getFatAABB(f->m_proxy), f->selfRef<PhFixture>());
        }
    }
    // The old tree owns the old proxies; keep it until the next step so nothing dangles mid-call.
    m_retiredBroadPhases.push_back(std::move(old));
}

void PhWorld::validate() { m_contactManager.m_broadPhase->validate(); }

int32_t PhWorld::getProxyCount() const { return m_contactManager.m_broadPhase->getProxyCount(); }

rt::Ref<PhBody> PhWorld::createBody(const PhBodyDef& def) {
    if (isLocked()) return nullptr;
    auto b = std::make_shared<PhBody>(def, this);
    b->m_prev = nullptr;
    b->m_next = m_bodyList;
    if (m_bodyList) m_bodyList->m_prev = b.get();
    m_bodyList = b.get();
    ++m_bodyCount;
    storeAdd(m_bodies, b);
    return b;
}

void PhWorld::destroyBody(PhBody* b) {
    if (isLocked() || !b || b->m_world != this || b->m_storeIndex < 0 || b->m_dying) return;
    b->m_dying = true;
    // Always take the current head: a listener called on the way may destroy more of these.
    while (PhJointEdge* je = b->m_jointList) {
        if (m_destructionListener) m_destructionListener->sayGoodbyeJoint(je->joint);
        if (b->m_jointList == je) destroyJoint(je->joint);
    }
    for (auto* edge = b->m_controllerList; edge;) {
        auto* next = edge->nextController;
        edge->controller->removeBody(b);
        edge = next;
    }
    while (PhContactEdge* ce = b->m_contactList) m_contactManager.destroy(ce->contact);
    for (PhFixture* f = b->m_fixtureList; f;) {
        PhFixture* next = f->m_next;
        if (m_destructionListener) m_destructionListener->sayGoodbyeFixture(f);
        f->destroyProxy(*m_contactManager.m_broadPhase);
        f->destroy();
        retireFixture(f);
        f = next;
    }
    b->m_fixtureList = nullptr;
    b->m_fixtureCount = 0;
    if (b->m_prev) b->m_prev->m_next = b->m_next;
    if (b->m_next) b->m_next->m_prev = b->m_prev;
    if (b == m_bodyList) m_bodyList = b->m_next;
    if (b == m_groundBody) m_groundBody = nullptr;
    --m_bodyCount;
    storeRetire(m_bodies, b);
}

void PhWorld::flagContactsBetween(PhBody* bodyA, PhBody* bodyB) {
    for (PhContactEdge* e = bodyB->getContactList(); e; e = e->next) {
        if (e->other == bodyA) e->contact->flagForFiltering();
    }
}

rt::Ref<PhJoint> PhWorld::createJoint(const joints::PhJointDef& def) {
    rt::Ref<PhJoint> j = PhJoint::create(def, rt::Dynamic());
    // A kind without a joint class, or a definition without both bodies, makes no joint.
    if (!j || !j->m_bodyA || !j->m_bodyB) return nullptr;
    j->m_prev = nullptr;
    j->m_next = m_jointList;
    if (m_jointList) m_jointList->m_prev = j.get();
    m_jointList = j.get();
    ++m_jointCount;

    j->m_edgeA.joint = j.get();
    j->m_edgeA.other = j->m_bodyB;
    j->m_edgeA.prev = nullptr;
    j->m_edgeA.next = j->m_bodyA->m_jointList;
    if (j->m_bodyA->m_jointList) j->m_bodyA->m_jointList->prev = &j->m_edgeA;
    j->m_bodyA->m_jointList = &j->m_edgeA;

    j->m_edgeB.joint = j.get();
    j->m_edgeB.other = j->m_bodyA;
    j->m_edgeB.prev = nullptr;
    j->m_edgeB.next = j->m_bodyB->m_jointList;
    if (j->m_bodyB->m_jointList) j->m_bodyB->m_jointList->prev = &j->m_edgeB;
    j->m_bodyB->m_jointList = &j->m_edgeB;

    if (!def.collideConnected) flagContactsBetween(j->m_bodyA, j->m_bodyB);
    storeAdd(m_joints, j);
    return j;
}

void PhWorld::destroyJoint(PhJoint* j) {
    if (!j || j->m_storeIndex < 0) return;
    const bool collideConnected = j->m_collideConnected;
    if (j->m_prev) j->m_prev->m_next = j->m_next;
    if (j->m_next) j->m_next->m_prev = j->m_prev;
    if (j == m_jointList) m_jointList = j->m_next;

    PhBody* bodyA = j->m_bodyA;
    PhBody* bodyB = j->m_bodyB;
    bodyA->setAwake(true);
    bodyB->setAwake(true);
    auto unlink = [](PhJointEdge& edge, PhJointEdge*& head) {
        if (edge.prev) edge.prev->next = edge.next;
        if (edge.next) edge.next->prev = edge.prev;
        if (&edge == head) head = edge.next;
        edge.prev = nullptr;
        edge.next = nullptr;
    };
    unlink(j->m_edgeA, bodyA->m_jointList);
    unlink(j->m_edgeB, bodyB->m_jointList);
    PhJoint::destroy(j, rt::Dynamic());
    --m_jointCount;
    if (!collideConnected) flagContactsBetween(bodyA, bodyB);
    storeRetire(m_joints, j);
}

rt::Ref<controllers::PhController> PhWorld::addController(const rt::Ref<controllers::PhController>& c) {
    c->m_next = m_controllerList;
    c->m_prev = nullptr;
    if (m_controllerList) m_controllerList->m_prev = c.get();
    m_controllerList = c.get();
    c->m_world = this;
    ++m_controllerCount;
    // Held for the world's life: a removed controller keeps edges in its bodies' lists.
    if (c->m_storeIndex < 0) storeAdd(m_controllers, c);
    return c;
}

rt::Ref<controllers::PhController> PhWorld::createController(const rt::Ref<controllers::PhController>& c) {
    if (c->m_world && c->m_world != this) throw rt::TextError("Controller can only be a member of one world");
    return addController(c);
}

void PhWorld::removeController(controllers::PhController* c) {
    if (!c || (c != m_controllerList && !c->m_prev)) return; // not in the list
    if (c->m_prev) c->m_prev->m_next = c->m_next;
    if (c->m_next) c->m_next->m_prev = c->m_prev;
    if (c == m_controllerList) m_controllerList = c->m_next;
    c->m_prev = nullptr;
    --m_controllerCount;
}

void PhWorld::destroyController(controllers::PhController* c) {
    if (!c) return;
    c->clear();
    removeController(c);
}

void PhWorld::clearForces() {
    for (PhBody* b = m_bodyList; b; b = b->m_next) {
        b->m_force.setZero();
        b->m_torque = 0;
    }
}

void PhWorld::step(double dt, int32_t velocityIterations, int32_t positionIterations) {
    PhVec2::freePool();
    // Objects destroyed since the last step are no longer reachable through any list.
    m_retired.clear();
    m_retiredBroadPhases.clear();
    if (m_flags & e_newFixture) {
        m_contactManager.findNewContacts();
        m_flags &= ~e_newFixture;
    }
    StepLock lock(m_flags);
    PhTimeStep& step = s_timestep2;
    step.dt = dt;
    step.velocityIterations = velocityIterations;
    step.positionIterations = positionIterations;
    step.inv_dt = dt > 0 ? 1 / dt : 0;
    step.dtRatio = m_inv_dt0 * dt;
    step.warmStarting = m_warmStarting;
    m_contactManager.collide();
    if (dt > 0) solve(step);
    if (m_continuousPhysics && dt > 0) solveTOI(step);
    if (dt > 0) m_inv_dt0 = step.inv_dt;
}

// ---- solve ----

bool PhWorld::insideBounds(const PhBody& b) const {
    if (!m_aabb) return true;
    const PhVec2& P = b.m_xf.position;
    const PhVec2& L = m_aabb->lowerBound;
    const PhVec2& U = m_aabb->upperBound;
    return P.x + b.origin.x + b.size.x >= L.x && P.y + b.origin.y + b.size.y >= L.y && U.x >= P.x + b.origin.x &&
           U.y >= P.y + b.origin.y;
}

bool PhWorld::outsideBounds(const PhBody& b) const {
    if (!m_aabb) return false;
    const PhVec2& P = b.m_xf.position;
    const PhVec2& L = m_aabb->lowerBound;
    const PhVec2& U = m_aabb->upperBound;
    return L.x >= P.x + b.origin.x + b.size.x || L.y >= P.y + b.origin.y + b.size.y || P.x + b.origin.x >= U.x ||
           P.y + b.origin.y >= U.y;
}

void PhWorld::buildIsland(PhBody* seed) {
    m_island.clear();
    int32_t stackCount = 0;
    auto push = [&](PhBody* b) {
        if (stackCount >= static_cast<int32_t>(s_stack.size())) s_stack.resize(stackCount + 1, nullptr);
        s_stack[stackCount++] = b;
        b->m_flags |= PhBody::e_islandFlag;
    };
    push(seed);
    while (stackCount > 0) {
        PhBody* b = s_stack[--stackCount];
        m_island.addBody(b);
        if (!b->isAwake()) b->setAwake(true);
        if (b->getType() == PhBody::ph_staticBody) continue;
        for (PhContactEdge* ce = b->m_contactList; ce; ce = ce->next) {
            PhContact* c = ce->contact;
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

void PhWorld::solve(const PhTimeStep& step) {
    for (controllers::PhController* c = m_controllerList; c; c = c->m_next) c->step(step);
    m_island.initialize(m_bodyCount, m_contactCount, m_jointCount, rt::Dynamic(), m_contactManager.m_contactListener,
                        &m_contactSolver);
    for (PhBody* b = m_bodyList; b; b = b->m_next) b->m_flags &= ~PhBody::e_islandFlag;
    for (PhContact* c = m_contactList; c; c = c->m_next) c->m_flags &= ~PhContact::e_islandFlag;
    for (PhJoint* j = m_jointList; j; j = j->m_next) j->m_islandFlag = false;

    for (PhBody* seed = m_bodyList; seed; seed = seed->m_next) {
        if (seed->m_flags & PhBody::e_islandFlag) continue;
        if (!seed->isActive() && !seed->isAlwaysActive() && insideBounds(*seed)) {
            seed->setActive(true);
            seed->setAwake(true);
        }
        if (!seed->isAwake() || !seed->isActive() || seed->isPaused()) continue;
        if (seed->getType() == PhBody::ph_staticBody) continue;
        if (!seed->isAlwaysActive() && outsideBounds(*seed)) {
            seed->setAwake(false);
            seed->setActive(false);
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
    for (auto& entry : s_stack) {
        if (!entry) break;
        entry = nullptr;
    }
    for (PhBody* b = m_bodyList; b; b = b->m_next) {
        if (!b->isAwake() || !b->isActive() || b->getType() == PhBody::ph_staticBody) continue;
        b->synchronizeFixtures();
    }
    m_contactManager.findNewContacts();
}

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
                toi = toi + (1 - toi) * t0;
                if (toi > 1) toi = 1;
            }
            c->m_toi = toi;
            c->m_flags |= PhContact::e_toiFlag;
        }
        if (toi > PhMath::MIN_VALUE && toi < minTOI) {
            found = c;
            minTOI = toi;
        }
    }
    return minTOI;
}

void PhWorld::growTOIIsland(PhBody* seed, double toi) {
    m_island.clear();
    s_queue.clear();
    std::size_t front = 0;
    s_queue.push_back(seed);
    seed->m_flags |= PhBody::e_islandFlag;
    auto enqueue = [&](PhBody* other) {
        if (other->m_flags & PhBody::e_islandFlag) return;
        if (other->getType() != PhBody::ph_staticBody) {
            other->advance(toi);
            other->setAwake(true);
        }
        s_queue.push_back(other);
        other->m_flags |= PhBody::e_islandFlag;
    };
    while (front < s_queue.size()) {
        PhBody* b = s_queue[front++];
        m_island.addBody(b);
        if (!b->isAwake()) b->setAwake(true);
        if (b->getType() != PhBody::ph_dynamicBody) continue;
        for (PhContactEdge* ce = b->m_contactList; ce; ce = ce->next) {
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

void PhWorld::solveTOI(const PhTimeStep& step) {
    m_island.initialize(m_bodyCount, PhSettings::ph_maxTOIContactsPerIsland, PhSettings::ph_maxTOIJointsPerIsland,
                        rt::Dynamic(), m_contactManager.m_contactListener, &m_contactSolver);
    for (PhBody* b = m_bodyList; b; b = b->m_next) {
        b->m_flags &= ~PhBody::e_islandFlag;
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
        s_backupA.set(a->m_sweep);
        s_backupB.set(b->m_sweep);
        a->advance(minTOI);
        b->advance(minTOI);
        minContact->update(m_contactManager.m_contactListener);
        minContact->m_flags &= ~PhContact::e_toiFlag;
        if (minContact->isSensor() || !minContact->isEnabled()) {
            a->m_sweep.set(s_backupA);
            b->m_sweep.set(s_backupB);
            a->synchronizeTransform();
            b->synchronizeTransform();
            continue;
        }
        if (!minContact->isTouching()) continue;

        growTOIIsland(a->getType() == PhBody::ph_dynamicBody ? a : b, minTOI);

        PhTimeStep& subStep = s_timestep;
        subStep.warmStarting = false;
        subStep.dt = (1 - minTOI) * step.dt;
        subStep.inv_dt = 1 / subStep.dt;
        subStep.dtRatio = 0;
        subStep.velocityIterations = step.velocityIterations;
        subStep.positionIterations = step.positionIterations;
        m_island.solveTOI(subStep);

        for (int32_t i = 0; i < m_island.m_bodyCount; ++i) {
            PhBody* body = m_island.m_bodies[i];
            body->m_flags &= ~PhBody::e_islandFlag;
            if (!body->isAwake() || body->getType() != PhBody::ph_dynamicBody) continue;
            body->synchronizeFixtures();
            for (PhContactEdge* ce = body->m_contactList; ce; ce = ce->next) {
                ce->contact->m_flags &= ~PhContact::e_toiFlag;
            }
        }
        for (int32_t i = 0; i < m_island.m_contactCount; ++i) {
            m_island.m_contacts[i]->m_flags &= ~(PhContact::e_islandFlag | PhContact::e_toiFlag);
        }
        for (int32_t i = 0; i < m_island.m_jointCount; ++i) m_island.m_joints[i]->m_islandFlag = false;
        m_contactManager.findNewContacts();
    }
}

// ---- queries ----

void PhWorld::queryAABB(const QueryCallback& callback, const PhAABB& aabb) {
    auto& bp = *m_contactManager.m_broadPhase;
    bp.query([&](collision::PhDynamicTreeNode* proxy) { return callback(fixtureOf(bp.getUserData(proxy))); }, aabb);
}

void PhWorld::queryShape(const QueryCallback& callback, const collision::shapes::PhShape& shape,
                         const PhTransform* transform) {
    PhTransform identity;
    identity.setIdentity();
    const PhTransform& xf = transform ? *transform : identity;
    PhAABB box;
    shape.computeAABB(box, xf);
    auto& bp = *m_contactManager.m_broadPhase;
    bp.query(
        [&](collision::PhDynamicTreeNode* proxy) {
            PhFixture* f = fixtureOf(bp.getUserData(proxy));
            if (!collision::shapes::PhShape::testOverlap(shape, xf, *f->getShape(), f->getBody()->getTransform())) {
                return true;
            }
            return callback(f);
        },
        box);
}

void PhWorld::queryPoint(const QueryCallback& callback, const PhVec2& point) {
    const double slop = PhSettings::ph_linearSlop;
    const PhAABB box(PhVec2(point.x - slop, point.y - slop), PhVec2(point.x + slop, point.y + slop));
    auto& bp = *m_contactManager.m_broadPhase;
    bp.query(
        [&](collision::PhDynamicTreeNode* proxy) {
            PhFixture* f = fixtureOf(bp.getUserData(proxy));
            if (!f->testPoint(point)) return true;
            return callback(f);
        },
        box);
}

void PhWorld::rayCast(const RayCastCallback& callback, const PhVec2& point1, const PhVec2& point2) {
    collision::PhRayCastOutput output;
    const collision::PhRayCastInput input(point1, point2, 1);
    auto& bp = *m_contactManager.m_broadPhase;
    bp.rayCast(
        [&](const collision::PhRayCastInput& subInput, collision::PhDynamicTreeNode* proxy) {
            PhFixture* f = fixtureOf(bp.getUserData(proxy));
            if (!f->rayCast(output, subInput)) return subInput.maxFraction;
            const double fr = output.fraction;
            const PhVec2 point((1 - fr) * point1.x + fr * point2.x, (1 - fr) * point1.y + fr * point2.y);
            return callback(f, point, output.normal, fr);
        },
        input);
}

PhFixture* PhWorld::rayCastOne(const PhVec2& point1, const PhVec2& point2) {
    PhFixture* result = nullptr;
    rayCast(
        [&](PhFixture* f, const PhVec2&, const PhVec2&, double fraction) {
            result = f;
            return fraction;
        },
        point1, point2);
    return result;
}

std::vector<PhFixture*> PhWorld::rayCastAll(const PhVec2& point1, const PhVec2& point2) {
    std::vector<PhFixture*> result;
    rayCast(
        [&](PhFixture* f, const PhVec2&, const PhVec2&, double) {
            result.push_back(f);
            return 1.0;
        },
        point1, point2);
    return result;
}

// ---- debug drawing ----

void PhWorld::drawDebugData() {
    if (!m_debugDraw) return;
    if (m_debugDraw->getSprite()) m_debugDraw->getSprite()->graphics()->clear();
    const int32_t flags = m_debugDraw->getFlags();
    common::PhColor color(0, 0, 0);
    if (flags & PhDebugDraw::e_shapeBit) {
        for (PhBody* b = m_bodyList; b; b = b->m_next) {
            for (PhFixture* f = b->m_fixtureList; f; f = f->m_next) {
                if (!b->isActive()) {
                    color.set(0.5, 0.5, 0.3);
                } else if (b->getType() == PhBody::ph_staticBody) {
                    color.set(0.5, 0.9, 0.5);
                } else if (b->getType() == PhBody::ph_kinematicBody) {
                    color.set(0.5, 0.5, 0.9);
                } else if (!b->isAwake()) {
                    color.set(0.6, 0.6, 0.6);
                } else {
                    color.set(0.9, 0.7, 0.7);
                }
                if (f->getShape()) drawShape(*f->getShape(), b->m_xf, color);
            }
        }
    }
    if (flags & PhDebugDraw::e_jointBit) {
        for (PhJoint* j = m_jointList; j; j = j->m_next) drawJoint(*j);
    }
    if (flags & PhDebugDraw::e_controllerBit) {
        for (controllers::PhController* c = m_controllerList; c; c = c->m_next) c->draw(*m_debugDraw);
    }
    if (flags & PhDebugDraw::e_pairBit) {
        color.set(0.3, 0.9, 0.9);
        for (PhContact* c = m_contactList; c; c = c->m_next) {
            m_debugDraw->drawSegment(c->getFixtureA()->getAABB().getCenter(), c->getFixtureB()->getAABB().getCenter(),
                                     color);
        }
    }
    if (flags & PhDebugDraw::e_aabbBit) {
        auto& bp = *m_contactManager.m_broadPhase;
        for (PhBody* b = m_bodyList; b; b = b->m_next) {
            if (!b->isActive()) continue;
            for (PhFixture* f = b->m_fixtureList; f; f = f->m_next) {
                if (!f->m_proxy) continue;
                const PhAABB& box = bp.getFatAABB(f->m_proxy);
                const std::vector<PhVec2> corners{box.lowerBound, PhVec2(box.upperBound.x, box.lowerBound.y),
                                                  box.upperBound, PhVec2(box.lowerBound.x, box.upperBound.y)};
                m_debugDraw->drawPolygon(corners, 4, color);
            }
        }
    }
    if (flags & PhDebugDraw::e_centerOfMassBit) {
        for (PhBody* b = m_bodyList; b; b = b->m_next) {
            const PhTransform xf(b->getWorldCenter(), b->m_xf.R);
            m_debugDraw->drawTransform(xf);
        }
    }
}

void PhWorld::drawShape(const collision::shapes::PhShape& shape, const PhTransform& xf, const common::PhColor& color) {
    if (!m_debugDraw) return;
    using collision::shapes::PhShape;
    switch (shape.getType()) {
    case PhShape::e_circleShape: {
        const auto& circle = static_cast<const collision::shapes::PhCircleShape&>(shape);
        m_debugDraw->drawSolidCircle(PhMath::mulX(xf, circle.m_p), circle.m_radius, xf.R.col1, color);
        break;
    }
    case PhShape::e_polygonShape: {
        const auto& poly = static_cast<const collision::shapes::PhPolygonShape&>(shape);
        std::vector<PhVec2> vertices;
        vertices.reserve(poly.getVertexCount());
        for (int32_t i = 0; i < poly.getVertexCount(); ++i) vertices.push_back(PhMath::mulX(xf, poly.getVertices()[i]));
        m_debugDraw->drawSolidPolygon(vertices, poly.getVertexCount(), color);
        break;
    }
    case PhShape::e_edgeShape: {
        const auto& edge = static_cast<const collision::shapes::PhEdgeShape&>(shape);
        m_debugDraw->drawSegment(PhMath::mulX(xf, edge.getVertex1()), PhMath::mulX(xf, edge.getVertex2()), color);
        break;
    }
    default:
        break;
    }
}

void PhWorld::drawJoint(const PhJoint& joint) {
    if (!m_debugDraw) return;
    static const common::PhColor s_jointColor(0.5, 0.8, 0.8);
    const PhBody* bodyA = joint.getBodyA();
    const PhBody* bodyB = joint.getBodyB();
    const PhVec2 p1 = joint.getAnchorA().value_or(PhVec2());
    const PhVec2 p2 = joint.getAnchorB().value_or(PhVec2());
    switch (joint.getType()) {
    case PhJoint::e_distanceJoint:
    case PhJoint::e_mouseJoint:
        m_debugDraw->drawSegment(p1, p2, s_jointColor);
        break;
    case PhJoint::e_pulleyJoint: {
        const auto& pulley = static_cast<const joints::PhPulleyJoint&>(joint);
        const PhVec2 s1 = pulley.getGroundAnchorA();
        const PhVec2 s2 = pulley.getGroundAnchorB();
        m_debugDraw->drawSegment(s1, p1, s_jointColor);
        m_debugDraw->drawSegment(s2, p2, s_jointColor);
        m_debugDraw->drawSegment(s1, s2, s_jointColor);
        break;
    }
    default:
        if (bodyA != m_groundBody) m_debugDraw->drawSegment(bodyA->m_xf.position, p1, s_jointColor);
        m_debugDraw->drawSegment(p1, p2, s_jointColor);
        if (bodyB != m_groundBody) m_debugDraw->drawSegment(bodyB->m_xf.position, p2, s_jointColor);
        break;
    }
}

void PhWorld::describe(rt::ClassBuilder<PhWorld>& c) {
    c.name("physics.dynamics.PhWorld")
        .field("m_flags", &PhWorld::m_flags)
        .field("m_bodyCount", &PhWorld::m_bodyCount)
        .field("m_contactCount", &PhWorld::m_contactCount)
        .field("m_jointCount", &PhWorld::m_jointCount)
        .field("m_allowSleep", &PhWorld::m_allowSleep)
        .field("m_inv_dt0", &PhWorld::m_inv_dt0)
        .staticField("m_warmStarting", &PhWorld::m_warmStarting)
        .staticField("m_continuousPhysics", &PhWorld::m_continuousPhysics)
        .method("getBodyCount", &PhWorld::getBodyCount)
        .method("getJointCount", &PhWorld::getJointCount)
        .method("getContactCount", &PhWorld::getContactCount)
        .method("getProxyCount", &PhWorld::getProxyCount)
        .method("isLocked", &PhWorld::isLocked)
        .method("step", &PhWorld::step)
        .method("clearForces", &PhWorld::clearForces)
        .method("validate", &PhWorld::validate)
        .method("drawDebugData", &PhWorld::drawDebugData);
}

} // namespace physics::dynamics
