#pragma once
#include "runtime/Object.h"
#include <memory>
#include "physics/collision/IBroadPhase.h"
#include "physics/dynamics/contacts/PhContactFactory.h"
#include "runtime/Dynamic.h"

namespace physics::dynamics {

class PhWorld;
class PhFixture;
class PhContactFilter;
class PhContactListener;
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

    void addPair(PhFixture* fixtureA, PhFixture* fixtureB);
    void findNewContacts();
    void destroy(contacts::PhContact* contact);
    void collide();

private:
    static bool hasContact(PhFixture* fixtureA, PhFixture* fixtureB);
    collision::IBroadPhase::PairCallback m_pairCallback;
};

} // namespace physics::dynamics
