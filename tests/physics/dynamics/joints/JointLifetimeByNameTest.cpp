/*
 * Builds small physics worlds through the runtime's by-name calls, makes joints in them, ends a
 * body, a joint or the world, and checks what the surviving handles still do. The nine kinds from
 * jointKinds are crossed with the three endings from jointEndings, giving 27 runs that start from
 * a fresh NamedScene. The later tests take single cases: edge lists, a gear's coupled joints, a
 * pulley's ground and refused arguments. Order matters throughout: handles are taken before the
 * ending, the scene's own body references are cleared so they keep nothing alive, and a step
 * follows a destroy call before results are read.
 */
#include <gtest/gtest.h>

#include "physics/MadeByName.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ExpectNamedError.h"
#include "physics/PhysicsClasses.h"
#include "physics/common/math/PhVec2Object.h"
#include "runtime/Array.h"
#include "runtime/Class.h"
#include "runtime/Convert.h"
#include "runtime/Reflect.h"
#include "runtime/TextError.h"

// Handles taken purely by name, held while their owner ends in one of the ways the API allows, then
// read, written and called through. Each row gives a sane value or the runtime's error naming the
// class and member; under the sanitizers none may touch freed memory.
namespace joint_lifetime_by_name {

using physics::common::math::PhVec2;

using wgtest::make;
using wgtest::vec;

// The class lookup is dereferenced at once, so the physics classes must be registered before this
// runs; the fixture's SetUp does that.
rt::Dynamic bodyType(const char* name) { return rt::getStatic(*rt::findClass("physics.dynamics.PhBody"), name); }

// A world with a static ground and two boxes, built by name. The scene lets go of its bodies as soon
// as the joints are made, so ending an owner really frees what it owned.
struct NamedScene {
    // Declared before the bodies because the constructor creates them through this world.
    rt::Ref<rt::Object> world = make("physics.dynamics.PhWorld", {vec(0, -10), true});
    rt::Ref<rt::Object> ground, a, b;

    NamedScene() {
        ground = body("ph_staticBody", 0, 0, false);
        a = body("ph_dynamicBody", 0, 2, true);
        b = body("ph_dynamicBody", 1, 3, true);
    }

    // Type and position go into the definition before createBody receives it. The box is optional:
    // the static grounds are made without one, the dynamic bodies with one.
    rt::Ref<rt::Object> body(const char* type, double x, double y, bool box) {
        auto def = make("physics.dynamics.PhBodyDef");
        rt::setField(def, "type", bodyType(type));
        rt::setField(def, "position", vec(x, y));
        auto made = rt::callMethod(world, "createBody", {def}).object();
        if (box) wgtest::addBox(made, 0.5, 0.25);
        return made;
    }

    rt::Ref<rt::Object> joint(const rt::Ref<rt::Object>& def) { return rt::callMethod(world, "createJoint", {def}).object(); }

    void step() { rt::callMethod(world, "step", {1.0 / 60, 8, 3}); }
    // The chained assignment clears b, then a, then ground. The world is untouched, so a body it
    // still owns lives on; what goes is the scene's own claim on it. Call it after the last use of
    // s.a, s.b or s.ground, since those read as null afterwards.
    void letGoOfBodies() { ground = a = b = nullptr; }
};

// One joint kind: its dotted class, the short name its errors use, and how its definition is filled.
struct JointKind {
    const char* name;
    const char* shortName;
    // Takes the scene by reference so the joint is made in the world of the current run. The
    // member's name does not disturb the table's lambdas: they are written outside this struct, so
    // make there still means wgtest::make.
    std::function<rt::Ref<rt::Object>(NamedScene&)> make;
    // Members of the kind's own that follow a body (called with no arguments, or the ones given).
    std::vector<std::pair<const char*, rt::Args>> ownCalls;
    // Rows that leave this out get true. The mouse row passes false because its anchor A is the
    // target point, which outlives the bodies.
    bool anchorAFollowsBody = true;
};

// The initializer fills the definition in place and its return value is dropped. An error it
// raises passes straight through to the caller, which the rows with null or missing arguments rely
// on.
rt::Ref<rt::Object> defWith(const char* defClass, const char* init, const rt::Args& args) {
    auto def = make(defClass);
    rt::callMethod(def, init, args);
    return def;
}

// A new kind added here is run against each ending without further work. Its ownCalls must hold
// only members that fail once the bodies are gone, because the test expects an error from each of
// them.
std::vector<JointKind> jointKinds() {
    return {
        {"distance", "PhDistanceJoint",
         [](NamedScene& s) {
             // The two anchors are the starting positions of a and b, so the joint spans from (0,
             // 2) to (1, 3).
             return s.joint(defWith("physics.dynamics.joints.PhDistanceJointDef", "initialize",
                                    {s.a, s.b, vec(0, 2), vec(1, 3)}));
         },
         {}},
        {"revolute", "PhRevoluteJoint",
         [](NamedScene& s) {
             // The shared anchor is the midpoint of the two bodies: (0 + 1) / 2 = 0.5 and (2 + 3)
             // / 2 = 2.5. The other kinds with a single anchor use the same point.
             return s.joint(defWith("physics.dynamics.joints.PhRevoluteJointDef", "initialize", {s.a, s.b, vec(0.5, 2.5)}));
         },
         {{"getJointAngle", {}}, {"getJointSpeed", {}}, {"isMotorEnabled", {}}, {"setMotorSpeed", {1.0}}}},
        {"prismatic", "PhPrismaticJoint",
         [](NamedScene& s) {
             // The vector after the anchor is the sliding direction, here along x.
             return s.joint(defWith("physics.dynamics.joints.PhPrismaticJointDef", "initialize",
                                    {s.a, s.b, vec(0.5, 2.5), vec(1, 0)}));
         },
         {{"getJointTranslation", {}}, {"getJointSpeed", {}}, {"enableLimit", {true}}, {"setLimits", {-1.0, 1.0}},
          {"enableMotor", {true}}, {"setMotorSpeed", {1.0}}, {"setMaxMotorForce", {5.0}}}},
        {"line", "PhLineJoint",
         [](NamedScene& s) {
             return s.joint(defWith("physics.dynamics.joints.PhLineJointDef", "initialize",
                                    {s.a, s.b, vec(0.5, 2.5), vec(1, 0)}));
         },
         {{"getJointTranslation", {}}, {"enableMotor", {true}}}},
        {"pulley", "PhPulleyJoint",
         [](NamedScene& s) {
             // The points at height 6 sit straight above the bodies, so the two sides start at 6 -
             // 2 = 4 and 6 - 3 = 3. The closing 1.0 is the ratio.
             return s.joint(defWith("physics.dynamics.joints.PhPulleyJointDef", "initialize",
                                    {s.a, s.b, vec(0, 6), vec(1, 6), vec(0, 2), vec(1, 3), 1.0}));
         },
         {{"getLength1", {}}, {"getLength2", {}}}},
        {"weld", "PhWeldJoint",
         [](NamedScene& s) {
             return s.joint(defWith("physics.dynamics.joints.PhWeldJointDef", "initialize", {s.a, s.b, vec(0.5, 2.5)}));
         },
         {}},
        {"friction", "PhFrictionJoint",
         [](NamedScene& s) {
             return s.joint(defWith("physics.dynamics.joints.PhFrictionJointDef", "initialize", {s.a, s.b, vec(0.5, 2.5)}));
         },
         {}},
        {"mouse", "PhMouseJoint",
         [](NamedScene& s) {
             // The mouse definition is filled field by field instead of through an initializer.
             // The target is b's starting position, so the joint begins with nothing to pull.
             auto def = make("physics.dynamics.joints.PhMouseJointDef");
             rt::setField(def, "bodyA", s.ground);
             rt::setField(def, "bodyB", s.b);
             rt::setField(def, "target", vec(1, 3));
             rt::setField(def, "maxForce", 100.0);
             return s.joint(def);
         },
         {{"setTarget", {vec(2, 2)}}},
         false},
        {"gear", "PhGearJoint",
         [](NamedScene& s) {
             // A gear couples two existing joints, so these must be made first. Both have the
             // static ground as first body and the geared body as second. Their handles are local
             // and go when the lambda returns, so the test itself holds only the gear.
             auto j1 = s.joint(defWith("physics.dynamics.joints.PhRevoluteJointDef", "initialize", {s.ground, s.a, vec(0, 2)}));
             auto j2 = s.joint(defWith("physics.dynamics.joints.PhRevoluteJointDef", "initialize", {s.ground, s.b, vec(1, 3)}));
             auto def = make("physics.dynamics.joints.PhGearJointDef");
             rt::setField(def, "bodyA", s.a);
             rt::setField(def, "bodyB", s.b);
             rt::setField(def, "joint1", j1);
             rt::setField(def, "joint2", j2);
             rt::setField(def, "ratio", 2.0);
             return s.joint(def);
         },
         {{"getReactionTorque", {60.0}}}},
    };
}

// How a joint's owner ends. Body B is the body every kind above is tied to.
struct Ending {
    const char* name;
    // The joint is passed as a const reference: an ending can hand it to the world but cannot
    // clear the test's own handle, which has to outlive the ending.
    std::function<void(NamedScene&, const rt::Ref<rt::Object>& joint)> end;
};

std::vector<Ending> jointEndings() {
    return {
        {"body B destroyed, then a step",
         [](NamedScene& s, const rt::Ref<rt::Object>&) {
             // The body must be named to destroyBody before the scene lets go of it. Here the
             // world itself stays alive, unlike in the other two endings.
             rt::callMethod(s.world, "destroyBody", {s.b});
             s.letGoOfBodies();
             s.step();
         }},
        {"destroyJoint, a step, then the world dropped",
         [](NamedScene& s, const rt::Ref<rt::Object>& joint) {
             // The joint is ended explicitly and the world goes only after a step, so the later
             // checks run with neither a world nor a scene reference to the bodies.
             rt::callMethod(s.world, "destroyJoint", {joint});
             s.letGoOfBodies();
             s.step();
             s.world = nullptr;
         }},
        {"the world dropped",
         [](NamedScene& s, const rt::Ref<rt::Object>&) {
             // Nothing is destroyed by call here; the bodies and the joint lose their world just
             // because its last scene reference goes.
             s.letGoOfBodies();
             s.world = nullptr;
         }},
    };
}

using wgtest::expectNamedError;

class JointLifetimeByName : public ::testing::Test {
protected:
    // Runs before each test, so several tests in one process register repeatedly and registration
    // has to accept that.
    void SetUp() override { physics::registerPhysicsClasses(); }
};


TEST_F(JointLifetimeByName, EveryKindAfterItsBodyOrWorldEnds) {
    for (const JointKind& kind : jointKinds()) {
        for (const Ending& ending : jointEndings()) {
            // Names the kind and the ending in a failure message, since the same assertions run
            // for 27 combinations.
            SCOPED_TRACE(std::string(kind.name) + " joint, " + ending.name);
            NamedScene s;
            rt::Ref<rt::Object> joint = kind.make(s);
            // An ASSERT leaves the whole test function, so a joint that cannot be made also stops
            // the combinations after it. The checks after the ending use EXPECT and carry on.
            ASSERT_NE(joint, nullptr);
            // The edges are fetched while the joint is still whole; afterwards they are read
            // through these handles.
            rt::Ref<rt::Object> edgeA = rt::getField(joint, "m_edgeA").object();
            rt::Ref<rt::Object> edgeB = rt::getField(joint, "m_edgeB").object();
            ASSERT_NE(edgeA, nullptr);
            ASSERT_NE(edgeB, nullptr);
            ending.end(s, joint);
            const std::string cls = kind.shortName;

            // Read: links to what is gone read as null.
            EXPECT_TRUE(rt::getField(joint, "m_bodyB").isNull());
            EXPECT_TRUE(rt::callMethod(joint, "getBodyB", {}).isNull());
            EXPECT_FALSE(rt::toFlag(rt::callMethod(joint, "isActive", {})));
            // Edge A's far end is body B.
            EXPECT_TRUE(rt::getField(edgeA, "other").isNull());
            for (const auto& edge : {edgeA, edgeB}) {
                EXPECT_TRUE(rt::getField(edge, "prev").isNull());
                EXPECT_TRUE(rt::getField(edge, "next").isNull());
            }
            // The edge lives inside its joint, which the handle keeps; a dropped world cuts the link.
            const rt::Ref<rt::Object> owner = rt::getField(edgeB, "joint").object();
            EXPECT_TRUE(owner == joint || owner == nullptr);
            // The type is a plain value and not a link to another object, so it stays readable
            // after the ending.
            EXPECT_FALSE(rt::getField(joint, "m_type").isNull());

            // Write: links are the engine's.
            expectNamedError([&] { rt::setField(joint, "m_bodyB", rt::Dynamic()); }, "PhJoint.m_bodyB");
            expectNamedError([&] { rt::setField(joint, "m_edgeA", edgeB); }, "m_edgeA is read-only");
            expectNamedError([&] { rt::setField(edgeB, "other", rt::Dynamic()); }, "PhJointEdge.other");
            // User data belongs to the caller, so it stays writable on an ended joint; this shows
            // that the refusals above concern links and not the joint as a whole.
            rt::setField(joint, "m_userData", 7);
            EXPECT_EQ(rt::getField(joint, "m_userData").toInt(), 7);

            // Call: whatever follows a body fails naming the member.
            expectNamedError([&] { rt::callMethod(joint, "getAnchorB", {}); }, cls + ".getAnchorB: the joint has no bodies");
            // Anchor A fails even in the ending that destroys only body B: losing one body takes
            // the joint away from both.
            if (kind.anchorAFollowsBody) {
                expectNamedError([&] { rt::callMethod(joint, "getAnchorA", {}); }, cls + ".getAnchorA");
                expectNamedError([&] { rt::callMethod(joint, "solvePositionConstraints", {0.2}); },
                                 cls + ".solvePositionConstraints");
            } else {
                EXPECT_FALSE(rt::callMethod(joint, "getAnchorA", {}).isNull()) << "the mouse's anchor A is its target";
            }
            // The time step is left as made. The call is expected to fail because of the bodies,
            // so its values do not matter.
            auto step = make("physics.dynamics.PhTimeStep");
            expectNamedError([&] { rt::callMethod(joint, "initVelocityConstraints", {step}); },
                             cls + ".initVelocityConstraints");
            // The init-captures copy the pair's parts under new names, because a lambda cannot
            // capture structured bindings directly before C++20. For the revolute kind the first
            // expected text is "PhRevoluteJoint.getJointAngle".
            for (const auto& [member, args] : kind.ownCalls) {
                expectNamedError([&, m = member, a = args] { rt::callMethod(joint, m, a); }, cls + "." + member);
            }
            // What does not follow a body still answers.
            EXPECT_NO_THROW(rt::callMethod(joint, "getReactionForce", {60.0}));

            // Every other member too, with nothing, nulls or numbers: a value or the runtime's error.
            const rt::Class* jointClass = joint->getClass();
            // This sweep comes last in the run because it also calls setters, which may change the
            // joint that the checks above read.
            for (const rt::Args& args : {rt::Args{}, rt::Args{rt::Dynamic(), rt::Dynamic()}, rt::Args{0.5, 1.0, 2.0}}) {
                for (const std::string& member : jointClass->methodNames()) {
                    try {
                        // Only the runtime's own error type is swallowed. Any other exception
                        // escapes and fails the test, and a crash or a sanitizer report would show
                        // here too.
                        rt::callMethod(joint, member, args);
                    } catch (const rt::TextError&) {
                    }
                }
            }
        }
    }
}

// A joint edge reached through a body's joint list walks on to the next joint only while it lives.
TEST_F(JointLifetimeByName, EdgesWalkedFromABodyStopAtJointsThatAreGone) {
    NamedScene s;
    // Both joints tie the same two bodies, so each adds one edge to a's list, and the far end of
    // both edges is b.
    auto first = s.joint(defWith("physics.dynamics.joints.PhDistanceJointDef", "initialize", {s.a, s.b, vec(0, 2), vec(1, 3)}));
    auto second = s.joint(defWith("physics.dynamics.joints.PhWeldJointDef", "initialize", {s.a, s.b, vec(0.5, 2.5)}));
    rt::Ref<rt::Object> head = rt::callMethod(s.a, "getJointList", {}).object();
    ASSERT_NE(head, nullptr);
    // The newest joint heads the list: second was made last, so its edge comes first and leads on
    // to first's.
    EXPECT_EQ(rt::getField(head, "joint").object(), second);
    rt::Ref<rt::Object> next = rt::getField(head, "next").object();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(rt::getField(next, "joint").object(), first);

    // The held edge of the destroyed joint is off the body's list; once body B goes its far end reads null.
    rt::callMethod(s.world, "destroyJoint", {first});
    first = nullptr;
    s.step();
    EXPECT_EQ(rt::getField(head, "next").object(), nullptr) << "the world unlinked the destroyed joint";
    rt::callMethod(s.world, "destroyBody", {s.b});
    s.letGoOfBodies();
    s.step();
    // The far end reads null for both edges: the one whose joint was destroyed earlier, and the
    // one whose joint lost its body just now.
    EXPECT_TRUE(rt::getField(next, "other").isNull());
    EXPECT_TRUE(rt::getField(head, "other").isNull());
}

// The gear joint holds its coupled joints and their grounds: destroying either keeps the step sound.
TEST_F(JointLifetimeByName, GearKeepsSteppingWhenACoupledJointOrItsGroundGoes) {
    struct Row {
        const char* what;
        bool destroyGround;
    };
    for (const Row& row : {Row{"coupled joint destroyed", false}, Row{"ground of the coupled joint destroyed", true}}) {
        SCOPED_TRACE(row.what);
        NamedScene s;
        // A second static body gives the two coupled joints different grounds, so destroying g2
        // strikes the second joint and leaves the first alone.
        auto g2 = s.body("ph_staticBody", 3, 0, false);
        auto j1 = s.joint(defWith("physics.dynamics.joints.PhRevoluteJointDef", "initialize", {s.ground, s.a, vec(0, 2)}));
        // The second coupled joint is prismatic, which is why the checks below read m_prismatic2
        // and not m_revolute2.
        auto j2 = s.joint(defWith("physics.dynamics.joints.PhPrismaticJointDef", "initialize", {g2, s.b, vec(1, 3), vec(0, 1)}));
        auto def = make("physics.dynamics.joints.PhGearJointDef");
        rt::setField(def, "bodyA", s.a);
        rt::setField(def, "bodyB", s.b);
        rt::setField(def, "joint1", j1);
        rt::setField(def, "joint2", j2);
        auto gear = s.joint(def);
        ASSERT_NE(gear, nullptr);
        if (row.destroyGround) {
            rt::callMethod(s.world, "destroyBody", {g2});
        } else {
            rt::callMethod(s.world, "destroyJoint", {j2});
        }
        // Drops the test's handles, so whatever remains of the coupled joint and its ground is not
        // being held by this function.
        g2 = j1 = j2 = def = nullptr;
        s.letGoOfBodies();
        // Thirty steps of 1/60 make half a second of simulated time, enough for repeated solver
        // passes over the gear.
        for (int i = 0; i < 30; ++i) s.step();
        EXPECT_NE(rt::getField(gear, "m_prismatic2").object(), nullptr);
        EXPECT_NE(rt::getField(gear, "m_ground2").object(), nullptr);
        // The gear's own bodies a and b are still in the world, so it stays active, unlike a joint
        // that has lost a body of its own.
        EXPECT_TRUE(rt::toFlag(rt::callMethod(gear, "isActive", {})));
        EXPECT_FALSE(rt::callMethod(gear, "getAnchorB", {}).isNull());
        expectNamedError([&] { rt::setField(gear, "m_ground2", rt::Dynamic()); }, "PhGearJoint.m_ground2");
        expectNamedError([&] { rt::setField(gear, "m_prismatic2", rt::Dynamic()); }, "PhGearJoint.m_prismatic2");

        // Once the world is gone the coupled joints have no bodies: the gear fails by name.
        s.world = nullptr;
        expectNamedError([&] { rt::callMethod(gear, "getReactionTorque", {60.0}); }, "PhGearJoint.getReactionTorque");
        expectNamedError([&] { rt::callMethod(gear, "solvePositionConstraints", {0.2}); },
                         "PhGearJoint.solvePositionConstraints");
    }
}

// A pulley keeps the ground it measures from: destroying the world's ground body leaves it sound.
TEST_F(JointLifetimeByName, PulleyKeepsItsGroundWhenTheGroundBodyIsDestroyed) {
    NamedScene s;
    auto def = defWith("physics.dynamics.joints.PhPulleyJointDef", "initialize",
                       {s.a, s.b, vec(0, 6), vec(1, 6), vec(0, 2), vec(1, 3), 1.0});
    auto pulley = s.joint(def);
    ASSERT_NE(pulley, nullptr);
    // The body destroyed is the one the world returns from getGroundBody, not the static body the
    // scene keeps as ground.
    rt::callMethod(s.world, "destroyBody", {rt::callMethod(s.world, "getGroundBody", {})});
    s.letGoOfBodies();
    for (int i = 0; i < 30; ++i) s.step();
    EXPECT_NE(rt::getField(pulley, "m_ground").object(), nullptr);
    // Side one starts at 6 - 2 = 4. A positive length after the steps shows that it can still be
    // measured from the kept ground.
    EXPECT_GT(rt::callMethod(pulley, "getLength1", {}).toNumber(), 0);
}

// Joints by name without what they need, and null arguments to the joint members.
TEST_F(JointLifetimeByName, NullsAndMissingBodiesAreRefusedNamingTheMember) {
    NamedScene s;
    // Despite its name this joint has both bodies and a live world. It serves as the valid second
    // joint in the gear rows and must still be active at the end.
    auto orphan = s.joint(defWith("physics.dynamics.joints.PhRevoluteJointDef", "initialize", {s.a, s.b, vec(0.5, 2.5)}));
    // Held by pointer so that this whole scene can end while the test goes on; after the reset
    // only the joint handle is left from it.
    auto deadWorld = std::make_unique<NamedScene>();
    auto coupledWithoutBodies =
        deadWorld->joint(defWith("physics.dynamics.joints.PhRevoluteJointDef", "initialize", {deadWorld->ground, deadWorld->a, vec(0, 2)}));
    deadWorld.reset();
    // A revolute joint whose second body was destroyed and released by a step.
    auto lostBody = s.body("ph_dynamicBody", 5, 5, true);
    auto coupledBodyGone = s.joint(defWith("physics.dynamics.joints.PhRevoluteJointDef", "initialize", {s.ground, lostBody, vec(5, 5)}));
    rt::callMethod(s.world, "destroyBody", {lostBody});
    lostBody = nullptr;
    s.step();

    struct Row {
        const char* what;
        std::function<void()> call;
        const char* error;
    };
    // The calls are stored and run later in the loop. They capture the scene and the joints by
    // reference, so those must not be reassigned before the loop is done.
    std::vector<Row> rows = {
        {"distance initialize with null bodies",
         [] { defWith("physics.dynamics.joints.PhDistanceJointDef", "initialize", {rt::Dynamic(), rt::Dynamic(), vec(0, 0), vec(1, 1)}); },
         "PhDistanceJointDef.initialize"},
        {"revolute initialize with one null body",
         [&] { defWith("physics.dynamics.joints.PhRevoluteJointDef", "initialize", {s.a, rt::Dynamic(), vec(0, 0)}); },
         "PhRevoluteJointDef.initialize"},
        {"prismatic initialize with nothing",
         [] { defWith("physics.dynamics.joints.PhPrismaticJointDef", "initialize", {}); }, "PhPrismaticJointDef.initialize"},
        {"line initialize with nothing", [] { defWith("physics.dynamics.joints.PhLineJointDef", "initialize", {}); },
         "PhLineJointDef.initialize"},
        {"pulley initialize with nothing", [] { defWith("physics.dynamics.joints.PhPulleyJointDef", "initialize", {}); },
         "PhPulleyJointDef.initialize"},
        {"weld initialize with nothing", [] { defWith("physics.dynamics.joints.PhWeldJointDef", "initialize", {}); },
         "PhWeldJointDef.initialize"},
        {"friction initialize with nothing", [] { defWith("physics.dynamics.joints.PhFrictionJointDef", "initialize", {}); },
         "PhFrictionJointDef.initialize"},
        {"create without a definition",
         [] { rt::callStatic(*rt::findClass("physics.dynamics.joints.PhJoint"), "create", {}); }, "PhJoint.create"},
        {"create from a definition without bodies",
         [] { rt::callStatic(*rt::findClass("physics.dynamics.joints.PhJoint"), "create", {make("physics.dynamics.joints.PhWeldJointDef")}); },
         "Assertion Failed"},
        {"create from a definition with one body",
         [&] {
             auto def = make("physics.dynamics.joints.PhWeldJointDef");
             rt::setField(def, "bodyA", s.a);
             // Goes to the factory directly instead of through the world's createJoint, so the
             // factory's own check on the missing bodyB is what answers.
             rt::callStatic(*rt::findClass("physics.dynamics.joints.PhJoint"), "create", {def});
         },
         "only one body"},
        {"gear without its joints",
         [&] {
             // Both bodies are set, so the missing coupled joints are the only thing left to
             // refuse.
             auto def = make("physics.dynamics.joints.PhGearJointDef");
             rt::setField(def, "bodyA", s.a);
             rt::setField(def, "bodyB", s.b);
             s.joint(def);
         },
         "Assertion Failed"},
        {"gear coupling a joint whose world is gone",
         [&] {
             auto def = make("physics.dynamics.joints.PhGearJointDef");
             rt::setField(def, "bodyA", s.a);
             rt::setField(def, "bodyB", s.b);
             // Only joint1 is at fault here; joint2 is sound, so the refusal must come from the
             // joint whose world has ended.
             rt::setField(def, "joint1", coupledWithoutBodies);
             rt::setField(def, "joint2", orphan);
             s.joint(def);
         },
         "PhWorld.createJoint: a joint the gear couples is not one of this world's"},
        {"gear coupling a joint whose body was destroyed",
         [&] {
             auto def = make("physics.dynamics.joints.PhGearJointDef");
             rt::setField(def, "bodyA", s.a);
             rt::setField(def, "bodyB", s.b);
             // This joint was made in the very world that is asked, and that world is alive. It is
             // refused with the same message because its body was destroyed.
             rt::setField(def, "joint1", coupledBodyGone);
             rt::setField(def, "joint2", orphan);
             s.joint(def);
         },
         "PhWorld.createJoint: a joint the gear couples is not one of this world's"},
        {"joint edge written with null", [&] { rt::setField(orphan, "m_edgeB", rt::Dynamic()); }, "m_edgeB is read-only"},
        {"a joint's list link written", [&] { rt::setField(orphan, "m_next", orphan); }, "PhJoint.m_next is read-only"},
    };
    // The rows share one scene and run in order, so a refused call must leave it usable for the
    // rows and checks that follow.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        expectNamedError(row.call, row.error);
    }

    // Nulls where a value is taken read as zero; the joint stays sound.
    rt::callMethod(orphan, "setLimits", {rt::Dynamic(), rt::Dynamic()});
    rt::callMethod(orphan, "setMotorSpeed", {rt::Dynamic()});
    rt::callMethod(orphan, "setUserData", {rt::Dynamic()});
    s.step();
    EXPECT_TRUE(rt::toFlag(rt::callMethod(orphan, "isActive", {})));

    // A bare joint made by name has no bodies: the base answers, as for any joint of no kind.
    auto bare = make("physics.dynamics.joints.PhJoint");
    EXPECT_TRUE(rt::callMethod(bare, "getAnchorA", {}).isNull());
    EXPECT_TRUE(rt::callMethod(bare, "getBodyA", {}).isNull());
    EXPECT_FALSE(rt::toFlag(rt::callMethod(bare, "isActive", {})));
    EXPECT_EQ(rt::callMethod(bare, "getReactionTorque", {60.0}).toNumber(), 0);
}

} // namespace joint_lifetime_by_name
