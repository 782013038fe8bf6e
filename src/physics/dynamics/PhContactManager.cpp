#include "physics/dynamics/PhContactManager.h"

#include "physics/collision/PhDynamicTreeBroadPhase.h"
#include "physics/dynamics/PhBody.h"
#include "physics/dynamics/PhContactFilter.h"
#include "physics/dynamics/PhContactListener.h"
#include "physics/dynamics/PhFixture.h"
#include "physics/dynamics/PhWorld.h"
#include "physics/dynamics/contacts/PhContact.h"
#include "runtime/TextError.h"

namespace physics::dynamics {

using contacts::PhContact;
using contacts::PhContactEdge;

namespace {
// The broad phase's user data of a proxy is its fixture.
PhFixture* fixtureOf(const rt::Dynamic& userData) { return static_cast<PhFixture*>(userData.object().get()); }

void unlinkEdge(PhContactEdge& node, PhContactEdge*& head) {
    if (node.prev) node.prev->next = node.next;
    if (node.next) node.next->prev = node.prev;
    if (&node == head) head = node.next;
}
} // namespace

PhContactManager::PhContactManager()
    : m_broadPhase(std::make_shared<collision::PhDynamicTreeBroadPhase>()),
      m_contactFilter(&PhContactFilter::ph_defaultFilter),
      m_contactListener(&PhContactListener::ph_defaultListener) {
    m_pairCallback = [this](const rt::Dynamic& a, const rt::Dynamic& b) { pair(fixtureOf(a), fixtureOf(b)); };
}

void PhContactManager::setContactFilter(PhContactFilter* filter, rt::Ref<rt::Object> holder) {
    m_contactFilter = filter;
    m_heldFilter = std::move(holder);
}

void PhContactManager::setContactListener(PhContactListener* listener, rt::Ref<rt::Object> holder) {
    m_contactListener = listener;
    m_heldListener = std::move(holder);
}

bool PhContactManager::hasContact(PhFixture* fixtureA, PhFixture* fixtureB) {
    PhBody* bodyA = fixtureA->getBody();
    for (PhContactEdge* e = fixtureB->getBody()->getContactList(); e; e = e->next) {
        if (e->other != bodyA) continue;
        PhFixture* fA = e->contact->getFixtureA();
        PhFixture* fB = e->contact->getFixtureB();
        if ((fA == fixtureA && fB == fixtureB) || (fA == fixtureB && fB == fixtureA)) return true;
    }
    return false;
}

rt::Ref<rt::Object> PhContactManager::holdWorld() const {
    return m_world ? m_world->weak_from_this().lock() : nullptr;
}

bool PhContactManager::filterAllows(PhFixture* fixtureA, PhFixture* fixtureB) {
    PhContactFilter* filter = m_contactFilter;
    if (!filter) return true;
    const rt::Ref<rt::Object> held = m_heldFilter;
    try {
        return filter->shouldCollide(fixtureA, fixtureB);
    } catch (...) {
        // A filter that cannot answer lets the pair go.
        m_errors.keep();
        return false;
    }
}

void PhContactManager::beginContact(PhContact* c) {
    PhContactListener* listener = m_contactListener;
    if (!listener) return;
    const rt::Ref<rt::Object> held = m_heldListener;
    try {
        listener->beginContact(c);
    } catch (...) {
        m_errors.keep();
    }
}

void PhContactManager::endContact(PhContact* c) {
    PhContactListener* listener = m_contactListener;
    if (!listener) return;
    const rt::Ref<rt::Object> held = m_heldListener;
    try {
        listener->endContact(c);
    } catch (...) {
        m_errors.keep();
    }
}

void PhContactManager::preSolve(PhContact* c, const collision::PhManifold& oldManifold) {
    PhContactListener* listener = m_contactListener;
    if (!listener) return;
    const rt::Ref<rt::Object> held = m_heldListener;
    try {
        listener->preSolve(c, oldManifold);
    } catch (...) {
        m_errors.keep();
    }
}

void PhContactManager::postSolve(PhContact* c, const PhContactImpulse& impulse) {
    PhContactListener* listener = m_contactListener;
    if (!listener) return;
    const rt::Ref<rt::Object> held = m_heldListener;
    try {
        listener->postSolve(c, impulse);
    } catch (...) {
        m_errors.keep();
    }
}

void PhContactManager::update(PhContact* c) {
    const bool wasTouching = c->updateManifold();
    const bool touching = c->isTouching();
    if (!wasTouching && touching) beginContact(c);
    if (wasTouching && !touching) endContact(c);
    // A listener may have ended the contact (its body deactivated): it has no pair left to tell of.
    if (c->m_pooled || c->isSensor()) return;
    preSolve(c, *c->m_oldManifold);
}

void PhContactManager::addPair(PhFixture* fixtureA, PhFixture* fixtureB) {
    const rt::Ref<rt::Object> world = holdWorld();
    PhCallOutErrors::Scope errors(m_errors);
    pair(fixtureA, fixtureB);
    errors.finish();
}

void PhContactManager::pair(PhFixture* fixtureA, PhFixture* fixtureB) {
    // An earlier pair's call-out may have taken a fixture off its body or out of the broad phase.
    if (!fixtureA || !fixtureB || !fixtureA->m_proxy || !fixtureB->m_proxy) return;
    PhBody* bodyA = fixtureA->getBody();
    PhBody* bodyB = fixtureB->getBody();
    if (!bodyA || !bodyB || bodyA == bodyB) return;
    if (hasContact(fixtureA, fixtureB)) return;
    if (!bodyB->shouldCollide(*bodyA)) return;
    if (!filterAllows(fixtureA, fixtureB)) return;
    PhContact* c = nullptr;
    try {
        c = m_contactFactory.create(fixtureA, fixtureB);
    } catch (...) {
        // A refused answer skips this pair alone.
        m_errors.keep();
        return;
    }
    if (!c) return;
    fixtureA = c->getFixtureA();
    fixtureB = c->getFixtureB();
    // The filter and the creation function may run anything: the pair must still be one to link.
    if (!fixtureA->m_proxy || !fixtureB->m_proxy || !fixtureA->m_body || !fixtureB->m_body ||
        fixtureA->m_body == fixtureB->m_body || hasContact(fixtureA, fixtureB)) {
        PhWorld::ScopedLock lock(m_world);
        try {
            m_contactFactory.destroy(c);
        } catch (...) {
            m_errors.keep();
        }
        return;
    }
    bodyA = fixtureA->m_body;
    bodyB = fixtureB->m_body;

    c->m_prev = nullptr;
    c->m_next = m_world->m_contactList;
    if (m_world->m_contactList) m_world->m_contactList->m_prev = c;
    m_world->m_contactList = c;

    c->m_nodeA.contact = c;
    c->m_nodeA.other = bodyB;
    c->m_nodeA.prev = nullptr;
    c->m_nodeA.next = bodyA->m_contactList;
    if (bodyA->m_contactList) bodyA->m_contactList->prev = &c->m_nodeA;
    bodyA->m_contactList = &c->m_nodeA;

    c->m_nodeB.contact = c;
    c->m_nodeB.other = bodyA;
    c->m_nodeB.prev = nullptr;
    c->m_nodeB.next = bodyB->m_contactList;
    if (bodyB->m_contactList) bodyB->m_contactList->prev = &c->m_nodeB;
    bodyB->m_contactList = &c->m_nodeB;

    ++m_world->m_contactCount;
}

void PhContactManager::findNewContacts() {
    // A filter or a creation function given by name may run anything: while the pairs are reported
    // the world is locked (no body, fixture or step may change what the walk reads), and the broad
    // phase and the world are held.
    const rt::Ref<rt::Object> world = holdWorld();
    const rt::Ref<collision::IBroadPhase> broadPhase = m_broadPhase;
    PhCallOutErrors::Scope errors(m_errors);
    {
        PhWorld::ScopedLock lock(m_world);
        broadPhase->updatePairs(m_pairCallback);
    }
    errors.finish();
}

void PhContactManager::destroy(PhContact* c) {
    const rt::Ref<rt::Object> world = holdWorld();
    PhCallOutErrors::Scope errors(m_errors);
    destroyContact(c);
    errors.finish();
}

void PhContactManager::destroyContact(PhContact* c) {
    PhBody* bodyA = c->getFixtureA()->getBody();
    PhBody* bodyB = c->getFixtureB()->getBody();
    // Unlinked before the listener hears of it, so a listener that destroys bodies cannot reach
    // this contact again through any list.
    if (c->m_prev) c->m_prev->m_next = c->m_next;
    if (c->m_next) c->m_next->m_prev = c->m_prev;
    if (c == m_world->m_contactList) m_world->m_contactList = c->m_next;
    unlinkEdge(c->m_nodeA, bodyA->m_contactList);
    unlinkEdge(c->m_nodeB, bodyB->m_contactList);
    --m_world->m_contactCount;

    if (c->isTouching()) endContact(c);
    // A destruction function given by name runs while the caller walks a list of contacts.
    PhWorld::ScopedLock lock(m_world);
    try {
        m_contactFactory.destroy(c);
    } catch (...) {
        m_errors.keep();
    }
}

// A call-out may end contacts (a body deactivated): the walk goes on from the list's head when the
// contact it would go to is pooled, which updates a few contacts twice rather than walk the pool.
PhContact* PhContactManager::walkOn(PhContact* next, bool lost) const {
    if (lost || (next && next->m_pooled)) return m_world->m_contactList;
    return next;
}

void PhContactManager::collide() {
    const rt::Ref<rt::Object> world = holdWorld();
    PhCallOutErrors::Scope errors(m_errors);
    PhContact* c = m_world->m_contactList;
    while (c) {
        PhFixture* fixtureA = c->getFixtureA();
        PhFixture* fixtureB = c->getFixtureB();
        PhBody* bodyA = fixtureA->getBody();
        PhBody* bodyB = fixtureB->getBody();
        if (!bodyA->isAwake() && !bodyB->isAwake()) {
            c = c->getNext();
            continue;
        }
        if (c->m_flags & PhContact::e_filterFlag) {
            if (!bodyB->shouldCollide(*bodyA) || !filterAllows(fixtureA, fixtureB)) {
                PhContact* next = c->getNext();
                destroyContact(c);
                c = walkOn(next);
                continue;
            }
            c->m_flags &= ~PhContact::e_filterFlag;
        }
        if (!m_broadPhase->testOverlap(fixtureA->m_proxy, fixtureB->m_proxy)) {
            PhContact* next = c->getNext();
            destroyContact(c);
            c = walkOn(next);
            continue;
        }
        update(c);
        c = walkOn(c->m_pooled ? nullptr : c->getNext(), c->m_pooled);
    }
    errors.finish();
}

} // namespace physics::dynamics
