#pragma once
#include <cstdint>
#include <memory>
#include "physics/collision/PhAABB.h"
#include "physics/collision/shapes/PhShape.h"
#include "physics/common/math/PhTransform.h"
#include "physics/dynamics/PhFilterData.h"
#include "runtime/Dynamic.h"
#include "runtime/Object.h"

namespace physics::collision {
class IBroadPhase;
class PhDynamicTreeNode;
class PhRayCastInput;
class PhRayCastOutput;
namespace shapes {
class PhMassData;
}
} // namespace physics::collision

namespace physics::dynamics {

class PhBody;
class PhFixtureDef;

// One shape on a body with the material values its contacts use. Owns a copy of the
// definition's shape and filter, and its broad-phase proxy while the body is active.
class PhFixture : public rt::Object {
public:
    static collision::PhAABB tempAABB1;
    static collision::PhAABB tempAABB2;

    // Declared for the record's shape; nothing writes or reads it.
    rt::Ref<collision::shapes::PhMassData> m_massData;
    collision::PhAABB m_aabb;
    double m_density = 0;
    PhFixture* m_next = nullptr;
    PhBody* m_body = nullptr;
    rt::Ref<collision::shapes::PhShape> m_shape;
    double m_friction = 0;
    double m_restitution = 0;
    collision::PhDynamicTreeNode* m_proxy = nullptr;
    // The broad phase m_proxy lives in: by name a proxy is moved or destroyed only through it.
    const collision::IBroadPhase* m_proxyTree = nullptr;
    PhFilterData m_filter;
    bool m_isSensor = false;
    rt::Dynamic m_userData;
    int32_t groupID = 3;
    // Position in the world's store of live fixtures.
    int32_t m_storeIndex = -1;
    // What a link made by name holds (after the fields the step reads, which keep their places).
    // The body create() by name linked this fixture to, held while the link lasts: nothing else
    // keeps it alive for a fixture that is in no body's list. The engine's own links hold nothing.
    rt::Ref<PhBody> m_heldBody;
    // The broad phase a proxy made by name lives in, seen weakly: nothing keeps it for the fixture
    // (it holds the fixture), and once it has gone another may live at its address.
    std::weak_ptr<const rt::Object> m_proxyTreeByName;

    // e_unknownShape once the fixture is destroyed.
    int32_t getType() const { return m_shape ? m_shape->getType() : collision::shapes::PhShape::e_unknownShape; }
    collision::shapes::PhShape* getShape() const { return m_shape.get(); }
    void setSensor(bool flag);
    bool isSensor() const { return m_isSensor; }
    void setFilterData(const PhFilterData& filter);
    // A fresh copy; changing it leaves the fixture alone.
    rt::Ref<PhFilterData> getFilterData() const { return m_filter.copy(); }
    PhBody* getBody() const { return m_body; }
    PhFixture* getNext() const { return m_next; }
    const rt::Dynamic& getUserData() const { return m_userData; }
    void SetUserData(const rt::Dynamic& data) { m_userData = data; }
    bool testPoint(const common::math::PhVec2& p) const;
    bool rayCast(collision::PhRayCastOutput& output, const collision::PhRayCastInput& input) const;
    // Fills data (a new record when null) from the shape at this fixture's density.
    rt::Ref<collision::shapes::PhMassData> getMassData(rt::Ref<collision::shapes::PhMassData> data = nullptr) const;
    void setDensity(double d) { m_density = d; }
    double getDensity() const { return m_density; }
    double getFriction() const { return m_friction; }
    void setFriction(double f) { m_friction = f; }
    double getRestitution() const { return m_restitution; }
    void setRestitution(double r) { m_restitution = r; }
    collision::PhAABB& getAABB() { return m_aabb; }
    void create(PhBody* body, const common::math::PhTransform& xf, const PhFixtureDef& def);
    void destroy() { m_shape = nullptr; }
    void createProxy(collision::IBroadPhase& broadPhase, const common::math::PhTransform& xf);
    void destroyProxy(collision::IBroadPhase& broadPhase);
    void synchronize(collision::IBroadPhase& broadPhase, const common::math::PhTransform& xf1,
                     const common::math::PhTransform& xf2);

    static void describe(rt::ClassBuilder<PhFixture>& c);
};

} // namespace physics::dynamics
