/*
 * Pins the default values of the body, fixture and joint definitions. Callers usually set just a
 * few fields, so a changed default would alter the behaviour of everything built from the rest.
 * The tests only construct records and read them; no world or body is needed.
 */
#include <gtest/gtest.h>

#include "physics/PhVec2Printer.h"
#include "physics/collision/shapes/PhCircleShape.h"
#include "physics/dynamics/PhBodyDef.h"
#include "physics/dynamics/PhFixtureDef.h"
#include "physics/dynamics/joints/PhDistanceJointDef.h"
#include "physics/dynamics/joints/PhFrictionJointDef.h"
#include "physics/dynamics/joints/PhGearJointDef.h"
#include "physics/dynamics/joints/PhLineJointDef.h"
#include "physics/dynamics/joints/PhMouseJointDef.h"
#include "physics/dynamics/joints/PhPrismaticJointDef.h"
#include "physics/dynamics/joints/PhPulleyJointDef.h"
#include "physics/dynamics/joints/PhRevoluteJointDef.h"
#include "physics/dynamics/joints/PhWeldJointDef.h"

using namespace physics::dynamics;
using namespace physics::dynamics::joints;
using physics::common::math::PhVec2;

TEST(PhBodyDef, Defaults) {
    PhBodyDef d;
    EXPECT_EQ(d.type, PhBody::ph_staticBody);
    EXPECT_EQ(d.position, PhVec2(0, 0));
    // A plain definition describes a body that is awake, active and allowed to sleep, and each of
    // these three flags must hold for the check to pass.
    EXPECT_TRUE(d.allowSleep && d.awake && d.active);
    EXPECT_FALSE(d.fixedRotation || d.bullet || d.ignoreGravity);
    EXPECT_TRUE(d.userData.isNull());
    EXPECT_EQ(d.inertiaScale, 1.0);
    EXPECT_EQ(d.groupID, 3);
    // One comparison covers four fields that all start at zero.
    EXPECT_EQ(d.friction + d.bounciness + d.mass + d.aMass, 0);
}

TEST(PhFixtureDef, DefaultsAndOwnFilter) {
    PhFixtureDef d;
    EXPECT_EQ(d.shape, nullptr);
    EXPECT_EQ(d.friction, 0.2);
    EXPECT_EQ(d.restitution, 0);
    EXPECT_EQ(d.density, 0);
    EXPECT_FALSE(d.isSensor);
    EXPECT_EQ(d.filter.categoryBits, 1);
    // All sixteen mask bits are set, so the default mask includes every category within those
    // bits, including the default category 1.
    EXPECT_EQ(d.filter.maskBits, 0xFFFF);
    EXPECT_EQ(d.filter.groupIndex, 0);
    EXPECT_EQ(d.groupID, 3);
    // Writing to the copy must not reach the definition's filter; otherwise fixtures that copy one
    // filter would change each other's masks.
    auto copy = d.filter.copy();
    copy->maskBits = 2;
    EXPECT_EQ(d.filter.maskBits, 0xFFFF);
}

TEST(PhJointDefs, EachKindSetsItsTypeAndDefaults) {
    // The base record has no kind of its own; each derived definition has to replace this type.
    EXPECT_EQ(PhJointDef().type, PhJoint::e_unknownJoint);

    PhDistanceJointDef distance;
    // The kinds are compared with literal numbers from 1 to 9, so renumbering the constants fails
    // here even if the names stay the same.
    EXPECT_EQ(distance.type, 3);
    EXPECT_EQ(distance.length, 1);
    EXPECT_EQ(distance.frequencyHz + distance.dampingRatio, 0);
    EXPECT_FALSE(distance.collideConnected);

    PhRevoluteJointDef revolute;
    EXPECT_EQ(revolute.type, 1);
    EXPECT_FALSE(revolute.enableLimit || revolute.enableMotor);

    PhPrismaticJointDef prismatic;
    EXPECT_EQ(prismatic.type, 2);
    // The default axis has length 1 and points along x; the line joint starts with the same one.
    EXPECT_EQ(prismatic.localAxisA, PhVec2(1, 0));

    PhLineJointDef line;
    EXPECT_EQ(line.type, 7);
    EXPECT_EQ(line.localAxisA, PhVec2(1, 0));
    EXPECT_EQ(line.localAnchorB, PhVec2(0, 0));

    PhPulleyJointDef pulley;
    EXPECT_EQ(pulley.type, 4);
    // Each ground anchor lies one unit above the body anchor with the same x, (-1, 1) over (-1, 0)
    // and (1, 1) over (1, 0), so the default layout is symmetric.
    EXPECT_EQ(pulley.groundAnchorA, PhVec2(-1, 1));
    EXPECT_EQ(pulley.groundAnchorB, PhVec2(1, 1));
    EXPECT_EQ(pulley.localAnchorA, PhVec2(-1, 0));
    EXPECT_EQ(pulley.localAnchorB, PhVec2(1, 0));
    EXPECT_EQ(pulley.ratio, 1);
    // Unlike the distance joint above, a pulley lets its two bodies collide by default.
    EXPECT_TRUE(pulley.collideConnected);

    PhGearJointDef gear;
    EXPECT_EQ(gear.type, 6);
    // A gear refers to other joints, and none is set at first, while its ratio is already usable
    // as 1.
    EXPECT_EQ(gear.joint1, nullptr);
    EXPECT_EQ(gear.ratio, 1);

    PhMouseJointDef mouse;
    EXPECT_EQ(mouse.type, 5);
    // The force limit starts at zero although the frequency and damping do not, so a caller has to
    // raise it to let the joint pull.
    EXPECT_EQ(mouse.maxForce, 0);
    EXPECT_EQ(mouse.frequencyHz, 5);
    EXPECT_EQ(mouse.dampingRatio, 0.7);

    EXPECT_EQ(PhWeldJointDef().type, 8);
    PhFrictionJointDef friction;
    EXPECT_EQ(friction.type, 9);
    // Both limits start at zero, so a friction joint resists nothing until they are set.
    EXPECT_EQ(friction.maxForce + friction.maxTorque, 0);
}
