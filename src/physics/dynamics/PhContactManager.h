#pragma once
#include "runtime/Object.h"
#include <memory>
#include "physics/collision/IBroadPhase.h"
#include "physics/collision/PhManifold.h"
#include "physics/dynamics/PhCallOutErrors.h"
#include "physics/dynamics/contacts/PhContactFactory.h"
#include "runtime/Dynamic.h"

namespace physics::dynamics {

class PhWorld;
class PhFixture;
class PhContactFilter;
class PhContactListener;
class PhContactImpulse;
namespace contacts {
class PhContact;
}

// Keeps a world's contacts in step with the broad phase: new pairs become contacts when the
// bodies and the filter allow, live contacts are updated once a step, stale ones destroyed.
class PhContactManager : public rt::Object {
public:
    PhWorld* m_world = nullptr;
    rt::Ref<collision::IBroadPhase> m_broadPhase;
    // Stay null and 0: the live contacts are listed and counted in the world.
    contacts::PhContact* m_contactList = nullptr;
    int32_t m_contactCount = 0;
    PhContactFilter* m_contactFilter;
    PhContactListener* m_contactListener;
    contacts::PhContactFactory m_contactFactory;
    rt::Dynamic m_allocator;
    // What a filter or listener given by name is held by while it is set: the two pointers above
    // are plain, for the step, and would otherwise outlive an object its caller dropped.
    rt::Ref<rt::Object> m_heldFilter;
    rt::Ref<rt::Object> m_heldListener;

    PhContactManager();
    PhContactManager(const PhContactManager&) = delete;
    PhContactManager& operator=(const PhContactManager&) = delete;

    // Sets the filter or listener (null for none); holder keeps it alive, or is null for one that
    // lives on its own (a static, or one whose owner outlives the world).
    void setContactFilter(PhContactFilter* filter, rt::Ref<rt::Object> holder = nullptr);
    void setContactListener(PhContactListener* listener, rt::Ref<rt::Object> holder = nullptr);

    // Each raises the first runtime error of its call-outs once it is done; a pair whose filter or
    // creation function raised gets no contact, and the others are paired all the same.
    void addPair(PhFixture* fixtureA, PhFixture* fixtureB);
    void findNewContacts();
    void destroy(contacts::PhContact* contact);
    void collide();
    // Updates the contact's manifold and tells the listener set now.
    void update(contacts::PhContact* contact);

    // The call-outs. Each reads the filter or listener as it is set now and holds it for the call,
    // so one replaced by an earlier call-out is never called again; a runtime error raised inside
    // is kept in m_errors for the operation to raise when it is done.
    bool filterAllows(PhFixture* fixtureA, PhFixture* fixtureB);
    void beginContact(contacts::PhContact* contact);
    void endContact(contacts::PhContact* contact);
    void preSolve(contacts::PhContact* contact, const collision::PhManifold& oldManifold);
    void postSolve(contacts::PhContact* contact, const PhContactImpulse& impulse);

    PhCallOutErrors m_errors;

private:
    static bool hasContact(PhFixture* fixtureA, PhFixture* fixtureB);
    // addPair without its own scope: for the pair search, which raises once it has reported them all.
    void pair(PhFixture* fixtureA, PhFixture* fixtureB);
    void destroyContact(contacts::PhContact* contact);
    rt::Ref<rt::Object> holdWorld() const;
    contacts::PhContact* walkOn(contacts::PhContact* next, bool lost = false) const;
    collision::IBroadPhase::PairCallback m_pairCallback;
};

} // namespace physics::dynamics
