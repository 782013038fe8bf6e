/*
 * Exercises the collision classes through the runtime's by-name calls and compares the outcome
 * with the same work done directly in C++. Objects are made by name, filled through fields and
 * methods, and then either passed to static routines by name or cast to their C++ type, so both
 * routes look at one object. The main point under test is identity: a nested member fetched by
 * name has to be the owner's own member and not a copy. Later tests cover callbacks that steer the
 * broad phase and arguments that must be refused with rt::TextError. The fixture registers the
 * classes before each test, since the lookups depend on it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "physics/PhVec2Printer.h"
#include "physics/PhysicsClasses.h"
#include "physics/collision/PhAABBObject.h"
#include "physics/collision/PhCollision.h"
#include "physics/collision/PhContactID.h"
#include "physics/collision/PhDistance.h"
#include "physics/collision/PhDistanceInput.h"
#include "physics/collision/PhDistanceOutput.h"
#include "physics/collision/PhDynamicTree.h"
#include "physics/collision/PhDynamicTreeBroadPhase.h"
#include "physics/collision/PhManifold.h"
#include "physics/collision/PhRayCastInput.h"
#include "physics/collision/PhRayCastOutput.h"
#include "physics/collision/PhSimplex.h"
#include "physics/collision/PhSimplexCache.h"
#include "physics/collision/PhTOIInput.h"
#include "physics/collision/PhTimeOfImpact.h"
#include "physics/collision/shapes/PhCircleShape.h"
#include "physics/collision/shapes/PhMassData.h"
#include "physics/collision/shapes/PhPolygonShape.h"
#include "physics/common/math/PhSweepObject.h"
#include "physics/common/math/PhTransformObject.h"
#include "physics/common/math/PhVec2Object.h"
#include "runtime/Array.h"
#include "runtime/Function.h"
#include "runtime/Reflect.h"
#include "runtime/TextError.h"

namespace {

namespace pc = physics::collision;
namespace pm = physics::common::math;

rt::Dynamic v2(double x, double y) { return rt::toDynamic(pm::PhVec2(x, y)); }

pm::PhTransform placedAt(double x, double y, double angle = 0) {
    return pm::PhTransform(pm::PhVec2(x, y), pm::PhMat22::fromAngle(angle));
}

// Boxes a C++ transform as a runtime value, so that by-name and direct calls can be given the same
// placement through placedAt.
rt::Dynamic xfAt(double x, double y, double angle = 0) { return rt::toDynamic(placedAt(x, y, angle)); }

// Uses a non-fatal expectation because the fatal ASSERT macros work only in functions returning
// void. The trace therefore names the class that could not be made.
rt::Ref<rt::Object> make(const char* name, const rt::Args& args = {}) {
    auto o = rt::createInstance(name, args);
    EXPECT_NE(o, nullptr) << name;
    return o;
}

// Throws instead of returning null, since the result is a reference and callers use it at once.
const rt::Class& cls(const char* name) {
    const rt::Class* c = rt::findClass(name);
    if (!c) throw rt::TextError(std::string("no class ") + name);
    return *c;
}

pm::PhVec2 vecOf(const rt::Dynamic& d) { return rt::fromDynamic<pm::PhVec2>(d); }

class PhCollisionByName : public ::testing::Test {
protected:
    // Runs before each test in the fixture, so registering the classes again within one process
    // has to be harmless.
    void SetUp() override { physics::registerPhysicsClasses(); }
};

} // namespace

// The shape queries, the narrow phase, the distance and the time of impact give by name what the
// direct calls give.
TEST_F(PhCollisionByName, QueriesByNameGiveTheDirectResults) {
    // The arguments are half extents, so this box is 2 wide and 4 high, centred on the origin.
    rt::Dynamic box = rt::callStatic(cls("physics.collision.shapes.PhPolygonShape"), "asBox", {1, 2});
    auto mass = make("physics.collision.shapes.PhMassData");
    rt::callMethod(box.object(), "computeMass", {rt::Dynamic(mass), 1});
    pc::shapes::PhMassData direct;
    pc::shapes::PhPolygonShape::asBox(1, 2)->computeMass(direct, 1);
    EXPECT_DOUBLE_EQ(rt::getField(mass, "mass").toNumber(), direct.mass);
    EXPECT_DOUBLE_EQ(rt::getField(mass, "I").toNumber(), direct.I);
    // At density 1 the mass is 2 * 4 = 8, and the inertia of a rectangle about its centre is 8 *
    // (2 * 2 + 4 * 4) / 12 = 8 * 5 / 3. This ties the direct result to a known formula, so the two
    // routes cannot merely agree on a wrong number.
    EXPECT_NEAR(direct.I, 8.0 * 5 / 3, 1e-12);

    // The ray runs 6 units from x = -3 and meets the left face x = -1 after 2, which gives the
    // fraction 1/3 and the normal (-1, 0) expected below.
    auto input = make("physics.collision.PhRayCastInput", {v2(-3, 0), v2(3, 0)});
    EXPECT_EQ(rt::getField(input, "maxFraction").toNumber(), 1);
    auto output = make("physics.collision.PhRayCastOutput");
    rt::Dynamic identity = rt::getStatic(cls("physics.common.math.PhMath"), "phTransform_identity");
    EXPECT_TRUE(rt::callMethod(box.object(), "rayCast", {rt::Dynamic(output), rt::Dynamic(input), identity}).toFlag());
    EXPECT_DOUBLE_EQ(rt::getField(output, "fraction").toNumber(), 1.0 / 3);
    EXPECT_EQ(vecOf(rt::getField(output, "normal")), pm::PhVec2(-1, 0));

    auto aabb = make("physics.collision.PhAABB");
    rt::callMethod(box.object(), "computeAABB", {rt::Dynamic(aabb), identity});
    // The polygon's box is its corners (1, 2) grown by a margin of 0.005 on each axis.
    EXPECT_EQ(vecOf(rt::getField(aabb, "upperBound")), pm::PhVec2(1.005, 2.005));

    auto circle = make("physics.collision.shapes.PhCircleShape", {1});
    auto centroid = make("physics.common.math.PhVec2");
    // The surface has normal (0, 1) and offset 0, so it passes through the centre of the unit
    // circle. Half the disc is under it: area pi / 2, with the centroid 4 / (3 * pi) below the
    // centre. The centroid comes back through the last argument.
    double area = rt::callMethod(circle, "computeSubmergedArea", {v2(0, 1), 0, identity, rt::Dynamic(centroid)}).toNumber();
    EXPECT_NEAR(area, M_PI / 2, 1e-12);
    EXPECT_NEAR(vecOf(rt::Dynamic(centroid)).y, -4 / (3 * M_PI), 1e-12);

    // Two boxes overlapping a little: the manifold by name is the direct one.
    auto manifold = make("physics.collision.PhManifold");
    rt::callStatic(cls("physics.collision.PhCollision"), "collidePolygons",
                   {rt::Dynamic(manifold), box, xfAt(0, 0), box, xfAt(1.9, 0.5)});
    pc::PhManifold directManifold;
    auto directBox = pc::shapes::PhPolygonShape::asBox(1, 2);
    // Same shapes and placements as the by-name call. Each box reaches 1 to the side and the
    // centres are 1.9 apart in x, so they overlap by 0.1 and give two contact points.
    pc::PhCollision::collidePolygons(directManifold, *directBox, placedAt(0, 0), *directBox, placedAt(1.9, 0.5));
    // Fatal on a mismatch, because the loop below reads both points and would otherwise compare
    // entries the routine did not fill.
    ASSERT_EQ(rt::getField(manifold, "m_pointCount").toInt(), directManifold.m_pointCount);
    EXPECT_EQ(directManifold.m_pointCount, 2);
    rt::Dynamic points = rt::getField(manifold, "m_points");
    // Exact equality is right here: both routes run the same arithmetic on the same inputs. The
    // ids are compared through their packed keys.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(vecOf(rt::getField(points.array()->get(i).object(), "m_localPoint")),
                  directManifold.m_points[i].m_localPoint);
        EXPECT_EQ(rt::getProperty(rt::getField(points.array()->get(i).object(), "m_id"), "key").toInt(),
                  directManifold.m_points[i].m_id.get_key());
    }

    // The input's proxies are its own: setting them by name fills the input the routine reads.
    auto distanceInput = make("physics.collision.PhDistanceInput");
    rt::callMethod(rt::getField(distanceInput, "proxyA").object(), "set", {rt::Dynamic(circle)});
    rt::callMethod(rt::getField(distanceInput, "proxyB").object(), "set", {rt::Dynamic(circle)});
    rt::setField(distanceInput, "transformA", xfAt(0, 0));
    rt::setField(distanceInput, "transformB", xfAt(3, 4));
    rt::setField(distanceInput, "useRadii", true);
    auto distanceOutput = make("physics.collision.PhDistanceOutput");
    rt::callStatic(cls("physics.collision.PhDistance"), "distance",
                   {rt::Dynamic(distanceOutput), rt::Dynamic(make("physics.collision.PhSimplexCache")),
                    rt::Dynamic(distanceInput)});
    // The centres are 5 apart, by the 3-4-5 triangle, and two radii of 1 leave 3. The direction
    // from A to B is (0.6, 0.8), so the nearest point on B lies 0.6 back from x = 3.
    EXPECT_NEAR(rt::getField(distanceOutput, "distance").toNumber(), 3, 1e-12);
    EXPECT_NEAR(vecOf(rt::getField(distanceOutput, "pointB")).x, 3 - 0.6, 1e-12);

    // Two half-metre circles closing head-on meet where the direct call says.
    auto toi = make("physics.collision.PhTOIInput");
    rt::Dynamic small = rt::Dynamic(make("physics.collision.shapes.PhCircleShape", {0.5}));
    rt::callMethod(rt::getField(toi, "proxyA").object(), "set", {small});
    rt::callMethod(rt::getField(toi, "proxyB").object(), "set", {small});
    // Left at its defaults, so circle A stays where it is while B's centre travels from x = 5 to x
    // = -5 over the unit interval.
    pm::PhSweep still;
    pm::PhSweep closing;
    closing.c0.set(5, 0);
    closing.c.set(-5, 0);
    rt::setField(toi, "sweepA", rt::toDynamic(still));
    rt::setField(toi, "sweepB", rt::toDynamic(closing));
    rt::setField(toi, "tolerance", 0.005);
    double t = rt::callStatic(cls("physics.collision.PhTimeOfImpact"), "timeOfImpact", {rt::Dynamic(toi)}).toNumber();
    pc::shapes::PhCircleShape directCircle(0.5);
    pc::PhTOIInput directToi;
    directToi.proxyA.set(directCircle);
    directToi.proxyB.set(directCircle);
    directToi.sweepA = still;
    directToi.sweepB = closing;
    directToi.tolerance = 0.005;
    // The direct input repeats every value given by name, so the two times must agree to within
    // rounding.
    EXPECT_DOUBLE_EQ(t, pc::PhTimeOfImpact::timeOfImpact(directToi));
    // B's centre is at 5 - 10t, which equals 10 * (1 - t) - 5. The routine stops when the centres
    // are 0.995 apart, that is the summed radii 1 less the tolerance 0.005, so t is about 0.4005.
    EXPECT_NEAR(10 * (1 - t) - 5, 0.995, 0.025 * 0.005);
}

// A field written by name is what the object's own code then works with, and it reads back.
TEST_F(PhCollisionByName, FieldsWrittenByNameReachTheObjectsOwnCode) {
    struct Case {
        const char* what;
        std::function<void()> run;
    };
    // Each case makes its own objects and captures nothing, so the cases do not depend on their
    // order.
    const std::vector<Case> cases = {
        {"ray input's maxFraction limits the circle's own ray cast",
         [] {
             auto input = make("physics.collision.PhRayCastInput", {v2(-2, 0), v2(2, 0)});
             // The ray is 4 long and meets the unit circle at x = -1 after 1, at fraction 0.25. A
             // limit of 0.2 ends it before that, so the cast must miss.
             rt::setField(input, "maxFraction", 0.2);
             EXPECT_EQ(rt::getField(input, "maxFraction").toNumber(), 0.2);
             pc::shapes::PhCircleShape circle(1);
             pc::PhRayCastOutput out;
             EXPECT_FALSE(circle.rayCast(out, *std::static_pointer_cast<pc::PhRayCastInput>(input), placedAt(0, 0)));
         }},
        {"contact id's key unpacks into its features",
         [] {
             auto id = make("physics.collision.PhContactID");
             // One byte per feature, lowest first: referenceEdge reads 1 from the low byte,
             // incidentVertex 3 from the third and flip 4 from the top byte.
             rt::setField(id, "key", 0x04030201);
             auto& direct = static_cast<pc::PhContactID&>(*id);
             EXPECT_EQ(direct.features.get_referenceEdge(), 1);
             EXPECT_EQ(direct.features.get_flip(), 4);
             EXPECT_EQ(rt::getField(id, "key").toInt(), 0x04030201);
             // The underscore field leaves the features alone.
             rt::setField(id, "_key", 0);
             EXPECT_EQ(direct.features.get_incidentVertex(), 3);
         }},
        {"features of an id write into that id's key",
         [] {
             auto id = make("physics.collision.PhContactID");
             rt::Dynamic features = rt::getField(id, "features");
             rt::setField(features.object(), "flip", 1);
             // Flip sits in the top byte, so 1 there makes the key 1 << 24 = 16777216.
             EXPECT_EQ(static_cast<pc::PhContactID&>(*id).get_key(), 16777216);
             // Too large for a byte on purpose. The feature's own field keeps 300, while the key
             // takes only the low eight bits, 300 - 256 = 44.
             rt::setField(features.object(), "referenceEdge", 300);
             EXPECT_EQ(rt::getField(features.object(), "_referenceEdge").toInt(), 300);
             EXPECT_EQ(rt::callMethod(id, "get_key", {}).toInt(), 16777216 + 44);
             EXPECT_EQ(rt::getField(features.object(), "_m_id").object(), id);
         }},
        {"manifold points by name are the manifold's own",
         [] {
             auto manifold = make("physics.collision.PhManifold");
             rt::Dynamic second = rt::getField(manifold, "m_points").array()->get(1);
             // Written on the element taken from the by-name array, then looked for in the C++
             // manifold's m_points[1]. An array of copies would lose the write.
             rt::setField(second.object(), "m_normalImpulse", 2.5);
             rt::setField(rt::getField(second.object(), "m_id").object(), "key", 7);
             auto& direct = static_cast<pc::PhManifold&>(*manifold);
             EXPECT_EQ(direct.m_points[1].m_normalImpulse, 2.5);
             // The copy must carry the nested id along with the point, so the key is read from the
             // copy rather than from the original.
             EXPECT_EQ(direct.copy().m_points[1].m_id.get_key(), 7);
             // Two levels further down still the manifold's own; a member kept alone keeps its owner.
             rt::Dynamic features = rt::getField(rt::getField(second.object(), "m_id").object(), "features");
             rt::setField(features.object(), "flip", 1);
             EXPECT_EQ(direct.m_points[1].m_id.get_key(), 16777216 + 7);
             EXPECT_EQ(rt::getField(features.object(), "_m_id").object(), rt::getField(second.object(), "m_id").object());
             // From here on this is the only handle the test keeps. The other handles are cleared
             // first, so that the reads below show that a nested member keeps its owning id alive
             // and intact.
             rt::Ref<rt::Object> kept = features.object();
             features = rt::Dynamic();
             second = rt::Dynamic();
             manifold.reset();
             EXPECT_EQ(rt::getField(kept, "incidentEdge").toInt(), 0);
             EXPECT_EQ(rt::callMethod(rt::getField(kept, "_m_id").object(), "get_key", {}).toInt(), 16777216 + 7);
         }},
        {"distance proxy's radius counts in the distance routine",
         [] {
             auto input = make("physics.collision.PhDistanceInput");
             pc::shapes::PhCircleShape circle(0.5);
             auto& direct = static_cast<pc::PhDistanceInput&>(*input);
             direct.proxyA.set(circle);
             direct.proxyB.set(circle);
             direct.transformB = placedAt(4, 0);
             direct.useRadii = true;
             // The shapes were set with radius 0.5, and only B's radius is changed by name. With
             // centres 4 apart the distance becomes 4 - 0.5 - 1.5 = 2; had the write been lost it
             // would be 3.
             rt::setField(rt::getField(input, "proxyB").object(), "m_radius", 1.5);
             pc::PhSimplexCache cache;
             pc::PhDistanceOutput out;
             pc::PhDistance::distance(out, cache, direct);
             EXPECT_NEAR(out.distance, 2, 1e-12);
         }},
        {"a tree leaf's box by name is the box the tree queries",
         [] {
             auto tree = make("physics.collision.PhDynamicTree");
             rt::Dynamic leaf = rt::callMethod(tree, "createProxy", {rt::Dynamic(make("physics.collision.PhAABB")), 9});
             rt::Dynamic fat = rt::callMethod(tree, "getFatAABB", {leaf});
             // Stretches the stored box to reach (50, 50), which covers the query region from (40,
             // 40) to (41, 41).
             rt::setField(fat.object(), "upperBound", v2(50, 50));
             pc::PhAABB far(pm::PhVec2(40, 40), pm::PhVec2(41, 41));
             int found = 0;
             // Adds up user data rather than counting visits, so 9 shows both that the leaf was
             // reached once and that its data came along. Returning true lets the query go on.
             static_cast<pc::PhDynamicTree&>(*tree).query([&](pc::PhDynamicTreeNode* n) { found += n->userData.toInt(); return true; }, far);
             EXPECT_EQ(found, 9);
         }},
        {"the broad phase's tree by name is its own",
         [] {
             auto bp = make("physics.collision.PhDynamicTreeBroadPhase");
             rt::Dynamic tree = rt::getField(bp, "m_tree");
             // Any distinct number does; what matters is that it turns up in the m_tree held by
             // the C++ broad phase.
             rt::setField(tree.object(), "m_path", 5);
             EXPECT_EQ(static_cast<pc::PhDynamicTreeBroadPhase&>(*bp).m_tree.m_path, 5);
         }},
        {"a simplex cache's indices feed the simplex",
         [] {
             auto cache = make("physics.collision.PhSimplexCache");
             rt::setField(cache, "count", 1);
             // One index is enough because count is 1. Index 2 on the unit box is the corner (1,
             // 1), which the simplex vertex then shows as wA under an identity placement.
             rt::setField(cache, "indexA", rt::Dynamic(rt::Array::make({2})));
             auto box = pc::shapes::PhPolygonShape::asBox(1, 1);
             pc::PhDistanceProxy proxy;
             proxy.set(*box);
             pc::PhSimplex simplex;
             simplex.readCache(static_cast<pc::PhSimplexCache&>(*cache), proxy, placedAt(0, 0), proxy, placedAt(0, 0));
             EXPECT_EQ(simplex.m_vertices[0].indexA, 2);
             EXPECT_EQ(simplex.m_vertices[0].wA, pm::PhVec2(1, 1));
         }},
    };
    for (const auto& c : cases) {
        // Every case has failures deep inside its closure, so the trace text is what tells which
        // case broke.
        SCOPED_TRACE(c.what);
        c.run();
    }
}

// Callbacks by name drive the tree's walks and the pair update.
TEST_F(PhCollisionByName, CallbacksByNameDriveTheBroadPhase) {
    auto bp = make("physics.collision.PhDynamicTreeBroadPhase");
    // Both boxes and queries span y from 0 to 1, so only the x range decides what overlaps.
    auto box = [](double x0, double x1) {
        auto b = make("physics.collision.PhAABB");
        rt::setField(b, "lowerBound", v2(x0, 0));
        rt::setField(b, "upperBound", v2(x1, 1));
        return rt::Dynamic(b);
    };
    rt::callMethod(bp, "createProxy", {box(0, 1), "first"});
    // Shares x from 0.5 to 1 with the first box, so updatePairs has a pair to report.
    rt::callMethod(bp, "createProxy", {box(0.5, 1.5), "second"});
    std::vector<std::string> pairs;
    // The callback is given the user data of the two proxies, not the proxies themselves, and the
    // expected order is that of their creation.
    rt::callMethod(bp, "updatePairs", {rt::Function([&](const rt::Args& a) {
                       pairs.push_back(a[0].stringValue() + "+" + a[1].stringValue());
                       return rt::Dynamic();
                   })});
    ASSERT_FALSE(pairs.empty());
    EXPECT_EQ(pairs[0], "first+second");
    // The update consumes the list of moved proxies; entries left there would be examined again on
    // the next update.
    EXPECT_EQ(rt::getField(bp, "m_moveBuffer").array()->length(), 0);

    // A query stops at the first leaf whose callback answers false.
    int calls = 0;
    // The region from 0 to 2 covers both leaves, so a count of 1 can come only from the false
    // answer ending the walk.
    rt::callMethod(bp, "query", {rt::Function([&](const rt::Args&) { ++calls; return rt::Dynamic(false); }), box(0, 2)});
    EXPECT_EQ(calls, 1);
    // A ray cast whose callback answers 0 reports only the first leaf.
    calls = 0;
    // At y = 0.5 the ray crosses both boxes, so stopping after one call is again the callback's
    // doing.
    auto ray = make("physics.collision.PhRayCastInput", {v2(-1, 0.5), v2(3, 0.5)});
    rt::callMethod(bp, "rayCast", {rt::Function([&](const rt::Args& a) {
                       ++calls;
                       // The callback receives the ray input first and answers with the fraction
                       // to go on with; 0 leaves no ray to follow.
                       EXPECT_TRUE(rt::instanceOf(a[0], rt::findClass("physics.collision.PhRayCastInput")));
                       return rt::Dynamic(0);
                   }),
                                   rt::Dynamic(ray)});
    EXPECT_EQ(calls, 1);
    // Without a callback the walk fails as a null function call once it reaches a leaf.
    EXPECT_THROW(rt::callMethod(bp, "query", {rt::Dynamic(), box(0, 2)}), rt::TextError);
}

// Objects handed in by name are checked before the engine's code trusts them.
TEST_F(PhCollisionByName, BadObjectsByNameFailClearly) {
    struct Case {
        const char* what;
        std::function<void()> call;
    };
    // Two leaves are put in so that the root is an internal node with children, which the
    // moveProxy case needs. The second tree exists only to supply a node of foreign origin.
    auto tree = make("physics.collision.PhDynamicTree");
    auto other = make("physics.collision.PhDynamicTree");
    rt::Dynamic aabb(make("physics.collision.PhAABB"));
    rt::Dynamic leafA = rt::callMethod(tree, "createProxy", {aabb, 1});
    rt::Dynamic leafB = rt::callMethod(tree, "createProxy", {aabb, 2});
    rt::Dynamic foreign = rt::callMethod(other, "createProxy", {aabb, 3});
    rt::Dynamic root = rt::getField(tree, "m_root");
    rt::Dynamic box = rt::callStatic(cls("physics.collision.shapes.PhPolygonShape"), "asBox", {1, 1});
    // The closures capture the locals above by reference and run in the loop below, all against
    // the same tree, so a refused call must leave the tree unchanged for the next one. The edge
    // index 4 is one past a box's last edge, 3.
    const std::vector<Case> cases = {
        {"a node of another tree", [&] { rt::callMethod(tree, "destroyProxy", {foreign}); }},
        {"a node made on its own", [&] { rt::callMethod(tree, "insertLeaf", {rt::Dynamic(make("physics.collision.PhDynamicTreeNode"))}); }},
        {"freeing a linked node", [&] { rt::callMethod(tree, "freeNode", {leafA}); }},
        {"moving an internal node", [&] { rt::callMethod(tree, "moveProxy", {root, aabb, v2(0, 0)}); }},
        {"inserting a linked leaf", [&] { rt::callMethod(tree, "insertLeaf", {leafB}); }},
        {"mass without a record", [&] { rt::callMethod(box.object(), "computeMass", {rt::Dynamic(), 1}); }},
        {"an edge the polygon lacks",
         [&] { rt::callStatic(cls("physics.collision.PhCollision"), "edgeSeparation", {box, xfAt(0, 0), 4, box, xfAt(0, 0)}); }},
        {"a solve without its out vector", [&] { rt::callMethod(make("physics.common.math.PhMat22"), "solve", {1, 1}); }},
        {"a proxy set from no shape", [&] { rt::callMethod(make("physics.collision.PhDistanceProxy"), "set", {1}); }},
        {"a manifold point set from nothing", [&] { rt::callMethod(make("physics.collision.PhManifoldPoint"), "set", {}); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_THROW(c.call(), rt::TextError);
    }
    // The tree survived every refused call.
    EXPECT_EQ(rt::callMethod(tree, "getUserData", {leafB}).toInt(), 2);
    // The root still has a child and leafB its user data, so no refused call had unlinked or freed
    // anything before it threw.
    EXPECT_FALSE(rt::getField(root.object(), "child1").isNull());

    // Counts written by name never reach past what the object holds.
    auto proxy = make("physics.collision.PhDistanceProxy");
    rt::callMethod(proxy, "set", {box});
    // No error is expected here, unlike the refusals above: the oversized count simply reads back
    // as 4, the number of vertices the box gave the proxy.
    rt::setField(proxy, "m_count", 1000);
    EXPECT_EQ(rt::getField(proxy, "m_count").toInt(), 4);
    auto bp = make("physics.collision.PhDynamicTreeBroadPhase");
    rt::setField(bp, "m_pairCount", 10);
    // No pairs have been gathered yet, so the count stays at 0 whatever is written.
    EXPECT_EQ(rt::getField(bp, "m_pairCount").toInt(), 0);
}
