#pragma once
#include <vector>
#include <cstdint>
#include <functional>
#include "physics/common/math/PhMath.h"
#include "physics/common/math/PhSweep.h"
#include "physics/common/math/PhTransform.h"
#include "physics/common/math/PhVec2.h"
#include "runtime/Dynamic.h"
#include "runtime/Object.h"

namespace physics::collision::shapes {
class PhShape;
class PhMassData;
class PhEdgeShape;
} // namespace physics::collision::shapes
namespace physics::dynamics::contacts {
class PhContactEdge;
}
namespace physics::dynamics::joints {
class PhJointEdge;
}
namespace physics::dynamics::controllers {
class PhControllerEdge;
}

namespace physics::dynamics {

class PhWorld;
class PhFixture;
class PhFixtureDef;
class PhBodyDef;

// A rigid body of a world. Made only by PhWorld::createBody; a body that outlives its world (held by
// name) is detached, with no world, and its structural operations do nothing. The solver, the island and the
// contacts read and write the fields directly, so they are part of the interface.
class PhBody : public rt::Object {
public:
    static constexpr int32_t e_islandFlag = 1;
    static constexpr int32_t e_awakeFlag = 2;
    static constexpr int32_t e_allowSleepFlag = 4;
    static constexpr int32_t e_bulletFlag = 8;
    static constexpr int32_t e_fixedRotationFlag = 16;
    static constexpr int32_t e_activeFlag = 32;
    static constexpr int32_t e_ignoreGravityFlag = 128;
    static constexpr int32_t e_alwaysActiveFlag = 256;
    static constexpr int32_t e_pausedFlag = 512;

    static constexpr int32_t ph_staticBody = 0;
    static constexpr int32_t ph_kinematicBody = 1;
    static constexpr int32_t ph_dynamicBody = 2;

    static common::math::PhTransform s_xf1;

    int32_t m_flags = 0;
    int32_t m_type = ph_staticBody;
    int32_t m_islandIndex = 0;
    // Where the contact solver keeps this body's velocity while it solves; checked against the
    // solver's own list, so a stale value is harmless.
    int32_t m_solverIndex = -1;
    common::math::PhTransform m_xf;
    common::math::PhSweep m_sweep;
    common::math::PhVec2 m_linearVelocity;
    double m_angularVelocity = 0;
    common::math::PhVec2 m_force;
    double m_torque = 0;
    PhWorld* m_world = nullptr;
    PhBody* m_prev = nullptr;
    PhBody* m_next = nullptr;
    PhFixture* m_fixtureList = nullptr;
    int32_t m_fixtureCount = 0;
    controllers::PhControllerEdge* m_controllerList = nullptr;
    int32_t m_controllerCount = 0;
    joints::PhJointEdge* m_jointList = nullptr;
    contacts::PhContactEdge* m_contactList = nullptr;
    double m_mass = 0;
    double m_invMass = 0;
    double m_I = 0;
    double m_invI = 0;
    double m_inertiaScale = 1;
    double m_linearDamping = 0;
    double m_angularDamping = 0;
    double m_sleepTime = 0;
    rt::Dynamic m_userData;
    int32_t groupID = 3;
    common::math::PhVec2 origin;
    common::math::PhVec2 size;
    // Position in the world's store of live bodies.
    int32_t m_storeIndex = -1;
    // Set while the world destroys the body, so a listener cannot start it a second time.
    bool m_dying = false;

    PhBody() = default;
    PhBody(const PhBodyDef& def, PhWorld* world);
    PhBody(const PhBody&) = delete;
    PhBody& operator=(const PhBody&) = delete;
    // Leaves every controller that still holds it, so no controller keeps an edge to freed memory.
    ~PhBody() override;

    // Links two consecutive edges of a chain; returns s2's direction angle for the next pair.
    static double connectEdges(const rt::Ref<collision::shapes::PhEdgeShape>& s1,
                               const rt::Ref<collision::shapes::PhEdgeShape>& s2, double angle1);

    // Null while the world is locked or with no world; a definition without a shape fails.
    rt::Ref<PhFixture> createFixture(const PhFixtureDef& def);
    rt::Ref<PhFixture> createFixture2(const rt::Ref<collision::shapes::PhShape>& shape, double density = 0);
    void DestroyFixture(PhFixture* fixture);

    void setPositionAndAngle(const common::math::PhVec2& position, double angle);
    void setPositionFast(const common::math::PhVec2& position);
    void setTransform(const common::math::PhTransform& xf);
    common::math::PhTransform& getTransform() { return m_xf; }
    common::math::PhVec2& getPosition() { return m_xf.position; }
    void setPosition(const common::math::PhVec2& position);
    double getAngle() const { return m_sweep.a; }
    void setAngle(double angle);
    common::math::PhVec2& getWorldCenter() { return m_sweep.c; }
    common::math::PhVec2& getLocalCenter() { return m_sweep.localCenter; }
    void setLinearVelocity(const common::math::PhVec2& v);
    common::math::PhVec2& getLinearVelocity() { return m_linearVelocity; }
    void setAngularVelocity(double w);
    double getAngularVelocity() const { return m_angularVelocity; }
    rt::Ref<PhBodyDef> getDefinition() const;
    void applyForce(const common::math::PhVec2& force, const common::math::PhVec2& point);
    void applyTorque(double torque);
    void applyImpulse(const common::math::PhVec2& impulse, const common::math::PhVec2& point);
    rt::Ref<PhBody> split(const std::function<bool(PhFixture*)>& callback);
    void merge(PhBody& other);
    double getMass() const { return m_mass; }
    double getInertia() const { return m_I; }
    void getMassData(collision::shapes::PhMassData& data) const;
    void setMassData(const collision::shapes::PhMassData& data);
    void resetMassData();
    common::math::PhVec2 getWorldPoint(const common::math::PhVec2& p) const;
    common::math::PhVec2 getWorldVector(const common::math::PhVec2& v) const;
    common::math::PhVec2 getLocalPoint(const common::math::PhVec2& p) const;
    common::math::PhVec2 getLocalVector(const common::math::PhVec2& v) const;
    common::math::PhVec2 getLinearVelocityFromWorldPoint(const common::math::PhVec2& p) const;
    common::math::PhVec2 getLinearVelocityFromLocalPoint(const common::math::PhVec2& p) const;
    double getLinearDamping() const { return m_linearDamping; }
    void setLinearDamping(double d) { m_linearDamping = d; }
    double getAngularDamping() const { return m_angularDamping; }
    void setAngularDamping(double d) { m_angularDamping = d; }
    void setType(int32_t type);
    int32_t getType() const { return m_type; }
    void setBullet(bool flag) { setFlag(e_bulletFlag, flag); }
    bool isBullet() const { return hasFlag(e_bulletFlag); }
    void setSleepingAllowed(bool flag);
    void setAwake(bool flag);
    bool isAwake() const { return hasFlag(e_awakeFlag); }
    void setFixedRotation(bool flag);
    bool isFixedRotation() const { return hasFlag(e_fixedRotationFlag); }
    void setActive(bool flag);
    bool isActive() const { return hasFlag(e_activeFlag); }
    bool isSleepingAllowed() const { return hasFlag(e_allowSleepFlag); }
    PhFixture* getFixtureList() const { return m_fixtureList; }
    joints::PhJointEdge* getJointList() const { return m_jointList; }
    controllers::PhControllerEdge* getControllerList() const { return m_controllerList; }
    contacts::PhContactEdge* getContactList() const { return m_contactList; }
    PhBody* getNext() const { return m_next; }
    const rt::Dynamic& getUserData() const { return m_userData; }
    void setUserData(const rt::Dynamic& data) { m_userData = data; }
    PhWorld* getWorld() const { return m_world; }
    void setFriction(double friction);
    void setBounciness(double restitution);
    void setPaused(bool flag) { setFlag(e_pausedFlag, flag); }
    bool isPaused() const { return hasFlag(e_pausedFlag); }
    void setIgnoreGravity(bool flag) { setFlag(e_ignoreGravityFlag, flag); }
    bool isIgnoringGravity() const { return hasFlag(e_ignoreGravityFlag); }
    void setAlwaysActive(bool flag) { setFlag(e_alwaysActiveFlag, flag); }
    bool isAlwaysActive() const { return hasFlag(e_alwaysActiveFlag); }
    void synchronizeFixtures();
    // The transform from the sweep's end; inline as the position solver calls it per contact.
    void synchronizeTransform() {
        m_xf.R.set(m_sweep.a);
        m_xf.position = m_sweep.c - common::math::PhMath::mulMV(m_xf.R, m_sweep.localCenter);
    }
    bool shouldCollide(const PhBody& other) const;
    void advance(double t);

    static void describe(rt::ClassBuilder<PhBody>& c);

private:
    bool hasFlag(int32_t bit) const { return (m_flags & bit) == bit; }
    void setFlag(int32_t bit, bool on) { m_flags = on ? (m_flags | bit) : (m_flags & ~bit); }
    void placeCenter(const common::math::PhVec2& localCenter);
    void linkFixture(PhFixture* f);
    // Destroys each contact of this body with a fixture that picks(fixture) answers true for.
    template <class Picks>
    void destroyContacts(Picks picks);
    // Moves these fixtures of this body to another body of its world, ending their contacts first.
    void moveFixtures(PhBody& to, const std::vector<rt::Ref<PhFixture>>& moving);
    rt::Ref<rt::Object> holdWorld() const;
};

} // namespace physics::dynamics
