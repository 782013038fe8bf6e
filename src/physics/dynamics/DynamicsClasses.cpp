#include "physics/dynamics/DynamicsClasses.h"

#include <array>
#include <string>
#include <vector>

#include "physics/collision/ClipVertex.h"
#include "physics/collision/ClipVertexObject.h"
#include "physics/collision/PhDynamicTreeBroadPhase.h"
#include "physics/collision/PhManifold.h"
#include "physics/collision/PhManifoldObject.h"
#include "physics/collision/PhTOIInput.h"
#include "physics/collision/PhWorldManifold.h"
#include "physics/collision/shapes/PhCircleShape.h"
#include "physics/collision/shapes/PhEdgeShape.h"
#include "physics/collision/shapes/PhPolygonShape.h"
#include "physics/common/math/PhMat22Object.h"
#include "physics/common/math/PhMath.h"
#include "physics/common/math/PhSweepObject.h"
#include "physics/common/math/PhTransformObject.h"
#include "physics/dynamics/PhBody.h"
#include "physics/dynamics/PhContactFilter.h"
#include "physics/dynamics/PhContactImpulse.h"
#include "physics/dynamics/PhContactListener.h"
#include "physics/dynamics/PhContactManager.h"
#include "physics/dynamics/PhDebugDraw.h"
#include "physics/dynamics/PhDestructionListener.h"
#include "physics/dynamics/PhEdgesByName.h"
#include "physics/dynamics/PhFixture.h"
#include "physics/dynamics/PhIsland.h"
#include "physics/dynamics/PhTimeStep.h"
#include "physics/dynamics/PhWorld.h"
#include "physics/dynamics/contacts/PhCircleContact.h"
#include "physics/dynamics/contacts/PhContactConstraint.h"
#include "physics/dynamics/contacts/PhContactConstraintPoint.h"
#include "physics/dynamics/contacts/PhContactFactory.h"
#include "physics/dynamics/contacts/PhContactRegister.h"
#include "physics/dynamics/contacts/PhContactSolver.h"
#include "physics/dynamics/contacts/PhEdgeAndCircleContact.h"
#include "physics/dynamics/contacts/PhPolyAndCircleContact.h"
#include "physics/dynamics/contacts/PhPolyAndEdgeContact.h"
#include "physics/dynamics/contacts/PhPolygonContact.h"
#include "physics/dynamics/contacts/PhPositionSolverManifold.h"
#include "physics/dynamics/controllers/PhController.h"
#include "physics/dynamics/controllers/PhControllerEdge.h"
#include "physics/dynamics/joints/PhJoint.h"
#include "runtime/ClassBuilder.h"

namespace physics::dynamics {

// Inside the by-name helpers' own namespace, so they are found without a using-directive
// that would carry into the next sources of a batch.
namespace byname {
namespace {

using common::math::PhMat22;
using common::math::PhMat22Object;
using common::math::PhMath;
using common::math::PhTransform;
using common::math::PhTransformObject;
using common::math::PhVec2;
using common::math::PhVec2Object;
using common::math::boxargs::out;
using contacts::PhContact;
using contacts::PhContactConstraint;
using contacts::PhContactConstraintPoint;
using contacts::PhContactEdge;
using contacts::PhContactFactory;
using contacts::PhContactRegister;
using contacts::PhContactSolver;
using contacts::PhPositionSolverManifold;
using controllers::PhController;
using controllers::PhControllerEdge;

// Manifolds are plain values inside their contact: by name they are the contact's own, kept
// alive by it, or null when the contact is not held by a shared owner.
rt::Dynamic manifoldOf(PhContact& k, collision::PhManifold* m) { return rt::toDynamic(sharedMember(k, m)); }


template <class T>
rt::ClassBuilder<T> classBuilder() {
    return rt::ClassBuilder<T>(*rt::classForType(typeid(T)));
}

// A contact-creation function by name: it gets the allocator and answers a contact.
rt::Dynamic createFunction(const std::function<rt::Ref<PhContact>(const rt::Dynamic&)>& fn) {
    if (!fn) return rt::Dynamic();
    return rt::Function([fn](const rt::Args& a) { return rt::toDynamic(fn(a.empty() ? rt::Dynamic() : a[0])); });
}

std::function<rt::Ref<PhContact>(const rt::Dynamic&)> createFunction(const rt::Function& f) {
    if (!f) return {};
    return [f](const rt::Dynamic& allocator) { return f({allocator}).objectAs<PhContact>(); };
}

rt::Dynamic destroyFunction(const std::function<void(PhContact*, const rt::Dynamic&)>& fn) {
    if (!fn) return rt::Dynamic();
    return rt::Function([fn](const rt::Args& a) {
        fn(object<PhContact>(a, 0), a.size() > 1 ? a[1] : rt::Dynamic());
        return rt::Dynamic();
    });
}

std::function<void(PhContact*, const rt::Dynamic&)> destroyFunction(const rt::Function& f) {
    if (!f) return {};
    return [f](PhContact* c, const rt::Dynamic& allocator) { f({rt::toDynamic(c), allocator}); };
}

// ---- time step, destruction listener ----

void registerTimeStep() {
    classBuilder<PhTimeStep>()
        .name("physics.dynamics.PhTimeStep")
        .field("dt", &PhTimeStep::dt)
        .field("inv_dt", &PhTimeStep::inv_dt)
        .field("dtRatio", &PhTimeStep::dtRatio)
        .field("velocityIterations", &PhTimeStep::velocityIterations)
        .field("positionIterations", &PhTimeStep::positionIterations)
        .field("warmStarting", &PhTimeStep::warmStarting)
        .rawMethod("set", [](PhTimeStep& s, const rt::Args& a) {
            s.set(required<PhTimeStep>(a, 0, "PhTimeStep.set"));
            return rt::Dynamic();
        });
    classBuilder<PhDestructionListener>()
        .name("physics.dynamics.PhDestructionListener")
        .method("sayGoodbyeJoint", &PhDestructionListener::sayGoodbyeJoint)
        .method("sayGoodbyeFixture", &PhDestructionListener::sayGoodbyeFixture);
}

// ---- contacts ----

// A contact by name may be a fresh one or one whose world is gone: what reads its fixtures fails
// naming the routine unless both are placed on bodies.
bool placedFixture(const PhFixture* f) { return f && f->m_body && f->m_shape; }

PhContact& placed(PhContact& k, const char* routine) {
    if (!placedFixture(k.m_fixtureA) || !placedFixture(k.m_fixtureB)) {
        throw rt::TextError(std::string(routine) + ": the contact has no fixtures on bodies");
    }
    return k;
}

void registerContact() {
    auto c = classBuilder<PhContact>();
    c.name("physics.dynamics.contacts.PhContact")
        .field("m_flags", &PhContact::m_flags)
        .field("m_prev", &PhContact::m_prev)
        .field("m_next", &PhContact::m_next)
        .property("m_nodeA", [](PhContact& k) { return member(k, &k.m_nodeA); })
        .property("m_nodeB", [](PhContact& k) { return member(k, &k.m_nodeB); })
        .field("m_fixtureA", &PhContact::m_fixtureA)
        .field("m_fixtureB", &PhContact::m_fixtureB)
        .field("m_toi", &PhContact::m_toi)
        .field("key", &PhContact::key)
        .staticField("e_sensorFlag", &PhContact::e_sensorFlag)
        .staticField("e_continuousFlag", &PhContact::e_continuousFlag)
        .staticField("e_islandFlag", &PhContact::e_islandFlag)
        .staticField("e_toiFlag", &PhContact::e_toiFlag)
        .staticField("e_touchingFlag", &PhContact::e_touchingFlag)
        .staticField("e_enabledFlag", &PhContact::e_enabledFlag)
        .staticField("e_filterFlag", &PhContact::e_filterFlag)
        .method("isTouching", &PhContact::isTouching)
        .method("isContinuous", &PhContact::isContinuous)
        .method("setSensor", &PhContact::setSensor)
        .method("isSensor", &PhContact::isSensor)
        .method("setEnabled", &PhContact::setEnabled)
        .method("isEnabled", &PhContact::isEnabled)
        .method("getNext", &PhContact::getNext)
        .method("getFixtureA", &PhContact::getFixtureA)
        .method("getFixtureB", &PhContact::getFixtureB)
        .method("flagForFiltering", &PhContact::flagForFiltering)
        .rawMethod("reset",
                   [](PhContact& k, const rt::Args& a) {
                       PhFixture* fixtureA = object<PhFixture>(a, 0);
                       PhFixture* fixtureB = object<PhFixture>(a, 1);
                       if ((fixtureA && !placedFixture(fixtureA)) || (fixtureB && !placedFixture(fixtureB))) {
                           throw rt::TextError("PhContact.reset: a fixture is not placed on a body");
                       }
                       k.reset(fixtureA, fixtureB);
                       return rt::Dynamic();
                   })
        .rawMethod("update",
                   [](PhContact& k, const rt::Args& a) {
                       placed(k, "PhContact.update").update(crossed<PhContactListener>(a, 0));
                       return rt::Dynamic();
                   })
        .rawMethod("evaluate",
                   [](PhContact& k, const rt::Args&) {
                       placed(k, "PhContact.evaluate").evaluate();
                       return rt::Dynamic();
                   })
        .rawMethod("computeTOI",
                   [](PhContact& k, const rt::Args& a) {
                       return rt::Dynamic(placed(k, "PhContact.computeTOI")
                                              .computeTOI(value<common::math::PhSweep>(a, 0),
                                                          value<common::math::PhSweep>(a, 1)));
                   })
        .property("m_manifold", [](PhContact& k) { return manifoldOf(k, k.m_manifold); })
        .property("m_oldManifold", [](PhContact& k) { return manifoldOf(k, k.m_oldManifold); })
        .rawMethod("getManifold", [](PhContact& k, const rt::Args&) { return manifoldOf(k, &k.getManifold()); })
        .rawMethod("getWorldManifold",
                   [](PhContact& k, const rt::Args& a) {
                       placed(k, "PhContact.getWorldManifold")
                           .getWorldManifold(required<collision::PhWorldManifold>(a, 0, "PhContact.getWorldManifold"));
                       return rt::Dynamic();
                   })
        .staticProperty("s_input", [] { return staticObject(PhContact::s_input); });
}

// The frame operations of the edge kinds: two inputs and an output box that receives the result.
template <class T>
void frameOperations(rt::ClassBuilder<T>& c) {
    c.rawMethod("multiplyTransformsInverse",
                [](T&, const rt::Args& a) {
                    const PhTransform x = value<PhTransform>(a, 0);
                    const PhTransform y = value<PhTransform>(a, 1);
                    PhTransform& result = out<PhTransformObject>(a, 2, "multiplyTransformsInverse").value;
                    result.R = PhMath::mulTMM(x.R, y.R);
                    result.position = PhMath::mulTMV(x.R, y.position - x.position);
                    return rt::Dynamic();
                })
        .rawMethod("multiplyRotationsInverse",
                   [](T&, const rt::Args& a) {
                       out<PhMat22Object>(a, 2, "multiplyRotationsInverse").value =
                           PhMath::mulTMM(value<PhMat22>(a, 0), value<PhMat22>(a, 1));
                       return rt::Dynamic();
                   })
        .rawMethod("multiplyRotationVector",
                   [](T&, const rt::Args& a) {
                       out<PhVec2Object>(a, 2, "multiplyRotationVector").value =
                           PhMath::mulMV(value<PhMat22>(a, 0), value<PhVec2>(a, 1));
                       return rt::Dynamic();
                   })
        .rawMethod("multiplyRotationVectorInverse",
                   [](T&, const rt::Args& a) {
                       out<PhVec2Object>(a, 2, "multiplyRotationVectorInverse").value =
                           PhMath::mulTMV(value<PhMat22>(a, 0), value<PhVec2>(a, 1));
                       return rt::Dynamic();
                   })
        .rawMethod("multiplyTransformVector", [](T&, const rt::Args& a) {
            out<PhVec2Object>(a, 2, "multiplyTransformVector").value =
                PhMath::mulX(value<PhTransform>(a, 0), value<PhVec2>(a, 1));
            return rt::Dynamic();
        });
}

// A kind is reached by name with the base's members and its two statics.
template <class T>
rt::ClassBuilder<T> contactKind(const char* name) {
    auto c = classBuilder<T>();
    c.name(name)
        .template base<PhContact>()
        .rawStaticMethod("create", [](const rt::Args& a) { return rt::toDynamic(T::create(a.empty() ? rt::Dynamic() : a[0])); })
        .rawStaticMethod("destroy", [](const rt::Args& a) {
            PhContact::destroy(object<PhContact>(a, 0), a.size() > 1 ? a[1] : rt::Dynamic());
            return rt::Dynamic();
        });
    return c;
}

template <class Kind, class Edge, class Other>
void collider(rt::ClassBuilder<Kind>& c, const char* name,
              void (Kind::*collide)(collision::PhManifold&, const Edge&, const PhTransform&, const Other&,
                                    const PhTransform&)) {
    c.rawMethod(name, [collide, name](Kind& k, const rt::Args& a) {
        (k.*collide)(common::math::boxargs::held<collision::PhManifold>(a, 0, name), required<Edge>(a, 1, name), value<PhTransform>(a, 2),
                     required<Other>(a, 3, name), value<PhTransform>(a, 4));
        return rt::Dynamic();
    });
}

rt::Dynamic vertexOrNull(const PhVec2* v) { return v ? rt::toDynamic(*v) : rt::Dynamic(); }

void registerContactKinds() {
    using contacts::PhEdgeAndCircleContact;
    using contacts::PhPolyAndEdgeContact;
    contactKind<contacts::PhCircleContact>("physics.dynamics.contacts.PhCircleContact");
    contactKind<contacts::PhPolygonContact>("physics.dynamics.contacts.PhPolygonContact");
    contactKind<contacts::PhPolyAndCircleContact>("physics.dynamics.contacts.PhPolyAndCircleContact");

    auto polyAndEdge = contactKind<PhPolyAndEdgeContact>("physics.dynamics.contacts.PhPolyAndEdgeContact");
    polyAndEdge.field("m_v0", &PhPolyAndEdgeContact::m_v0)
        .field("m_v1", &PhPolyAndEdgeContact::m_v1)
        .field("m_v2", &PhPolyAndEdgeContact::m_v2)
        .field("m_v3", &PhPolyAndEdgeContact::m_v3)
        .field("m_front", &PhPolyAndEdgeContact::m_front)
        .field("m_radius", &PhPolyAndEdgeContact::m_radius);
    frameOperations(polyAndEdge);
    collider(polyAndEdge, "phCollidePolyAndEdge", &PhPolyAndEdgeContact::phCollidePolyAndEdge);
    // The clip pairs travel as lists of two clip vertices; the output list's vertices are written.
    polyAndEdge.rawStaticMethod("clipSegmentToLine", [](const rt::Args& a) {
        const char* routine = "PhPolyAndEdgeContact.clipSegmentToLine";
        auto pairAt = [routine](const rt::Args& args, std::size_t i) {
            std::array<rt::Ref<collision::ClipVertex>, 2> pair;
            auto list = i < args.size() ? args[i].array() : nullptr;
            for (int k = 0; k < 2; ++k) {
                if (list && k < list->length()) pair[k] = rt::fromDynamic<rt::Ref<collision::ClipVertex>>(list->get(k));
                if (!pair[k]) {
                    throw rt::TextError(std::string(routine) + ": argument " + std::to_string(i + 1) +
                                        " is not a list of two clip vertices");
                }
            }
            return pair;
        };
        const auto out = pairAt(a, 0);
        const auto in = pairAt(a, 1);
        PhPolyAndEdgeContact::ClipPair vIn, vOut;
        for (int k = 0; k < 2; ++k) {
            vIn[k].v = in[k]->v;
            vIn[k].id = in[k]->id;
        }
        const int32_t count = PhPolyAndEdgeContact::clipSegmentToLine(vOut, vIn, value<PhVec2>(a, 2), number(a, 3),
                                                                      value<int32_t>(a, 4));
        for (int32_t k = 0; k < count; ++k) {
            out[k]->v = vOut[k].v;
            out[k]->id.set(vOut[k].id);
        }
        return rt::Dynamic(count);
    });

    auto edgeAndCircle = contactKind<PhEdgeAndCircleContact>("physics.dynamics.contacts.PhEdgeAndCircleContact");
    edgeAndCircle.property("m_v0", [](PhEdgeAndCircleContact& k) { return vertexOrNull(k.m_v0); })
        .property("m_v1", [](PhEdgeAndCircleContact& k) { return vertexOrNull(k.m_v1); })
        .property("m_v2", [](PhEdgeAndCircleContact& k) { return vertexOrNull(k.m_v2); })
        .property("m_v3", [](PhEdgeAndCircleContact& k) { return vertexOrNull(k.m_v3); })
        .staticField("q", &PhEdgeAndCircleContact::q)
        .staticField("p", &PhEdgeAndCircleContact::p)
        .staticField("e", &PhEdgeAndCircleContact::e)
        .staticField("temp1", &PhEdgeAndCircleContact::temp1)
        .staticField("temp2", &PhEdgeAndCircleContact::temp2)
        .staticField("mat", &PhEdgeAndCircleContact::mat);
    frameOperations(edgeAndCircle);
    collider(edgeAndCircle, "phCollideEdgeAndCircle", &PhEdgeAndCircleContact::phCollideEdgeAndCircle);
}

void registerContactGraph() {
    classBuilder<PhContactEdge>()
        .name("physics.dynamics.contacts.PhContactEdge")
        .field("other", &PhContactEdge::other)
        .field("contact", &PhContactEdge::contact)
        .property(
            "prev", [](PhContactEdge& e) { return edge(e.prev); },
            [](PhContactEdge& e, const rt::Dynamic& v) { e.prev = v.objectAs<PhContactEdge>().get(); })
        .property(
            "next", [](PhContactEdge& e) { return edge(e.next); },
            [](PhContactEdge& e, const rt::Dynamic& v) { e.next = v.objectAs<PhContactEdge>().get(); });

    classBuilder<PhContactRegister>()
        .name("physics.dynamics.contacts.PhContactRegister")
        .property(
            "createFcn", [](PhContactRegister& r) { return createFunction(r.createFcn); },
            [](PhContactRegister& r, const rt::Dynamic& v) { r.createFcn = createFunction(v.function()); })
        .property(
            "destroyFcn", [](PhContactRegister& r) { return destroyFunction(r.destroyFcn); },
            [](PhContactRegister& r, const rt::Dynamic& v) { r.destroyFcn = destroyFunction(v.function()); })
        .field("primary", &PhContactRegister::primary)
        .field("pool", &PhContactRegister::pool)
        .field("poolCount", &PhContactRegister::poolCount);

    // The registers are rebuilt by initializeRegisters, so by name the table is read as copies.
    classBuilder<PhContactFactory>()
        .name("physics.dynamics.contacts.PhContactFactory")
        .property("m_registers",
                  [](PhContactFactory& f) {
                      auto rows = rt::Array::make();
                      for (const auto& row : f.m_registers) {
                          auto cells = rt::Array::make();
                          for (const PhContactRegister* r : row) cells->push(r ? copyOf(*r) : rt::Dynamic());
                          rows->push(cells);
                      }
                      return rt::Dynamic(rows);
                  })
        .field("m_allocator", &PhContactFactory::m_allocator)
        .rawMethod("addType",
                   [](PhContactFactory& f, const rt::Args& a) {
                       const int32_t type1 = value<int32_t>(a, 2);
                       const int32_t type2 = value<int32_t>(a, 3);
                       if (type1 < 0 || type1 >= PhContactFactory::N || type2 < 0 || type2 >= PhContactFactory::N) {
                           throw rt::TextError("PhContactFactory.addType: no shape type " + std::to_string(type1) +
                                               ", " + std::to_string(type2));
                       }
                       f.addType(createFunction(function(a, 0)), destroyFunction(function(a, 1)), type1, type2);
                       return rt::Dynamic();
                   })
        .method("initializeRegisters", &PhContactFactory::initializeRegisters)
        .method("create", &PhContactFactory::create)
        .method("destroy", &PhContactFactory::destroy);
}

// ---- contact manager ----

void registerContactManager() {
    auto c = classBuilder<PhContactManager>();
    c.name("physics.dynamics.PhContactManager")
        .field("m_world", &PhContactManager::m_world)
        .field("m_broadPhase", &PhContactManager::m_broadPhase)
        .field("m_contactList", &PhContactManager::m_contactList)
        .field("m_contactCount", &PhContactManager::m_contactCount)
        .property(
            "m_contactFilter", [](PhContactManager& m) { return crossedOut(m.m_contactFilter); },
            [](PhContactManager& m, const rt::Dynamic& v) {
                m.m_contactFilter = crossed<PhContactFilter>(rt::Args{v}, 0);
            })
        .property(
            "m_contactListener", [](PhContactManager& m) { return crossedOut(m.m_contactListener); },
            [](PhContactManager& m, const rt::Dynamic& v) {
                m.m_contactListener = crossed<PhContactListener>(rt::Args{v}, 0);
            })
        .property("m_contactFactory",
                  [](PhContactManager& m) { return m.m_world ? member(*m.m_world, &m.m_contactFactory) : rt::Dynamic(); })
        .field("m_allocator", &PhContactManager::m_allocator)
        .method("addPair", &PhContactManager::addPair)
        .method("findNewContacts", &PhContactManager::findNewContacts)
        .method("destroy", &PhContactManager::destroy)
        .method("collide", &PhContactManager::collide);
}

// ---- island and contact solver ----

template <class T>
rt::Dynamic ownedBy(const rt::Object* owner, T* m) {
    return owner ? member(*owner, m) : rt::Dynamic();
}

void registerIsland() {
    classBuilder<PhContactImpulse>()
        .name("physics.dynamics.PhContactImpulse")
        .field("normalImpulses", &PhContactImpulse::normalImpulses)
        .field("tangentImpulses", &PhContactImpulse::tangentImpulses);

    classBuilder<PhIsland>()
        .name("physics.dynamics.PhIsland")
        .staticProperty("s_impulse", [] { return staticObject(PhIsland::s_impulse); })
        .field("m_allocator", &PhIsland::m_allocator)
        .property(
            "m_listener", [](PhIsland& i) { return crossedOut(i.m_listener); },
            [](PhIsland& i, const rt::Dynamic& v) { i.m_listener = crossed<PhContactListener>(rt::Args{v}, 0); })
        .property("m_contactSolver", [](PhIsland& i) { return ownedBy(i.m_owner, i.m_contactSolver); })
        .property("m_bodies", [](PhIsland& i) { return listOf(i.m_bodies, i.m_bodies.size()); })
        .property("m_contacts", [](PhIsland& i) { return listOf(i.m_contacts, i.m_contacts.size()); })
        .property("m_joints", [](PhIsland& i) { return listOf(i.m_joints, i.m_joints.size()); })
        .field("m_bodyCount", &PhIsland::m_bodyCount)
        .field("m_jointCount", &PhIsland::m_jointCount)
        .field("m_contactCount", &PhIsland::m_contactCount)
        .field("m_bodyCapacity", &PhIsland::m_bodyCapacity)
        .field("m_contactCapacity", &PhIsland::m_contactCapacity)
        .field("m_jointCapacity", &PhIsland::m_jointCapacity)
        .rawMethod("initialize",
                   [](PhIsland& i, const rt::Args& a) {
                       i.initialize(value<int32_t>(a, 0), value<int32_t>(a, 1), value<int32_t>(a, 2),
                                    a.size() > 3 ? a[3] : rt::Dynamic(), crossed<PhContactListener>(a, 4),
                                    object<PhContactSolver>(a, 5));
                       return rt::Dynamic();
                   })
        .method("clear", &PhIsland::clear)
        .rawMethod("solve",
                   [](PhIsland& i, const rt::Args& a) {
                       i.solve(required<PhTimeStep>(a, 0, "PhIsland.solve"), value<PhVec2>(a, 1), flag(a, 2));
                       return rt::Dynamic();
                   })
        .rawMethod("solveTOI",
                   [](PhIsland& i, const rt::Args& a) {
                       i.solveTOI(required<PhTimeStep>(a, 0, "PhIsland.solveTOI"));
                       return rt::Dynamic();
                   })
        .rawMethod("report",
                   [](PhIsland& i, const rt::Args& a) {
                       std::vector<PhContactConstraint> constraints;
                       if (auto list = a.empty() ? nullptr : a[0].array()) {
                           for (const auto& item : *list) {
                               auto cc = item.objectAs<PhContactConstraint>();
                               constraints.push_back(cc ? *cc : PhContactConstraint());
                           }
                       }
                       i.report(constraints);
                       return rt::Dynamic();
                   })
        .method("addBody", &PhIsland::addBody)
        .method("addContact", &PhIsland::addContact)
        .method("addJoint", &PhIsland::addJoint);
}

// The contact a constraint's manifold belongs to, found among its first body's contacts.
PhContact* contactOf(const collision::PhManifold* manifold, const PhBody* body) {
    if (!manifold || !body) return nullptr;
    for (PhContactEdge* e = body->m_contactList; e; e = e->next) {
        if (e->contact && (e->contact->m_manifold == manifold || e->contact->m_oldManifold == manifold)) return e->contact;
    }
    return nullptr;
}

void registerSolver() {
    auto solver = classBuilder<PhContactSolver>();
    solver.name("physics.dynamics.contacts.PhContactSolver")
        .staticProperty("s_worldManifold", [] { return staticObject(PhContactSolver::s_worldManifold); })
        .staticProperty("s_psm", [] { return staticObject(PhContactSolver::s_psm); })
        .property("m_step", [](PhContactSolver& s) { return ownedBy(s.m_owner, &s.m_step); })
        .field("m_allocator", &PhContactSolver::m_allocator)
        // The constraint array grows by reallocation, so by name it is read as copies.
        .property("m_constraints",
                  [](PhContactSolver& s) {
                      auto list = rt::Array::make();
                      for (const auto& cc : s.m_constraints) list->push(copyOf(cc));
                      return rt::Dynamic(list);
                  })
        .field("m_constraintCount", &PhContactSolver::m_constraintCount)
        .rawMethod("initialize",
                   [](PhContactSolver& s, const rt::Args& a) {
                       std::vector<PhContact*> list;
                       if (auto items = a.size() > 1 ? a[1].array() : nullptr) {
                           for (const auto& item : *items) list.push_back(item.objectAs<PhContact>().get());
                       }
                       const int32_t count = value<int32_t>(a, 2);
                       for (int32_t k = 0; k < count; ++k) {
                           if (k >= static_cast<int32_t>(list.size()) || !list[k]) {
                               throw rt::TextError("PhContactSolver.initialize: contact " + std::to_string(k) +
                                                   " is missing");
                           }
                       }
                       s.initialize(required<PhTimeStep>(a, 0, "PhContactSolver.initialize"), list, count,
                                    a.size() > 3 ? a[3] : rt::Dynamic());
                       return rt::Dynamic();
                   })
        .rawMethod("initVelocityConstraints",
                   [](PhContactSolver& s, const rt::Args& a) {
                       s.initVelocityConstraints(required<PhTimeStep>(a, 0, "PhContactSolver.initVelocityConstraints"));
                       return rt::Dynamic();
                   })
        .method("solveVelocityConstraints", &PhContactSolver::solveVelocityConstraints)
        .method("finalizeVelocityConstraints", &PhContactSolver::finalizeVelocityConstraints)
        .method("solvePositionConstraints", &PhContactSolver::solvePositionConstraints);

    auto constraint = classBuilder<PhContactConstraint>();
    constraint.name("physics.dynamics.contacts.PhContactConstraint")
        .property("points",
                  [](PhContactConstraint& k) {
                      auto list = rt::Array::make();
                      for (auto& p : k.points) list->push(member(k, &p));
                      return rt::Dynamic(list);
                  })
        .field("localPlaneNormal", &PhContactConstraint::localPlaneNormal)
        .field("localPoint", &PhContactConstraint::localPoint)
        .field("normal", &PhContactConstraint::normal)
        .field("normalMass", &PhContactConstraint::normalMass)
        .field("K", &PhContactConstraint::K)
        .field("bodyA", &PhContactConstraint::bodyA)
        .field("bodyB", &PhContactConstraint::bodyB)
        .field("type", &PhContactConstraint::type)
        .field("radius", &PhContactConstraint::radius)
        .field("friction", &PhContactConstraint::friction)
        .field("restitution", &PhContactConstraint::restitution)
        .field("pointCount", &PhContactConstraint::pointCount)
        // The manifold is the contact's own, which its pool keeps alive.
        .property("manifold", [](PhContactConstraint& k) {
            PhContact* owner = contactOf(k.manifold, k.bodyA);
            return owner ? manifoldOf(*owner, k.manifold) : rt::Dynamic();
        });

    classBuilder<PhContactConstraintPoint>()
        .name("physics.dynamics.contacts.PhContactConstraintPoint")
        .field("localPoint", &PhContactConstraintPoint::localPoint)
        .field("rA", &PhContactConstraintPoint::rA)
        .field("rB", &PhContactConstraintPoint::rB)
        .field("normalImpulse", &PhContactConstraintPoint::normalImpulse)
        .field("tangentImpulse", &PhContactConstraintPoint::tangentImpulse)
        .field("normalMass", &PhContactConstraintPoint::normalMass)
        .field("tangentMass", &PhContactConstraintPoint::tangentMass)
        .field("equalizedMass", &PhContactConstraintPoint::equalizedMass)
        .field("velocityBias", &PhContactConstraintPoint::velocityBias);

    classBuilder<PhPositionSolverManifold>()
        .name("physics.dynamics.contacts.PhPositionSolverManifold")
        .field("m_normal", &PhPositionSolverManifold::m_normal)
        .property("m_points",
                  [](PhPositionSolverManifold& m) {
                      return rt::toDynamic(std::vector<PhVec2>(m.m_points.begin(), m.m_points.end()));
                  })
        .property("m_separations",
                  [](PhPositionSolverManifold& m) {
                      return rt::toDynamic(std::vector<double>(m.m_separations.begin(), m.m_separations.end()));
                  })
        .rawMethod("initialize", [](PhPositionSolverManifold& m, const rt::Args& a) {
            m.initialize(required<PhContactConstraint>(a, 0, "PhPositionSolverManifold.initialize"));
            return rt::Dynamic();
        });
}

// ---- controllers ----

void registerControllers() {
    classBuilder<PhControllerEdge>()
        .name("physics.dynamics.controllers.PhControllerEdge")
        .field("controller", &PhControllerEdge::controller)
        .field("body", &PhControllerEdge::body)
        .property("prevBody", [](PhControllerEdge& e) { return edge(e.prevBody); })
        .property("nextBody", [](PhControllerEdge& e) { return edge(e.nextBody); })
        .property("prevController", [](PhControllerEdge& e) { return edge(e.prevController); })
        .property("nextController", [](PhControllerEdge& e) { return edge(e.nextController); });

    classBuilder<PhController>()
        .name("physics.dynamics.controllers.PhController")
        .field("m_next", &PhController::m_next)
        .field("m_prev", &PhController::m_prev)
        .property("m_bodyList", [](PhController& c) { return edge(c.m_bodyList); })
        .field("m_bodyCount", &PhController::m_bodyCount)
        .field("m_world", &PhController::m_world)
        .rawMethod("step",
                   [](PhController& c, const rt::Args& a) {
                       c.step(required<PhTimeStep>(a, 0, "PhController.step"));
                       return rt::Dynamic();
                   })
        .rawMethod("draw",
                   [](PhController& c, const rt::Args& a) {
                       c.draw(required<PhDebugDraw>(a, 0, "PhController.draw"));
                       return rt::Dynamic();
                   })
        .method("addBody", &PhController::addBody)
        .method("removeBody", &PhController::removeBody)
        .method("clear", &PhController::clear)
        .method("getNext", &PhController::getNext)
        .method("getWorld", &PhController::getWorld)
        .rawMethod("getBodyList", [](PhController& c, const rt::Args&) { return edge(c.getBodyList()); });
}

} // namespace
} // namespace byname

void registerDynamicsClasses() {
    if (!rt::classForType(typeid(PhTimeStep))->name().empty()) return;
    byname::registerTimeStep();
    byname::registerContact();
    byname::registerContactKinds();
    byname::registerContactGraph();
    byname::registerContactManager();
    byname::registerIsland();
    byname::registerSolver();
    byname::registerControllers();
}

} // namespace physics::dynamics
