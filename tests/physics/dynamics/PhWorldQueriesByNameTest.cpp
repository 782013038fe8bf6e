/*
 * Runs each kind of world query with a callback that, on its first call, swaps the world's broad
 * phase and overwrites the leaves of the old tree with an object that is no fixture. Later calls
 * of the same query then show whether such an object reaches the callback. Everything goes through
 * the runtime's access by name, and the world is stepped afterwards on its new broad phase.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "physics/MadeByName.h"
#include "physics/PhysicsClasses.h"
#include "physics/dynamics/PhFixture.h"
#include "runtime/Convert.h"
#include "runtime/Reflect.h"

// A query's callback may give the world another broad phase: the old one belongs to no world, and
// by name anything may be put in it. The query goes on through the old one and hands the callback
// only fixtures.
namespace physics::dynamics::queriesbyname {
namespace {

using wgtest::make;
using wgtest::vec;

TEST(PhWorldQueriesByName, ACallbackThatReplacesTheBroadPhaseIsHandedOnlyFixtures) {
    registerPhysicsClasses();
    // The element type is std::string so that the == tests below compare text, not pointers.
    for (const std::string query : {"queryAABB", "queryShape", "queryPoint", "rayCast"}) {
        SCOPED_TRACE(query);
        auto world = make("physics.dynamics.PhWorld", {vec(0, -10), false});
        for (int i = 0; i < 8; ++i) {
            auto def = make("physics.dynamics.PhBodyDef");
            // Centres run from (0, 0) to (0.7, 0.35) with half size 0.5, so all eight boxes
            // overlap. The point (0.3, 0.2) lies in each: the last one spans x 0.2 to 1.2 and y
            // -0.15 to 0.85. A query thus still has candidates left after the first callback.
            rt::setField(def, "position", vec(0.1 * i, 0.05 * i));
            wgtest::addBox(rt::callMethod(world, "createBody", {def}).object(), 0.5, 0.5);
        }
        auto stranger = make("physics.dynamics.PhBodyDef");
        auto box = make("physics.collision.PhAABB");
        rt::setField(box, "lowerBound", vec(-2, -2));
        rt::setField(box, "upperBound", vec(2, 2));
        int calls = 0;
        int strangers = 0;
        rt::Function callback([&](const rt::Args& a) {
            ++calls;
            if (a.empty() || !a[0].objectAs<PhFixture>()) ++strangers;
            // Only the first call swaps; repeating it would replace the new broad phase too.
            if (calls == 1) {
                auto manager = rt::getField(world, "m_contactManager").object();
                auto old = rt::getField(manager, "m_broadPhase").object();
                rt::callMethod(world, "setBroadPhase", {make("physics.collision.PhDynamicTreeBroadPhase")});
                // The old tree's leaves are no fixture's proxies any more: by name they take anything.
                std::vector<rt::Ref<rt::Object>> nodes{rt::getField(rt::getField(old, "m_tree").object(), "m_root").object()};
                // Depth-first walk with its own stack: inner nodes push both children, leaves get
                // the stranger, and null nodes, such as the root of an empty tree, are skipped.
                while (!nodes.empty()) {
                    auto node = nodes.back();
                    nodes.pop_back();
                    if (!node) continue;
                    if (rt::toFlag(rt::callMethod(node, "isLeaf", {}))) {
                        rt::setField(node, "userData", stranger);
                        continue;
                    }
                    nodes.push_back(rt::getField(node, "child1").object());
                    nodes.push_back(rt::getField(node, "child2").object());
                }
            }
            // Both answers ask for more results: true continues a query, and 1.0 leaves the ray at
            // full length, where a smaller fraction would shorten it.
            return query == "rayCast" ? rt::Dynamic(1.0) : rt::Dynamic(true);
        });
        rt::Args args{callback};
        if (query == "queryAABB") args.push_back(box);
        if (query == "queryPoint") args.push_back(vec(0.3, 0.2));
        if (query == "queryShape") {
            auto shape = make("physics.collision.shapes.PhPolygonShape");
            rt::callMethod(shape, "setAsBox", {1.5, 1.5});
            args.push_back(shape);
        }
        if (query == "rayCast") {
            args.push_back(vec(-3, 0.2));
            args.push_back(vec(3, 0.2));
        }
        rt::callMethod(world, query.c_str(), args);
        // Without at least one call the swap never happened and a count of zero strangers would
        // prove nothing.
        EXPECT_GE(calls, 1);
        EXPECT_EQ(strangers, 0);
        rt::callMethod(world, "step", {0.01, 3, 3});
    }
}

} // namespace
} // namespace physics::dynamics::queriesbyname
