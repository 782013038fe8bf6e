#pragma once
#include <cstdint>
#include "physics/collision/PhManifold.h"
#include "physics/collision/PhTOIInput.h"
#include "physics/common/math/PhSweep.h"
#include "physics/dynamics/contacts/PhContactEdge.h"
#include "runtime/Object.h"

namespace physics::collision {
class PhWorldManifold;
}
namespace physics::dynamics {
class PhFixture;
class PhContactListener;
} // namespace physics::dynamics

namespace physics::dynamics::contacts {

// One pair of fixtures whose broad-phase boxes overlap. The kinds supply evaluate, the narrow
// phase that fills the manifold.
class PhContact : public rt::Object {
public:
    static constexpr int32_t e_sensorFlag = 1;
    static constexpr int32_t e_continuousFlag = 2;
    static constexpr int32_t e_islandFlag = 4;
    static constexpr int32_t e_toiFlag = 8;
    static constexpr int32_t e_touchingFlag = 16;
    static constexpr int32_t e_enabledFlag = 32;
    static constexpr int32_t e_filterFlag = 64;

    static collision::PhTOIInput s_input;

    int32_t m_flags = 0;
    PhContact* m_prev = nullptr;
    PhContact* m_next = nullptr;
    PhContactEdge m_nodeA;
    PhContactEdge m_nodeB;
    PhFixture* m_fixtureA = nullptr;
    PhFixture* m_fixtureB = nullptr;
    // Swapped with m_oldManifold at every update; the pointers keep that swap a cheap one.
    collision::PhManifold* m_manifold = &m_manifolds[0];
    collision::PhManifold* m_oldManifold = &m_manifolds[1];
    double m_toi = 0;
    int32_t key = 0;
    // The fixtures' shape types at reset: the factory pools by them even after a fixture is gone.
    int32_t m_typeA = -1;
    int32_t m_typeB = -1;
    // Set once a factory hands the contact out: from then on it belongs to that factory's world
    // or pool, and no creation function may answer it as a new one.
    bool m_handedOut = false;
    // Whether it waits in its factory's pool, chained through m_next.
    bool m_pooled = false;

    PhContact() = default;
    PhContact(const PhContact&) = delete;
    PhContact& operator=(const PhContact&) = delete;
    ~PhContact() override = default;

    collision::PhManifold& getManifold() { return *m_manifold; }
    void getWorldManifold(collision::PhWorldManifold& worldManifold) const;
    bool isTouching() const { return has(e_touchingFlag); }
    bool isContinuous() const { return has(e_continuousFlag); }
    void setSensor(bool flag) { set(e_sensorFlag, flag); }
    bool isSensor() const { return has(e_sensorFlag); }
    void setEnabled(bool flag) { set(e_enabledFlag, flag); }
    bool isEnabled() const { return has(e_enabledFlag); }
    PhContact* getNext() const { return m_next; }
    PhFixture* getFixtureA() const { return m_fixtureA; }
    PhFixture* getFixtureB() const { return m_fixtureB; }
    void flagForFiltering() { m_flags |= e_filterFlag; }
    virtual void reset(PhFixture* fixtureA = nullptr, PhFixture* fixtureB = nullptr);
    // Holds the fixtures the contact links now (for a link made by name), or lets them go.
    void holdFixtures();
    void dropFixtures() {
        m_heldFixtureA = nullptr;
        m_heldFixtureB = nullptr;
    }
    void update(PhContactListener* listener);
    // The narrow phase of update, without the listener: answers whether it touched before.
    bool updateManifold();
    virtual void evaluate() {}
    double computeTOI(const common::math::PhSweep& sweepA, const common::math::PhSweep& sweepB);

    // The do-nothing destruction function shared by every kind.
    static void destroy(PhContact*, const rt::Dynamic&) {}

private:
    bool has(int32_t bit) const { return (m_flags & bit) == bit; }
    void set(int32_t bit, bool on) { m_flags = on ? (m_flags | bit) : (m_flags & ~bit); }
    void updateContinuous();
    collision::PhManifold m_manifolds[2];
    // The fixtures a by-name reset or factory linked this contact to, held while the link lasts;
    // the pool and the world's own contacts hold nothing (the world keeps their fixtures). Last,
    // so the fields the step reads keep their places.
    rt::Ref<PhFixture> m_heldFixtureA;
    rt::Ref<PhFixture> m_heldFixtureB;
};

} // namespace physics::dynamics::contacts
