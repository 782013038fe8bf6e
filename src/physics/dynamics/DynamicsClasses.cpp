/*
 * Describes the dynamics types to the runtime so that they can be read, written and called by
 * name. Engine objects point at each other with plain pointers, so the wrappers first test that
 * fixtures, bodies, contacts and solvers are alive, and throw an error naming the routine when
 * they are not. Objects passed in by name are held by reference where the engine would keep only a
 * pointer. Calls that may run callbacks take a lock on the owning world after the checks and
 * before the engine's routine. registerDynamicsClasses runs the groups, and does nothing once they
 * are described.
 */
#include "physics/dynamics/DynamicsClasses.h"

#include <array>
#include <memory>
#include <utility>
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
#include "physics/common/PhInnerLink.h"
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

// An island made by name is given its list lengths; a world's never nears this.
constexpr int32_t MAX_ISLAND_CAPACITY_BY_NAME = 1 << 24;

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


// Builds onto the class record the runtime keeps for T. registerIsland relies on this when it asks
// for a PhIsland builder twice and adds the counts to the members described first.
template <class T>
rt::ClassBuilder<T> classBuilder() {
    return rt::ClassBuilder<T>(*rt::classForType(typeid(T)));
}

// A contact-creation function by name: it gets the allocator and answers a contact.
rt::Dynamic createFunction(const std::function<rt::Ref<PhContact>(const rt::Dynamic&)>& fn) {
    // An empty function reads as null, so a caller can tell an unset slot from one that can be
    // called.
    if (!fn) return rt::Dynamic();
    // The function is captured by copy, so the wrapper stays usable after the register it was read
    // from is changed or gone. A call without arguments passes a null allocator.
    return rt::Function([fn](const rt::Args& a) { return rt::toDynamic(fn(a.empty() ? rt::Dynamic() : a[0])); });
}

// The opposite direction: a function given by name becomes the callable the factory stores. A null
// one becomes an empty std::function, which the overload above reads back as null. Reading a
// function that was set by name gives a new wrapper around it, not the original object.
std::function<rt::Ref<PhContact>(const rt::Dynamic&)> createFunction(const rt::Function& f) {
    if (!f) return {};
    // The answer is converted to a contact reference, which is what the factory's create functions
    // return.
    return [f](const rt::Dynamic& allocator) { return f({allocator}).objectAs<PhContact>(); };
}

// Same scheme as for creation, but with two arguments, the contact and then the allocator, and no
// result.
rt::Dynamic destroyFunction(const std::function<void(PhContact*, const rt::Dynamic&)>& fn) {
    if (!fn) return rt::Dynamic();
    return rt::Function([fn](const rt::Args& a) {
        // The allocator is optional here: with only a contact given, null is passed in its place.
        fn(object<PhContact>(a, 0), a.size() > 1 ? a[1] : rt::Dynamic());
        return rt::Dynamic();
    });
}

// Wraps a by-name function for the factory. The engine passes a plain contact pointer, which is
// turned into a dynamic value for the call, followed by the allocator.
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
            // There is no default step to fall back on, so a missing argument is an error that
            // names PhTimeStep.set.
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
// Its fixtures are plain pointers that a contact made by name may keep past their life, so they
// are checked against the live objects before they are followed.
bool placedFixture(const PhFixture* f) { return alive<PhFixture>(f) && alive<PhBody>(f->m_body) && f->m_shape; }

// Gives back the same contact so that a check and a call fit in one expression, as evaluate does
// below. One fixture that fails the test is enough to throw, whatever the state of the other.
PhContact& placed(PhContact& k, const char* routine) {
    if (!placedFixture(k.m_fixtureA) || !placedFixture(k.m_fixtureB)) {
        throw rt::TextError(std::string(routine) + ": the contact has no fixtures on bodies");
    }
    return k;
}

// A contact in a world's lists: its edges are linked into its bodies' contact lists.
bool linked(const PhContact& k) { return k.m_nodeA.other || k.m_nodeB.other; }

// Describes the contact base class, whose members the contact kinds inherit by name. The two nodes
// can be read but not assigned, since they are links in the bodies' contact lists and their other
// pointers are what linked goes by. Routines that read the fixtures pass through placed first.
void registerContact() {
    auto c = classBuilder<PhContact>();
    c.name("physics.dynamics.contacts.PhContact")
        .owner([](PhContact& k) { return worldOfContact(&k); })
        .field("m_flags", &PhContact::m_flags)
        .field("m_prev", &PhContact::m_prev)
        .field("m_next", &PhContact::m_next)
        .property("m_nodeA", [](PhContact& k) { return member(k, &k.m_nodeA); }, refusedWrite("PhContact.m_nodeA"))
        .property("m_nodeB", [](PhContact& k) { return member(k, &k.m_nodeB); }, refusedWrite("PhContact.m_nodeB"))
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
                       // Either fixture may be null, and is then not checked. One that is given
                       // must be alive and have both a shape and a live body.
                       PhFixture* fixtureA = object<PhFixture>(a, 0);
                       PhFixture* fixtureB = object<PhFixture>(a, 1);
                       if ((fixtureA && !placedFixture(fixtureA)) || (fixtureB && !placedFixture(fixtureB))) {
                           throw rt::TextError("PhContact.reset: a fixture is not placed on a body");
                       }
                       // Resetting a contact of a world would cut it out of its bodies' lists.
                       if (linked(k)) throw rt::TextError("PhContact.reset: the contact is in a world");
                       // Its links chain its factory's pool.
                       if (k.m_pooled) throw rt::TextError("PhContact.reset: the contact waits in a pool");
                       // All refusals come before this call, so a rejected reset leaves the
                       // contact as it was.
                       k.reset(fixtureA, fixtureB);
                       // The contact keeps plain pointers: what it is linked to by name, it holds.
                       k.holdFixtures();
                       return rt::Dynamic();
                   })
        .rawMethod("update",
                   [](PhContact& k, const rt::Args& a) {
                       // Checked before the world is locked. The lock is a local variable, so it
                       // lasts until the lambda ends and covers the whole update.
                       placed(k, "PhContact.update");
                       // The listener it is given is called with the contact's world holding still.
                       rt::OwnerLock locked(worldOfContact(&k));
                       k.update(crossed<PhContactListener>(a, 0));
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
                       // An unplaced contact is reported before the argument is looked at. The
                       // result goes into the world manifold passed as argument 0, so that
                       // argument is required and nothing is returned.
                       placed(k, "PhContact.getWorldManifold")
                           .getWorldManifold(required<collision::PhWorldManifold>(a, 0, "PhContact.getWorldManifold"));
                       return rt::Dynamic();
                   })
        // The last input of computeTOI, as a copy: its proxies point into the two shapes, which
        // may be gone or rebuilt since.
        .staticProperty("s_input",
                        [] {
                            // Copying the input alone would leave both proxies pointing into the
                            // shapes, so each is replaced by its own copy before the box is handed
                            // out.
                            auto input = std::make_shared<collision::PhTOIInput>(PhContact::s_input);
                            input->proxyA = PhContact::s_input.proxyA.ownCopy();
                            input->proxyB = PhContact::s_input.proxyB.ownCopy();
                            return rt::Dynamic(rt::Ref<rt::Object>(input));
                        })
        // Inside a step: reads, and what a contact listener does to a contact.
        .runsLocked({"isTouching", "isContinuous", "isSensor", "setEnabled", "isEnabled", "getNext", "getFixtureA",
                     "getFixtureB", "computeTOI", "getManifold", "getWorldManifold", "setSensor", "flagForFiltering"});
}

// "Class.member" of a by-name call, as its errors name it.
std::string named(const rt::Object& o, const char* member) { return rt::detail::memberName(o.getClass(), member); }

// The frame operations of the edge kinds: two inputs and an output box that receives the result.
template <class T>
void frameOperations(rt::ClassBuilder<T>& c) {
    // Adds the same five operations to whichever edge kind the builder describes. The object
    // itself serves only to name its class in errors; the numbers come from arguments 0 and 1, and
    // argument 2 is the box written to.
    c.rawMethod("multiplyTransformsInverse",
                [](T& t, const rt::Args& a) {
                    // Both inputs are copied before the output is written. The same box can then
                    // be passed as input and output, and the position is still computed from the
                    // old rotation.
                    const PhTransform x = value<PhTransform>(a, 0);
                    const PhTransform y = value<PhTransform>(a, 1);
                    const std::string routine = named(t, "multiplyTransformsInverse");
                    PhTransform& result = out<PhTransformObject>(a, 2, routine.c_str()).value;
                    // For rotation matrices this is the inverse of x followed by y, that is y seen
                    // from x's frame. If x is a quarter turn with columns (0, 1) and (-1, 0) at
                    // (1, 0), and y is unrotated at (1, 2), the position becomes (2, 0) and the
                    // rotation a quarter turn the other way.
                    result.R = PhMath::mulTMM(x.R, y.R);
                    result.position = PhMath::mulTMV(x.R, y.position - x.position);
                    return rt::Dynamic();
                })
        .rawMethod("multiplyRotationsInverse",
                   [](T& t, const rt::Args& a) {
                       // The product is complete as a temporary before it is assigned, so the
                       // output box may also be one of the inputs.
                       out<PhMat22Object>(a, 2, named(t, "multiplyRotationsInverse").c_str()).value =
                           PhMath::mulTMM(value<PhMat22>(a, 0), value<PhMat22>(a, 1));
                       return rt::Dynamic();
                   })
        .rawMethod("multiplyRotationVector",
                   [](T& t, const rt::Args& a) {
                       // Rotates the vector: a matrix with columns (0, 1) and (-1, 0) takes (1, 0)
                       // to (0, 1).
                       out<PhVec2Object>(a, 2, named(t, "multiplyRotationVector").c_str()).value =
                           PhMath::mulMV(value<PhMat22>(a, 0), value<PhVec2>(a, 1));
                       return rt::Dynamic();
                   })
        .rawMethod("multiplyRotationVectorInverse",
                   [](T& t, const rt::Args& a) {
                       // Multiplies by the transpose, which undoes the operation above when the
                       // matrix is a rotation: the same quarter turn takes (0, 1) back to (1, 0).
                       out<PhVec2Object>(a, 2, named(t, "multiplyRotationVectorInverse").c_str()).value =
                           PhMath::mulTMV(value<PhMat22>(a, 0), value<PhVec2>(a, 1));
                       return rt::Dynamic();
                   })
        .rawMethod("multiplyTransformVector", [](T& t, const rt::Args& a) {
            // Rotates first and then adds the position. With the same quarter turn and the
            // position (5, 0), the local point (1, 0) lands at (5, 1).
            out<PhVec2Object>(a, 2, named(t, "multiplyTransformVector").c_str()).value =
                PhMath::mulX(value<PhTransform>(a, 0), value<PhVec2>(a, 1));
            return rt::Dynamic();
        })
        // Arithmetic on their arguments alone.
        .runsLocked({"multiplyTransformsInverse", "multiplyRotationsInverse", "multiplyRotationVector",
                     "multiplyRotationVectorInverse", "multiplyTransformVector"});
}

// A kind is reached by name with the base's members and its two statics.
template <class T>
rt::ClassBuilder<T> contactKind(const char* name) {
    // Returns the builder so that the edge kinds can go on adding their own members, while the
    // simpler kinds drop it.
    auto c = classBuilder<T>();
    c.name(name)
        .template base<PhContact>()
        .rawStaticMethod("create", [](const rt::Args& a) { return rt::toDynamic(T::create(a.empty() ? rt::Dynamic() : a[0])); })
        .rawStaticMethod("destroy", [](const rt::Args& a) {
            // Destruction goes through the base class's static for every kind, whereas create
            // above calls the kind's own. A missing allocator is passed as null.
            PhContact::destroy(object<PhContact>(a, 0), a.size() > 1 ? a[1] : rt::Dynamic());
            return rt::Dynamic();
        });
    return c;
}

// Describes a kind's collide routine under the given name. Edge and Other are deduced from the
// member pointer, so one template serves polygons and circles. By name the arguments run manifold,
// edge, edge transform, other shape, other transform.
template <class Kind, class Edge, class Other>
void collider(rt::ClassBuilder<Kind>& c, const char* name,
              void (Kind::*collide)(collision::PhManifold&, const Edge&, const PhTransform&, const Other&,
                                    const PhTransform&)) {
    // The lambda keeps name as a bare pointer, so the text must outlive the registration. The
    // callers pass string literals, which do.
    c.rawMethod(name, [collide, name](Kind& k, const rt::Args& a) {
        // Checked in order, so the first argument that is missing is the one named.
        const std::string routine = named(k, name);
        // Bound by reference because the collide routine writes its result there; the two shapes
        // below are bound as const and the transforms are only read.
        collision::PhManifold& manifold = common::math::boxargs::held<collision::PhManifold>(a, 0, routine.c_str());
        const Edge& edge = required<Edge>(a, 1, routine.c_str());
        const Other& other = required<Other>(a, 3, routine.c_str());
        (k.*collide)(manifold, edge, value<PhTransform>(a, 2), other, value<PhTransform>(a, 4));
        return rt::Dynamic();
    });
    // It writes only the manifold it is given.
    c.runsLocked({name});
}

// One of the edge's vertices the contact points at, while that edge still lives where it was.
rt::Dynamic edgeVertex(const contacts::PhEdgeAndCircleContact& k, const PhVec2* v) {
    using collision::shapes::PhEdgeShape;
    // The comparison is by address, not by coordinates: v has to be one of this edge's own four
    // vertices. A match answers with that address and a length of 1, anything else with null and
    // 0, so a pointer that belongs elsewhere is not followed.
    const PhVec2* at = common::innerLink<PhEdgeShape>(k.m_edge, v, 1, [v](const PhEdgeShape& e) {
        for (const PhVec2* own : {&e.m_v0, &e.m_v1, &e.m_v2, &e.m_v3}) {
            if (own == v) return std::pair(own, std::size_t{1});
        }
        return std::pair(static_cast<const PhVec2*>(nullptr), std::size_t{0});
    });
    // PhVec2 is boxed by value, so the caller gets a copy of the vertex, and changing it by name
    // does not move the edge.
    return at ? rt::toDynamic(*at) : rt::Dynamic();
}

// Describes the five concrete kinds. Three need nothing beyond the contact's members; the two that
// involve edges also get the frame operations and a collide routine.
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
    // Both helpers add to the builder they are given, so it is kept in a variable here instead of
    // being used as one chained temporary.
    frameOperations(polyAndEdge);
    collider(polyAndEdge, "phCollidePolyAndEdge", &PhPolyAndEdgeContact::phCollidePolyAndEdge);
    // The clip pairs travel as lists of two clip vertices; the output list's vertices are written.
    polyAndEdge.rawStaticMethod("clipSegmentToLine", [](const rt::Args& a) {
        const char* routine = "PhPolyAndEdgeContact.clipSegmentToLine";
        // Reads argument i as two clip vertices. A missing argument, one that is not a list, a
        // list that is too short and a null or foreign item all end in the same error. Items after
        // the second are ignored. The position in the text counts from one, so a[0] is reported as
        // argument 1.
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
        // The output list comes first and the input list second. Both are checked before any
        // clipping, so a bad list leaves the output vertices as they were.
        const auto out = pairAt(a, 0);
        const auto in = pairAt(a, 1);
        // Clipping runs on local pairs. The caller may therefore pass the same vertices as input
        // and output without one being overwritten while it is still being read.
        PhPolyAndEdgeContact::ClipPair vIn, vOut;
        for (int k = 0; k < 2; ++k) {
            vIn[k].v = in[k]->v;
            vIn[k].id = in[k]->id;
        }
        const int32_t count = PhPolyAndEdgeContact::clipSegmentToLine(vOut, vIn, value<PhVec2>(a, 2), number(a, 3),
                                                                      value<int32_t>(a, 4));
        // Only the vertices the clipping produced are written back. With a count of 1 the second
        // output vertex keeps its old contents, so the caller has to go by the returned count.
        for (int32_t k = 0; k < count; ++k) {
            out[k]->v = vOut[k].v;
            out[k]->id.set(vOut[k].id);
        }
        return rt::Dynamic(count);
    });

    auto edgeAndCircle = contactKind<PhEdgeAndCircleContact>("physics.dynamics.contacts.PhEdgeAndCircleContact");
    // This kind keeps pointers to the edge's vertices, so each is read through edgeVertex and
    // comes out as null when the pointer can no longer be matched to the edge. There is no setter,
    // because a pointer could not be made from a boxed copy.
    edgeAndCircle.property("m_v0", [](PhEdgeAndCircleContact& k) { return edgeVertex(k, k.m_v0); })
        .property("m_v1", [](PhEdgeAndCircleContact& k) { return edgeVertex(k, k.m_v1); })
        .property("m_v2", [](PhEdgeAndCircleContact& k) { return edgeVertex(k, k.m_v2); })
        .property("m_v3", [](PhEdgeAndCircleContact& k) { return edgeVertex(k, k.m_v3); })
        .staticField("q", &PhEdgeAndCircleContact::q)
        .staticField("p", &PhEdgeAndCircleContact::p)
        .staticField("e", &PhEdgeAndCircleContact::e)
        .staticField("temp1", &PhEdgeAndCircleContact::temp1)
        .staticField("temp2", &PhEdgeAndCircleContact::temp2)
        .staticField("mat", &PhEdgeAndCircleContact::mat);
    frameOperations(edgeAndCircle);
    collider(edgeAndCircle, "phCollideEdgeAndCircle", &PhEdgeAndCircleContact::phCollideEdgeAndCircle);
}

// Describes the links between contacts and bodies, and the factory that creates and pools
// contacts. Creation and destruction functions are converted in both directions, since the engine
// stores std::function and callers by name use rt::Function.
void registerContactGraph() {
    // The edge has no world of its own, so its owner is found through the contact it belongs to.
    // Its neighbours can be read but not assigned, as changing one link alone would leave the list
    // inconsistent.
    classBuilder<PhContactEdge>()
        .name("physics.dynamics.contacts.PhContactEdge")
        .owner([](PhContactEdge& e) { return worldOfContact(e.contact); })
        .field("other", &PhContactEdge::other)
        .field("contact", &PhContactEdge::contact)
        .property("prev", [](PhContactEdge& e) { return edge(e.prev); }, refusedWrite("PhContactEdge.prev"))
        .property("next", [](PhContactEdge& e) { return edge(e.next); }, refusedWrite("PhContactEdge.next"));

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
        .owner([](PhContactFactory& f) { return rt::Ref<rt::Object>(rt::lockAs<PhWorld>(f.m_owner)); })
        .property("m_registers",
                  [](PhContactFactory& f) {
                      auto rows = rt::Array::make();
                      for (const auto& row : f.m_registers) {
                          auto cells = rt::Array::make();
                          // Empty cells are kept as nulls, so each register stays at its own row
                          // and column in the result. Changing a copy does not reach the factory;
                          // addType is the way to replace the functions of a pair.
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
                       // Each type must lie between 0 and N - 1. Checking here, before the factory
                       // is called, means that a value of -1 or N is refused with both types named
                       // and no register changed.
                       if (type1 < 0 || type1 >= PhContactFactory::N || type2 < 0 || type2 >= PhContactFactory::N) {
                           throw rt::TextError("PhContactFactory.addType: no shape type " + std::to_string(type1) +
                                               ", " + std::to_string(type2));
                       }
                       f.addType(createFunction(function(a, 0)), destroyFunction(function(a, 1)), type1, type2);
                       return rt::Dynamic();
                   })
        .method("initializeRegisters", &PhContactFactory::initializeRegisters)
        .rawMethod("create",
                   [](PhContactFactory& f, const rt::Args& a) {
                       // Requires two placed fixtures, since the worlds are looked up through
                       // their bodies just below.
                       PhFixture& fixtureA = required<PhFixture>(a, 0, "PhContactFactory.create");
                       PhFixture& fixtureB = required<PhFixture>(a, 1, "PhContactFactory.create");
                       if (!placedFixture(&fixtureA) || !placedFixture(&fixtureB)) {
                           throw rt::TextError("PhContactFactory.create: a fixture is not placed on a body");
                       }
                       // A creation function given by name runs meanwhile: the fixtures' worlds are
                       // locked, so it cannot take their bodies away.
                       const rt::Ref<PhWorld> worldA = rt::lockAs<PhWorld>(fixtureA.m_body->m_world);
                       // These references are declared before the locks and so are destroyed after
                       // them: neither world can disappear while its lock is still in force.
                       const rt::Ref<PhWorld> worldB = rt::lockAs<PhWorld>(fixtureB.m_body->m_world);
                       PhWorld::ScopedLock lockA(worldA.get());
                       // When both fixtures belong to one world, the second lock is given null
                       // instead of the same world again.
                       PhWorld::ScopedLock lockB(worldB == worldA ? nullptr : worldB.get());
                       // The factory may answer null, so the result is tested before the contact
                       // is asked to hold its fixtures.
                       PhContact* k = f.create(&fixtureA, &fixtureB);
                       // Outside a world nothing else keeps the fixtures for the contact.
                       if (k) k->holdFixtures();
                       return rt::toDynamic(k);
                   })
        .rawMethod("destroy", [](PhContactFactory& f, const rt::Args& a) {
            // The checks run from the contact itself to the factory: not in a world, made by this
            // factory, not yet pooled. Each has its own error, and nothing has changed when one is
            // thrown.
            PhContact& k = required<PhContact>(a, 0, "PhContactFactory.destroy");
            // Pooling a contact that is still in a world, or twice, would hand it out to two pairs.
            if (linked(k)) throw rt::TextError("PhContactFactory.destroy: the contact is in a world");
            if (!f.made(&k)) throw rt::TextError("PhContactFactory.destroy: the contact is not one this factory made");
            if (f.pooled(&k)) throw rt::TextError("PhContactFactory.destroy: the contact is already pooled");
            // Its destruction function runs with the contact's world holding still.
            rt::OwnerLock locked(worldOfContact(&k));
            // Pooling wakes the fixtures' bodies: each is followed only while it lives, and held.
            std::vector<rt::Ref<rt::Object>> held;
            for (PhFixture* fixture : {k.m_fixtureA, k.m_fixtureB}) {
                if (!fixture) continue;
                // The fixture is turned into a shared reference before its body pointer is read,
                // so the pointer is not taken from a fixture that is gone.
                rt::Ref<PhFixture> live = rt::lockAs<PhFixture>(fixture);
                rt::Ref<PhBody> body = live && live->m_body ? rt::lockAs<PhBody>(live->m_body) : nullptr;
                // A fixture without a body is accepted. One whose body pointer is set but no
                // longer leads to a live body is refused, because destroying the contact would
                // follow it.
                if (!live || (live->m_body && !body)) {
                    rt::memberError("PhContactFactory.destroy", "a fixture of the contact or its body is gone");
                }
                held.push_back(live);
                held.push_back(body);
            }
            // The references in held and the lock both last until the lambda returns, so fixtures,
            // bodies and world stay in place throughout this call.
            f.destroy(&k);
            return rt::Dynamic();
        })
        // Replacing a kind's functions is a change the step takes between pairs.
        .runsLocked({"addType", "initializeRegisters"});
}

// ---- contact manager ----

// The world the manager lives in (a manager made by name has none).
PhWorld* worldOf(const PhContactManager& m) { return rt::liveAs<PhWorld>(m.m_world); }

// The manager of a world that is not stepping or pairing its fixtures: by name nothing walks or
// changes its contacts while they are being walked.
PhContactManager& withWorld(PhContactManager& m, const char* routine) {
    // Null here covers a manager made by name and one whose world has gone. The manager's callers
    // run this first and take the world's lock themselves afterwards, so a manager without a world
    // fails with a clear error before anything is locked.
    const PhWorld* world = worldOf(m);
    if (!world) throw rt::TextError(std::string(routine) + ": the manager has no world");
    return m;
}

// On a body of that world, and in its body's list with a proxy: the world's contacts read both.
bool inWorld(const PhFixture* f, const PhWorld* world) {
    // placedFixture has to come first, because the rest of the condition follows the body pointer
    // it checks. The world is only compared by address.
    if (!placedFixture(f) || f->m_body->m_world != world || !f->m_proxy) return false;
    // A pointer from the fixture to the body is not enough, as the body may not list it. The walk
    // costs one step per fixture on the body.
    for (const PhFixture* listed = f->m_body->m_fixtureList; listed; listed = listed->m_next) {
        if (listed == f) return true;
    }
    return false;
}

// Describes the manager that keeps a world's contacts. The operations that create, destroy or walk
// contacts share one pattern: check the arguments and the world, lock the world, then call the
// engine's routine. Parts stored inside the world are handed out only while that world lives.
void registerContactManager() {
    auto c = classBuilder<PhContactManager>();
    c.name("physics.dynamics.PhContactManager")
        .owner([](PhContactManager& m) { return heldWorld(m.m_world); })
        .field("m_world", &PhContactManager::m_world)
        // The fixtures' proxies live in it: PhWorld.setBroadPhase moves them to another.
        .property("m_broadPhase", [](PhContactManager& m) { return rt::toDynamic(m.m_broadPhase); },
                  refusedWrite("PhContactManager.m_broadPhase"))
        .field("m_contactList", &PhContactManager::m_contactList)
        .field("m_contactCount", &PhContactManager::m_contactCount)
        .property(
            "m_contactFilter", [](PhContactManager& m) { return crossedOut(m.m_contactFilter); },
            [](PhContactManager& m, const rt::Dynamic& v) {
                rt::Ref<rt::Object> held;
                // interfaceArg reads from an argument list, so the single value is wrapped in one.
                // It fills held with the object behind the filter, and the manager receives both,
                // so the plain pointer and what keeps it alive are replaced together.
                auto* filter = interfaceArg<PhContactFilter>(rt::Args{v}, 0, "PhContactManager.m_contactFilter", held);
                m.setContactFilter(filter, std::move(held));
            })
        .property(
            "m_contactListener", [](PhContactManager& m) { return crossedOut(m.m_contactListener); },
            [](PhContactManager& m, const rt::Dynamic& v) {
                rt::Ref<rt::Object> held;
                auto* listener =
                    interfaceArg<PhContactListener>(rt::Args{v}, 0, "PhContactManager.m_contactListener", held);
                // Setting the listener also affects islands: islandListener accepts an island's
                // unheld listener only while it equals the manager's current one. After a
                // replacement, an island still pointing at the old listener reads as having none.
                m.setContactListener(listener, std::move(held));
            })
        .property("m_contactFactory",
                  [](PhContactManager& m) {
                      // The factory is a part of the manager, which is a part of the world, so it
                      // is handed out as a member of the world. Without a live world there is
                      // nothing to keep it alive, and it reads as null.
                      PhWorld* world = worldOf(m);
                      return world ? member(*world, &m.m_contactFactory) : rt::Dynamic();
                  })
        .field("m_allocator", &PhContactManager::m_allocator)
        // A manager made by name has no world to keep its contacts in.
        .rawMethod("addPair",
                   [](PhContactManager& m, const rt::Args& a) {
                       PhFixture& fixtureA = required<PhFixture>(a, 0, "PhContactManager.addPair");
                       PhFixture& fixtureB = required<PhFixture>(a, 1, "PhContactManager.addPair");
                       // Must come before inWorld. With a null world, fixtures on bodies that have
                       // no world either would compare as equal and pass that part of the test.
                       withWorld(m, "PhContactManager.addPair");
                       if (!inWorld(&fixtureA, m.m_world) || !inWorld(&fixtureB, m.m_world)) {
                           throw rt::TextError("PhContactManager.addPair: a fixture is not on a body of this world");
                       }
                       // The creation function it calls runs with the world locked, as in a step.
                       rt::OwnerLock locked(heldWorld(m.m_world));
                       // Both fixtures are now known to be listed on bodies of this world and to
                       // have a proxy, which the pairing depends on.
                       m.addPair(&fixtureA, &fixtureB);
                       return rt::Dynamic();
                   })
        .rawMethod("findNewContacts",
                   [](PhContactManager& m, const rt::Args&) {
                       withWorld(m, "PhContactManager.findNewContacts");
                       // The lock is a local, so it is held for the whole search and released when
                       // the lambda ends.
                       rt::OwnerLock locked(heldWorld(m.m_world));
                       m.findNewContacts();
                       return rt::Dynamic();
                   })
        .rawMethod("destroy",
                   [](PhContactManager& m, const rt::Args& a) {
                       PhContact& k = required<PhContact>(a, 0, "PhContactManager.destroy");
                       withWorld(m, "PhContactManager.destroy");
                       // A contact qualifies only if it is linked into body lists and both its
                       // fixtures belong to this manager's world. A contact that is linked in
                       // another world fails on its fixtures' bodies, so it cannot be removed from
                       // the wrong manager.
                       if (!linked(k) || !inWorld(k.m_fixtureA, m.m_world) || !inWorld(k.m_fixtureB, m.m_world)) {
                           throw rt::TextError("PhContactManager.destroy: the contact is not one of this world");
                       }
                       rt::OwnerLock locked(heldWorld(m.m_world));
                       m.destroy(&k);
                       return rt::Dynamic();
                   })
        .rawMethod("collide", [](PhContactManager& m, const rt::Args&) {
            // The same order as in the calls above: the manager needs a live world before there is
            // anything to lock.
            withWorld(m, "PhContactManager.collide");
            rt::OwnerLock locked(heldWorld(m.m_world));
            m.collide();
            return rt::Dynamic();
        })
        // The filter and listener are replaced between the calls the step makes.
        .runsLocked({"m_contactFilter", "m_contactListener"});
}

// ---- island and contact solver ----

template <class T>
rt::Dynamic ownedBy(const rt::Object* owner, T* m) {
    // For a part stored inside another object. While the owner lives, the part is handed out as
    // its member; once the owner is gone the answer is null, and m itself is not followed here.
    const rt::Object* live = rt::liveAs<rt::Object>(owner);
    return live ? member(*live, m) : rt::Dynamic();
}

// Marked as never returning, so the checks below can go straight on after it without an else
// branch.
[[noreturn]] void notReady(const char* routine, const std::string& what) {
    throw rt::TextError(std::string(routine) + ": " + what);
}

// A count the engine keeps, read by name and written only by the operations that keep it.
template <class T>
void readOnlyCount(rt::ClassBuilder<T>& c, const char* name, int32_t T::*count, const char* member) {
    // The member pointer is captured, so the getter reads the current count at each access.
    // Writing is refused because the checks and loops over the lists take their bounds from these
    // counts.
    c.property(name, [count](T& t) { return rt::Dynamic(t.*count); }, refusedWrite(member));
}

// The listener a world hands its island is held by the world's contact manager; one set by name
// is held by the island. Any other (a manager's listener since replaced) may be gone.
PhContactListener* islandListener(const PhIsland& i) {
    if (!i.m_listener) return nullptr;
    // Holding some object is not enough, since the plain pointer may have been changed since. The
    // held object has to give exactly the pointer now in m_listener.
    if (i.m_heldListener && crossed<PhContactListener>(rt::Args{rt::Dynamic(i.m_heldListener)}, 0) == i.m_listener) {
        return i.m_listener;
    }
    const PhWorld* world = rt::liveAs<PhWorld>(i.m_owner);
    // The pointers are only compared, so a listener that has been destroyed is not touched by this
    // test. Without a match the function answers null, which ready treats as a listener that is
    // gone.
    if (world && world->m_contactManager.m_contactListener == i.m_listener) return i.m_listener;
    return nullptr;
}

bool placedContact(const PhContact* k) {
    // The order matters: only a contact that passed the first test has its fixtures read.
    return alive<PhContact>(k) && placedFixture(k->m_fixtureA) && placedFixture(k->m_fixtureB);
}

bool jointOnBodies(const joints::PhJoint* j) {
    // A joint needs both of its bodies alive; a joint with one body gone would have the solver
    // follow a dead pointer.
    return alive<joints::PhJoint>(j) && alive<PhBody>(j->m_bodyA) && alive<PhBody>(j->m_bodyB);
}

// An island's add by name: what is added is held until the island is cleared or initialised again.
template <class T>
auto heldAdd(void (PhIsland::*add)(T*), const char* routine) {
    // One wrapper serves bodies, contacts and joints, with the member pointer choosing which list
    // grows. The routine name is kept as a pointer, which is fine for the string literals passed
    // in.
    return [add, routine](PhIsland& i, const rt::Args& a) {
        // The local reference keeps the object alive during the add. It is moved into the island's
        // held links only after the add has succeeded, so a failing add leaves nothing held.
        rt::Ref<T> linked = requiredRef<T>(a, 0, routine);
        (i.*add)(linked.get());
        i.m_heldLinks.push_back(std::move(linked));
        return rt::Dynamic();
    };
}

// An island solved by name: made by name, or the world's between steps, it may list what is gone.
PhIsland& ready(PhIsland& i, const char* routine) {
    // The checks go from the outside in: solver, listener, counts, then the listed objects. The
    // counts come before the loops because the loops use them as bounds: a body count of 3 with
    // two bodies listed is refused before the third entry would be read.
    if (!alive<PhContactSolver>(i.m_contactSolver)) notReady(routine, "the island has no contact solver");
    if (i.m_listener && !islandListener(i)) notReady(routine, "the island's listener is gone");
    if (i.m_bodyCount < 0 || i.m_bodyCount > static_cast<int32_t>(i.m_bodies.size()) || i.m_contactCount < 0 ||
        i.m_contactCount > static_cast<int32_t>(i.m_contacts.size()) || i.m_jointCount < 0 ||
        i.m_jointCount > static_cast<int32_t>(i.m_joints.size())) {
        notReady(routine, "the island's counts do not match its lists");
    }
    // Only the entries below the count are tested. What lies beyond may be left from an earlier
    // island and already be gone, but solving does not count it.
    for (int32_t k = 0; k < i.m_bodyCount; ++k) {
        if (!alive<PhBody>(i.m_bodies[k])) notReady(routine, "body " + std::to_string(k) + " is gone");
    }
    for (int32_t k = 0; k < i.m_contactCount; ++k) {
        // Entries are numbered from zero in the error text, so the first contact is reported as
        // contact 0.
        if (!placedContact(i.m_contacts[k])) notReady(routine, "contact " + std::to_string(k) + " has no fixtures on bodies");
    }
    for (int32_t k = 0; k < i.m_jointCount; ++k) {
        if (!jointOnBodies(i.m_joints[k])) notReady(routine, "joint " + std::to_string(k) + " has no bodies");
    }
    return i;
}

bool constraintReady(const PhContactConstraint& cc) {
    // Both bodies and the contact must be alive. A point count of 0 is allowed; one larger than
    // the list of points is not, since it would lead past the list's end.
    return alive<PhBody>(cc.bodyA) && alive<PhBody>(cc.bodyB) && alive<PhContact>(cc.contact) && cc.pointCount >= 0 &&
           cc.pointCount <= static_cast<int32_t>(cc.points.size());
}

// A solver run by name: its constraints may name bodies or contacts that went since it was initialised.
PhContactSolver& ready(PhContactSolver& s, const char* routine) {
    // As for the island, the count is checked first because the loop below uses it as its bound. A
    // count of 0 passes without looking at any constraint.
    if (s.m_constraintCount < 0 || s.m_constraintCount > static_cast<int32_t>(s.m_constraints.size())) {
        notReady(routine, "the solver's count does not match its constraints");
    }
    for (int32_t k = 0; k < s.m_constraintCount; ++k) {
        if (!constraintReady(s.m_constraints[k])) {
            notReady(routine, "constraint " + std::to_string(k) + " names a body or contact that is gone");
        }
    }
    // The same solver is returned, so the phases below can check and call in one expression.
    return s;
}

// Describes the island, a set of bodies, contacts and joints solved together, and the impulses it
// reports. Its listener and solver are plain pointers, each paired with a held reference when it
// was given by name. The getters hand out such a pointer only when that reference or the owning
// world vouches for it.
void registerIsland() {
    classBuilder<PhContactImpulse>()
        .name("physics.dynamics.PhContactImpulse")
        .field("normalImpulses", &PhContactImpulse::normalImpulses)
        .field("tangentImpulses", &PhContactImpulse::tangentImpulses);

    classBuilder<PhIsland>()
        .name("physics.dynamics.PhIsland")
        .owner([](PhIsland& i) { return rt::Ref<rt::Object>(rt::lockAs<PhWorld>(i.m_owner)); })
        .staticProperty("s_impulse", [] { return staticObject(PhIsland::s_impulse); })
        .field("m_allocator", &PhIsland::m_allocator)
        .property(
            "m_listener", [](PhIsland& i) { return crossedOut(islandListener(i)); },
            [](PhIsland& i, const rt::Dynamic& v) {
                // The island's own held reference is filled by the same call that yields the
                // pointer, so the two stay in step.
                i.m_listener = interfaceArg<PhContactListener>(rt::Args{v}, 0, "PhIsland.m_listener", i.m_heldListener);
            })
        .property("m_contactSolver",
                  [](PhIsland& i) {
                      // A solver given by name is returned through the reference the island holds.
                      // Any other is taken to live inside the owning world and is handed out as a
                      // member of it, or as null once that world is gone.
                      if (i.m_contactSolver && i.m_contactSolver == i.m_heldSolver.get()) return rt::toDynamic(i.m_heldSolver);
                      return ownedBy(i.m_owner, i.m_contactSolver);
                  })
        // The lists only grow; what lies past the counts is left from earlier islands.
        .property("m_bodies", [](PhIsland& i) { return listOf(i.m_bodies, std::max(i.m_bodyCount, 0)); })
        .property("m_contacts", [](PhIsland& i) { return listOf(i.m_contacts, std::max(i.m_contactCount, 0)); })
        .property("m_joints", [](PhIsland& i) { return listOf(i.m_joints, std::max(i.m_jointCount, 0)); })
        .field("m_bodyCapacity", &PhIsland::m_bodyCapacity)
        .field("m_contactCapacity", &PhIsland::m_contactCapacity)
        .field("m_jointCapacity", &PhIsland::m_jointCapacity)
        .rawMethod("initialize",
                   [](PhIsland& i, const rt::Args& a) {
                       rt::Ref<rt::Object> listener;
                       // The island's lists are made this long at once.
                       for (std::size_t n = 0; n < 3; ++n) {
                           // Arguments 0, 1 and 2 are the body, contact and joint capacities. All
                           // three are checked before any list is made: 16777216 is the largest
                           // accepted, and 0 is allowed.
                           const int32_t capacity = value<int32_t>(a, n);
                           if (capacity < 0 || capacity > MAX_ISLAND_CAPACITY_BY_NAME)
                               throw rt::TextError("PhIsland.initialize: capacity " + std::to_string(capacity) +
                                                   " is not between 0 and " +
                                                   std::to_string(MAX_ISLAND_CAPACITY_BY_NAME));
                       }
                       auto* l = interfaceArg<PhContactListener>(a, 4, "PhIsland.initialize", listener);
                       // With fewer than six arguments there is no solver. The island can still be
                       // filled, but ready will refuse to solve it until it has one.
                       rt::Ref<PhContactSolver> solver = a.size() > 5 ? a[5].objectAs<PhContactSolver>() : nullptr;
                       // The local references keep the listener and the solver alive during this
                       // call. They move into the island only afterwards, so the previous ones are
                       // not released from here while the island may still point at them.
                       i.initialize(value<int32_t>(a, 0), value<int32_t>(a, 1), value<int32_t>(a, 2),
                                    a.size() > 3 ? a[3] : rt::Dynamic(), l, solver.get());
                       // The island keeps plain pointers: what it is given by name, it holds.
                       i.m_heldListener = std::move(listener);
                       i.m_heldSolver = std::move(solver);
                       return rt::Dynamic();
                   })
        .method("clear", &PhIsland::clear)
        .rawMethod("solve",
                   [](PhIsland& i, const rt::Args& a) {
                       // The step is checked first, then the island, and only then is the world
                       // locked. When either check fails the bodies have not been moved.
                       const PhTimeStep& step = stepByName(required<PhTimeStep>(a, 0, "PhIsland.solve"), "PhIsland.solve");
                       ready(i, "PhIsland.solve");
                       // It reports to the listener: the world holds still meanwhile.
                       rt::OwnerLock locked(rt::lockAs<PhWorld>(i.m_owner));
                       i.solve(step, value<PhVec2>(a, 1), flag(a, 2));
                       return rt::Dynamic();
                   })
        .rawMethod("solveTOI",
                   [](PhIsland& i, const rt::Args& a) {
                       const PhTimeStep& step =
                           stepByName(required<PhTimeStep>(a, 0, "PhIsland.solveTOI"), "PhIsland.solveTOI");
                       // The same checks as for solve, made again because anything the island
                       // lists may have gone since the last call.
                       ready(i, "PhIsland.solveTOI");
                       rt::OwnerLock locked(rt::lockAs<PhWorld>(i.m_owner));
                       i.solveTOI(step);
                       return rt::Dynamic();
                   })
        .rawMethod("report",
                   [](PhIsland& i, const rt::Args& a) {
                       // The constraints are copied out of their boxes into one list. An item that
                       // is not a constraint becomes a default one instead of being dropped, so
                       // the later items keep their positions. A missing list counts as empty.
                       std::vector<PhContactConstraint> constraints;
                       if (auto list = a.empty() ? nullptr : a[0].array()) {
                           for (const auto& item : *list) {
                               auto cc = item.objectAs<PhContactConstraint>();
                               constraints.push_back(cc ? *cc : PhContactConstraint());
                           }
                       }
                       ready(i, "PhIsland.report");
                       // There has to be at least one constraint for each contact: two for three
                       // contacts is refused, extra ones are allowed. An empty list is enough for
                       // an island without contacts. Running after ready, the comparison can rely
                       // on a count that is not negative.
                       if (static_cast<int32_t>(constraints.size()) < i.m_contactCount) {
                           notReady("PhIsland.report", "fewer constraints than contacts");
                       }
                       for (const auto& cc : constraints) {
                           // Every constraint given is checked, including those beyond the number
                           // of contacts. The default ones put in for foreign items go through the
                           // same test.
                           if (cc.pointCount < 0 || cc.pointCount > static_cast<int32_t>(cc.points.size())) {
                               notReady("PhIsland.report", "a constraint's point count is out of range");
                           }
                       }
                       rt::OwnerLock locked(rt::lockAs<PhWorld>(i.m_owner));
                       i.report(constraints);
                       return rt::Dynamic();
                   })
        .rawMethod("addBody", heldAdd(&PhIsland::addBody, "PhIsland.addBody"))
        .rawMethod("addContact", heldAdd(&PhIsland::addContact, "PhIsland.addContact"))
        .rawMethod("addJoint", heldAdd(&PhIsland::addJoint, "PhIsland.addJoint"));
    // readOnlyCount takes its builder by reference, which the chained temporary above cannot
    // provide, so a second builder for the same class is made here.
    auto island = classBuilder<PhIsland>();
    readOnlyCount(island, "m_bodyCount", &PhIsland::m_bodyCount, "PhIsland.m_bodyCount");
    readOnlyCount(island, "m_jointCount", &PhIsland::m_jointCount, "PhIsland.m_jointCount");
    readOnlyCount(island, "m_contactCount", &PhIsland::m_contactCount, "PhIsland.m_contactCount");
}

// The contact a constraint's manifold belongs to, while it lives.
PhContact* contactOf(const PhContactConstraint& cc) {
    // The contact is tested before its fixture and manifolds are read. A contact without a first
    // fixture counts as having no manifold to offer.
    if (!cc.manifold || !alive<PhContact>(cc.contact) || !cc.contact->m_fixtureA) return nullptr;
    PhContact* k = cc.contact;
    // The manifold pointer is compared with the two the contact has now. If it matches neither,
    // the constraint was made for something the contact no longer keeps, and null is returned.
    return k->m_manifold == cc.manifold || k->m_oldManifold == cc.manifold ? k : nullptr;
}

// Describes the contact solver and the records it works on: constraints, their points and the
// manifold used when positions are solved. The solver's constraints point at bodies and contacts
// without keeping them alive, so each phase checks them again before it runs.
void registerSolver() {
    auto solver = classBuilder<PhContactSolver>();
    solver.name("physics.dynamics.contacts.PhContactSolver")
        .owner([](PhContactSolver& s) { return rt::Ref<rt::Object>(rt::lockAs<PhWorld>(s.m_owner)); })
        .staticProperty("s_worldManifold", [] { return staticObject(PhContactSolver::s_worldManifold); })
        .staticProperty("s_psm", [] { return staticObject(PhContactSolver::s_psm); })
        .property("m_step", [](PhContactSolver& s) { return ownedBy(s.m_owner, &s.m_step); })
        .field("m_allocator", &PhContactSolver::m_allocator)
        // The constraint array grows by reallocation, so by name it is read as copies.
        .property("m_constraints",
                  [](PhContactSolver& s) {
                      auto list = rt::Array::make();
                      // A negative count is raised to 0 before the cast; cast directly, -1 would
                      // become a huge unsigned number. The loop is also limited by the size of the
                      // list, so a count that is too large reads only what exists.
                      const auto count = static_cast<std::size_t>(std::max(s.m_constraintCount, 0));
                      for (std::size_t k = 0; k < count && k < s.m_constraints.size(); ++k) {
                          list->push(copyOf(s.m_constraints[k]));
                      }
                      return rt::Dynamic(list);
                  })
        .rawMethod("initialize",
                   [](PhContactSolver& s, const rt::Args& a) {
                       // held keeps the contacts alive while list passes the same ones on as plain
                       // pointers, in the same order. An item that is not a contact leaves a null
                       // in both, so the positions still match the caller's list.
                       std::vector<rt::Ref<PhContact>> held;
                       if (auto items = a.size() > 1 ? a[1].array() : nullptr) {
                           for (const auto& item : *items) held.push_back(item.objectAs<PhContact>());
                       }
                       std::vector<PhContact*> list;
                       for (const auto& k : held) list.push_back(k.get());
                       const int32_t count = value<int32_t>(a, 2);
                       // Only the first count entries have to be usable; nulls after them are
                       // tolerated. With a count of 3 and two contacts in the list, the error
                       // names contact 2, as numbering starts at zero.
                       for (int32_t k = 0; k < count; ++k) {
                           if (k >= static_cast<int32_t>(list.size()) || !list[k]) {
                               throw rt::TextError("PhContactSolver.initialize: contact " + std::to_string(k) +
                                                   " is missing");
                           }
                           if (!placedContact(list[k])) {
                               throw rt::TextError("PhContactSolver.initialize: contact " + std::to_string(k) +
                                                   " has no fixtures on bodies");
                           }
                       }
                       // The contacts have passed their checks by now, so a missing time step is
                       // the last thing that can be reported before the solver changes.
                       s.initialize(required<PhTimeStep>(a, 0, "PhContactSolver.initialize"), list, count,
                                    a.size() > 3 ? a[3] : rt::Dynamic());
                       // The constraints keep plain pointers to the contacts and their bodies: what
                       // they were made from by name, the solver holds.
                       for (int32_t k = 0; k < count; ++k) {
                           // Three references are added per contact: the contact and the two
                           // bodies its constraint points at. The bodies are taken from the
                           // finished constraints, since those are the pointers that the later
                           // phases follow. For two contacts that makes six entries.
                           s.m_heldLinks.push_back(held[k]);
                           s.m_heldLinks.push_back(rt::lockAs<PhBody>(s.m_constraints[k].bodyA));
                           s.m_heldLinks.push_back(rt::lockAs<PhBody>(s.m_constraints[k].bodyB));
                       }
                       return rt::Dynamic();
                   })
        .rawMethod("initVelocityConstraints",
                   [](PhContactSolver& s, const rt::Args& a) {
                       const PhTimeStep& step = required<PhTimeStep>(a, 0, "PhContactSolver.initVelocityConstraints");
                       // The step is obtained first and the constraints are checked after it,
                       // right before they are used.
                       ready(s, "PhContactSolver.initVelocityConstraints").initVelocityConstraints(step);
                       return rt::Dynamic();
                   })
        .rawMethod("solveVelocityConstraints",
                   [](PhContactSolver& s, const rt::Args&) {
                       // The check is repeated in every phase because bodies or contacts may
                       // disappear between two calls by name.
                       ready(s, "PhContactSolver.solveVelocityConstraints").solveVelocityConstraints();
                       return rt::Dynamic();
                   })
        .rawMethod("finalizeVelocityConstraints",
                   [](PhContactSolver& s, const rt::Args&) {
                       ready(s, "PhContactSolver.finalizeVelocityConstraints").finalizeVelocityConstraints();
                       return rt::Dynamic();
                   })
        .rawMethod("solvePositionConstraints", [](PhContactSolver& s, const rt::Args& a) {
            // Unlike the velocity phases, this one has a result, which is passed back to the
            // caller.
            return rt::Dynamic(ready(s, "PhContactSolver.solvePositionConstraints").solvePositionConstraints(number(a, 0)));
        });
    readOnlyCount(solver, "m_constraintCount", &PhContactSolver::m_constraintCount, "PhContactSolver.m_constraintCount");

    auto constraint = classBuilder<PhContactConstraint>();
    constraint.name("physics.dynamics.contacts.PhContactConstraint")
        .property("points",
                  [](PhContactConstraint& k) {
                      auto list = rt::Array::make();
                      // Each point is handed out as a member of this constraint, so writing to a
                      // point changes the constraint it was read from. That differs from the
                      // solver's m_constraints, whose entries are copies: changing a point there
                      // does not reach the solver.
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
            // contactOf decides whether the pointer can still be used. When the contact is gone,
            // or the manifold is not one of its two, the property reads as null. Otherwise the
            // contact, not the constraint, is what keeps the manifold in place.
            PhContact* owner = contactOf(k);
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
                      // The points are copied into a new list over their full length, whatever the
                      // constraint's point count was. Changing that list does not affect the
                      // manifold, and neither does changing the list of separations below.
                      return rt::toDynamic(std::vector<PhVec2>(m.m_points.begin(), m.m_points.end()));
                  })
        .property("m_separations",
                  [](PhPositionSolverManifold& m) {
                      return rt::toDynamic(std::vector<double>(m.m_separations.begin(), m.m_separations.end()));
                  })
        .rawMethod("initialize", [](PhPositionSolverManifold& m, const rt::Args& a) {
            const PhContactConstraint& cc = required<PhContactConstraint>(a, 0, "PhPositionSolverManifold.initialize");
            // Nearly the same test as constraintReady, but without the contact, so a constraint
            // that was filled in by name and has no live contact can still be used. Both bodies
            // are required, and the point count must fit the list.
            if (!alive<PhBody>(cc.bodyA) || !alive<PhBody>(cc.bodyB) || cc.pointCount < 0 ||
                cc.pointCount > static_cast<int32_t>(cc.points.size())) {
                notReady("PhPositionSolverManifold.initialize", "the constraint has no bodies or a bad point count");
            }
            m.initialize(cc);
            return rt::Dynamic();
        });
}

// ---- controllers ----

void registerControllers() {
    // The edge joins one controller to one body and sits in two lists at once, one along bodies
    // and one along controllers. The four links can be read but not assigned, because changing one
    // of them alone would break its list.
    classBuilder<PhControllerEdge>()
        .name("physics.dynamics.controllers.PhControllerEdge")
        .owner([](PhControllerEdge& e) -> rt::Ref<rt::Object> {
            // The edge does not know its world, so the owner is found through the controller. If
            // the controller is gone, its world pointer is not read and the edge has no owner.
            rt::Ref<PhController> controller = rt::lockAs<PhController>(e.controller);
            return controller ? heldWorld(controller->m_world) : nullptr;
        })
        .field("controller", &PhControllerEdge::controller)
        .field("body", &PhControllerEdge::body)
        .property("prevBody", [](PhControllerEdge& e) { return edge(e.prevBody); },
                  refusedWrite("PhControllerEdge.prevBody"))
        .property("nextBody", [](PhControllerEdge& e) { return edge(e.nextBody); },
                  refusedWrite("PhControllerEdge.nextBody"))
        .property("prevController", [](PhControllerEdge& e) { return edge(e.prevController); },
                  refusedWrite("PhControllerEdge.prevController"))
        .property("nextController", [](PhControllerEdge& e) { return edge(e.nextController); },
                  refusedWrite("PhControllerEdge.nextController"));

    // Describes the controller base. The head of its body list refuses writes for the same reason
    // as the edge links; addBody, removeBody and clear are offered for changing the list.
    classBuilder<PhController>()
        .name("physics.dynamics.controllers.PhController")
        .owner([](PhController& c) { return heldWorld(c.m_world); })
        .field("m_next", &PhController::m_next)
        .field("m_prev", &PhController::m_prev)
        .property("m_bodyList", [](PhController& c) { return edge(c.m_bodyList); },
                  refusedWrite("PhController.m_bodyList"))
        .field("m_bodyCount", &PhController::m_bodyCount)
        .field("m_world", &PhController::m_world)
        .rawMethod("step",
                   [](PhController& c, const rt::Args& a) {
                       // A time step is required, and its absence is reported before the
                       // controller runs.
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
        .rawMethod("getBodyList", [](PhController& c, const rt::Args&) { return edge(c.getBodyList()); })
        // Controller changes run inside a step; its own step does not.
        .runsLocked({"draw", "addBody", "removeBody", "clear", "getNext", "getWorld", "getBodyList"});
}

} // namespace
} // namespace byname

void registerDynamicsClasses() {
    // PhTimeStep is the first class described below, so a name on it shows that the registration
    // has run before. A repeated call then returns at once and describes nothing twice.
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
