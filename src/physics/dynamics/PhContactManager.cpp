#include "physics/dynamics/PhContactManager.h"

#include "physics/collision/PhDynamicTreeBroadPhase.h"
#include "physics/dynamics/PhBody.h"
#include "physics/dynamics/PhContactFilter.h"
#include "physics/dynamics/PhContactListener.h"
#include "physics/dynamics/PhFixture.h"
#include "physics/dynamics/PhWorld.h"
#include "physics/dynamics/contacts/PhContact.h"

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
    m_pairCallback = [this](const rt::Dynamic& a, const rt::Dynamic& b) { addPair(fixtureOf(a), fixtureOf(b)); };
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

void PhContactManager::addPair(PhFixture* fixtureA, PhFixture* fixtureB) {
    PhBody* bodyA = fixtureA->getBody();
    PhBody* bodyB = fixtureB->getBody();
    if (bodyA == bodyB) return;
    if (hasContact(fixtureA, fixtureB)) return;
    if (!bodyB->shouldCollide(*bodyA)) return;
    if (m_contactFilter && !m_contactFilter->shouldCollide(fixtureA, fixtureB)) return;
    PhContact* c = m_contactFactory.create(fixtureA, fixtureB);
    if (!c) return;
    fixtureA = c->getFixtureA();
    fixtureB = c->getFixtureB();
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
    // phase is held.
    const rt::Ref<collision::IBroadPhase> broadPhase = m_broadPhase;
    PhWorld::ScopedLock lock(m_world);
    broadPhase->updatePairs(m_pairCallback);
}

void PhContactManager::destroy(PhContact* c) {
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

    if (c->isTouching() && m_contactListener) m_contactListener->endContact(c);
    // A destruction function given by name runs while the caller walks a list of contacts.
    PhWorld::ScopedLock lock(m_world);
    m_contactFactory.destroy(c);
}

void PhContactManager::collide() {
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
            if (!bodyB->shouldCollide(*bodyA) ||
                (m_contactFilter && !m_contactFilter->shouldCollide(fixtureA, fixtureB))) {
                PhContact* next = c->getNext();
                destroy(c);
                c = next;
                continue;
            }
            c->m_flags &= ~PhContact::e_filterFlag;
        }
        if (!m_broadPhase->testOverlap(fixtureA->m_proxy, fixtureB->m_proxy)) {
            PhContact* next = c->getNext();
            destroy(c);
            c = next;
            continue;
        }
        c->update(m_contactListener);
        c = c->getNext();
    }
}

} // namespace physics::dynamics
