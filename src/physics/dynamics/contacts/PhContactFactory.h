#pragma once
#include "runtime/Object.h"
#include <array>
#include <memory>
#include <vector>
#include "physics/collision/shapes/PhShape.h"
#include "physics/dynamics/contacts/PhContactRegister.h"
#include "runtime/Dynamic.h"

namespace physics::dynamics {
class PhFixture;
}

namespace physics::dynamics::contacts {

// Makes a contact of the right kind for a pair of fixtures and keeps destroyed contacts for
// reuse. It owns every contact it ever made, so a pooled contact is never freed under a caller.
class PhContactFactory : public rt::Object {
public:
    static constexpr int32_t N = collision::shapes::PhShape::e_shapeTypeCount;
    // Both orders of a pair share one register.
    std::array<std::array<PhContactRegister*, N>, N> m_registers{};
    rt::Dynamic m_allocator;

    // The object this one lives inside: by-name handles to it and its members keep that owner alive.
    const rt::Object* m_owner = nullptr;

    explicit PhContactFactory(const rt::Dynamic& allocator = rt::Dynamic());
    PhContactFactory(const PhContactFactory&) = delete;
    PhContactFactory& operator=(const PhContactFactory&) = delete;

    void addType(std::function<rt::Ref<PhContact>(const rt::Dynamic&)> createFcn,
                 std::function<void(PhContact*, const rt::Dynamic&)> destroyFcn, int32_t type1, int32_t type2);
    void initializeRegisters();
    // Null when no kind exists for the two shape types (two edges). A contact the creation function
    // answers that is not a new one of the pair's kind is refused with the runtime's error.
    PhContact* create(PhFixture* fixtureA, PhFixture* fixtureB);
    // Pools the contact; its links to fixtures and bodies are cut, since they may go before it is
    // used again, while its own records stay readable.
    void destroy(PhContact* contact);
    // Whether this factory made the contact, and whether it waits in a pool now (walks; by name only).
    bool made(const PhContact* contact) const;
    bool pooled(const PhContact* contact) const;
    // Cuts every contact's links to fixtures and other contacts; for a world that goes away while
    // some of its contacts are still held.
    void detachAll();

private:
    // Fails naming create unless c is a new contact of the kind for fixture types typeA and typeB.
    void refuseUnlessNew(const PhContact* c, int32_t typeA, int32_t typeB) const;
    std::vector<std::unique_ptr<PhContactRegister>> m_ownedRegisters;
    std::vector<rt::Ref<PhContact>> m_made;
};

} // namespace physics::dynamics::contacts
