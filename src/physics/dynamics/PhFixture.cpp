#include "physics/dynamics/PhFixture.h"

#include "physics/collision/IBroadPhase.h"
#include "physics/collision/shapes/PhMassData.h"
#include "physics/dynamics/PhBody.h"
#include "physics/dynamics/PhFixtureDef.h"
#include "physics/dynamics/contacts/PhContact.h"
#include "physics/common/math/PhVec2Object.h"
#include "runtime/ClassBuilder.h"

namespace physics::dynamics {

using common::math::PhTransform;
using common::math::PhVec2;

collision::PhAABB PhFixture::tempAABB1;
collision::PhAABB PhFixture::tempAABB2;

void PhFixture::create(PhBody* body, const PhTransform&, const PhFixtureDef& def) {
    m_userData = def.userData;
    m_friction = def.friction;
    m_restitution = def.restitution;
    m_body = body;
    m_next = nullptr;
    m_filter = def.filter;
    m_isSensor = def.isSensor;
    m_shape = def.shape ? def.shape->copy() : nullptr;
    m_density = def.density;
    groupID = def.groupID;
}

void PhFixture::createProxy(collision::IBroadPhase& broadPhase, const PhTransform& xf) {
    m_shape->computeAABB(m_aabb, xf);
    m_proxy = broadPhase.createProxy(m_aabb, rt::Dynamic(selfRef<PhFixture>()));
}

void PhFixture::destroyProxy(collision::IBroadPhase& broadPhase) {
    if (!m_proxy) return;
    broadPhase.destroyProxy(m_proxy);
    m_proxy = nullptr;
}

void PhFixture::synchronize(collision::IBroadPhase& broadPhase, const PhTransform& xf1, const PhTransform& xf2) {
    if (!m_proxy) return;
    m_shape->computeAABB(tempAABB1, xf1);
    m_shape->computeAABB(tempAABB2, xf2);
    m_aabb.combine(tempAABB1, tempAABB2);
    broadPhase.moveProxy(m_proxy, m_aabb, xf2.position - xf1.position);
}

void PhFixture::setSensor(bool flag) {
    if (flag == m_isSensor) return;
    m_isSensor = flag;
    if (!m_body) return;
    for (auto* e = m_body->getContactList(); e; e = e->next) {
        auto* c = e->contact;
        PhFixture* a = c->getFixtureA();
        PhFixture* b = c->getFixtureB();
        if (a == this || b == this) c->setSensor(a->isSensor() || b->isSensor());
    }
}

void PhFixture::setFilterData(const PhFilterData& filter) {
    m_filter = filter;
    if (!m_body) return;
    for (auto* e = m_body->getContactList(); e; e = e->next) {
        auto* c = e->contact;
        if (c->getFixtureA() == this || c->getFixtureB() == this) c->flagForFiltering();
    }
}

bool PhFixture::testPoint(const PhVec2& p) const { return m_shape->testPoint(m_body->getTransform(), p); }

bool PhFixture::rayCast(collision::PhRayCastOutput& output, const collision::PhRayCastInput& input) const {
    return m_shape->rayCast(output, input, m_body->getTransform());
}

rt::Ref<collision::shapes::PhMassData> PhFixture::getMassData(rt::Ref<collision::shapes::PhMassData> data) const {
    if (!data) data = std::make_shared<collision::shapes::PhMassData>();
    m_shape->computeMass(*data, m_density);
    return data;
}

void PhFixture::describe(rt::ClassBuilder<PhFixture>& c) {
    c.name("physics.dynamics.PhFixture")
        .field("m_density", &PhFixture::m_density)
        .field("m_shape", &PhFixture::m_shape)
        .field("m_friction", &PhFixture::m_friction)
        .field("m_restitution", &PhFixture::m_restitution)
        .field("m_isSensor", &PhFixture::m_isSensor)
        .field("m_userData", &PhFixture::m_userData)
        .field("groupID", &PhFixture::groupID)
        .method("getType", &PhFixture::getType)
        .method("isSensor", &PhFixture::isSensor)
        .method("setSensor", &PhFixture::setSensor)
        .method("getFilterData", &PhFixture::getFilterData)
        .method("getUserData", &PhFixture::getUserData)
        .method("SetUserData", &PhFixture::SetUserData)
        .method("getDensity", &PhFixture::getDensity)
        .method("setDensity", &PhFixture::setDensity)
        .method("getFriction", &PhFixture::getFriction)
        .method("setFriction", &PhFixture::setFriction)
        .method("getRestitution", &PhFixture::getRestitution)
        .method("setRestitution", &PhFixture::setRestitution)
        .method("testPoint", &PhFixture::testPoint);
}

} // namespace physics::dynamics
