/*
 * Runs whole physics scenarios through the runtime's by-name calls and checks them against the C++
 * objects behind them. Objects are created from class names, filled through setField and driven
 * through callMethod; the answers are then compared with a twin built in C++, with the same object
 * cast to its real type, or with values worked out by hand. The later tests cover failures: wrong
 * arguments, callbacks that answer nothing, and objects that outlive their world. Each test makes
 * its own world, but the class statics and the registered classes are shared by the whole process.
 */
#include <gtest/gtest.h>

#include "ExpectNamedError.h"

#include <functional>
#include <memory>
#include <vector>

#include "physics/PhysicsClasses.h"
#include "physics/collision/PhAABBObject.h"
#include "physics/collision/PhWorldManifold.h"
#include "physics/collision/shapes/PhPolygonShape.h"
#include "physics/common/math/PhTransformObject.h"
#include "physics/common/math/PhVec2Object.h"
#include "physics/dynamics/PhBody.h"
#include "physics/dynamics/PhBodyDef.h"
#include "physics/dynamics/PhDebugDraw.h"
#include "physics/dynamics/PhFixture.h"
#include "physics/dynamics/PhFixtureDef.h"
#include "physics/dynamics/PhWorld.h"
#include "physics/dynamics/contacts/PhContact.h"
#include "physics/dynamics/contacts/PhPolyAndEdgeContact.h"
#include "physics/dynamics/controllers/PhController.h"
#include "runtime/Array.h"
#include "runtime/Function.h"
#include "runtime/Reflect.h"
#include "runtime/TextError.h"

namespace physics::dynamics {

namespace {

using common::math::PhVec2;

rt::Dynamic vec(double x, double y) { return rt::toDynamic(PhVec2(x, y)); }

// A null answer becomes a null Ref, which the list walks and the nullptr checks below depend on.
rt::Ref<rt::Object> obj(const rt::Dynamic& d) { return d.object(); }

// EXPECT is used because gtest's ASSERT macros need a function that returns void. After a failed
// creation the test therefore goes on with a null object, and the class name in the message tells
// where the trouble began.
rt::Ref<rt::Object> make(const char* className, const rt::Args& args = {}) {
    auto o = rt::createInstance(className, args);
    EXPECT_NE(o, nullptr) << className;
    return o;
}

// A dynamic box body at (x, y), built only through names.
rt::Ref<rt::Object> boxByName(const rt::Ref<rt::Object>& world, double x, double y, double half) {
    // The angle, density and friction here must stay equal to those in boxDirect, since one test
    // compares the two results bit for bit. The shape gets its size before it goes into the
    // fixture definition, and the body exists before the fixture is created on it.
    auto def = make("physics.dynamics.PhBodyDef");
    rt::setField(def, "type", rt::getStatic(*rt::findClass("physics.dynamics.PhBody"), "ph_dynamicBody"));
    rt::setField(def, "position", vec(x, y));
    rt::setField(def, "angle", 0.25);
    auto body = obj(rt::callMethod(world, "createBody", {def}));
    auto shape = make("physics.collision.shapes.PhPolygonShape");
    rt::callMethod(shape, "setAsBox", {half, half});
    auto fixtureDef = make("physics.dynamics.PhFixtureDef");
    rt::setField(fixtureDef, "shape", shape);
    rt::setField(fixtureDef, "density", 2.0);
    rt::setField(fixtureDef, "friction", 0.4);
    EXPECT_NE(obj(rt::callMethod(body, "createFixture", {fixtureDef})), nullptr);
    return body;
}

// The C++ twin of boxByName. The returned pointer owns nothing: the world keeps the body, so it
// may be used only while that world lives.
PhBody* boxDirect(PhWorld& world, double x, double y, double half) {
    PhBodyDef def;
    def.type = PhBody::ph_dynamicBody;
    def.position = PhVec2(x, y);
    def.angle = 0.25;
    PhBody* body = world.createBody(def).get();
    PhFixtureDef fixtureDef;
    fixtureDef.shape = physics::collision::shapes::PhPolygonShape::asBox(half, half);
    fixtureDef.density = 2.0;
    fixtureDef.friction = 0.4;
    body->createFixture(fixtureDef);
    return body;
}

class PhDynamicsScenarioByName : public ::testing::Test {
protected:
    void SetUp() override { physics::registerPhysicsClasses(); }

    // Both arguments must match those of the world built directly in the falling-box test, or the
    // two runs would differ from the first step.
    rt::Ref<rt::Object> worldByName() {
        return make("physics.dynamics.PhWorld", {vec(0, -10), false});
    }
};

} // namespace

// The comparisons at the end use exact equality on doubles, not a tolerance. Both runs do the same
// arithmetic in the same order, so any difference means that the path by name changed a value, a
// default or the order of calls.
TEST_F(PhDynamicsScenarioByName, AFallingBoxStepsToTheSameBitsAsDirectCalls) {
    auto world = worldByName();
    auto ground = obj(rt::callMethod(world, "getGroundBody", {}));
    ASSERT_NE(ground, nullptr);
    auto body = boxByName(world, 0.5, 3, 0.5);
    // 100 steps of 0.01 make one second of simulated time. The twin has to get the same number of
    // steps with the same arguments.
    for (int i = 0; i < 100; ++i) rt::callMethod(world, "step", {0.01, 3, 3});
    const PhVec2 byName = rt::fromDynamic<PhVec2>(rt::callMethod(body, "getPosition", {}));
    const double angleByName = rt::callMethod(body, "getAngle", {}).toNumber();

    PhWorld direct(PhVec2(0, -10), false);
    PhBody* twin = boxDirect(direct, 0.5, 3, 0.5);
    for (int i = 0; i < 100; ++i) direct.step(0.01, 3, 3);

    // Under a gravity of 10, one second of free fall covers about 10 * 1 * 1 / 2 = 5, which takes
    // the box from 3 to about -2. The limit of -1.5 leaves room for the error of stepping, and the
    // check keeps two boxes that never moved from passing as equal.
    EXPECT_LT(byName.y, 3 - 4.5) << "the box fell for a second";
    EXPECT_EQ(byName.x, twin->getPosition().x);
    EXPECT_EQ(byName.y, twin->getPosition().y);
    EXPECT_EQ(angleByName, twin->getAngle());
    // The world's ground body counts too, so one box gives 2.
    EXPECT_EQ(rt::callMethod(world, "getBodyCount", {}).toInt(), 2);
}

// The callbacks are rt::Function objects that get their arguments as a list and answer with a
// Dynamic. The test shows that this answer steers the query as the return value of a C++ callback
// would.
TEST_F(PhDynamicsScenarioByName, QueriesAndRayCastsTakeRuntimeFunctions) {
    auto world = worldByName();
    for (double x : {0.0, 3.0, 6.0}) boxByName(world, x, 0, 0.5);
    // A step of zero length lets no time pass, so the boxes do not fall and still stand at 0, 3
    // and 6 for the queries.
    rt::callMethod(world, "step", {0.0, 3, 3});

    struct Query {
        double lowerX, upperX;
        // This is what the callback answers: true asks for further fixtures, false ends the query
        // after the current one.
        bool goOn;
        int expected;
    };
    // A box turned by 0.25 reaches about 0.61 to each side. The range -1 to 7 therefore covers all
    // three, -1 to 3.2 touches the second, which begins near 2.39, but not the third, which begins
    // near 5.39, and 9 to 10 meets none. The third case covers all three boxes again, yet counts 1
    // because its callback stops at once.
    for (const Query& q : {Query{-1, 7, true, 3}, Query{-1, 3.2, true, 2}, Query{-1, 7, false, 1}, Query{9, 10, true, 0}}) {
        SCOPED_TRACE(testing::Message() << "box " << q.lowerX << ".." << q.upperX << (q.goOn ? "" : ", stop at once"));
        int seen = 0;
        rt::Function count([&seen, &q](const rt::Args& a) {
            EXPECT_NE(a.at(0).objectAs<PhFixture>(), nullptr);
            ++seen;
            return rt::Dynamic(q.goOn);
        });
        auto box = make("physics.collision.PhAABB");
        rt::setField(box, "lowerBound", vec(q.lowerX, -1));
        rt::setField(box, "upperBound", vec(q.upperX, 1));
        rt::callMethod(world, "queryAABB", {count, box});
        EXPECT_EQ(seen, q.expected);
    }

    // A ray along the row hits each box; its hits agree with the direct cast of the same world.
    std::vector<double> byNameFractions;
    // Argument 3 is the fraction along the ray, as in the fourth parameter of the direct callback
    // below. The answer 1.0 keeps the ray at full length, so the boxes behind a hit are still
    // reported.
    rt::Function hits([&byNameFractions](const rt::Args& a) {
        EXPECT_NE(a.at(0).objectAs<PhFixture>(), nullptr);
        byNameFractions.push_back(a.at(3).toNumber());
        return rt::Dynamic(1.0);
    });
    rt::callMethod(world, "rayCast", {hits, vec(-2, 0.1), vec(8, 0.1)});
    std::vector<double> directFractions;
    // The cast is unchecked and holds only because worldByName created a PhWorld. It shares
    // ownership of the same world, so both casts meet the same boxes.
    auto self = std::static_pointer_cast<PhWorld>(world);
    // The comma expression stores the fraction and then returns 1.0, the same answer as the
    // callback by name gives.
    self->rayCast([&](PhFixture*, const PhVec2&, const PhVec2&, double f) { return directFractions.push_back(f), 1.0; },
                  PhVec2(-2, 0.1), PhVec2(8, 0.1));
    EXPECT_EQ(byNameFractions.size(), 3u);
    // Comparing the vectors checks order as well as values. The ray is 10 long and starts at -2,
    // so the first box, met near x = -0.54, gives a fraction of about 0.146.
    EXPECT_EQ(byNameFractions, directFractions);
    auto all = rt::callMethod(world, "rayCastAll", {vec(-2, 0.1), vec(8, 0.1)}).array();
    ASSERT_NE(all, nullptr);
    EXPECT_EQ(all->length(), 3);
    // At height 5 the ray passes far above the boxes, whose corners reach about 0.61. A miss is
    // answered with null.
    EXPECT_EQ(rt::callMethod(world, "rayCastOne", {vec(-2, 5), vec(8, 5)}).isNull(), true);
    // A null callback fails as the runtime's bad function, not as a crash.
    EXPECT_THROW(rt::callMethod(world, "queryPoint", {rt::Dynamic(), vec(0, 0)}), rt::TextError);
}

// Follows the engine's linked lists through their by-name links and checks that each link leads to
// the very object expected, not to an equal copy. The two boxes stand 0.9 apart with sides of 1,
// so they overlap and give exactly one contact.
TEST_F(PhDynamicsScenarioByName, ListsAndEdgesAreWalkedByName) {
    auto world = worldByName();
    auto lower = boxByName(world, 0, 0, 0.5);
    auto upper = boxByName(world, 0, 0.9, 0.5);
    rt::callMethod(world, "step", {0.01, 3, 3});
    rt::callMethod(world, "step", {0.01, 3, 3});

    int bodies = 0;
    // The walk ends at the null that getNext gives for the last body. It passes the ground body as
    // well as the two boxes.
    for (auto b = obj(rt::callMethod(world, "getBodyList", {})); b; b = obj(rt::callMethod(b, "getNext", {}))) ++bodies;
    EXPECT_EQ(bodies, rt::callMethod(world, "getBodyCount", {}).toInt());

    auto contact = obj(rt::callMethod(world, "getContactList", {}));
    ASSERT_NE(contact, nullptr);
    EXPECT_TRUE(rt::callMethod(contact, "isTouching", {}).toFlag());
    EXPECT_TRUE(obj(rt::callMethod(contact, "getNext", {})) == nullptr);

    // The body's contact edge is the contact's own node: it names the contact and the other body.
    auto edge = obj(rt::callMethod(upper, "getContactList", {}));
    ASSERT_NE(edge, nullptr);
    EXPECT_EQ(obj(rt::getField(edge, "contact")), contact);
    EXPECT_EQ(obj(rt::getField(edge, "other")), lower);
    EXPECT_TRUE(obj(rt::getField(edge, "next")) == nullptr);
    auto self = std::static_pointer_cast<contacts::PhContact>(contact);
    // Which of the two nodes belongs to the upper box depends on the order of the fixtures in the
    // contact, so either is accepted. Comparing addresses shows that the edge is part of the
    // contact and not a copy.
    EXPECT_TRUE(edge.get() == &self->m_nodeA || edge.get() == &self->m_nodeB);

    // The contact's manifold is its own; the world manifold it fills by name is the one it fills directly.
    auto manifold = obj(rt::getField(contact, "m_manifold"));
    ASSERT_NE(manifold, nullptr);
    EXPECT_EQ(rt::getField(manifold, "m_pointCount").toInt(), self->getManifold().m_pointCount);
    // Without this the comparison above could pass with 0 on both sides.
    EXPECT_GT(self->getManifold().m_pointCount, 0);
    // The caller creates the result object and the method fills it in place, as the direct call
    // below does with its local one.
    auto worldManifold = make("physics.collision.PhWorldManifold");
    rt::callMethod(contact, "getWorldManifold", {worldManifold});
    const PhVec2 normal = rt::fromDynamic<PhVec2>(rt::getField(worldManifold, "m_normal"));
    collision::PhWorldManifold direct;
    self->getWorldManifold(direct);
    EXPECT_EQ(normal, direct.m_normal);

    auto fixture = obj(rt::callMethod(upper, "getFixtureList", {}));
    ASSERT_NE(fixture, nullptr);
    EXPECT_EQ(obj(rt::callMethod(fixture, "getBody", {})), upper);

    // A controller's edges link it and its bodies both ways.
    auto controller = make("physics.dynamics.controllers.PhController");
    rt::callMethod(world, "addController", {controller});
    rt::callMethod(controller, "addBody", {upper});
    auto link = obj(rt::callMethod(upper, "getControllerList", {}));
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(obj(rt::getField(link, "controller")), controller);
    EXPECT_EQ(obj(rt::getField(link, "body")), upper);
    // One edge object serves both lists: the controller finds its bodies through it and the body
    // finds its controllers.
    EXPECT_EQ(obj(rt::callMethod(controller, "getBodyList", {})), link);
    EXPECT_EQ(obj(rt::callMethod(controller, "getWorld", {})), world);

    // The world's own parts are themselves and stay usable while held, even past the world.
    auto island = obj(rt::getField(world, "m_island"));
    ASSERT_NE(island, nullptr);
    // The island needs room for at least the two boxes and the ground body.
    EXPECT_GE(rt::getField(island, "m_bodyCapacity").toInt(), 3);
    auto manager = obj(rt::getField(world, "m_contactManager"));
    EXPECT_EQ(obj(rt::getField(manager, "m_world")), world);
    // A broad phase made by name takes over every proxy of the world.
    auto oldTree = obj(rt::getField(manager, "m_broadPhase"));
    ASSERT_NE(oldTree, nullptr);
    const int proxies = rt::callMethod(world, "getProxyCount", {}).toInt();
    // Each box has one fixture and one proxy, and the ground body adds none.
    EXPECT_EQ(proxies, 2);
    auto tree = make("physics.collision.PhDynamicTreeBroadPhase");
    rt::callMethod(world, "setBroadPhase", {tree});
    EXPECT_EQ(obj(rt::getField(manager, "m_broadPhase")), tree);
    EXPECT_EQ(rt::callMethod(world, "getProxyCount", {}).toInt(), proxies);
    rt::callMethod(world, "step", {0.01, 3, 3});
    // The overlapping pair must survive the change of broad phase and must not be counted a second
    // time for its new proxies.
    EXPECT_EQ(rt::callMethod(world, "getContactCount", {}).toInt(), 1);
    // After these resets the test no longer holds the world, its boxes, the contact or the fixture
    // directly. The island is still held and has to answer the same question as before.
    world.reset();
    lower.reset();
    upper.reset();
    contact.reset();
    self.reset();
    fixture.reset();
    EXPECT_GE(rt::getField(island, "m_bodyCapacity").toInt(), 3);
}

// Values go in by name and are read back through the objects' own C++ accessors or fields, which
// shows that both ways reach the same storage. The targets are cast to their real types first so
// that the checks can call those accessors.
TEST_F(PhDynamicsScenarioByName, FieldsWrittenByNameAreWhatTheObjectsOwnCodeSees) {
    auto world = std::static_pointer_cast<PhWorld>(worldByName());
    auto body = std::static_pointer_cast<PhBody>(boxByName(world, 0, 0, 0.5));
    // getFixtureList gives a plain pointer; selfRef turns it into an owning reference, which the
    // table of cases needs as its target.
    auto fixture = body->getFixtureList()->selfRef<PhFixture>();
    auto canvas = std::make_shared<PhDebugDraw>();
    // This comes before the writes, since a step would move the body and change what was written.
    // It also leaves 0.01 in the class-wide step record that the end of the test reads.
    world->step(0.01, 3, 3);
    auto transform = std::make_shared<physics::common::math::PhTransformObject>();
    transform->value.position = PhVec2(4, 5);
    transform->value.R.set(0.5);
    auto marker = make("physics.common.PhColor", {1, 0, 0});

    // One row per kind of field. The target has the base type so that bodies, fixtures, the world
    // and the canvas fit one table, and seen looks at the result without going through reflection.
    struct Case {
        const char* what;
        rt::Ref<rt::Object> target;
        const char* field;
        rt::Dynamic written;
        std::function<bool()> seen;
    };
    const std::vector<Case> cases = {
        {"double", body, "m_angularVelocity", 1.5, [&] { return body->getAngularVelocity() == 1.5; }},
        {"int", body, "groupID", -2, [&] { return body->groupID == -2; }},
        {"vector", body, "m_linearVelocity", vec(3, -4), [&] { return body->getLinearVelocity() == PhVec2(3, -4); }},
        {"transform", body, "m_xf", transform, [&] { return body->getPosition() == PhVec2(4, 5); }},
        {"flag", fixture, "m_isSensor", true, [&] { return fixture->isSensor(); }},
        {"dynamic", fixture, "m_userData", marker, [&] { return fixture->getUserData().object() == marker; }},
        {"object", world, "m_debugDraw", rt::Ref<rt::Object>(canvas), [&] { return world->m_debugDraw == canvas; }},
        {"scale", canvas, "m_drawScale", 20, [&] { return canvas->getDrawScale() == 20; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rt::setField(c.target, c.field, c.written);
        EXPECT_TRUE(c.seen());
        const rt::Dynamic back = rt::getField(c.target, c.field);
        // Only vectors are compared after reading back, by value, because the object read need not
        // be the one written. The class name is checked first so that other objects, such as the
        // transform, are not converted to a vector.
        if (c.written.isObject() && !back.isNull() && back.object()->className() == "physics.common.math.PhVec2") {
            EXPECT_EQ(rt::fromDynamic<PhVec2>(back), rt::fromDynamic<PhVec2>(c.written));
        }
    }

    // The engine's own links are read by name, never written: a plain pointer holds nothing.
    EXPECT_EQ(obj(rt::getField(world, "m_bodyList")), rt::Ref<rt::Object>(body));
    // A plain EXPECT_THROW could not look at the message. ADD_FAILURE covers the case in which the
    // write goes through without an error.
    try {
        rt::setField(world, "m_bodyList", rt::Ref<rt::Object>(body));
        ADD_FAILURE() << "a list head written by name";
    } catch (const rt::TextError& e) {
        EXPECT_NE(std::string(e.what()).find("PhWorld.m_bodyList is read-only"), std::string::npos) << e.what();
    }

    // Members that live inside an object are the member itself: writing their fields reaches it.
    auto filter = obj(rt::getField(fixture, "m_filter"));
    rt::setField(filter, "categoryBits", 6);
    EXPECT_EQ(fixture->m_filter.categoryBits, 6);
    auto bounds = obj(rt::callMethod(fixture, "getAABB", {}));
    rt::setField(bounds, "lowerBound", vec(-9, -9));
    EXPECT_EQ(fixture->m_aabb.lowerBound, PhVec2(-9, -9));
    // s_timestep2 belongs to the class and not to this world, so it is fetched through getStatic,
    // and the 9 written to it stays for later users until something sets it again.
    auto stepParams = obj(rt::getStatic(*rt::findClass("physics.dynamics.PhWorld"), "s_timestep2"));
    EXPECT_EQ(rt::getField(stepParams, "dt").toNumber(), 0.01);
    rt::setField(stepParams, "velocityIterations", 9);
    EXPECT_EQ(PhWorld::s_timestep2.velocityIterations, 9);
}

// Arguments of the wrong kind by name fail with an error naming the routine, never a crash.
TEST_F(PhDynamicsScenarioByName, WrongArgumentsFailNamingTheRoutine) {
    auto world = worldByName();
    auto body = boxByName(world, 0, 0, 0.5);
    // The contact is created with no fixtures; it serves only as a target for the call with a null
    // argument below.
    auto contactKind = rt::findClass("physics.dynamics.contacts.PhEdgeAndCircleContact");
    ASSERT_NE(contactKind, nullptr);
    auto edgeContact = obj(rt::callStatic(*contactKind, "create", {}));
    ASSERT_NE(edgeContact, nullptr);
    struct Case {
        rt::Ref<rt::Object> target;
        const char* method;
        rt::Args args;
        // This text is looked for anywhere in the error message. Some rows give the method alone,
        // without its class, which is the looser check.
        const char* routine;
    };
    // The rows cover a missing argument, an object of the wrong class in first and in second
    // place, and an explicit null. An empty list and a list holding one empty Dynamic are
    // different cases: the first passes no argument, the second passes a null one.
    const std::vector<Case> cases = {
        {world, "createBody", {}, "PhWorld.createBody"},
        {world, "createBody", {body}, "PhWorld.createBody"},
        {world, "queryAABB", {rt::Function([](const rt::Args&) { return rt::Dynamic(true); }), body}, "queryAABB"},
        {world, "solve", {vec(1, 1)}, "PhWorld.solve"},
        {body, "createFixture", {rt::Dynamic()}, "PhBody.createFixture"},
        {body, "setMassData", {}, "PhBody.setMassData"},
        {edgeContact, "multiplyTransformVector", {rt::Dynamic(), vec(1, 2), 3}, "multiplyTransformVector"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        try {
            rt::callMethod(c.target, c.method, c.args);
            ADD_FAILURE() << "no error";
        } catch (const rt::TextError& e) {
            EXPECT_NE(std::string(e.what()).find(c.routine), std::string::npos) << e.what();
        }
    }
    // The failed createBody calls must not leave a half-made body: the count is still the ground
    // body and the one box.
    EXPECT_EQ(rt::callMethod(world, "getBodyCount", {}).toInt(), 2);
}

// Clipping by name gives the clip vertices of the direct call, written into the output list.
TEST_F(PhDynamicsScenarioByName, ClippingASegmentByNameMatchesTheDirectCall) {
    using physics::dynamics::contacts::PhPolyAndEdgeContact;
    const rt::Class* kind = rt::findClass("physics.dynamics.contacts.PhPolyAndEdgeContact");
    ASSERT_NE(kind, nullptr);
    struct Case {
        double offset;
        int expected;
    };
    // With the normal (1, 0), points with x up to the offset are kept. Offset 0.5 keeps the point
    // at -1 and cuts the segment three quarters of the way along, at (0.5, -0.125), so 2 remain.
    // Offset -2 leaves both points outside and gives 0; offset 5 keeps both as they are.
    for (const Case& c : {Case{0.5, 2}, Case{-2, 0}, Case{5, 2}}) {
        SCOPED_TRACE(c.offset);
        auto in = rt::Array::make({make("physics.collision.ClipVertex"), make("physics.collision.ClipVertex")});
        // The output list already holds two vertices for the routine to fill. New lists for each
        // case keep the results of one from showing up in the next.
        auto out = rt::Array::make({make("physics.collision.ClipVertex"), make("physics.collision.ClipVertex")});
        rt::setField(obj(in->get(0)), "v", vec(-1, 0.25));
        rt::setField(obj(in->get(1)), "v", vec(1, -0.25));
        const int count = rt::callStatic(*kind, "clipSegmentToLine", {out, in, vec(1, 0), c.offset, 3}).toInt();

        PhPolyAndEdgeContact::ClipPair vIn, vOut;
        vIn[0].v = PhVec2(-1, 0.25);
        vIn[1].v = PhVec2(1, -0.25);
        const int direct = PhPolyAndEdgeContact::clipSegmentToLine(vOut, vIn, PhVec2(1, 0), c.offset, 3);
        EXPECT_EQ(count, c.expected);
        EXPECT_EQ(count, direct);
        // Only the first count entries are results, so nothing is compared when the segment is
        // clipped away entirely.
        for (int k = 0; k < count; ++k) {
            EXPECT_EQ(rt::fromDynamic<PhVec2>(rt::getField(obj(out->get(k)), "v")), vOut[k].v);
        }
    }
    // Lists without the two vertices must be refused with an error instead of being read past
    // their end.
    EXPECT_THROW(rt::callStatic(*kind, "clipSegmentToLine", {rt::Array::make(), rt::Array::make(), vec(1, 0), 0, 0}),
                 rt::TextError);
}

// The edge-circle collider by name fills the manifold given to it and leaves its working vectors in
// the class-wide scratch: the centre in the edge's frame and the closest point of the edge.
TEST_F(PhDynamicsScenarioByName, EdgeCircleColliderByNameLeavesItsScratchVectors) {
    const rt::Class* kind = rt::findClass("physics.dynamics.contacts.PhEdgeAndCircleContact");
    ASSERT_NE(kind, nullptr);
    auto contact = obj(rt::callStatic(*kind, "create", {}));
    auto manifold = make("physics.collision.PhManifold");
    auto edge = make("physics.collision.shapes.PhEdgeShape", {vec(0, 0), vec(4, 0)});
    auto circle = make("physics.collision.shapes.PhCircleShape", {0.5});
    auto at = [](double x, double y) {
        auto xf = std::make_shared<common::math::PhTransformObject>();
        // The identity is set first because it also clears the position, which would undo the line
        // below if the order were reversed.
        xf->value.setIdentity();
        xf->value.position = PhVec2(x, y);
        return rt::Dynamic(rt::Ref<rt::Object>(xf));
    };
    // The edge's frame starts at (1, 1), so the circle's centre is at (1.5, 0.25) in it. The
    // closest point of the edge from (0, 0) to (4, 0) is (1.5, 0), which is 0.25 away and within
    // the radius of 0.5, so there is one contact point. These values are exact in binary, so the
    // checks below need no tolerance.
    rt::callMethod(contact, "phCollideEdgeAndCircle", {manifold, edge, at(1, 1), circle, at(2.5, 1.25)});
    EXPECT_EQ(rt::getField(manifold, "m_pointCount").toInt(), 1);
    EXPECT_EQ(rt::getField(manifold, "m_type").toInt(), 2);
    EXPECT_EQ(rt::fromDynamic<PhVec2>(rt::getStatic(*kind, "q")), PhVec2(1.5, 0.25));
    EXPECT_EQ(rt::fromDynamic<PhVec2>(rt::getStatic(*kind, "p")), PhVec2(1.5, 0));
    EXPECT_EQ(rt::fromDynamic<PhVec2>(rt::getStatic(*kind, "e")), PhVec2(4, 0));
    EXPECT_EQ(rt::fromDynamic<PhVec2>(rt::getField(contact, "m_v2")), PhVec2(4, 0));
}

// A contact kind registered by name whose creation function answers no contact is refused naming
// the factory's create, and gives no contact; one that answers a contact is used for the pair.
TEST_F(PhDynamicsScenarioByName, ContactKindsRegisteredByNameMayAnswerNothing) {
    auto world = worldByName();
    auto lower = boxByName(world, 0, 0, 0.5);
    // The boxes overlap from the start, so the first step has to ask the factory for a contact.
    auto upper = boxByName(world, 0, 0.9, 0.5);
    auto manager = obj(rt::getField(world, "m_contactManager"));
    auto factory = obj(rt::getField(manager, "m_contactFactory"));
    ASSERT_NE(factory, nullptr);
    const int polygon = rt::getStatic(*rt::findClass("physics.collision.shapes.PhShape"), "e_polygonShape").toInt();
    int made = 0;
    // Counts the call and then answers null, which stands for a creation function that gives no
    // contact.
    rt::Function nothing([&made](const rt::Args&) { return ++made, rt::Dynamic(); });
    rt::callMethod(factory, "addType", {nothing, rt::Dynamic(), polygon, polygon});
    wgtest::expectNamedError([&] { rt::callMethod(world, "step", {0.01, 3, 3}); }, "PhContactFactory.create");
    // Shows that the function was really called, so the error came from its answer and not from an
    // earlier step.
    EXPECT_GT(made, 0);
    EXPECT_EQ(rt::callMethod(world, "getContactCount", {}).toInt(), 0);

    const rt::Class* kind = rt::findClass("physics.dynamics.contacts.PhPolygonContact");
    // The class pointer is captured by copy, so the function stays valid for as long as the
    // factory keeps it.
    rt::Function polygons([kind](const rt::Args&) { return rt::callStatic(*kind, "create", {}); });
    rt::callMethod(factory, "addType", {polygons, rt::Dynamic(), polygon, polygon});
    // The boxes still overlap at 0.8 apart, and the upper one has changed place before the next
    // step looks for pairs. Both calls also show that the world can be used again after a step
    // that ended in an error.
    rt::callMethod(upper, "setPosition", {vec(0, 0.8)});
    rt::callMethod(world, "step", {0.01, 3, 3});
    EXPECT_EQ(rt::callMethod(world, "getContactCount", {}).toInt(), 1);
    // The two functions are the same as in the accepted call, so it is the pair of types, 7 and 0,
    // that is refused.
    EXPECT_THROW(rt::callMethod(factory, "addType", {polygons, rt::Dynamic(), 7, 0}), rt::TextError);
}

// Objects held by name past their world are detached from it: reading them gives no world, body or
// fixtures, changing them does nothing or fails naming the routine, and nothing reads freed memory.
TEST_F(PhDynamicsScenarioByName, ObjectsHeldPastTheirWorldAreDetached) {
    auto world = worldByName();
    auto lower = boxByName(world, 0, 0, 0.5);
    auto upper = boxByName(world, 0, 0.9, 0.5);
    auto controller = make("physics.dynamics.controllers.PhController");
    rt::callMethod(world, "addController", {controller});
    rt::callMethod(controller, "addBody", {upper});
    rt::callMethod(world, "step", {0.01, 3, 3});
    rt::callMethod(world, "step", {0.01, 3, 3});
    // The contact and the fixture are fetched while the world and both boxes still exist, because
    // neither can be reached through them afterwards.
    auto contact = obj(rt::callMethod(world, "getContactList", {}));
    auto fixture = obj(rt::callMethod(upper, "getFixtureList", {}));
    ASSERT_NE(contact, nullptr);
    ASSERT_NE(fixture, nullptr);
    // The two boxes are detached in different ways: lower is destroyed by a call while its world
    // lives, upper loses its world when the world itself goes.
    rt::callMethod(world, "destroyBody", {lower});
    world.reset();

    // Questions about links answer null on a detached object instead of failing, so a caller can
    // find out that the object has lost its world.
    EXPECT_TRUE(rt::callMethod(upper, "getWorld", {}).isNull());
    EXPECT_TRUE(rt::callMethod(upper, "getFixtureList", {}).isNull());
    EXPECT_TRUE(rt::callMethod(upper, "getContactList", {}).isNull());
    EXPECT_TRUE(rt::callMethod(upper, "getControllerList", {}).isNull());
    EXPECT_TRUE(rt::callMethod(lower, "getNext", {}).isNull());
    EXPECT_TRUE(rt::callMethod(fixture, "getBody", {}).isNull());
    EXPECT_TRUE(rt::callMethod(contact, "getFixtureA", {}).isNull());
    EXPECT_TRUE(rt::callMethod(controller, "getWorld", {}).isNull());
    EXPECT_TRUE(rt::callMethod(controller, "getBodyList", {}).isNull());

    auto shape = make("physics.collision.shapes.PhPolygonShape");
    rt::callMethod(shape, "setAsBox", {0.5, 0.5});
    // A body without a world takes no fixture, and says so by name.
    EXPECT_THROW(rt::callMethod(upper, "createFixture2", {shape, 1.0}), rt::TextError);
    // These three calls have no expectation of their own: they must simply return, since an
    // exception would fail the test.
    rt::callMethod(upper, "setPosition", {vec(3, 3)});
    rt::callMethod(upper, "setActive", {false});
    rt::callMethod(upper, "synchronizeFixtures", {});
    // The callback would accept any fixture, so the null answer comes from the body having no
    // world and not from the choice made.
    EXPECT_TRUE(rt::callMethod(upper, "split", {rt::Function([](const rt::Args&) { return rt::Dynamic(true); })})
                    .isNull());
    // Unlike the questions above, these operations need a body or fixtures to work on, so they
    // report an error and do not give a made-up result.
    EXPECT_THROW(rt::callMethod(fixture, "testPoint", {vec(0, 0)}), rt::TextError);
    EXPECT_THROW(rt::callMethod(contact, "update", {}), rt::TextError);
    EXPECT_THROW(rt::callMethod(contact, "evaluate", {}), rt::TextError);
}

} // namespace physics::dynamics
