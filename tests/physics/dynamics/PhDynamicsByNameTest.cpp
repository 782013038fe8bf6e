/*
 * Registers the physics classes, then reads a field and calls methods of a body and its world by
 * name, checking the answers.
 */
#include <gtest/gtest.h>

#include "physics/PhysicsClasses.h"
#include "runtime/Reflect.h"
#include "PhWorldFixture.h"

using namespace physics::dynamics;

class PhDynamicsByNameTest : public PhWorldTestBase {
protected:
    void SetUp() override { physics::registerPhysicsClasses(); }
};

TEST_F(PhDynamicsByNameTest, BodyAndWorldAreReachableByName) {
    PhBody* b = body(PhBody::ph_dynamicBody, PhVec2(0, 0));
    rt::Ref<rt::Object> asObject = b->selfRef<PhBody>();
    EXPECT_EQ(rt::getField(asObject, "groupID").toNumber(), 3);
    rt::callMethod(asObject, "setPaused", {true});
    // Asked of the C++ object directly, so the call by name must have changed b itself and not a
    // copy.
    EXPECT_TRUE(b->isPaused());
    EXPECT_EQ(rt::callMethod(asObject, "getMass", {}).toNumber(), 1);
    rt::Ref<rt::Object> w = world;
    EXPECT_EQ(rt::callMethod(w, "getBodyCount", {}).toNumber(), 2);
    rt::callMethod(w, "step", {0.01, 3, 3});
    EXPECT_FALSE(rt::callMethod(w, "isLocked", {}).toFlag());
}
