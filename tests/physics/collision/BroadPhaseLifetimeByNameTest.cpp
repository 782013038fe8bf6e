#include <gtest/gtest.h>

#include "physics/MadeByName.h"

#include <functional>
#include <string>
#include <vector>

#include "ExpectNamedError.h"
#include "physics/PhysicsClasses.h"
#include "physics/common/math/PhVec2Object.h"
#include "runtime/Array.h"
#include "runtime/Convert.h"
#include "runtime/Function.h"
#include "runtime/Reflect.h"
#include "runtime/TextError.h"

// Records of the broad phase taken purely by name (tree nodes, the free list, pairs, proxies),
// held while the broad phase ends or changes under them, then read, written and called through.
namespace broad_phase_lifetime_by_name {

using physics::common::math::PhVec2;

using wgtest::make;
using wgtest::vec;

// A world of boxes in a row, made by name; the boxes touch their neighbours so the broad phase
// pairs them.
struct BoxRow {
    rt::Ref<rt::Object> world = make("physics.dynamics.PhWorld", {vec(0, -10), true});

    explicit BoxRow(int boxes) { add(boxes, 0); }

    rt::Ref<rt::Object> box(double x, double y) {
        auto def = make("physics.dynamics.PhBodyDef");
        rt::setField(def, "type", rt::getStatic(*rt::findClass("physics.dynamics.PhBody"), "ph_dynamicBody"));
        rt::setField(def, "position", vec(x, y));
        auto body = rt::callMethod(world, "createBody", {def}).object();
        wgtest::addBox(body, 0.5, 0.5);
        return body;
    }
    void add(int boxes, double y) {
        for (int i = 0; i < boxes; ++i) box(i * 0.9, y);
    }
    rt::Ref<rt::Object> broadPhase() const {
        return rt::getField(rt::getField(world, "m_contactManager").object(), "m_broadPhase").object();
    }
    rt::Ref<rt::Object> tree() const { return rt::getField(broadPhase(), "m_tree").object(); }
    void step() { rt::callMethod(world, "step", {1.0 / 60, 8, 3}); }
};

using wgtest::expectNamedError;

class BroadPhaseLifetimeByName : public ::testing::Test {
protected:
    void SetUp() override { physics::registerPhysicsClasses(); }
};


// A tree node held by name outlives its tree: its links read as null, its writes are refused, its
// own values stay readable.
TEST_F(BroadPhaseLifetimeByName, TreeNodesAfterTheWorldIsDroppedOrTheBroadPhaseReplaced) {
    struct Ending {
        const char* name;
        std::function<void(BoxRow&)> end;
    };
    const Ending endings[] = {
        {"the world dropped", [](BoxRow& r) { r.world = nullptr; }},
        {"the broad phase replaced, then a step",
         [](BoxRow& r) {
             rt::callMethod(r.world, "setBroadPhase", {make("physics.collision.PhDynamicTreeBroadPhase")});
             r.step();
         }},
    };
    for (const Ending& ending : endings) {
        SCOPED_TRACE(ending.name);
        BoxRow row(4);
        row.step();
        // A body destroyed gives its proxy back to the tree's free list.
        auto doomed = row.box(10, 10);
        rt::callMethod(row.world, "destroyBody", {doomed});
        doomed = nullptr;
        auto tree = row.tree();
        rt::Ref<rt::Object> root = rt::getField(tree, "m_root").object();
        rt::Ref<rt::Object> freeNode = rt::getField(tree, "m_freeList").object();
        ASSERT_NE(root, nullptr);
        ASSERT_NE(freeNode, nullptr);
        rt::Ref<rt::Object> leaf = rt::getField(root, "child1").object();
        ASSERT_NE(leaf, nullptr);
        ASSERT_NE(rt::getField(leaf, "parent").object(), nullptr);
        tree = nullptr;

        ending.end(row);

        for (const auto& node : {root, leaf, freeNode}) {
            for (const char* link : {"parent", "child1", "child2"}) {
                EXPECT_TRUE(rt::getField(node, link).isNull()) << link;
                expectNamedError([&] { rt::setField(node, link, node); }, std::string("PhDynamicTreeNode.") + link);
            }
            EXPECT_TRUE(rt::toFlag(rt::callMethod(node, "isLeaf", {})));
            EXPECT_NE(rt::getField(node, "aabb").object(), nullptr);
            EXPECT_FALSE(rt::getField(node, "id").isNull());
        }
    }
}

// Pairs live in a buffer that moves as it grows, even inside a step: by name each is a copy, and
// the list stops at the pairs of the last update.
TEST_F(BroadPhaseLifetimeByName, PairsReadByNameSurviveTheBufferGrowing) {
    BoxRow row(3);
    auto broadPhase = row.broadPhase();
    int reported = 0;
    rt::Function count([&reported](const rt::Args&) {
        ++reported;
        return rt::Dynamic();
    });
    rt::callMethod(broadPhase, "updatePairs", {count});
    ASSERT_GT(reported, 0);
    auto pairs = rt::getField(broadPhase, "m_pairBuffer").array();
    ASSERT_NE(pairs, nullptr);
    EXPECT_EQ(pairs->length(), rt::getField(broadPhase, "m_pairCount").toInt());
    ASSERT_GT(pairs->length(), 0);
    rt::Ref<rt::Object> pair = pairs->get(0).object();
    ASSERT_NE(pair, nullptr);
    rt::Ref<rt::Object> proxyA = rt::getField(pair, "proxyA").object();
    rt::Ref<rt::Object> proxyB = rt::getField(pair, "proxyB").object();
    ASSERT_NE(proxyA, nullptr);
    ASSERT_NE(proxyB, nullptr);

    // Many more boxes on top of one another: the step's pairs outgrow the buffer, which moves.
    for (int layer = 1; layer < 6; ++layer) row.add(12, layer * 0.9);
    row.step();
    EXPECT_EQ(rt::getField(pair, "proxyA").object(), proxyA);
    EXPECT_EQ(rt::getField(pair, "proxyB").object(), proxyB);
    expectNamedError([&] { rt::setField(pair, "proxyA", rt::Dynamic()); }, "PhDynamicTreePair.proxyA");
    expectNamedError([&] { rt::setField(pair, "proxyB", proxyA); }, "PhDynamicTreePair.proxyB");
    // Listed up to the pairs of the last update, never the stale rest of the buffer.
    EXPECT_EQ(rt::getField(broadPhase, "m_pairBuffer").array()->length(), rt::getField(broadPhase, "m_pairCount").toInt());

    // With the world and its broad phase gone the copy's proxies are what the handle still holds.
    row.world = nullptr;
    broadPhase = nullptr;
    EXPECT_EQ(rt::getField(pair, "proxyA").object(), proxyA);
    EXPECT_TRUE(rt::getField(proxyA, "parent").isNull());
}

// A fixture's proxy is the engine's: taken out of the tree by name the fixture would keep a node on
// the free list. Nulls and foreign nodes are refused naming the member.
TEST_F(BroadPhaseLifetimeByName, ProxiesAndNullsAreRefusedNamingTheMember) {
    BoxRow row(2);
    row.step();
    auto broadPhase = row.broadPhase();
    auto tree = row.tree();
    rt::Ref<rt::Object> root = rt::getField(tree, "m_root").object();
    rt::Ref<rt::Object> proxy = rt::getField(root, "child1").object();
    ASSERT_NE(proxy, nullptr);
    auto stranger = make("physics.collision.PhDynamicTreeNode");
    auto box = make("physics.collision.PhAABB");

    struct Row {
        const char* what;
        std::function<void()> call;
        const char* error;
    };
    const Row rows[] = {
        {"broad phase destroys a fixture's proxy", [&] { rt::callMethod(broadPhase, "destroyProxy", {proxy}); },
         "IBroadPhase.destroyProxy: the proxy is in use"},
        {"tree destroys a fixture's proxy", [&] { rt::callMethod(tree, "destroyProxy", {proxy}); },
         "PhDynamicTree.destroyProxy: the proxy is in use"},
        {"tree removes a fixture's proxy", [&] { rt::callMethod(tree, "removeLeaf", {proxy}); },
         "PhDynamicTree.removeLeaf: the proxy is in use"},
        {"destroyProxy(null)", [&] { rt::callMethod(broadPhase, "destroyProxy", {rt::Dynamic()}); }, "IBroadPhase.destroyProxy"},
        {"moveProxy(null)", [&] { rt::callMethod(broadPhase, "moveProxy", {rt::Dynamic(), box, vec(0, 0)}); },
         "IBroadPhase.moveProxy"},
        {"testOverlap(proxy, null)", [&] { rt::callMethod(broadPhase, "testOverlap", {proxy, rt::Dynamic()}); },
         "IBroadPhase.testOverlap"},
        {"getUserData(a node of no tree)", [&] { rt::callMethod(broadPhase, "getUserData", {stranger}); },
         "IBroadPhase.getUserData"},
        {"getFatAABB(null)", [&] { rt::callMethod(broadPhase, "getFatAABB", {rt::Dynamic()}); }, "IBroadPhase.getFatAABB"},
        {"bufferMove(null)", [&] { rt::callMethod(broadPhase, "bufferMove", {rt::Dynamic()}); },
         "PhDynamicTreeBroadPhase.bufferMove"},
        {"tree moveProxy(null)", [&] { rt::callMethod(tree, "moveProxy", {rt::Dynamic(), box, vec(0, 0)}); },
         "PhDynamicTree.moveProxy"},
        {"tree freeNode(a node in use)", [&] { rt::callMethod(tree, "freeNode", {proxy}); }, "PhDynamicTree.freeNode"},
        {"tree insertLeaf(a node of no tree)", [&] { rt::callMethod(tree, "insertLeaf", {stranger}); },
         "PhDynamicTree.insertLeaf"},
        {"tree getFatAABB(null)", [&] { rt::callMethod(tree, "getFatAABB", {rt::Dynamic()}); }, "PhDynamicTree.getFatAABB"},
        {"tree root written", [&] { rt::setField(tree, "m_root", stranger); }, "PhDynamicTree.m_root"},
        {"tree free list written", [&] { rt::setField(tree, "m_freeList", rt::Dynamic()); }, "PhDynamicTree.m_freeList"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        expectNamedError(r.call, r.error);
    }
    // The world steps on with its proxies whole.
    for (int i = 0; i < 10; ++i) row.step();
    EXPECT_EQ(rt::callMethod(row.world, "getProxyCount", {}).toInt(), 2);
}

} // namespace broad_phase_lifetime_by_name

namespace broad_phase_lifetime_by_name {

// A proxy's user data is what finds its owner; written with the proxy itself (or a ring of
// proxies and trees) it names no owner, and the calls go on, instead of the search running
// round the ring until the stack ends.
TEST_F(BroadPhaseLifetimeByName, AProxyWhoseUserDataLeadsBackToItselfHasNoOwner) {
    auto broadPhase = rt::createEmptyInstance("physics.collision.PhDynamicTreeBroadPhase");
    ASSERT_TRUE(broadPhase);
    auto first = rt::callMethod(broadPhase, "createProxy", {}).object();
    auto second = rt::callMethod(broadPhase, "createProxy", {}).object();
    ASSERT_TRUE(first && second);
    rt::setField(first, "userData", rt::Dynamic(first));
    EXPECT_EQ(rt::callMethod(first, "isLeaf", {}), rt::Dynamic(true));
    rt::setField(first, "userData", rt::Dynamic(second));
    rt::setField(second, "userData", rt::Dynamic(first));
    EXPECT_EQ(rt::callMethod(second, "isLeaf", {}), rt::Dynamic(true));
    EXPECT_NO_THROW(rt::getField(rt::getField(broadPhase, "m_tree").object(), "m_root"));
    EXPECT_FALSE(rt::ownerOf(*first));
    rt::setField(first, "userData", rt::Dynamic());
    rt::setField(second, "userData", rt::Dynamic());
}

} // namespace broad_phase_lifetime_by_name
