/*
 * Checks that the physics joints give the same results when driven through class, field and method
 * names as when called directly in C++. JointByNameScene builds a small world through C++ calls,
 * while bodyByName makes matching bodies through the rt reflection calls, so a test can run both
 * ways and compare. Values cross between the two sides as rt::Dynamic, with vec2, asVec2 and
 * asObject converting them. The physics classes have to be registered before a name can be looked
 * up, which the fixture does ahead of each test.
 */
#include <gtest/gtest.h>

#include "physics/MadeByName.h"

#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <utility>

#include "physics/PhysicsClasses.h"
#include "physics/collision/shapes/PhPolygonShape.h"
#include "physics/common/math/PhMat33Object.h"
#include "physics/common/math/PhVec2Object.h"
#include "physics/common/math/PhVec3Object.h"
#include "physics/dynamics/PhBody.h"
#include "physics/dynamics/PhBodyDef.h"
#include "physics/dynamics/PhFixtureDef.h"
#include "physics/dynamics/PhTimeStep.h"
#include "physics/dynamics/PhWorld.h"
#include "physics/dynamics/joints/PhDistanceJoint.h"
#include "physics/dynamics/joints/PhDistanceJointDef.h"
#include "physics/dynamics/joints/PhFrictionJoint.h"
#include "physics/dynamics/joints/PhFrictionJointDef.h"
#include "physics/dynamics/joints/PhGearJoint.h"
#include "physics/dynamics/joints/PhGearJointDef.h"
#include "physics/dynamics/joints/PhLineJoint.h"
#include "physics/dynamics/joints/PhLineJointDef.h"
#include "physics/dynamics/joints/PhMouseJoint.h"
#include "physics/dynamics/joints/PhMouseJointDef.h"
#include "physics/dynamics/joints/PhPrismaticJoint.h"
#include "physics/dynamics/joints/PhPrismaticJointDef.h"
#include "physics/dynamics/joints/PhPulleyJoint.h"
#include "physics/dynamics/joints/PhPulleyJointDef.h"
#include "physics/dynamics/joints/PhRevoluteJoint.h"
#include "physics/dynamics/joints/PhRevoluteJointDef.h"
#include "physics/dynamics/joints/PhWeldJoint.h"
#include "physics/dynamics/joints/PhWeldJointDef.h"
#include "runtime/AnonObject.h"
#include "runtime/Reflect.h"

namespace {

using physics::common::math::PhMat33;
using physics::common::math::PhVec2;
using physics::common::math::PhVec3;
using physics::dynamics::PhBody;
using physics::dynamics::PhWorld;
namespace joints = physics::dynamics::joints;

// A world with a static ground and two boxes, a above-left of b.
struct JointByNameScene {
    std::shared_ptr<PhWorld> world = std::make_shared<PhWorld>(PhVec2(0, -10), true);
    rt::Ref<PhBody> ground, a, b;

    // Ground, then a, then b is also the order in which revoluteMotorAngle creates its bodies by
    // name. The two worlds have to stay alike in contents and order, because their results are
    // compared without a tolerance.
    JointByNameScene() {
        ground = makeBody(PhBody::ph_staticBody, PhVec2(0, 0));
        a = makeBody(PhBody::ph_dynamicBody, PhVec2(0, 2));
        b = makeBody(PhBody::ph_dynamicBody, PhVec2(1, 3));
    }
    rt::Ref<PhBody> makeBody(int type, PhVec2 pos) {
        physics::dynamics::PhBodyDef def;
        def.type = type;
        def.position = pos;
        auto body = world->createBody(def);
        // The ground gets no shape, so it serves as a fixed body to attach joints to and never
        // touches the boxes.
        if (type == PhBody::ph_dynamicBody) {
            physics::dynamics::PhFixtureDef fd;
            fd.shape = physics::collision::shapes::PhPolygonShape::asBox(0.5, 0.25);
            fd.density = 1;
            body->createFixture(fd);
        }
        return body;
    }
    // The cast is unchecked, so Joint has to be the class that createJoint builds for def's type.
    // The returned Ref is dropped at once and the world keeps the joint alive, so the pointer is
    // good only while the scene lives.
    template <class Joint>
    Joint* make(const joints::PhJointDef& def) {
        return static_cast<Joint*>(world->createJoint(def).get());
    }
};

rt::Dynamic vec2(double x, double y) { return rt::toDynamic(PhVec2(x, y)); }
PhVec2 asVec2(const rt::Dynamic& v) { return rt::fromDynamic<PhVec2>(v); }
rt::Ref<rt::Object> asObject(joints::PhJoint* j) { return j->selfRef<rt::Object>(); }

// Reports an unknown class as a failure but still returns the null, because a function with a
// return value can't use the ASSERT macros.
rt::Ref<rt::Object> named(const char* className) {
    auto o = rt::createInstance(className);
    EXPECT_NE(o, nullptr) << className;
    return o;
}

// A body of the scene above, made through names only: definition, body, shape, fixture.
rt::Ref<rt::Object> bodyByName(const rt::Ref<rt::Object>& world, const char* type, double x, double y) {
    auto def = named("physics.dynamics.PhBodyDef");
    // type is the name of a PhBody static such as ph_dynamicBody, so the constant's value is
    // looked up by name as well.
    rt::setField(def, "type", rt::getStatic(*rt::findClass("physics.dynamics.PhBody"), type));
    rt::setField(def, "position", vec2(x, y));
    auto body = rt::callMethod(world, "createBody", {def}).object();
    // Wrapping type in std::string compares the text; two plain char pointers would compare
    // addresses. The box has the same 0.5 and 0.25 as in JointByNameScene::makeBody.
    if (std::string(type) == "ph_dynamicBody") wgtest::addBox(body, 0.5, 0.25);
    return body;
}

// A hinge with a motor, one second of steps; the angle it ends at. byName builds the world, the
// bodies, their fixtures, the definition and the joint and drives them through names only.
double revoluteMotorAngle(bool byName) {
    if (byName) {
        auto world = rt::createInstance("physics.dynamics.PhWorld", {vec2(0, -10), true});
        auto ground = bodyByName(world, "ph_staticBody", 0, 0);
        // This is body a of the scene. The hinge doesn't use it, so the result is dropped, but the
        // world has to hold it to match the direct run.
        bodyByName(world, "ph_dynamicBody", 0, 2);
        auto b = bodyByName(world, "ph_dynamicBody", 1, 3);
        auto def = named("physics.dynamics.joints.PhRevoluteJointDef");
        // The anchor is 0.2 to the right of the box's centre at (1, 3), so gravity acts with a
        // lever arm and the motor has a load to work against.
        rt::callMethod(def, "initialize", {ground, b, vec2(1.2, 3)});
        // The limits are on but out of reach: a motor speed of 2 for one second turns the hinge by
        // about 2, well inside -10 to 10.
        rt::setField(def, "enableLimit", true);
        rt::setField(def, "lowerAngle", -10.0);
        rt::setField(def, "upperAngle", 10.0);
        rt::setField(def, "collideConnected", false);
        auto j = rt::callMethod(world, "createJoint", {def}).object();
        rt::callMethod(j, "enableMotor", {true});
        rt::callMethod(j, "setMotorSpeed", {2.0});
        rt::callMethod(j, "setMaxMotorTorque", {5.0});
        // 100 steps of 0.01 make up the second. The 8 and 3 are the velocity and position
        // iterations per step, and both branches need the same values to reach the same angle.
        for (int i = 0; i < 100; ++i) rt::callMethod(world, "step", {0.01, 8, 3});
        return rt::callMethod(j, "getJointAngle", {}).toNumber();
    }
    // The direct branch repeats the settings above in the same order. A value changed in one
    // branch has to be changed in the other, or the two angles part.
    JointByNameScene s;
    joints::PhRevoluteJointDef def;
    def.initialize(s.ground, s.b, PhVec2(1.2, 3));
    def.enableLimit = true;
    def.lowerAngle = -10;
    def.upperAngle = 10;
    def.collideConnected = false;
    joints::PhRevoluteJoint* joint = s.make<joints::PhRevoluteJoint>(def);
    joint->enableMotor(true);
    joint->setMotorSpeed(2.0);
    joint->setMaxMotorTorque(5.0);
    for (int i = 0; i < 100; ++i) s.world->step(0.01, 8, 3);
    return joint->getJointAngle();
}

} // namespace

class JointsByName : public ::testing::Test {
protected:
    // Runs once per test, so registerPhysicsClasses has to accept being called again in the same
    // process.
    void SetUp() override { physics::registerPhysicsClasses(); }
};

TEST_F(JointsByName, RevoluteMotorDrivenByNameMatchesDirectCalls) {
    const double direct = revoluteMotorAngle(false);
    const double named = revoluteMotorAngle(true);
    // The motor turned the box well past where gravity alone would leave it.
    EXPECT_GT(direct, 1.0);
    // Exact equality holds because both runs do the same floating-point operations in the same
    // order. A difference points to a by-name call that altered an argument or didn't reach the
    // joint.
    EXPECT_EQ(named, direct);
}

// A field written by name is what the joint's own operations then work with; a field the joint
// changed reads back by name.
TEST_F(JointsByName, FieldsWrittenByNameReachTheJointsOwnCode) {
    // The world is never stepped in this test, so the values change only through the writes below
    // and the checks can expect exact numbers.
    JointByNameScene s;
    joints::PhDistanceJointDef dd;
    dd.initialize(s.a, s.b, PhVec2(0, 2), PhVec2(1, 3));
    auto* distance = s.make<joints::PhDistanceJoint>(dd);

    joints::PhRevoluteJointDef rd;
    rd.initialize(s.a, s.b, PhVec2(0.5, 2.5));
    auto* revolute = s.make<joints::PhRevoluteJoint>(rd);

    // Filled without initialize, so the anchors and the axis keep their defaults. The bodies'
    // centres are (1, 1) apart, which gives a translation of 1 once the row below sets the axis to
    // (0, 1).
    joints::PhPrismaticJointDef pd;
    pd.bodyA = s.a;
    pd.bodyB = s.b;
    auto* prismatic = s.make<joints::PhPrismaticJoint>(pd);

    joints::PhLineJointDef ld;
    ld.initialize(s.a, s.b, PhVec2(0, 2), PhVec2(1, 0));
    auto* line = s.make<joints::PhLineJoint>(ld);

    joints::PhMouseJointDef md;
    md.bodyA = s.ground;
    md.bodyB = s.b;
    md.target = PhVec2(1, 3);
    auto* mouse = s.make<joints::PhMouseJoint>(md);

    joints::PhFrictionJointDef fd;
    fd.initialize(s.a, s.b, PhVec2(0.5, 2.5));
    auto* friction = s.make<joints::PhFrictionJoint>(fd);

    joints::PhWeldJointDef wd;
    wd.initialize(s.a, s.b, PhVec2(0.5, 2.5));
    auto* weld = s.make<joints::PhWeldJoint>(wd);

    joints::PhPulleyJointDef qd;
    qd.initialize(s.a, s.b, PhVec2(0, 6), PhVec2(1, 6), PhVec2(0, 2), PhVec2(1, 3), 1);
    auto* pulley = s.make<joints::PhPulleyJoint>(qd);

    // The diagonal values differ, so swapping the first and last columns would show: 2 has to
    // arrive in col1.x and 7 in col3.z.
    PhMat33 m;
    m.col1 = PhVec3(2, 0, 0);
    m.col2 = PhVec3(0, 3, 0);
    m.col3 = PhVec3(0, 0, 7);

    // One write by name and the check of what the joint then reports. Each check has to run right
    // after its own write, and while this test's locals exist, since it captures the joint
    // pointers by reference.
    struct Row {
        const char* what;
        joints::PhJoint* joint;
        const char* field;
        rt::Dynamic value;
        std::function<void()> check;
    };
    const Row rows[] = {
        {"distance rest length (number)", distance, "m_length", 2.5,
         [&] { EXPECT_EQ(distance->getLength(), 2.5); }},
        {"revolute limit switch (flag)", revolute, "m_enableLimit", true,
         [&] { EXPECT_TRUE(revolute->isLimitEnabled()); }},
        {"revolute accumulated impulse (3D vector)", revolute, "m_impulse",
         rt::toDynamic(PhVec3(3, 4, 5)),
         [&] {
             // The impulse's x and y are the linear part and z the angular part, each multiplied
             // by the argument: 2 * 5 = 10 here and 2 * (3, 4) = (6, 8) below.
             EXPECT_EQ(revolute->getReactionTorque(2), 10);
             EXPECT_EQ(*revolute->getReactionForce(2), PhVec2(6, 8));
         }},
        {"prismatic axis (vector)", prismatic, "m_localXAxis1", vec2(0, 1),
         [&] { EXPECT_DOUBLE_EQ(prismatic->getJointTranslation(), 1); }},
        {"line limit state (integer)", line, "m_limitState", joints::PhJoint::e_atUpperLimit,
         [&] { EXPECT_EQ(line->m_limitState, joints::PhJoint::e_atUpperLimit); }},
        {"line motor impulse (number)", line, "m_motorImpulse", 0.75,
         [&] { EXPECT_EQ(line->getMotorForce(), 0.75); }},
        {"mouse target (vector)", mouse, "m_target", vec2(4, 5),
         [&] {
             EXPECT_EQ(mouse->getTarget(), PhVec2(4, 5));
             // The mouse joint reports its target as anchor A, so one write shows up in both
             // getters.
             EXPECT_EQ(*mouse->getAnchorA(), PhVec2(4, 5));
         }},
        {"friction linear impulse (vector)", friction, "m_linearImpulse", vec2(1, 2),
         [&] { EXPECT_EQ(*friction->getReactionForce(10), PhVec2(10, 20)); }},
        {"weld effective mass (3x3 matrix)", weld, "m_mass", rt::toDynamic(m),
         [&] {
             EXPECT_EQ(weld->m_mass.col1.x, 2);
             EXPECT_EQ(weld->m_mass.col3.z, 7);
         }},
        {"pulley ratio (number)", pulley, "m_ratio", 3.0, [&] { EXPECT_EQ(pulley->getRatio(), 3); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // The write goes through reflection and the check through the joint's C++ members, so a
        // write that landed in a copy would be caught.
        rt::setField(asObject(row.joint), row.field, row.value);
        row.check();
    }

    // And the other way: what the joint's code wrote reads back by name.
    distance->setFrequency(4);
    EXPECT_EQ(rt::getField(asObject(distance), "m_frequencyHz").toNumber(), 4);
    // Replaces the (3, 4, 5) written by the row above, so a read that returned the earlier value
    // would fail.
    revolute->m_impulse = PhVec3(1, 2, 3);
    const auto impulse = rt::getField(asObject(revolute), "m_impulse").objectAs<physics::common::math::PhVec3Object>();
    ASSERT_TRUE(impulse);
    EXPECT_EQ(impulse->value.z, 3);
    // This is still the axis from the prismatic row, as nothing has changed it since.
    EXPECT_EQ(asVec2(rt::getField(asObject(prismatic), "m_localXAxis1")), PhVec2(0, 1));
    // The definition names only a and b; the joint takes the world's own ground body for its fixed
    // ends.
    EXPECT_EQ(rt::getField(asObject(pulley), "m_ground").object().get(), s.world->getGroundBody());
}

// Edges and Jacobians live inside their joint: by name they are the joint's own records.
TEST_F(JointsByName, EdgesAndJacobianAreTheJointsOwn) {
    JointByNameScene s;
    joints::PhDistanceJointDef dd;
    dd.initialize(s.a, s.b, PhVec2(0, 2), PhVec2(1, 3));
    // One definition makes both joints, so they link the same two bodies and the list order below
    // depends on creation order alone.
    auto* first = s.make<joints::PhDistanceJoint>(dd);
    auto* second = s.make<joints::PhDistanceJoint>(dd);

    // New joints go to the front of the world's list: second leads on to first, and first, the
    // oldest, ends the list with null.
    EXPECT_EQ(rt::callMethod(asObject(second), "getNext", {}).object().get(), first);
    EXPECT_TRUE(rt::callMethod(asObject(first), "getNext", {}).isNull());

    const rt::Dynamic edge = rt::getField(asObject(first), "m_edgeA");
    ASSERT_TRUE(edge.isObject());
    // Addresses are compared because a copy with equal contents would pass a comparison by value.
    EXPECT_EQ(edge.object().get(), &first->m_edgeA);
    EXPECT_EQ(rt::getField(edge.object(), "joint").object().get(), first);
    EXPECT_EQ(rt::getField(edge.object(), "other").object().get(), s.b.get());
    // Body A's list holds the newer joint first.
    const rt::Dynamic newer = rt::getField(asObject(second), "m_edgeA");
    EXPECT_EQ(rt::getField(newer.object(), "next").object().get(), &first->m_edgeA);
    EXPECT_EQ(rt::getField(edge.object(), "prev").object().get(), &second->m_edgeA);

    // A gear over two hinges: its Jacobian set by name is the one its reaction force reads.
    joints::PhRevoluteJointDef h1;
    // Both hinges run from the ground to a box, and the gear links those two boxes. The hinges are
    // created before the gear because its definition refers to the finished joints.
    h1.initialize(s.ground, s.a, PhVec2(0, 2));
    joints::PhRevoluteJointDef h2;
    h2.initialize(s.ground, s.b, PhVec2(1, 3));
    joints::PhGearJointDef gd;
    gd.bodyA = s.a;
    gd.bodyB = s.b;
    gd.joint1 = s.world->createJoint(h1);
    gd.joint2 = s.world->createJoint(h2);
    auto* gear = s.make<joints::PhGearJoint>(gd);
    gear->m_impulse = 2;
    const rt::Dynamic jacobian = rt::getField(asObject(gear), "m_J");
    ASSERT_TRUE(jacobian.isObject());
    // The arguments are linear A, angular A, linear B and angular B. The reaction force uses
    // linear B: 10 * impulse 2 * (4, 5) = (80, 100). compute sums the products with its own
    // arguments: (1 + 2) + 3 + (4 + 5) + 6 = 21.
    rt::callMethod(jacobian.object(), "set", {vec2(1, 2), 3.0, vec2(4, 5), 6.0});
    EXPECT_EQ(gear->m_J.linearB, PhVec2(4, 5));
    EXPECT_EQ(asVec2(rt::callMethod(asObject(gear), "getReactionForce", {10.0})), PhVec2(80, 100));
    EXPECT_EQ(rt::callMethod(jacobian.object(), "compute", {vec2(1, 1), 1.0, vec2(1, 1), 1.0}).toNumber(), 21);
    // Writing the field copies another Jacobian's rows in.
    auto other = rt::createInstance("physics.dynamics.joints.PhJacobian");
    // These values differ from the ones set above in both members checked below: angular B goes
    // from 6 to 1 and linear B from (4, 5) to zero.
    rt::callMethod(other, "set", {vec2(0, 0), 1.0, vec2(0, 0), 1.0});
    rt::setField(asObject(gear), "m_J", other);
    EXPECT_EQ(gear->m_J.angularB, 1);
    EXPECT_EQ(gear->m_J.linearB, PhVec2(0, 0));
}

// The factory by name: a joint of the definition's kind, null for an unknown code, the base's
// errors for a bad definition, and a clear error without one.
TEST_F(JointsByName, CreateByName) {
    JointByNameScene s;
    const rt::Class* joint = rt::findClass("physics.dynamics.joints.PhJoint");
    ASSERT_NE(joint, nullptr);

    auto def = rt::createInstance("physics.dynamics.joints.PhDistanceJointDef");
    // The anchors are (3, 4) apart, so the joint's length has to come out as 5.
    rt::callMethod(def, "initialize", {rt::Dynamic(s.a), rt::Dynamic(s.b), vec2(0, 2), vec2(3, 6)});
    rt::setField(def, "ID", 7);
    const rt::Dynamic made = rt::callStatic(*joint, "create", {def, rt::Dynamic()});
    ASSERT_TRUE(made.isObject());
    EXPECT_EQ(made.object()->className(), "physics.dynamics.joints.PhDistanceJoint");
    EXPECT_EQ(rt::callMethod(made.object(), "getLength", {}).toNumber(), 5);
    // The ID of 7 set on the definition is not passed on; the new joint has 0.
    EXPECT_EQ(rt::getField(made.object(), "ID").toNumber(), 0);
    EXPECT_EQ(rt::callMethod(made.object(), "getBodyB", {}).object().get(), s.b.get());

    struct Bad {
        const char* what;
        std::function<rt::Dynamic()> def;
        const char* error;  // null: no error, a null joint
    };
    // create picks the joint class from the type code, not from the definition's class. An unknown
    // code gives null, while a known code on the wrong definition, here a weld definition marked
    // as a hinge, fails at the cast.
    const Bad cases[] = {
        {"unknown code", [] { return rt::Dynamic(rt::createInstance("physics.dynamics.joints.PhJointDef")); },
         nullptr},
        {"code out of range",
         [] {
             auto d = rt::createInstance("physics.dynamics.joints.PhJointDef");
             rt::setField(d, "type", 12);
             return rt::Dynamic(d);
         },
         nullptr},
        {"same body twice",
         [&] {
             auto d = rt::createInstance("physics.dynamics.joints.PhWeldJointDef");
             rt::setField(d, "bodyA", s.a);
             rt::setField(d, "bodyB", s.a);
             return rt::Dynamic(d);
         },
         "Assertion Failed"},
        {"code of another kind",
         [&] {
             auto d = rt::createInstance("physics.dynamics.joints.PhWeldJointDef");
             rt::setField(d, "bodyA", s.a);
             rt::setField(d, "bodyB", s.b);
             rt::setField(d, "type", joints::PhJoint::e_revoluteJoint);
             return rt::Dynamic(d);
         },
         "Invalid Cast"},
        {"one body only",
         [&] {
             auto d = rt::createInstance("physics.dynamics.joints.PhRevoluteJointDef");
             rt::setField(d, "bodyA", s.a);
             return rt::Dynamic(d);
         },
         "PhJoint: the definition names only one body"},
        {"not a definition", [&] { return rt::Dynamic(s.a); }, "PhJoint.create: argument 1 is null or of another class"},
        {"no definition", [] { return rt::Dynamic(); }, "PhJoint.create: argument 1 is null or of another class"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.error) {
            EXPECT_TRUE(rt::callStatic(*joint, "create", {c.def(), rt::Dynamic()}).isNull());
            continue;
        }
        try {
            rt::callStatic(*joint, "create", {c.def(), rt::Dynamic()});
            // ADD_FAILURE records the failure and carries on, so the remaining cases still run.
            ADD_FAILURE() << "no error";
        } catch (const std::exception& e) {
            EXPECT_EQ(std::string(e.what()), c.error);
        }
    }
    EXPECT_TRUE(rt::callStatic(*joint, "destroy", {made, rt::Dynamic()}).isNull());
}

// The base joint's operations by name: no anchors, no reaction, never converged.
TEST_F(JointsByName, BaseOperationsByName) {
    // Made without a definition, so it was given no bodies; isActive has to cope with that and
    // answer false.
    auto base = rt::createInstance("physics.dynamics.joints.PhJoint");
    ASSERT_TRUE(base);
    EXPECT_TRUE(rt::callMethod(base, "getAnchorA", {}).isNull());
    EXPECT_TRUE(rt::callMethod(base, "getAnchorB", {}).isNull());
    EXPECT_TRUE(rt::callMethod(base, "getReactionForce", {60.0}).isNull());
    EXPECT_EQ(rt::callMethod(base, "getReactionTorque", {60.0}).toNumber(), 0);
    EXPECT_FALSE(rt::callMethod(base, "solvePositionConstraints", {0.2}).toFlag());
    EXPECT_FALSE(rt::callMethod(base, "isActive", {}).toFlag());
    rt::callMethod(base, "setUserData", {"tag"});
    EXPECT_EQ(rt::callMethod(base, "getUserData", {}).stringValue(), "tag");
}

// The solver steps by name take a step record read by its field names, and do exactly what the
// direct calls do.
TEST_F(JointsByName, SolverStepsByNameMatchDirectCalls) {
    physics::dynamics::PhTimeStep step;
    step.dt = 0.01;
    step.inv_dt = 100;
    step.dtRatio = 0.5;
    step.warmStarting = true;
    // Holds the same four values as step above, and the two have to be kept equal. inv_dt is 1 /
    // 0.01 = 100.
    auto named = rt::AnonObject::make();
    named->set("dt", 0.01);
    named->set("inv_dt", 100.0);
    named->set("dtRatio", 0.5);
    named->set("warmStarting", true);

    // Each run builds its own scene, so neither sees velocities the other has changed. The joint
    // is driven without a world step, so gravity plays no part in the result.
    auto run = [&](bool byName) {
        JointByNameScene s;
        s.a->m_linearVelocity = PhVec2(1, -2);
        s.b->m_angularVelocity = 3;
        joints::PhFrictionJointDef fd;
        fd.initialize(s.a, s.b, PhVec2(0.5, 2.5));
        fd.maxForce = 10;
        fd.maxTorque = 1;
        auto* j = s.make<joints::PhFrictionJoint>(fd);
        // These stand for impulses kept from an earlier step. Warm starting scales them by
        // dtRatio, so the angular one starts at 0.004 * 0.5 = 0.002.
        j->m_linearImpulse = PhVec2(0.02, 0.01);
        j->m_angularImpulse = 0.004;
        if (byName) {
            // The init call has to come first: it prepares the terms and applies the stored
            // impulses that the solve call then builds on.
            rt::callMethod(asObject(j), "initVelocityConstraints", {named});
            rt::callMethod(asObject(j), "solveVelocityConstraints", {named});
            rt::callMethod(asObject(j), "finalizeVelocityConstraints", {});
            // A friction joint has no position error to correct, so it reports success at once.
            EXPECT_TRUE(rt::callMethod(asObject(j), "solvePositionConstraints", {0.2}).toFlag());
        } else {
            j->initVelocityConstraints(step);
            j->solveVelocityConstraints(step);
            j->finalizeVelocityConstraints();
            EXPECT_TRUE(j->solvePositionConstraints(0.2));
        }
        return std::make_tuple(s.a->m_linearVelocity, s.a->m_angularVelocity, s.b->m_linearVelocity,
                               s.b->m_angularVelocity, j->m_angularImpulse);
    };
    const auto direct = run(false);
    // Without this check, two runs in which the solver did nothing would also compare equal.
    EXPECT_NE(std::get<4>(direct), 0.002);  // the step moved the impulse on from its halved start
    EXPECT_EQ(run(true), direct);
}

// initialize reads both bodies; by name a missing or wrong one is refused, naming the definition,
// and leaves the definition as it was.
TEST_F(JointsByName, InitializeWithoutBothBodiesIsRefused) {
    JointByNameScene s;
    // The rows cover a null first body, a null second body, both null, and, for the prismatic
    // joint, a vector where the second body belongs.
    const std::pair<const char*, rt::Args> cases[] = {
        {"PhDistanceJointDef", {rt::Dynamic(), rt::Dynamic(s.b), vec2(0, 0), vec2(1, 1)}},
        {"PhRevoluteJointDef", {rt::Dynamic(s.a), rt::Dynamic(), vec2(0, 0)}},
        {"PhPrismaticJointDef", {rt::Dynamic(s.a), vec2(1, 1), vec2(0, 0), vec2(1, 0)}},
        {"PhLineJointDef", {rt::Dynamic(), rt::Dynamic(), vec2(0, 0), vec2(1, 0)}},
        {"PhPulleyJointDef", {rt::Dynamic(s.a), rt::Dynamic(), vec2(0, 6), vec2(1, 6), vec2(0, 2), vec2(1, 3), 1.0}},
        {"PhWeldJointDef", {rt::Dynamic(), rt::Dynamic(s.b), vec2(0, 0)}},
        {"PhFrictionJointDef", {rt::Dynamic(s.a), rt::Dynamic(), vec2(0, 0)}},
    };
    for (const auto& [name, args] : cases) {
        SCOPED_TRACE(name);
        auto def = rt::createInstance(std::string("physics.dynamics.joints.") + name);
        ASSERT_TRUE(def);
        try {
            rt::callMethod(def, "initialize", args);
            ADD_FAILURE() << "no error";
        } catch (const std::exception& e) {
            EXPECT_EQ(std::string(e.what()), std::string(name) + ".initialize: both bodies are needed");
        }
        // bodyA has to be null even in the rows whose first body was valid, so initialize must
        // check both bodies before it stores either.
        EXPECT_TRUE(rt::getField(def, "bodyA").isNull());
        EXPECT_TRUE(rt::getField(def, "bodyB").isNull());
    }
}
