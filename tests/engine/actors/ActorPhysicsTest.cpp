/*
 * Checks actors in physics mode, where a body in a shared world carries shape, mass, friction and
 * damping, and also what the same calls answer when there is no body. The fixture makes the world
 * on first use and gives each actor a 32 x 32 box; tests then call the actor and read the result
 * from the body and its fixtures. Pixels become metres at 10 to 1, and shapes are measured from
 * the actor's centre, so most expected numbers are a pixel distance from the centre divided by 10.
 */
#include <cmath>

#include "engine/actors/ActorFixture.h"
#include "physics/PhysicsClasses.h"
#include "physics/collision/shapes/PhCircleShape.h"
#include "physics/collision/shapes/PhPolygonShape.h"
#include "physics/common/math/PhVec2Object.h"
#include "physics/dynamics/PhBody.h"
#include "physics/dynamics/PhFixture.h"
#include "physics/dynamics/PhWorld.h"
#include "runtime/Reflect.h"

using physics::collision::shapes::PhCircleShape;
using physics::collision::shapes::PhPolygonShape;
using physics::common::math::PhVec2;
using physics::common::math::PhVec2Object;
using physics::dynamics::PhBody;
using physics::dynamics::PhWorld;

namespace {

// Adds a physics world to the common actor fixture. Actors from bodyActor are kept in made, which
// teardown walks to release their bodies.
class ActorPhysicsTest : public ActorFixture {
protected:
    // The classes are registered because the tests also call members by their script names.
    void SetUp() override {
        ActorFixture::SetUp();
        physics::registerPhysicsClasses();
    }

    // Order matters: actors let go of their bodies first, then the engine of its world, and the
    // base teardown comes last because made and engine are still needed here.
    void TearDown() override {
        for (auto& a : made) a->body = nullptr;
        engine->world = nullptr;
        ActorFixture::TearDown();
    }

    // Physics on: a world with gravity and a 32 x 32 actor whose origin is its centre, at (x, y) pixels.
    std::shared_ptr<Actor> bodyActor(double x, double y, bool stationary = false, bool sensor = false) {
        // A static flag, so it stays off for whatever runs next until something sets it again.
        Engine::NO_PHYSICS = false;
        // One world per test: later actors join the one the first call made. Gravity points along
        // positive y, which is down the screen.
        if (!engine->world) engine->world = std::make_shared<PhWorld>(PhVec2(0, 10), false);
        Actor::Args args;
        args.engine = engine.get();
        // The ID follows from the number of actors already kept, so the first is 1; the push below
        // must happen for the next one to differ.
        args.ID = static_cast<int>(made.size()) + 1;
        args.groupID = 3;
        auto a = Actor::create(args);
        a->cacheWidth = a->cacheHeight = 32;
        a->view->x = x;
        a->view->y = y;
        // initBody takes sensor before stationary, the reverse of this helper's own parameters.
        a->initBody(3, sensor, stationary, false, true, rt::Dynamic(rt::Ref<rt::Object>(Actor::createBox(32, 32))));
        made.push_back(a);
        return a;
    }

    // Reads the newest fixture, which sits at the head of the list and must hold a polygon.
    // Vertices are returned by value, so a set taken before scaling stays as it was.
    static std::vector<PhVec2> vertices(const Actor& a) {
        auto* poly = dynamic_cast<PhPolygonShape*>(a.body->getFixtureList()->getShape());
        return {poly->getVertices().begin(), poly->getVertices().begin() + poly->getVertexCount()};
    }
};

// Scripts call these on every actor; without a body each answers 0, null or nothing.
TEST_F(ActorPhysicsTest, WithoutABodyEveryOperationAnswersByName) {
    // 30 x 20 pixels, which gives the physics size of 3.0 x 2.0 expected in the table.
    auto a = actor(1, 3, 0, 0, 30, 20);
    ASSERT_FALSE(a->body);
    // An expected value left empty means the call must answer null. Rows run in order on one
    // actor, so ignoresGravity answers true because setIgnoreGravity ran just before it.
    struct Case {
        const char* method;
        rt::Args args;
        rt::Dynamic expected;
    };
    auto vertexList = rt::Array::make();
    const Case cases[] = {
        {"getBody", {}, {}},
        {"getLastCreatedFixture", {}, {}},
        {"getFriction", {}, 0.0},
        {"getBounciness", {}, 0.0},
        {"setFriction", {5}, {}},
        {"setBounciness", {5}, {}},
        {"getMass", {}, 0.0},
        {"getAngularMass", {}, 0.0},
        {"setMass", {3}, {}},
        {"setAngularMass", {3}, {}},
        {"getLinearDamping", {}, 0.0},
        {"getAngularDamping", {}, 0.0},
        {"setLinearDamping", {1}, {}},
        {"setAngularDamping", {1}, {}},
        {"getPhysicsWidth", {}, 3.0},
        {"getPhysicsHeight", {}, 2.0},
        {"addRectangularShape", {0, 0, 10, 10}, {}},
        {"addCircularShape", {0, 0, 10}, {}},
        {"addPolygonalShape", {rt::Dynamic(vertexList)}, {}},
        {"scaleBody", {2, 2}, {}},
        {"initFromBody", {rt::Dynamic()}, {}},
        {"setIgnoreGravity", {true}, {}},
        {"ignoresGravity", {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.method);
        rt::Dynamic got = rt::callMethod(a, c.method, c.args);
        // Null is compared first because a null and a value could otherwise only be told apart by
        // their text.
        EXPECT_EQ(got.isNull(), c.expected.isNull());
        if (!c.expected.isNull()) {
            EXPECT_EQ(got.toText(), c.expected.toText());
        }
    }
    EXPECT_TRUE(a->ignoreGravity) << "setIgnoreGravity still sets the simple-mode flag";
    EXPECT_FALSE(a->body);
    // addVertex works in any mode: pixels from the frame's top-left corner to metres from its centre.
    rt::callMethod(a, "addVertex", {rt::Dynamic(vertexList), 15, 0});
    // For the 30 x 20 actor, pixel (15, 0) is (15 - 15) / 10 = 0 across and (0 - 10) / 10 = -1
    // down.
    ASSERT_EQ(vertexList->length(), 1);
    auto v = vertexList->get(0).objectAs<PhVec2Object>();
    ASSERT_TRUE(v);
    EXPECT_DOUBLE_EQ(v->value.x, 0);
    EXPECT_DOUBLE_EQ(v->value.y, -1);
}

TEST_F(ActorPhysicsTest, BoxAndShapesArePlacedInMetres) {
    auto box = std::dynamic_pointer_cast<PhPolygonShape>(Actor::createBox(32, 32));
    ASSERT_TRUE(box);
    // Half of 32 pixels is 16, or 1.6 metres; vertex 2 is the corner with both coordinates
    // positive.
    EXPECT_DOUBLE_EQ(box->getVertices()[2].x, 1.6);
    EXPECT_DOUBLE_EQ(box->getVertices()[2].y, 1.6);

    auto a = bodyActor(100, 50);
    // With the origin in the middle of the box, a rectangle placed at the top-left corner (0, 0)
    // comes out centred on the body, from -1.6 to 1.6.
    a->setOriginPoint(16, 16);
    a->addRectangularShape(0, 0, 32, 32);
    auto* rect = dynamic_cast<PhPolygonShape*>(a->body->getFixtureList()->getShape());
    ASSERT_TRUE(rect);
    EXPECT_DOUBLE_EQ(rect->getVertices()[0].x, -1.6);
    EXPECT_DOUBLE_EQ(rect->getVertices()[0].y, -1.6);
    EXPECT_DOUBLE_EQ(rect->getVertices()[2].x, 1.6);
    EXPECT_EQ(a->body->getFixtureList()->getUserData().identity(), a.get()) << "every fixture names its actor";

    a->addCircularShape(0, 0, 10);
    auto* circle = dynamic_cast<PhCircleShape*>(a->body->getFixtureList()->getShape());
    ASSERT_TRUE(circle);
    EXPECT_DOUBLE_EQ(circle->m_radius, 1);
    EXPECT_EQ(circle->m_p, PhVec2(0, 0));
    EXPECT_EQ(a->getLastCreatedFixture().get(), a->body->getFixtureList());
    // One fixture from initBody, plus the rectangle and the circle.
    EXPECT_EQ(a->body->m_fixtureCount, 3);
}

TEST_F(ActorPhysicsTest, ScalingMirrorsAboutTheCentreOfMass) {
    // Mirroring one axis turns the winding of a polygon round, so the vertices must be stored in
    // reverse to keep it. Mirroring both axes is a half turn and keeps the order, as plain growth
    // does.
    struct Case {
        double sx, sy;
        bool reversed;
    };
    for (auto c : {Case{-1, 1, true}, Case{1, -1, true}, Case{-1, -1, false}, Case{2, 2, false}}) {
        SCOPED_TRACE(testing::Message() << c.sx << "," << c.sy);
        auto a = bodyActor(0, 0);
        auto before = vertices(*a);
        // The scale is absolute, not a factor on the last one: 2 applied twice takes a corner from
        // 1.6 to 3.2, not to 6.4.
        a->scaleBody(c.sx, c.sy);
        a->scaleBody(c.sx, c.sy);  // the same scale twice changes nothing more
        auto after = vertices(*a);
        ASSERT_EQ(after.size(), before.size());
        for (std::size_t i = 0; i < after.size(); ++i) {
            // With four vertices reversed, new vertex 0 is matched with old vertex 3, then scaled.
            PhVec2 expected = before[c.reversed ? before.size() - 1 - i : i];
            EXPECT_NEAR(after[i].x, expected.x * c.sx, 1e-12);
            EXPECT_NEAR(after[i].y, expected.y * c.sy, 1e-12);
        }
        EXPECT_EQ(a->bodyScale.x, c.sx);
    }
}

TEST_F(ActorPhysicsTest, PropertiesReachTheBody) {
    auto a = bodyActor(0, 0);
    EXPECT_EQ(a->body->getType(), PhBody::ph_dynamicBody);
    EXPECT_DOUBLE_EQ(a->getFriction(), 1.0);
    a->setFriction(0.3);
    a->setBounciness(0.5);
    EXPECT_DOUBLE_EQ(a->getFriction(), 0.3);
    EXPECT_DOUBLE_EQ(a->getBounciness(), 0.5);
    a->setLinearDamping(2);
    a->setAngularDamping(4);
    EXPECT_DOUBLE_EQ(a->getLinearDamping(), 2);
    EXPECT_DOUBLE_EQ(a->getAngularDamping(), 4);
    double mass = a->getMass();
    // The box is 3.2 x 3.2 metres at a density of 0.1, so 1.024.
    EXPECT_NEAR(mass, 0.1 * 3.2 * 3.2, 1e-9) << "a body made from shapes reads its own mass";
    a->setMass(7);
    EXPECT_DOUBLE_EQ(a->getMass(), 7);
    EXPECT_DOUBLE_EQ(a->body->getMass(), 7);
    a->setIgnoreGravity(true);
    EXPECT_TRUE(a->ignoresGravity());
    EXPECT_TRUE(a->body->isIgnoringGravity());

    auto ground = bodyActor(0, 0, true, true);
    EXPECT_EQ(ground->body->getType(), PhBody::ph_staticBody);
    EXPECT_TRUE(ground->body->getFixtureList()->isSensor());
    // The fixture keeps the inherit marker although its actor was created in group 3.
    EXPECT_EQ(ground->body->getFixtureList()->groupID, GameModel::INHERIT_ID);
}

}  // namespace
