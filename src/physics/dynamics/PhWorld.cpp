// PhWorld's object store: construction, the body, joint and controller lists and the objects
// they keep alive, and the world's settings.
#include "physics/dynamics/PhWorld.h"

#include "physics/collision/IBroadPhase.h"
#include "physics/collision/PhAABBObject.h"
#include "physics/dynamics/PhBody.h"
#include "physics/dynamics/PhBodyDef.h"
#include "physics/dynamics/PhDebugDraw.h"
#include "physics/dynamics/PhDestructionListener.h"
#include "physics/dynamics/PhFixture.h"
#include "physics/dynamics/contacts/PhContact.h"
#include "physics/dynamics/controllers/PhController.h"
#include "physics/dynamics/joints/PhJoint.h"
#include "physics/dynamics/joints/PhGearJointDef.h"
#include "physics/dynamics/joints/PhJointDef.h"
#include "physics/common/math/PhSweepObject.h"
#include "physics/common/math/PhTransformObject.h"
#include "physics/common/math/PhVec2Object.h"
#include "physics/dynamics/PhByName.h"
#include "physics/dynamics/PhContactFilter.h"
#include "physics/dynamics/PhContactListener.h"
#include "physics/collision/shapes/PhShape.h"
#include "runtime/ByNameError.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Convert.h"
#include "runtime/TextError.h"

namespace physics::dynamics {

using common::math::PhVec2;
using contacts::PhContact;
using contacts::PhContactEdge;
using joints::PhJoint;
using joints::PhJointEdge;

common::math::PhTransform PhWorld::s_xf;
std::vector<PhBody*> PhWorld::s_queue;
common::PhColor PhWorld::s_jointColor(0.5, 0.8, 0.8);
bool PhWorld::m_warmStarting = true;
bool PhWorld::m_continuousPhysics = false;

PhWorld::PhWorld(const PhVec2& gravity, bool doSleep)
    : m_gravity(std::make_shared<common::math::PhVec2Object>(gravity)) {
    init(doSleep);
}

PhWorld::PhWorld(rt::Ref<common::math::PhVec2Object> gravity, bool doSleep) : m_gravity(std::move(gravity)) {
    if (!m_gravity) m_gravity = std::make_shared<common::math::PhVec2Object>();
    init(doSleep);
}

namespace {

void detachBody(PhBody& b) {
    b.m_world = nullptr;
    b.m_prev = b.m_next = nullptr;
    b.m_fixtureList = nullptr;
    b.m_fixtureCount = 0;
    // Controllers of other worlds (or of none) let go of their edges here; this world's own were
    // cleared first.
    while (controllers::PhControllerEdge* e = b.m_controllerList) {
        if (!e->controller) {
            b.m_controllerList = e->nextController;
            continue;
        }
        e->controller->removeEdge(e);
    }
    b.m_controllerList = nullptr;
    b.m_controllerCount = 0;
    b.m_jointList = nullptr;
    b.m_contactList = nullptr;
}

void detachFixture(PhFixture& f) {
    f.m_body = nullptr;
    f.m_heldBody = nullptr;
    f.m_next = nullptr;
    f.m_proxy = nullptr;
    f.m_proxyTree = nullptr;
}

void detachJoint(PhJoint& j) {
    j.m_prev = j.m_next = nullptr;
    j.m_bodyA = j.m_bodyB = nullptr;
    j.m_heldBodyA = j.m_heldBodyB = nullptr;
    for (PhJointEdge* e : {&j.m_edgeA, &j.m_edgeB}) *e = PhJointEdge();
}

void detachController(controllers::PhController& c) {
    c.clear();
    c.m_world = nullptr;
    c.m_prev = c.m_next = nullptr;
    c.m_storeIndex = -1;
}

} // namespace

// Objects of this world that are held elsewhere (by name) outlive it: their links into the world are
// cut, so they read as detached instead of pointing into freed memory.
PhWorld::~PhWorld() {
    for (const auto& c : m_controllers) detachController(*c);
    for (const auto& j : m_joints) detachJoint(*j);
    for (const auto& f : m_fixtures) detachFixture(*f);
    for (const auto& b : m_bodies) detachBody(*b);
    for (const auto& o : m_retired) {
        if (auto* c = dynamic_cast<controllers::PhController*>(o.get())) detachController(*c);
        if (auto* j = dynamic_cast<PhJoint*>(o.get())) detachJoint(*j);
        if (auto* f = dynamic_cast<PhFixture*>(o.get())) detachFixture(*f);
        if (auto* b = dynamic_cast<PhBody*>(o.get())) detachBody(*b);
    }
    m_contactManager.m_contactFactory.detachAll();
    // The broad phase may be held by name and outlive the world: it is nobody's from here on.
    m_contactManager.m_broadPhase->setOwner(nullptr);
    // The queue is shared by every world: none of these bodies may be read from it again.
    s_queue.clear();
}

// Objects destroyed since the last step go now. One that someone still holds loses its links into
// the world, which may free their targets from here on: it reads as detached instead.
void PhWorld::releaseRetired() {
    for (const auto& o : m_retired) {
        if (o.use_count() == 1) continue;
        if (auto* f = dynamic_cast<PhFixture*>(o.get())) {
            detachFixture(*f);
        } else if (auto* j = dynamic_cast<PhJoint*>(o.get())) {
            detachJoint(*j);
        }
    }
    m_retired.clear();
}

void PhWorld::setDestructionListener(PhDestructionListener* listener) {
    m_destructionListener = listener;
    m_heldDestructionListener = nullptr;
}

void PhWorld::holdDestructionListener(rt::Ref<PhDestructionListener> listener) {
    m_destructionListener = listener.get();
    m_heldDestructionListener = std::move(listener);
}

void PhWorld::init(bool doSleep) {
    m_warmStarting = true;
    m_continuousPhysics = false;
    m_allowSleep = doSleep;
    m_inv_dt0 = 0;
    m_flags = 0;
    m_contactManager.m_world = this;
    m_contactManager.m_broadPhase->setOwner(this);
    m_contactManager.m_contactFactory.m_owner = this;
    m_contactSolver.m_owner = this;
    m_island.m_owner = this;
    m_groundBody = createBody(PhBodyDef()).get();
}

template <class T>
void PhWorld::storeAdd(std::vector<rt::Ref<T>>& store, const rt::Ref<T>& object) {
    store.push_back(object);
    object->m_storeIndex = static_cast<int32_t>(store.size()) - 1;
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

void PhWorld::setContactFilter(PhContactFilter* filter) { m_contactManager.setContactFilter(filter); }

void PhWorld::setContactListener(PhContactListener* listener) { m_contactManager.setContactListener(listener); }

void PhWorld::setBroadPhase(rt::Ref<collision::IBroadPhase> broadPhase) {
    rt::Ref<collision::IBroadPhase> old = std::move(m_contactManager.m_broadPhase);
    m_contactManager.m_broadPhase = std::move(broadPhase);
    old->setOwner(nullptr);
    m_contactManager.m_broadPhase->setOwner(this);
    for (PhBody* b = m_bodyList; b; b = b->m_next) {
        for (PhFixture* f = b->m_fixtureList; f; f = f->m_next) {
            if (!f->m_proxy) continue;
            f->m_proxy = m_contactManager.m_broadPhase->createProxy(old->getFatAABB(f->m_proxy), f->selfRef<PhFixture>());
            f->m_proxyTree = m_contactManager.m_broadPhase.get();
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
    // Stored before it is linked: a store that cannot grow (memory run out) leaves nothing linked
    // to a body that is then freed.
    storeAdd(m_bodies, b);
    b->m_prev = nullptr;
    b->m_next = m_bodyList;
    if (m_bodyList) m_bodyList->m_prev = b.get();
    m_bodyList = b.get();
    ++m_bodyCount;
    return b;
}

void PhWorld::sayGoodbye(PhFixture* f) {
    PhDestructionListener* listener = m_destructionListener;
    if (!listener) return;
    // Held for the call: the listener may set another one, which lets this one go.
    const rt::Ref<rt::Object> held = listener->weak_from_this().lock();
    try {
        listener->sayGoodbyeFixture(f);
    } catch (...) {
        m_contactManager.m_errors.keep();
    }
}

void PhWorld::sayGoodbye(PhJoint* j) {
    PhDestructionListener* listener = m_destructionListener;
    if (!listener) return;
    const rt::Ref<rt::Object> held = listener->weak_from_this().lock();
    try {
        listener->sayGoodbyeJoint(j);
    } catch (...) {
        m_contactManager.m_errors.keep();
    }
}

void PhWorld::destroyBody(PhBody* b) {
    if (isLocked() || !b || b->m_world != this || b->m_storeIndex < 0 || b->m_dying) return;
    // A listener may let go of the last hold on this world.
    const rt::Ref<rt::Object> self = weak_from_this().lock();
    PhCallOutErrors& errors = m_contactManager.m_errors;
    PhCallOutErrors::Scope scope(errors);
    // From here on nothing links to the body (no joint, fixture or contact is made on it).
    b->m_dying = true;
    // Always take the current head: a listener called on the way may destroy more of these.
    while (PhJointEdge* je = b->m_jointList) {
        sayGoodbye(je->joint);
        if (b->m_jointList != je) continue;
        destroyJoint(je->joint);
        // A joint this world would not destroy is still cut from the body, so the loop ends.
        if (b->m_jointList == je) {
            b->m_jointList = je->next;
            if (je->next) je->next->prev = nullptr;
            je->prev = je->next = nullptr;
        }
    }
    for (auto* edge = b->m_controllerList; edge;) {
        auto* next = edge->nextController;
        edge->controller->removeBody(b);
        edge = next;
    }
    bool contactRaised = false;
    while (PhContactEdge* ce = b->m_contactList) {
        // Unlinked before its call-outs run: the loop ends whatever they raise.
        PhContact* c = ce->contact;
        try {
            m_contactManager.destroy(c);
        } catch (...) {
            errors.keep();
            contactRaised = true;
        }
    }
    if (contactRaised) {
        // The body stays whole (its fixtures, without joints or contacts) and may be destroyed again.
        b->m_dying = false;
        scope.finish();
    }
    // Past here (and past a destruction listener's error at a joint) it goes whole whatever a
    // listener raises, and then the first error.
    for (PhFixture* f = b->m_fixtureList; f;) {
        PhFixture* next = f->m_next;
        sayGoodbye(f);
        // Read after the call: the listener may have given the world another broad phase.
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
    // Out of the world: it may outlive it, and nothing may add to the world through it any more.
    // Its m_prev and m_next stay, so a caller walking the list can go on from it.
    b->m_world = nullptr;
    scope.finish();
}

void PhWorld::flagContactsBetween(PhBody* bodyA, PhBody* bodyB) {
    for (PhContactEdge* e = bodyB->getContactList(); e; e = e->next) {
        if (e->other == bodyA) e->contact->flagForFiltering();
    }
}

bool PhWorld::owns(const PhBody* b) const {
    // A body being destroyed has passed its joint and controller loops: nothing may link to it.
    return b && b->m_world == this && !b->m_dying && b->m_storeIndex >= 0 &&
           b->m_storeIndex < static_cast<int32_t>(m_bodies.size()) && m_bodies[b->m_storeIndex].get() == b;
}

bool PhWorld::owns(const PhJoint* j) const {
    return j && j->m_storeIndex >= 0 && j->m_storeIndex < static_cast<int32_t>(m_joints.size()) &&
           m_joints[j->m_storeIndex].get() == j;
}

// Edges linked into a destroyed body, one being destroyed, or another world's, would outlive it
// there; so would a gear's, whose bodies are those of the joints it couples.
const char* PhWorld::refusedLinks(const joints::PhJointDef& def) const {
    if ((def.bodyA && !owns(def.bodyA.get())) || (def.bodyB && !owns(def.bodyB.get()))) {
        return "a body of the definition is not one of this world's";
    }
    if (def.type != PhJoint::e_gearJoint) return nullptr;
    const auto* gear = dynamic_cast<const joints::PhGearJointDef*>(&def);
    if (!gear) return nullptr; // refused as a wrong definition when made
    for (const PhJoint* j : {gear->joint1.get(), gear->joint2.get()}) {
        if (!j) continue; // refused as a bad definition when made
        if (!owns(j) || !owns(j->m_bodyA) || !owns(j->m_bodyB)) return "a joint the gear couples is not one of this world's";
    }
    return nullptr;
}

const char* PhWorld::refusedLinks(const controllers::PhController& c) const {
    for (const controllers::PhControllerEdge* e = c.m_bodyList; e; e = e->nextBody) {
        if (!owns(e->body)) return "a body of the controller is not one of this world's";
    }
    return nullptr;
}

rt::Ref<PhJoint> PhWorld::createJoint(const joints::PhJointDef& def) {
    if (refusedLinks(def)) return nullptr;
    rt::Ref<PhJoint> j = PhJoint::create(def, rt::Dynamic());
    // A kind without a joint class, or a definition without both bodies, makes no joint.
    if (!j || !j->m_bodyA || !j->m_bodyB) return nullptr;
    // Whatever kind it is, it links only this world's bodies.
    if (!owns(j->m_bodyA) || !owns(j->m_bodyB)) return nullptr;
    // Stored before it is linked, as a body is.
    storeAdd(m_joints, j);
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
    return j;
}

void PhWorld::destroyJoint(PhJoint* j) {
    // Only a joint of this world's store: another world's would corrupt both lists and counts.
    if (!j || j->m_storeIndex < 0 || j->m_storeIndex >= static_cast<int32_t>(m_joints.size()) ||
        m_joints[j->m_storeIndex].get() != j) {
        return;
    }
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
    if (!c) rt::argumentError("PhWorld.addController", 1);
    // Linked twice, the list would loop; linked into two worlds, both lists would break.
    if (c->m_world && c->m_world != this) throw rt::TextError("Controller can only be a member of one world");
    if (c->m_world == this && (c.get() == m_controllerList || c->m_prev)) return c;
    if (const char* reason = refusedLinks(*c)) rt::memberError("PhWorld.addController", reason);
    c->m_next = m_controllerList;
    c->m_prev = nullptr;
    if (m_controllerList) m_controllerList->m_prev = c.get();
    m_controllerList = c.get();
    c->m_world = this;
    m_controllerCount = rt::addInt(m_controllerCount, 1);
    // Held for the world's life: a removed controller keeps edges in its bodies' lists.
    const int32_t index = c->m_storeIndex;
    if (index < 0 || index >= static_cast<int32_t>(m_controllers.size()) || m_controllers[index] != c) {
        storeAdd(m_controllers, c);
    }
    return c;
}

rt::Ref<controllers::PhController> PhWorld::createController(const rt::Ref<controllers::PhController>& c) {
    if (!c) rt::argumentError("PhWorld.createController", 1);
    if (c->m_world && c->m_world != this) throw rt::TextError("Controller can only be a member of one world");
    return addController(c);
}

void PhWorld::removeController(controllers::PhController* c) {
    if (!c || c->m_world != this || (c != m_controllerList && !c->m_prev)) return; // not in the list
    if (c->m_prev) c->m_prev->m_next = c->m_next;
    if (c->m_next) c->m_next->m_prev = c->m_prev;
    if (c == m_controllerList) m_controllerList = c->m_next;
    c->m_prev = nullptr;
    m_controllerCount = rt::addInt(m_controllerCount, -1);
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

namespace {

rt::Ref<common::math::PhVec2Object> gravityArg(const rt::Dynamic& v, const char* routine) {
    auto gravity = v.objectAs<common::math::PhVec2Object>();
    if (!gravity) rt::argumentError(routine, 1);
    return gravity;
}

} // namespace

void PhWorld::describe(rt::ClassBuilder<PhWorld>& c) {
    using namespace byname;
    using collision::shapes::PhShape;
    using common::math::PhTransformObject;
    c.name("physics.dynamics.PhWorld")
        .factory([](const rt::Args& a) {
            return std::make_shared<PhWorld>(a.empty() ? nullptr : a[0].objectAs<common::math::PhVec2Object>(),
                                             flag(a, 1));
        })
        // Its own members walk the world itself; a world on the stack is its own owner, held by none.
        .owner([](PhWorld& w) {
            rt::Ref<rt::Object> held = w.weak_from_this().lock();
            return held ? held : rt::Ref<rt::Object>(rt::Ref<rt::Object>(), &w);
        })
        .lock(&worldLocked, &setWorldLocked, lockedReason)
        .property("s_stack", [](PhWorld& w) { return listOf(w.s_stack, w.s_stack.size()); })
        .field("m_aabb", &PhWorld::m_aabb)
        // Reads the lock with the flags; a write keeps the lock as it is and a new fixture's pairs to find.
        .property("m_flags", [](PhWorld& w) { return rt::Dynamic(w.m_flags | (w.isLocked() ? e_locked : 0)); },
                  [](PhWorld& w, const rt::Dynamic& v) {
                      w.m_flags = (rt::toInt(v) & ~e_locked) | (w.m_flags & e_newFixture);
                  })
        .property("m_contactManager", [](PhWorld& w) { return member(w, &w.m_contactManager); })
        .property("m_contactSolver", [](PhWorld& w) { return member(w, &w.m_contactSolver); })
        .property("m_island", [](PhWorld& w) { return member(w, &w.m_island); })
        .field("m_bodyList", &PhWorld::m_bodyList)
        .field("m_jointList", &PhWorld::m_jointList)
        .field("m_contactList", &PhWorld::m_contactList)
        // The step sizes its island from these counts: they are the world's own bookkeeping.
        .property("m_bodyCount", [](PhWorld& w) { return rt::Dynamic(w.m_bodyCount); },
                  refusedWrite("PhWorld.m_bodyCount"))
        .property("m_contactCount", [](PhWorld& w) { return rt::Dynamic(w.m_contactCount); },
                  refusedWrite("PhWorld.m_contactCount"))
        .property("m_jointCount", [](PhWorld& w) { return rt::Dynamic(w.m_jointCount); },
                  refusedWrite("PhWorld.m_jointCount"))
        .field("m_controllerList", &PhWorld::m_controllerList)
        .field("m_controllerCount", &PhWorld::m_controllerCount)
        // The step reads the gravity vector: it is replaced, never taken away.
        .property("m_gravity", [](PhWorld& w) { return rt::toDynamic(w.m_gravity); },
                  [](PhWorld& w, const rt::Dynamic& v) { w.setGravity(gravityArg(v, "PhWorld.m_gravity")); })
        .field("m_allowSleep", &PhWorld::m_allowSleep)
        .field("m_groundBody", &PhWorld::m_groundBody)
        .field("m_destructionListener", &PhWorld::m_destructionListener)
        .field("m_debugDraw", &PhWorld::m_debugDraw)
        .field("m_inv_dt0", &PhWorld::m_inv_dt0)
        // The time-of-impact queue belongs to each world here, so it is reached through the world.
        // Class-wide: the queue of the last time-of-impact search of any world.
        .staticProperty("s_queue", [] { return listOf(s_queue, s_queue.size()); })
        .staticProperty("s_timestep2", [] { return staticObject(s_timestep2); })
        .staticField("s_xf", &PhWorld::s_xf)
        .staticField("s_backupA", &PhWorld::s_backupA)
        .staticField("s_backupB", &PhWorld::s_backupB)
        .staticProperty("s_timestep", [] { return staticObject(s_timestep); })
        .staticProperty("s_jointColor", [] { return staticObject(s_jointColor); })
        .staticField("m_warmStarting", &PhWorld::m_warmStarting)
        .staticField("m_continuousPhysics", &PhWorld::m_continuousPhysics)
        .staticField("e_newFixture", &PhWorld::e_newFixture)
        .staticField("e_locked", &PhWorld::e_locked)
        // What is set by name is held while it is set; null sets none.
        .rawMethod("setDestructionListener",
                   [](PhWorld& w, const rt::Args& a) {
                       rt::Ref<rt::Object> held;
                       interfaceArg<PhDestructionListener>(a, 0, "PhWorld.setDestructionListener", held);
                       w.holdDestructionListener(std::static_pointer_cast<PhDestructionListener>(held));
                       return rt::Dynamic();
                   })
        .rawMethod("setContactFilter",
                   [](PhWorld& w, const rt::Args& a) {
                       rt::Ref<rt::Object> held;
                       auto* filter = interfaceArg<PhContactFilter>(a, 0, "PhWorld.setContactFilter", held);
                       w.m_contactManager.setContactFilter(filter, std::move(held));
                       return rt::Dynamic();
                   })
        .rawMethod("setContactListener",
                   [](PhWorld& w, const rt::Args& a) {
                       rt::Ref<rt::Object> held;
                       auto* listener = interfaceArg<PhContactListener>(a, 0, "PhWorld.setContactListener", held);
                       w.m_contactManager.setContactListener(listener, std::move(held));
                       return rt::Dynamic();
                   })
        .method("setDebugDraw", &PhWorld::setDebugDraw)
        .rawMethod("setBroadPhase",
                   [](PhWorld& w, const rt::Args& a) {
                       auto broadPhase = value<rt::Ref<collision::IBroadPhase>>(a, 0);
                       if (!broadPhase) rt::argumentError("PhWorld.setBroadPhase", 1);
                       // The step reads every proxy of the world's broad phase as one of its fixtures.
                       if (broadPhase == w.m_contactManager.m_broadPhase) return rt::Dynamic();
                       const char* routine = "PhWorld.setBroadPhase";
                       if (broadPhase->m_owner) rt::memberError(routine, "the broad phase is another world's");
                       if (!broadPhase->isEmpty()) rt::memberError(routine, "the broad phase has proxies");
                       w.setBroadPhase(std::move(broadPhase));
                       return rt::Dynamic();
                   })
        .method("validate", &PhWorld::validate)
        .method("getProxyCount", &PhWorld::getProxyCount)
        .rawMethod("createBody",
                   [](PhWorld& w, const rt::Args& a) {
                       return rt::toDynamic(w.createBody(required<PhBodyDef>(a, 0, "PhWorld.createBody")));
                   })
        .method("destroyBody", &PhWorld::destroyBody)
        .rawMethod("createJoint",
                   [](PhWorld& w, const rt::Args& a) {
                       const char* routine = "PhWorld.createJoint";
                       const joints::PhJointDef& def = required<joints::PhJointDef>(a, 0, routine);
                       if (const char* reason = w.refusedLinks(def)) rt::memberError(routine, reason);
                       return rt::toDynamic(w.createJoint(def));
                   })
        .method("destroyJoint", &PhWorld::destroyJoint)
        .method("addController", &PhWorld::addController)
        .method("removeController", &PhWorld::removeController)
        .method("createController", &PhWorld::createController)
        .method("destroyController", &PhWorld::destroyController)
        .rawMethod("setWarmStarting",
                   [](PhWorld&, const rt::Args& a) {
                       setWarmStarting(flag(a, 0));
                       return rt::Dynamic();
                   })
        .rawMethod("setContinuousPhysics",
                   [](PhWorld&, const rt::Args& a) {
                       setContinuousPhysics(flag(a, 0));
                       return rt::Dynamic();
                   })
        .method("getBodyCount", &PhWorld::getBodyCount)
        .method("getJointCount", &PhWorld::getJointCount)
        .method("getContactCount", &PhWorld::getContactCount)
        .rawMethod("setGravity",
                   [](PhWorld& w, const rt::Args& a) {
                       w.setGravity(gravityArg(a.empty() ? rt::Dynamic() : a[0], "PhWorld.setGravity"));
                       return rt::Dynamic();
                   })
        .method("getGravity", &PhWorld::getGravity)
        .method("getGroundBody", &PhWorld::getGroundBody)
        .rawMethod("step",
                   [](PhWorld& w, const rt::Args& a) {
                       const char* routine = "PhWorld.step";
                       const int32_t velocityIterations = iterationsByName(value<int32_t>(a, 1), routine);
                       const int32_t positionIterations = iterationsByName(value<int32_t>(a, 2), routine);
                       w.step(number(a, 0), velocityIterations, positionIterations);
                       return rt::Dynamic();
                   })
        .method("clearForces", &PhWorld::clearForces)
        .method("drawDebugData", &PhWorld::drawDebugData)
        .rawMethod("queryAABB",
                   [](PhWorld& w, const rt::Args& a) {
                       auto box = value<rt::Ref<collision::PhAABB>>(a, 1);
                       if (!box) rt::argumentError("PhWorld.queryAABB", 2);
                       w.queryAABB(queryCallbackFor<PhFixture>(function(a, 0)), *box);
                       return rt::Dynamic();
                   })
        .rawMethod("queryShape",
                   [](PhWorld& w, const rt::Args& a) {
                       const PhShape& shape = required<PhShape>(a, 1, "PhWorld.queryShape");
                       PhTransformObject* xf = object<PhTransformObject>(a, 2);
                       w.queryShape(queryCallbackFor<PhFixture>(function(a, 0)), shape, xf ? &xf->value : nullptr);
                       return rt::Dynamic();
                   })
        .rawMethod("queryPoint",
                   [](PhWorld& w, const rt::Args& a) {
                       w.queryPoint(queryCallbackFor<PhFixture>(function(a, 0)), value<PhVec2>(a, 1));
                       return rt::Dynamic();
                   })
        .rawMethod("rayCast",
                   [](PhWorld& w, const rt::Args& a) {
                       rt::Function f = function(a, 0);
                       w.rayCast(
                           [f](PhFixture* fixture, const PhVec2& point, const PhVec2& normal, double fraction) {
                               return rt::toNumber(
                                   f({rt::toDynamic(fixture), rt::toDynamic(point), rt::toDynamic(normal), fraction}));
                           },
                           value<PhVec2>(a, 1), value<PhVec2>(a, 2));
                       return rt::Dynamic();
                   })
        .method("rayCastOne", &PhWorld::rayCastOne)
        .method("rayCastAll", &PhWorld::rayCastAll)
        .method("getBodyList", &PhWorld::getBodyList)
        .method("getJointList", &PhWorld::getJointList)
        .method("getContactList", &PhWorld::getContactList)
        .method("isLocked", &PhWorld::isLocked)
        .rawMethod("solve",
                   [](PhWorld& w, const rt::Args& a) {
                       const PhTimeStep& step = stepByName(required<PhTimeStep>(a, 0, "PhWorld.solve"), "PhWorld.solve");
                       // Locked as in a step: its listeners may not step the world or end what it walks.
                       ScopedLock lock(&w);
                       w.solve(step);
                       return rt::Dynamic();
                   })
        .rawMethod("solveTOI",
                   [](PhWorld& w, const rt::Args& a) {
                       const PhTimeStep& step =
                           stepByName(required<PhTimeStep>(a, 0, "PhWorld.solveTOI"), "PhWorld.solveTOI");
                       ScopedLock lock(&w);
                       w.solveTOI(step);
                       return rt::Dynamic();
                   })
        .rawMethod("drawJoint",
                   [](PhWorld& w, const rt::Args& a) {
                       PhJoint& j = required<PhJoint>(a, 0, "PhWorld.drawJoint");
                       if (!alive<PhBody>(j.m_bodyA) || !alive<PhBody>(j.m_bodyB)) {
                           throw rt::TextError("PhWorld.drawJoint: the joint has no bodies");
                       }
                       w.drawJoint(j);
                       return rt::Dynamic();
                   })
        .rawMethod("drawShape",
                   [](PhWorld& w, const rt::Args& a) {
                       w.drawShape(required<PhShape>(a, 0, "PhWorld.drawShape"),
                                   value<common::math::PhTransform>(a, 1),
                                   required<common::PhColor>(a, 2, "PhWorld.drawShape"));
                       return rt::Dynamic();
                   })
        .method("setScreenBounds", &PhWorld::setScreenBounds)
        .method("getScreenBounds", &PhWorld::getScreenBounds)
        // Inside a step: reads, queries, joints, controllers, settings and what the step calls.
        .runsLocked({"setDestructionListener", "setContactFilter", "setContactListener", "setDebugDraw", "validate",
                     "getProxyCount", "createJoint", "destroyJoint", "addController", "removeController",
                     "createController", "destroyController", "setWarmStarting", "setContinuousPhysics",
                     "getBodyCount", "getJointCount", "getContactCount", "setGravity", "getGravity",
                     "getGroundBody", "clearForces", "drawDebugData", "queryAABB", "queryShape", "queryPoint",
                     "rayCast", "rayCastOne", "rayCastAll", "getBodyList", "getJointList", "getContactList",
                     "isLocked", "drawJoint", "drawShape", "setScreenBounds", "getScreenBounds", "m_gravity",
                     "m_allowSleep", "m_destructionListener", "m_debugDraw", "m_aabb"});
}

} // namespace physics::dynamics
