#include <gtest/gtest.h>

#include <string>

#include "physics/MadeByName.h"
#include "physics/PhysicsClasses.h"
#include "physics/dynamics/PhWorld.h"
#include "runtime/Array.h"
#include "runtime/Reflect.h"

// The engine keeps plain pointers into other objects' storage: the last time-of-impact input
// into the two polygons' vertex lists, an edge-and-circle contact into its edge's vertices. By
// name they read what is still there, and nothing once the shape is gone.
namespace physics::dynamics::innerpointers {
namespace {

using wgtest::make;
using wgtest::vec;

rt::Dynamic call(const rt::Ref<rt::Object>& o, const char* member, const rt::Args& args = {}) {
    return rt::callMethod(o, member, args);
}

using wgtest::body;
using wgtest::boxShape;
using wgtest::fixture;

int32_t vertexCount(const rt::Dynamic& proxy) {
    return static_cast<int32_t>(rt::getField(proxy.object(), "m_vertices").array()->length());
}

rt::Dynamic lastInput() {
    return rt::getStatic(*rt::findClass("physics.dynamics.contacts.PhContact"), "s_input");
}

TEST(InnerPointersByName, TheLastTimeOfImpactInputReadsNoVerticesOfAShapeThatIsGone) {
    registerPhysicsClasses();
    for (const std::string how : {"computeTOI by name", "a continuous step"}) {
        SCOPED_TRACE(how);
        const bool continuous = how == "a continuous step";
        auto world = make("physics.dynamics.PhWorld", {vec(0, continuous ? -10 : 0), false});
        auto lower = body(world, continuous ? "ph_staticBody" : "ph_dynamicBody", 0, 0);
        fixture(lower, boxShape(0.5, 0.5));
        auto upper = body(world, "ph_dynamicBody", 0, continuous ? 1.2 : 0.9);
        fixture(upper, boxShape(0.5, 0.5));
        call(world, "setContinuousPhysics", {continuous});
        call(world, "step", {1.0 / 60, 8, 3});
        if (continuous) {
            call(upper, "setLinearVelocity", {vec(0, -30)});
            call(world, "step", {1.0 / 60, 8, 3});
        } else {
            auto contact = call(world, "getContactList").object();
            ASSERT_NE(contact, nullptr);
            // Two sweeps over the whole step, as the continuous pass gives them.
            const rt::Dynamic sweepA = rt::getField(lower, "m_sweep");
            const rt::Dynamic sweepB = rt::getField(upper, "m_sweep");
            for (const auto& sweep : {sweepA, sweepB}) rt::setField(sweep.object(), "t0", 0.0);
            call(contact, "computeTOI", {sweepA, sweepB});
        }
        call(world, "setContinuousPhysics", {false});
        // While the polygons live, the input reads their vertices.
        ASSERT_EQ(vertexCount(rt::getField(lastInput().object(), "proxyA")), 4);
        ASSERT_EQ(vertexCount(rt::getField(lastInput().object(), "proxyB")), 4);

        call(world, "destroyBody", {upper});
        call(world, "destroyBody", {lower});
        const rt::Dynamic input = lastInput();
        EXPECT_EQ(vertexCount(rt::getField(input.object(), "proxyA")), 0);
        EXPECT_EQ(vertexCount(rt::getField(input.object(), "proxyB")), 0);
        EXPECT_EQ(rt::getField(rt::getField(input.object(), "proxyA").object(), "m_count").toInt(), 0);
        EXPECT_EQ(rt::getField(input.object(), "tolerance").toNumber(), 0.005);
    }
}

TEST(InnerPointersByName, AnEdgeContactReadsNoVerticesOfAnEdgeThatIsGone) {
    registerPhysicsClasses();
    auto world = make("physics.dynamics.PhWorld", {vec(0, -10), false});
    auto ground = body(world, "ph_staticBody", 0, 0);
    fixture(ground, make("physics.collision.shapes.PhEdgeShape", {vec(-5, 0), vec(5, 0)}));
    auto ball = body(world, "ph_dynamicBody", 0, 0.5);
    fixture(ball, make("physics.collision.shapes.PhCircleShape", {0.5}));
    for (int i = 0; i < 3; ++i) call(world, "step", {1.0 / 60, 8, 3});
    auto contact = call(world, "getContactList").object();
    ASSERT_NE(contact, nullptr);
    ASSERT_EQ(contact->className(), "physics.dynamics.contacts.PhEdgeAndCircleContact");
    const rt::Dynamic v1 = rt::getField(contact, "m_v1");
    ASSERT_TRUE(v1.isObject());
    EXPECT_EQ(rt::getField(v1.object(), "x").toNumber(), -5);

    call(world, "destroyBody", {ground});
    for (const char* vertex : {"m_v0", "m_v1", "m_v2", "m_v3"}) {
        EXPECT_TRUE(rt::getField(contact, vertex).isNull()) << vertex;
    }
}

} // namespace
} // namespace physics::dynamics::innerpointers
