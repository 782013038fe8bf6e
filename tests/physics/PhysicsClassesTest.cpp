/*
 * Drives the physics engine through the reflection layer, by class, method and field name, and
 * compares the outcome with what the native C++ types report. The fixture registers the classes
 * first, because the tests then look them up by string. Arguments and results cross over as
 * rt::Dynamic, while engine objects travel as shared handles, so a write by name is visible
 * through a native pointer to the same object. The cases run from a plain vector through a
 * polygon, a joint definition and class statics to a world's bounds and a live contact.
 */
#include "physics/PhysicsClasses.h"

#include <gtest/gtest.h>

#include "physics/PhVec2Printer.h"
#include "physics/collision/shapes/PhPolygonShape.h"
#include "physics/common/math/PhVec2Object.h"
#include "physics/dynamics/PhBody.h"
#include "physics/dynamics/PhBodyDef.h"
#include "physics/dynamics/PhFixture.h"
#include "physics/dynamics/PhFixtureDef.h"
#include "physics/dynamics/PhWorld.h"
#include "physics/dynamics/contacts/PhContact.h"
#include "physics/dynamics/joints/PhLineJointDef.h"
#include "runtime/Array.h"
#include "runtime/Reflect.h"
#include "runtime/TextError.h"

using namespace physics::collision::shapes;
using physics::common::math::PhVec2;

namespace {

rt::Dynamic vec(double x, double y) { return rt::toDynamic(PhVec2(x, y)); }

class PhysicsByName : public ::testing::Test {
protected:
    // Runs before each test, so registration has to tolerate being repeated within one process.
    void SetUp() override { physics::registerPhysicsClasses(); }
};

} // namespace

TEST_F(PhysicsByName, VectorsAreCreatedAndChangedByName) {
    auto v = rt::createInstance("physics.common.math.PhVec2", {3, 4});
    ASSERT_NE(v, nullptr);
    // normalize returns the length from before scaling, sqrt(9 + 16) = 5, and changes the vector
    // in place, which leaves x at 3 / 5 = 0.6.
    EXPECT_EQ(rt::callMethod(v, "normalize", {}).toNumber(), 5);
    EXPECT_DOUBLE_EQ(rt::getField(v, "x").toNumber(), 0.6);
    rt::setField(v, "y", 2);
    PhVec2 value = rt::fromDynamic<PhVec2>(rt::Dynamic(v));
    EXPECT_DOUBLE_EQ(value.x, 0.6);
    EXPECT_EQ(value.y, 2);
}

TEST_F(PhysicsByName, PolygonFromAnArrayOfVectors) {
    auto cls = rt::findClass("physics.collision.shapes.PhPolygonShape");
    ASSERT_NE(cls, nullptr);
    auto list = rt::Array::make({vec(0, 0), vec(2, 0), vec(0, 2)});
    // The second argument is 0, yet three vertices are expected: the count then comes from the
    // list's length.
    rt::Dynamic poly = rt::callStatic(*cls, "asArray", {list, 0});
    auto p = poly.objectAs<PhPolygonShape>();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->getVertexCount(), 3);
    EXPECT_EQ(rt::getField(p, "m_vertexCount").toInt(), 3);
    EXPECT_EQ(rt::getField(p, "m_radius").toNumber(), 0.005);
    // A bad list fails as the engine's assertion, not as a crash.
    EXPECT_THROW(rt::callMethod(p, "setAsArray", {rt::Array::make({vec(1, 1), vec(1, 1)}), 0}), rt::TextError);
    // The refused call must leave the earlier triangle's count in place.
    EXPECT_EQ(p->getVertexCount(), 3);
}

TEST_F(PhysicsByName, JointDefinitionFieldsIncludeTheBase) {
    auto def = rt::createInstance("physics.dynamics.joints.PhLineJointDef");
    ASSERT_NE(def, nullptr);
    EXPECT_EQ(rt::getField(def, "type").toInt(), 7);
    rt::setField(def, "actor2", -1);
    rt::setField(def, "localAxisA", vec(0, 1));
    // The cast is unchecked and relies on the class name used above; it views the same object, so
    // the writes by name must appear in the native fields.
    auto line = std::static_pointer_cast<physics::dynamics::joints::PhLineJointDef>(def);
    EXPECT_EQ(line->actor2, -1);
    EXPECT_EQ(line->localAxisA, PhVec2(0, 1));
    EXPECT_TRUE(rt::instanceOf(def, rt::findClass("physics.dynamics.joints.PhJointDef")));
}

TEST_F(PhysicsByName, SettingsAndShapeKindsAreStatics) {
    bool found = false;
    // The found flag tells a missing static apart from one that merely holds an unexpected value.
    auto slop = rt::getStatic(*rt::findClass("physics.common.PhSettings"), "ph_linearSlop", &found);
    EXPECT_TRUE(found);
    EXPECT_EQ(slop.toNumber(), 0.005);
    EXPECT_EQ(rt::getStatic(*rt::findClass("physics.collision.shapes.PhShape"), "e_edgeShape").toInt(), 2);
    auto color = rt::createInstance("physics.common.PhColor", {1, 0.5, 2});
    // Each channel is clamped to 0..1 and scaled by 255: 1 gives FF, 0.5 gives 127.5, cut to 7F,
    // and 2 is clamped to FF.
    EXPECT_EQ(rt::getField(color, "color").toInt(), 0xFF7FFF);
}

TEST_F(PhysicsByName, ScreenBoundsAreTheWorldsOwnBoxByName) {
    auto world = std::make_shared<physics::dynamics::PhWorld>(PhVec2(0, -10), false);
    rt::Ref<rt::Object> w = world;
    // No bounds yet: null by name.
    EXPECT_TRUE(rt::callMethod(w, "getScreenBounds", {}).isNull());
    auto bounds = rt::createInstance("physics.collision.PhAABB");
    ASSERT_NE(bounds, nullptr);
    rt::setField(bounds, "upperBound", vec(80, 60));
    rt::callMethod(w, "setScreenBounds", {rt::Dynamic(bounds)});
    ASSERT_NE(world->getScreenBounds(), nullptr);
    EXPECT_EQ(world->getScreenBounds()->upperBound, PhVec2(80, 60));
    // The engine moves the box in place each step: a corner set through the box read by name
    // moves the world's box.
    rt::Dynamic read = rt::callMethod(w, "getScreenBounds", {});
    rt::setField(read.object(), "lowerBound", vec(5, 6));
    EXPECT_EQ(world->getScreenBounds()->lowerBound, PhVec2(5, 6));
    // The centre is the mean of the corners (5, 6) and (80, 60): 85 / 2 = 42.5 and 66 / 2 = 33.
    EXPECT_EQ(rt::fromDynamic<PhVec2>(rt::callMethod(read.object(), "getCenter", {})), PhVec2(42.5, 33));
    EXPECT_TRUE(rt::instanceOf(read, rt::findClass("physics.collision.PhAABB")));
}

TEST_F(PhysicsByName, ContactsGiveTheirFixturesByName) {
    auto world = std::make_shared<physics::dynamics::PhWorld>(PhVec2(0, -10), false);
    physics::dynamics::PhBodyDef groundDef;
    physics::dynamics::PhFixtureDef groundFixture;
    groundFixture.shape = PhPolygonShape::asBox(10, 1);
    auto ground = world->createBody(groundDef)->createFixture(groundFixture);
    physics::dynamics::PhBodyDef boxDef;
    boxDef.type = physics::dynamics::PhBody::ph_dynamicBody;
    // asBox takes half extents, so the ground's top is at y = 1 and the box's bottom at 1.4 - 0.5
    // = 0.9. They overlap by 0.1 from the start, and no fall is needed for a touching contact.
    boxDef.position.set(0, 1.4);
    physics::dynamics::PhFixtureDef boxFixture;
    boxFixture.shape = PhPolygonShape::asBox(0.5, 0.5);
    boxFixture.density = 1;
    auto box = world->createBody(boxDef)->createFixture(boxFixture);
    for (int i = 0; i < 10; ++i) world->step(0.01, 3, 3);
    // With just two fixtures in the world, the head of the list can only be the contact between
    // them.
    auto* contact = world->getContactList();
    ASSERT_NE(contact, nullptr);
    rt::Ref<rt::Object> c = contact->selfRef();
    EXPECT_TRUE(rt::callMethod(c, "isTouching", {}).toFlag());
    EXPECT_FALSE(rt::callMethod(c, "isSensor", {}).toFlag());
    const auto a = rt::callMethod(c, "getFixtureA", {}).object();
    const auto b = rt::callMethod(c, "getFixtureB", {}).object();
    // Which fixture becomes A is left to the engine, so either order passes.
    EXPECT_TRUE((a == ground && b == box) || (a == box && b == ground));
    rt::callMethod(c, "setEnabled", {false});
    EXPECT_FALSE(contact->isEnabled());
}
