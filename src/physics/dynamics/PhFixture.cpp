#include "physics/dynamics/PhFixture.h"

#include "physics/collision/IBroadPhase.h"
#include "physics/collision/shapes/PhMassData.h"
#include "physics/dynamics/PhBody.h"
#include "physics/dynamics/PhFixtureDef.h"
#include "physics/dynamics/contacts/PhContact.h"
#include "physics/collision/PhAABBObject.h"
#include "physics/collision/PhDynamicTreeNode.h"
#include "physics/collision/PhRayCastInput.h"
#include "physics/collision/PhRayCastOutput.h"
#include "physics/common/math/PhTransformObject.h"
#include "physics/common/math/PhVec2Object.h"
#include "physics/dynamics/PhByName.h"
#include "runtime/ByNameError.h"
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
    m_proxyTree = &broadPhase;
}

void PhFixture::destroyProxy(collision::IBroadPhase& broadPhase) {
    if (!m_proxy) return;
    broadPhase.destroyProxy(m_proxy);
    m_proxy = nullptr;
    m_proxyTree = nullptr;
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

namespace {

collision::IBroadPhase& broadPhaseArg(const rt::Args& a, const char* routine) {
    auto* broadPhase = byname::crossed<collision::IBroadPhase>(a, 0);
    if (!broadPhase) rt::argumentError(routine, 1);
    return *broadPhase;
}

// A fixture by name may be one made empty or one whose body or world is gone: what needs the shape
// (and the body) fails naming the routine instead of reading nothing. Its body is a plain pointer
// that create() by name may have set, so it is checked (alive, and a body) before it is followed.
bool bodyAlive(const PhFixture& f) { return rt::liveAs<PhBody>(f.m_body) != nullptr; }

const PhFixture& placed(const PhFixture& f, bool needsBody, const char* routine) {
    if (!f.m_shape || (needsBody && !bodyAlive(f))) {
        throw rt::TextError(std::string(routine) + ": the fixture has no " + (f.m_shape ? "body" : "shape"));
    }
    return f;
}

// What walks the body's contacts needs the body alive, and a body; without one there are no
// contacts to tell.
PhFixture& withBodyOrNone(PhFixture& f) {
    if (f.m_body && !bodyAlive(f)) {
        f.m_body = nullptr;
        f.m_heldBody = nullptr;
    }
    return f;
}

// A fixture off a body has a proxy only from createProxy by name; once that broad phase has gone,
// the proxy went with it, though another broad phase may live at its address now.
PhFixture& withLiveProxy(PhFixture& f) {
    if (!f.m_proxy || f.m_body) return f;
    const rt::Object* tree = f.m_proxyTree;
    if (f.m_proxyTreeByName.lock().get() != tree) {
        f.m_proxy = nullptr;
        f.m_proxyTree = nullptr;
        f.m_proxyTreeByName.reset();
    }
    return f;
}

// A proxy is moved or destroyed only through the broad phase it lives in, and a fixture on a body
// gets its proxy from its body.
collision::IBroadPhase& proxyTree(PhFixture& f, const rt::Args& a, const char* routine) {
    collision::IBroadPhase& broadPhase = broadPhaseArg(a, routine);
    withLiveProxy(f);
    if (f.m_proxy && f.m_proxyTree != &broadPhase) {
        throw rt::TextError(std::string(routine) + ": the fixture's proxy is in another broad phase");
    }
    return broadPhase;
}

rt::Dynamic sharedBox(const rt::Ref<collision::PhAABB>& box) { return rt::toDynamic(box); }

} // namespace

void PhFixture::describe(rt::ClassBuilder<PhFixture>& c) {
    using namespace byname;
    using collision::PhAABB;
    c.name("physics.dynamics.PhFixture")
        .owner([](PhFixture& f) { return worldOfBody(f.m_body); })
        .staticProperty("tempAABB1", [] { return sharedBox(rt::Ref<PhAABB>(rt::Ref<PhAABB>(), &tempAABB1)); })
        .staticProperty("tempAABB2", [] { return sharedBox(rt::Ref<PhAABB>(rt::Ref<PhAABB>(), &tempAABB2)); })
        .field("m_massData", &PhFixture::m_massData)
        .property(
            "m_aabb", [](PhFixture& f) { return sharedBox(sharedMember(f, &f.m_aabb)); },
            [](PhFixture& f, const rt::Dynamic& v) {
                if (auto box = rt::fromDynamic<rt::Ref<PhAABB>>(v)) f.m_aabb = *box;
            })
        .field("m_density", &PhFixture::m_density)
        .field("m_next", &PhFixture::m_next)
        .field("m_body", &PhFixture::m_body)
        // The broad phase and the contacts of a fixture on a body read its shape by its kind.
        .property("m_shape", [](PhFixture& f) { return rt::toDynamic(f.m_shape); },
                  [](PhFixture& f, const rt::Dynamic& v) {
                      if (f.m_body || withLiveProxy(f).m_proxy) {
                          throw rt::TextError("PhFixture.m_shape: the fixture is on a body");
                      }
                      f.m_shape = rt::fromDynamic<rt::Ref<collision::shapes::PhShape>>(v);
                  })
        .field("m_friction", &PhFixture::m_friction)
        .field("m_restitution", &PhFixture::m_restitution)
        .property(
            "m_filter", [](PhFixture& f) { return member(f, &f.m_filter); },
            [](PhFixture& f, const rt::Dynamic& v) {
                if (auto filter = v.objectAs<PhFilterData>()) f.m_filter = *filter;
            })
        .field("m_proxy", &PhFixture::m_proxy)
        .field("m_isSensor", &PhFixture::m_isSensor)
        .field("m_userData", &PhFixture::m_userData)
        .field("groupID", &PhFixture::groupID)
        .method("getType", &PhFixture::getType)
        .method("getShape", &PhFixture::getShape)
        .rawMethod("setSensor",
                   [](PhFixture& f, const rt::Args& a) {
                       withBodyOrNone(f).setSensor(flag(a, 0));
                       return rt::Dynamic();
                   })
        .method("isSensor", &PhFixture::isSensor)
        .rawMethod("setFilterData",
                   [](PhFixture& f, const rt::Args& a) {
                       withBodyOrNone(f).setFilterData(required<PhFilterData>(a, 0, "PhFixture.setFilterData"));
                       return rt::Dynamic();
                   })
        .method("getFilterData", &PhFixture::getFilterData)
        .method("getBody", &PhFixture::getBody)
        .method("getNext", &PhFixture::getNext)
        .method("getUserData", &PhFixture::getUserData)
        .method("SetUserData", &PhFixture::SetUserData)
        .rawMethod("testPoint",
                   [](PhFixture& f, const rt::Args& a) {
                       return rt::Dynamic(placed(f, true, "PhFixture.testPoint").testPoint(value<PhVec2>(a, 0)));
                   })
        .rawMethod("rayCast",
                   [](PhFixture& f, const rt::Args& a) {
                       return rt::Dynamic(placed(f, true, "PhFixture.rayCast").rayCast(required<collision::PhRayCastOutput>(a, 0, "PhFixture.rayCast"),
                                                    required<collision::PhRayCastInput>(a, 1, "PhFixture.rayCast")));
                   })
        .rawMethod("getMassData",
                   [](PhFixture& f, const rt::Args& a) {
                       return rt::toDynamic(placed(f, false, "PhFixture.getMassData")
                                                .getMassData(value<rt::Ref<collision::shapes::PhMassData>>(a, 0)));
                   })
        .method("setDensity", &PhFixture::setDensity)
        .method("getDensity", &PhFixture::getDensity)
        .method("getFriction", &PhFixture::getFriction)
        .method("setFriction", &PhFixture::setFriction)
        .method("getRestitution", &PhFixture::getRestitution)
        .method("setRestitution", &PhFixture::setRestitution)
        .rawMethod("getAABB", [](PhFixture& f, const rt::Args&) { return sharedBox(sharedMember(f, &f.m_aabb)); })
        .rawMethod("create",
                   [](PhFixture& f, const rt::Args& a) {
                       if (withLiveProxy(f).m_proxy) throw rt::TextError("PhFixture.create: the fixture has a proxy");
                       if (f.m_body) throw rt::TextError("PhFixture.create: the fixture is on a body");
                       rt::Ref<PhBody> body = a.empty() ? nullptr : a[0].objectAs<PhBody>();
                       f.create(body.get(), value<PhTransform>(a, 1), required<PhFixtureDef>(a, 2, "PhFixture.create"));
                       // The fixture is in no body's list, so nothing else keeps its body for it.
                       f.m_heldBody = std::move(body);
                       return rt::Dynamic();
                   })
        // A fixture with a proxy is in a broad phase whose pairs read its shape; one on a body
        // (an inactive body's have no proxy) gets a proxy and mass from its shape later.
        .rawMethod("destroy",
                   [](PhFixture& f, const rt::Args&) {
                       if (withLiveProxy(f).m_proxy) throw rt::TextError("PhFixture.destroy: the fixture has a proxy");
                       if (f.m_body) throw rt::TextError("PhFixture.destroy: the fixture is on a body");
                       f.destroy();
                       return rt::Dynamic();
                   })
        .rawMethod("createProxy",
                   [](PhFixture& f, const rt::Args& a) {
                       placed(f, false, "PhFixture.createProxy");
                       if (withLiveProxy(f).m_proxy) {
                           throw rt::TextError("PhFixture.createProxy: the fixture has a proxy");
                       }
                       if (f.m_body) throw rt::TextError("PhFixture.createProxy: the fixture's body keeps its proxy");
                       collision::IBroadPhase& broadPhase = broadPhaseArg(a, "PhFixture.createProxy");
                       if (broadPhase.m_owner) {
                           rt::memberError("PhFixture.createProxy",
                                           "the broad phase is a world's: only its bodies' fixtures have proxies there");
                       }
                       f.createProxy(broadPhase, value<PhTransform>(a, 1));
                       f.m_proxyTreeByName = broadPhase.weak_from_this();
                       return rt::Dynamic();
                   })
        .rawMethod("destroyProxy",
                   [](PhFixture& f, const rt::Args& a) {
                       if (f.m_body) throw rt::TextError("PhFixture.destroyProxy: the fixture's body keeps its proxy");
                       f.destroyProxy(proxyTree(f, a, "PhFixture.destroyProxy"));
                       return rt::Dynamic();
                   })
        .rawMethod("synchronize", [](PhFixture& f, const rt::Args& a) {
            placed(f, false, "PhFixture.synchronize");
            f.synchronize(proxyTree(f, a, "PhFixture.synchronize"), value<PhTransform>(a, 1),
                          value<PhTransform>(a, 2));
            return rt::Dynamic();
        })
        // Inside a step: reads, the fixture's user data
        .runsLocked({"getType", "getShape", "isSensor", "getFilterData", "getBody", "getNext", "getUserData",
                     "SetUserData", "testPoint", "rayCast", "getMassData", "getDensity", "getFriction",
                     "getRestitution", "getAABB", "m_userData"})
        // and its settings: a sensor or filter change flags its contacts, which the step takes up
        // at their next update; none ends there.
        .runsLocked({"setSensor", "setFilterData", "setDensity", "setFriction", "setRestitution", "groupID"});
}

} // namespace physics::dynamics
