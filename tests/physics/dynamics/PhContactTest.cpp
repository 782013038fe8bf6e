/*
 * Tests contacts one at a time, without stepping the world: a factory turns two fixtures into a
 * contact, update fills its manifold and reports to a listener, and destroy hands it back to a
 * pool. The edge tests go lower still and pass shapes and transforms straight to the collide
 * routines of a contact that has no fixtures. The last test feeds an updated contact to the solver
 * and reads the constraint it builds. The update has to come first there, because the constraint
 * points come from the manifold.
 */
#include <cmath>
#include <set>
#include <gtest/gtest.h>

#include <typeinfo>

#include "physics/collision/PhManifold.h"
#include "physics/dynamics/PhContactListener.h"
#include "physics/dynamics/contacts/PhCircleContact.h"
#include "physics/dynamics/contacts/PhContactFactory.h"
#include "physics/dynamics/contacts/PhContactSolver.h"
#include "physics/dynamics/contacts/PhEdgeAndCircleContact.h"
#include "physics/dynamics/contacts/PhPolyAndCircleContact.h"
#include "physics/dynamics/contacts/PhPolyAndEdgeContact.h"
#include "physics/dynamics/contacts/PhPolygonContact.h"
#include "PhWorldFixture.h"

using namespace physics::dynamics;
using namespace physics::dynamics::contacts;
using physics::collision::PhManifold;

// Both bodies start at the origin, so fixtures centred on them overlap unless a test moves one.
// The member initialisers run before SetUp, so body() can rely only on what the base class
// constructor has prepared.
class PhContactTest : public PhWorldTestBase {
protected:
    PhBody* a = body(PhBody::ph_dynamicBody, PhVec2(0, 0));
    PhBody* b = body(PhBody::ph_dynamicBody, PhVec2(0, 0));
    PhContactFactory factory;
};

TEST_F(PhContactTest, FactoryMakesTheKindWithItsPrimaryShapeFirst) {
    PhFixture* poly = box(a, 1, 1);
    PhFixture* circ = circle(b, 1);
    PhFixture* edg = edge(b, PhVec2(-1, 0), PhVec2(1, 0));
    PhFixture* edg2 = edge(a, PhVec2(-1, 0), PhVec2(1, 0));
    struct Case {
        PhFixture* first;
        PhFixture* second;
        // A reference is enough, since type_info objects last until the program ends.
        const std::type_info& kind;
        PhFixture* expectedA;
    };
    const Case cases[] = {
        {circ, poly, typeid(PhPolyAndCircleContact), poly}, {poly, circ, typeid(PhPolyAndCircleContact), poly},
        {circ, edg, typeid(PhEdgeAndCircleContact), edg},   {edg, circ, typeid(PhEdgeAndCircleContact), edg},
        {edg, poly, typeid(PhPolyAndEdgeContact), edg},     {poly, edg, typeid(PhPolyAndEdgeContact), edg},
    };
    for (const auto& c : cases) {
        PhContact* contact = factory.create(c.first, c.second);
        ASSERT_NE(contact, nullptr);
        // Dereferencing gives typeid the dynamic type, so this names the concrete class and not
        // PhContact.
        EXPECT_EQ(typeid(*contact), c.kind);
        // Whatever the argument order, the polygon comes before the circle and the edge before
        // both, so fixture A may be the second argument.
        EXPECT_EQ(contact->getFixtureA(), c.expectedA);
    }
    // Two edges have no contact kind. The factory answers null, which a caller has to check for.
    EXPECT_EQ(factory.create(edg, edg2), nullptr);
}

TEST_F(PhContactTest, DestroyedContactIsReusedForEitherOrder) {
    PhFixture* poly = box(a, 1, 1);
    PhFixture* circ = circle(b, 1);
    PhContact* first = factory.create(circ, poly);
    // A marker to recognise the object by. It survives both destroy and the next create, so a
    // reused contact carries its old key until someone sets a new one.
    first->key = 42;
    factory.destroy(first);
    // Both argument orders share this one pool: the contact made as circle and polygon lands here,
    // and the request for polygon and circle takes it out again.
    auto* reg = factory.m_registers[1][0];
    EXPECT_EQ(reg->poolCount, 1);
    PhContact* second = factory.create(poly, circ);
    EXPECT_EQ(second, first);
    EXPECT_EQ(reg->poolCount, 0);
    EXPECT_EQ(second->key, 42);
}

TEST_F(PhContactTest, ContinuousFlagFollowsBodyTypesAndBullets) {
    PhBody* s = body(PhBody::ph_staticBody, PhVec2(0, 0));
    PhFixture* fa = box(a, 1, 1);
    PhFixture* fb = box(b, 1, 1);
    PhFixture* fs = box(s, 1, 1, 0);
    EXPECT_FALSE(factory.create(fa, fb)->isContinuous());
    EXPECT_TRUE(factory.create(fa, fs)->isContinuous());
    // Two plain dynamic bodies gave false above; one bullet among them is enough to turn the flag
    // on for a new contact.
    b->setBullet(true);
    EXPECT_TRUE(factory.create(fa, fb)->isContinuous());
}

TEST_F(PhContactTest, SensorTouchesByOverlapWithoutPointsOrWaking) {
    struct Log : PhContactListener {
        int begins = 0, pre = 0;
        void beginContact(PhContact*) override { ++begins; }
        void preSolve(PhContact*, const PhManifold&) override { ++pre; }
    } log;
    PhFixture* fa = box(a, 1, 1);
    PhFixture* fb = circle(b, 0.5);
    fb->setSensor(true);
    // Both bodies sleep before the update, so a wake-up caused by it would show at the end.
    a->setAwake(false);
    b->setAwake(false);
    PhContact* c = factory.create(fa, fb);
    ASSERT_TRUE(c->isSensor());
    c->update(&log);
    EXPECT_TRUE(c->isTouching());
    // Touching comes from the overlap alone. With no points there is nothing to solve, so the
    // listener hears the begin but no preSolve.
    EXPECT_EQ(c->getManifold().m_pointCount, 0);
    EXPECT_EQ(log.begins, 1);
    EXPECT_EQ(log.pre, 0);
    EXPECT_FALSE(a->isAwake() || b->isAwake());
}

TEST_F(PhContactTest, UpdateCarriesImpulsesByIdKey) {
    PhFixture* fa = box(a, 1, 1);
    PhFixture* fb = box(b, 1, 1);
    // Two half-heights of 1 at a distance of 1.9 overlap by 0.1, face against face, which gives
    // two points.
    b->setPositionFast(PhVec2(0, 1.9));
    PhContact* c = factory.create(fa, fb);
    c->update(nullptr);
    ASSERT_EQ(c->getManifold().m_pointCount, 2);
    c->getManifold().m_points[0].m_normalImpulse = 3;
    c->getManifold().m_points[1].m_normalImpulse = 5;
    // The points may come back in another order, so the check below goes by key and not by index.
    const int key0 = c->getManifold().m_points[0].m_id.get_key();
    // Rebuilds the manifold and hands each new point the impulse of the old point with the same
    // key.
    c->update(nullptr);
    const auto& m = c->getManifold();
    for (int i = 0; i < m.m_pointCount; ++i) {
        EXPECT_EQ(m.m_points[i].m_normalImpulse, m.m_points[i].m_id.get_key() == key0 ? 3 : 5);
    }
}

TEST_F(PhContactTest, DestroyWakesBodiesOnlyWithManifoldPoints) {
    PhFixture* fa = box(a, 1, 1);
    PhFixture* fb = box(b, 1, 1);
    PhContact* c = factory.create(fa, fb);
    a->setAwake(false);
    b->setAwake(false);
    // This contact was never updated, so its manifold is empty and destroying it disturbs nobody.
    factory.destroy(c);
    EXPECT_FALSE(a->isAwake());
    c = factory.create(fa, fb);
    c->update(nullptr);
    // Sleep is set again after the update, so only destroy can be what wakes the bodies.
    a->setAwake(false);
    b->setAwake(false);
    factory.destroy(c);
    EXPECT_TRUE(a->isAwake() && b->isAwake());
}

TEST_F(PhContactTest, EdgeAndCircleRegions) {
    physics::collision::shapes::PhEdgeShape e(PhVec2(0, 0), PhVec2(2, 0));
    physics::collision::shapes::PhCircleShape circ(0.5);
    physics::common::math::PhTransform xfA, xfB;
    xfA.setIdentity();
    xfB.setIdentity();
    PhEdgeAndCircleContact c;
    PhManifold m;
    struct Case {
        PhVec2 centre;
        int points;
        int type;
        int indexA;
    };
    // The edge runs from x = 0 to x = 2. The fourth centre shows that the limit is inclusive: a
    // circle radius of 0.5 plus an edge radius of 0.005 makes 0.505.
    const Case cases[] = {
        {PhVec2(0, 0.3), 1, PhManifold::e_circles, 0},  // level with the first vertex
        {PhVec2(2.3, 0.2), 1, PhManifold::e_circles, 1}, // beyond the second vertex
        {PhVec2(1, -0.4), 1, PhManifold::e_faceA, 0},    // below the middle
        {PhVec2(1, 0.505), 1, PhManifold::e_faceA, 0},   // exactly the summed radii away
        {PhVec2(1, 0.6), 0, 0, 0},
    };
    std::set<int32_t> keys;
    for (const auto& k : cases) {
        xfB.position = k.centre;
        // The same manifold serves all the cases, so a miss has to reset the point count that the
        // case before left at 1.
        c.phCollideEdgeAndCircle(m, e, xfA, circ, xfB);
        EXPECT_EQ(m.m_pointCount, k.points) << k.centre.x << "," << k.centre.y;
        if (!k.points) continue;
        keys.insert(m.m_points[0].m_id.get_key());
        EXPECT_EQ(m.m_type, k.type);
        EXPECT_EQ(m.m_points[0].m_id.indexA, k.indexA);
        if (k.type == PhManifold::e_faceA) {
            // The normal turns to the side the circle is on.
            EXPECT_EQ(m.m_localPlaneNormal.y, k.centre.y > 0 ? 1 : -1);
        }
    }
    // Four cases touch but only three keys result, as the hits above and below the face share one.
    EXPECT_EQ(keys.size(), 3u) << "first vertex, second vertex and face each have their own key";
    // A next edge takes a centre beside it.
    e.m_v3.set(4, 0);
    e.m_hasVertex3 = true;
    xfB.position.set(2.3, 0.2);
    // The same centre touched the second vertex in the cases above. Now the edge goes on to x = 4,
    // and x = 2.3 belongs to that next edge, so this one reports nothing.
    c.phCollideEdgeAndCircle(m, e, xfA, circ, xfB);
    EXPECT_EQ(m.m_pointCount, 0);
}

TEST_F(PhContactTest, PolygonAndEdgeAxesAndPoints) {
    physics::collision::shapes::PhEdgeShape e(PhVec2(-2, 0), PhVec2(2, 0));
    auto boxShape = physics::collision::shapes::PhPolygonShape::asBox(0.5, 0.5);
    physics::common::math::PhTransform xfA, xfB;
    xfA.setIdentity();
    xfB.setIdentity();
    PhPolyAndEdgeContact c;
    PhManifold m;
    // The box's bottom lies at -0.01, just through the edge, and its two lower corners become the
    // points.
    xfB.position.set(0, 0.49);
    c.phCollidePolyAndEdge(m, e, xfA, *boxShape, xfB);
    EXPECT_EQ(m.m_pointCount, 2);
    EXPECT_EQ(m.m_type, PhManifold::e_faceA);
    EXPECT_FALSE(c.m_front); // the edge's normal is its direction turned clockwise: (0, -1)
    // Each point warm-starts from its own impulse of the step before: the two keys differ.
    EXPECT_NE(m.m_points[0].m_id.get_key(), m.m_points[1].m_id.get_key());
    xfB.position.set(0, -0.49); // a lone edge collides on both sides
    c.phCollidePolyAndEdge(m, e, xfA, *boxShape, xfB);
    EXPECT_EQ(m.m_pointCount, 2);
    EXPECT_TRUE(c.m_front);
    // The bottom is now at 0.1, well beyond the radii of both shapes.
    xfB.position.set(0, 0.6);
    c.phCollidePolyAndEdge(m, e, xfA, *boxShape, xfB);
    EXPECT_EQ(m.m_pointCount, 0);
}

// A tilted box whose bottom face lies across a short lone edge: the polygon's face is the
// reference, and the edge's two ends are the points, each under its own key.
TEST_F(PhContactTest, PolygonFaceReferenceGivesEachPointItsOwnKey) {
    physics::collision::shapes::PhEdgeShape e(PhVec2(-0.1, 0), PhVec2(0.1, 0));
    auto boxShape = physics::collision::shapes::PhPolygonShape::asBox(1, 1);
    physics::common::math::PhTransform xfA, xfB;
    xfA.setIdentity();
    const double angle = 0.3;
    // This is (0, 0.9) turned by the angle, about (-0.27, 0.86), which puts the edge's middle at
    // (0, -0.9) in the box's own frame.
    xfB.position.set(-0.9 * std::sin(angle), 0.9 * std::cos(angle));  // the edge 0.1 inside the face
    xfB.R.set(angle);
    PhPolyAndEdgeContact c;
    PhManifold m;
    c.phCollidePolyAndEdge(m, e, xfA, *boxShape, xfB);
    // The shallower axis wins: along the edge's normal the box reaches about 0.39 deep, along its
    // own bottom face only about 0.13.
    ASSERT_EQ(m.m_type, PhManifold::e_faceB);
    ASSERT_EQ(m.m_pointCount, 2);
    EXPECT_NE(m.m_points[0].m_id.get_key(), m.m_points[1].m_id.get_key());
}

TEST_F(PhContactTest, SolverMixesMaterialsAndBiasesRestitution) {
    PhBody* g = body(PhBody::ph_staticBody, PhVec2(0, 0));
    PhFixture* fg = box(g, 5, 0.5, 0);
    fg->setFriction(0.25);
    fg->setRestitution(0.2);
    PhBody* d = body(PhBody::ph_dynamicBody, PhVec2(0, 0.99));
    PhFixture* fd = box(d, 0.5, 0.5);
    fd->setFriction(1);
    fd->setRestitution(0.5);
    PhContact* c = factory.create(fg, fd);
    c->update(nullptr);
    ASSERT_GT(c->getManifold().m_pointCount, 0);
    PhContactSolver solver;
    PhTimeStep step;
    step.dt = 0.01;
    std::vector<PhContact*> list{c};
    for (double speed : {1.0, 2.0}) {
        d->setLinearVelocity(PhVec2(0, -speed));
        // Builds the constraints afresh from the current velocities, so the reference below is
        // taken anew in each pass.
        solver.initialize(step, list, 1, rt::Dynamic());
        const auto& cc = solver.m_constraints[0];
        // Friction is the geometric mean, sqrt(0.25 * 1) = 0.5, while restitution is the larger of
        // 0.2 and 0.5.
        EXPECT_DOUBLE_EQ(cc.friction, 0.5);
        EXPECT_DOUBLE_EQ(cc.restitution, 0.5);
        // An approach speed of 1 is not enough to bounce, so its bias is 0. A speed of 2 gives 0.5
        // * 2 = 1.
        EXPECT_NEAR(cc.points[0].velocityBias, speed > 1 ? 1.0 : 0.0, 1e-12);
    }
}
