/*
 * Checks that the joint classes can be reached by name through the runtime, both in which members
 * they offer and in what their constants hold. The first test hands a table of class names and
 * member names to wgtest::expectMembers; the second reads static values one by one and compares
 * them. Neither makes a joint or a world, so what they depend on is the class registration that
 * each test performs first.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "physics/PhysicsClasses.h"
#include "MemberTable.h"

// Every joint class, definition and helper record answers by name to the members it is described
// with, inherited ones included.
TEST(JointMembersByName, EveryJointClassAnswersToItsMembers) {
    // Registration comes before any lookup by name. Both tests do it themselves, as there is no
    // fixture here, so either can be run alone.
    physics::registerPhysicsClasses();
    // A row pairs a full dotted class name with names that must resolve on it. Fields, methods and
    // static constants are mixed in one list: PhJoint has m_type, getType and e_unknownJoint side
    // by side. Inherited names are samples, not a complete set: the PhDistanceJoint row repeats
    // m_bodyA, ID and e_distanceJoint from the base, while the PhWeldJoint row leaves them out.
    // Spelling differs between kinds, such as m_localAnchor1 on the revolute joint and
    // m_localAnchorA on the weld joint, so take names from the class itself and not from a
    // neighbouring row.
    const std::vector<wgtest::MemberTable> table = {
        {"physics.dynamics.joints.PhJointDef",
         {"type", "userData", "bodyA", "bodyB", "collideConnected", "ID", "actor1", "actor2", "CENTER"}},
        {"physics.dynamics.joints.PhJoint",
         {"m_type", "m_prev", "m_next", "m_edgeA", "m_edgeB", "m_bodyA", "m_bodyB", "m_islandFlag",
          "m_collideConnected", "m_userData", "m_localCenterA", "m_localCenterB", "m_invMassA", "m_invMassB",
          "m_invIA", "m_invIB", "ID", "getType", "getAnchorA", "getAnchorB", "getReactionForce",
          "getReactionTorque", "getBodyA", "getBodyB", "getNext", "getUserData", "setUserData", "isActive",
          "initVelocityConstraints", "solveVelocityConstraints", "finalizeVelocityConstraints",
          "solvePositionConstraints", "create", "destroy", "e_unknownJoint", "e_revoluteJoint",
          "e_prismaticJoint", "e_distanceJoint", "e_pulleyJoint", "e_mouseJoint", "e_gearJoint", "e_lineJoint",
          "e_weldJoint", "e_frictionJoint", "e_inactiveLimit", "e_atLowerLimit", "e_atUpperLimit",
          "e_equalLimits"}},
        {"physics.dynamics.joints.PhJointEdge", {"other", "joint", "prev", "next"}},
        {"physics.dynamics.joints.PhJacobian",
         {"linearA", "angularA", "linearB", "angularB", "setZero", "set", "compute"}},

        {"physics.dynamics.joints.PhDistanceJointDef",
         {"localAnchorA", "localAnchorB", "length", "frequencyHz", "dampingRatio", "initialize", "type", "bodyA",
          "bodyB", "collideConnected", "CENTER"}},
        {"physics.dynamics.joints.PhDistanceJoint",
         {"m_localAnchor1", "m_localAnchor2", "m_u", "m_frequencyHz", "m_dampingRatio", "m_gamma", "m_bias",
          "m_impulse", "m_mass", "m_length", "getLength", "setLength", "getFrequency", "setFrequency",
          "getDampingRatio", "setDampingRatio", "getAnchorA", "getAnchorB", "getReactionForce",
          "getReactionTorque", "initVelocityConstraints", "solvePositionConstraints", "m_bodyA", "ID",
          "e_distanceJoint"}},

        {"physics.dynamics.joints.PhRevoluteJointDef",
         {"localAnchorA", "localAnchorB", "referenceAngle", "enableLimit", "lowerAngle", "upperAngle",
          "enableMotor", "motorSpeed", "maxMotorTorque", "initialize", "type", "bodyA", "bodyB"}},
        {"physics.dynamics.joints.PhRevoluteJoint",
         {"K", "K1", "K2", "K3", "impulse3", "impulse2", "reduced", "m_localAnchor1", "m_localAnchor2",
          "m_impulse", "m_motorImpulse", "m_mass", "m_motorMass", "m_enableMotor", "m_maxMotorTorque",
          "m_motorSpeed", "m_enableLimit", "m_referenceAngle", "m_lowerAngle", "m_upperAngle", "m_limitState",
          "tImpulse", "getJointAngle", "getJointSpeed", "isLimitEnabled", "enableLimit", "getLowerLimit",
          "getUpperLimit", "setLimits", "isMotorEnabled", "enableMotor", "setMotorSpeed", "getMotorSpeed",
          "setMaxMotorTorque", "getMotorTorque", "getAnchorA", "getAnchorB", "getReactionForce",
          "getReactionTorque", "getNext", "m_edgeA"}},

        {"physics.dynamics.joints.PhPrismaticJointDef",
         {"localAnchorA", "localAnchorB", "localAxisA", "referenceAngle", "enableLimit", "lowerTranslation",
          "upperTranslation", "enableMotor", "maxMotorForce", "motorSpeed", "initialize", "type", "bodyA"}},
        {"physics.dynamics.joints.PhPrismaticJoint",
         {"m_localAnchor1", "m_localAnchor2", "m_localXAxis1", "m_localYAxis1", "m_refAngle", "m_axis", "m_perp",
          "m_s1", "m_s2", "m_a1", "m_a2", "m_K", "m_impulse", "m_motorMass", "m_motorImpulse",
          "m_lowerTranslation", "m_upperTranslation", "m_maxMotorForce", "m_motorSpeed", "m_enableLimit",
          "m_enableMotor", "m_limitState", "getJointTranslation", "getJointSpeed", "isLimitEnabled",
          "enableLimit", "getLowerLimit", "getUpperLimit", "setLimits", "isMotorEnabled", "enableMotor",
          "setMotorSpeed", "getMotorSpeed", "setMaxMotorForce", "getMotorForce", "getAnchorA",
          "getReactionForce", "getReactionTorque", "m_localCenterA", "m_invMassA", "m_invIB"}},

        {"physics.dynamics.joints.PhLineJointDef",
         {"localAnchorA", "localAnchorB", "localAxisA", "enableLimit", "lowerTranslation", "upperTranslation",
          "enableMotor", "maxMotorForce", "motorSpeed", "initialize", "type", "collideConnected"}},
        {"physics.dynamics.joints.PhLineJoint",
         {"m_localAnchor1", "m_localAnchor2", "m_localXAxis1", "m_localYAxis1", "m_axis", "m_perp", "m_s1", "m_s2",
          "m_a1", "m_a2", "m_K", "m_impulse", "m_motorMass", "m_motorImpulse", "m_lowerTranslation",
          "m_upperTranslation", "m_maxMotorForce", "m_motorSpeed", "m_enableLimit", "m_enableMotor",
          "m_limitState", "getJointTranslation", "getJointSpeed", "isLimitEnabled", "enableLimit",
          "getLowerLimit", "getUpperLimit", "setLimits", "isMotorEnabled", "enableMotor", "setMotorSpeed",
          "getMotorSpeed", "setMaxMotorForce", "getMaxMotorForce", "getMotorForce", "getAnchorA", "getAnchorB",
          "getReactionForce", "getReactionTorque", "m_localCenterB", "m_invMassB", "m_invIA"}},

        {"physics.dynamics.joints.PhPulleyJointDef",
         {"groundAnchorA", "groundAnchorB", "localAnchorA", "localAnchorB", "lengthA", "maxLengthA", "lengthB",
          "maxLengthB", "ratio", "initialize", "type", "collideConnected"}},
        {"physics.dynamics.joints.PhPulleyJoint",
         {"ph_minPulleyLength", "m_ground", "m_groundAnchor1", "m_groundAnchor2", "m_localAnchor1",
          "m_localAnchor2", "m_u1", "m_u2", "m_constant", "m_ratio", "m_maxLength1", "m_maxLength2",
          "m_pulleyMass", "m_limitMass1", "m_limitMass2", "m_impulse", "m_limitImpulse1", "m_limitImpulse2",
          "m_state", "m_limitState1", "m_limitState2", "getGroundAnchorA", "getGroundAnchorB", "getLength1",
          "getLength2", "getRatio", "getAnchorA", "getAnchorB", "getReactionForce", "getReactionTorque"}},

        {"physics.dynamics.joints.PhGearJointDef", {"joint1", "joint2", "ratio", "type", "bodyA", "bodyB"}},
        {"physics.dynamics.joints.PhGearJoint",
         {"m_ground1", "m_ground2", "m_revolute1", "m_prismatic1", "m_revolute2", "m_prismatic2",
          "m_groundAnchor1", "m_groundAnchor2", "m_localAnchor1", "m_localAnchor2", "m_J", "m_constant",
          "m_ratio", "m_mass", "m_impulse", "getRatio", "setRatio", "getAnchorA", "getAnchorB",
          "getReactionForce", "getReactionTorque", "solveVelocityConstraints"}},

        {"physics.dynamics.joints.PhMouseJointDef",
         {"target", "maxForce", "frequencyHz", "dampingRatio", "type", "bodyA", "bodyB"}},
        {"physics.dynamics.joints.PhMouseJoint",
         {"K", "K1", "K2", "m_localAnchor", "m_target", "m_impulse", "m_mass", "m_C", "m_maxForce", "m_frequencyHz",
          "m_dampingRatio", "m_beta", "m_gamma", "getTarget", "setTarget", "getMaxForce", "setMaxForce",
          "getFrequency", "setFrequency", "getDampingRatio", "setDampingRatio", "getAnchorA", "getAnchorB",
          "getReactionForce", "getReactionTorque"}},

        {"physics.dynamics.joints.PhWeldJointDef",
         {"localAnchorA", "localAnchorB", "referenceAngle", "initialize", "type", "bodyA", "userData"}},
        {"physics.dynamics.joints.PhWeldJoint",
         {"m_localAnchorA", "m_localAnchorB", "m_referenceAngle", "m_impulse", "m_mass", "getAnchorA",
          "getAnchorB", "getReactionForce", "getReactionTorque", "initVelocityConstraints",
          "solvePositionConstraints"}},

        {"physics.dynamics.joints.PhFrictionJointDef",
         {"localAnchorA", "localAnchorB", "maxForce", "maxTorque", "initialize", "type", "bodyB"}},
        {"physics.dynamics.joints.PhFrictionJoint",
         {"m_localAnchorA", "m_localAnchorB", "m_linearMass", "m_angularMass", "m_linearImpulse",
          "m_angularImpulse", "m_maxForce", "m_maxTorque", "setMaxForce", "getMaxForce", "setMaxTorque",
          "getMaxTorque", "getAnchorA", "getAnchorB", "getReactionForce", "getReactionTorque"}},
    };
    // The whole table is checked in one call. A member that is renamed or removed must be changed
    // in its row too, including rows of derived classes that list it as inherited; enableLimit,
    // for example, stands both as a field of three definitions and as a method of their joints.
    wgtest::expectMembers(table);
}

// The type codes and limit states read by name are the ones the joint factory and the solvers use.
TEST(JointMembersByName, TypeCodesAndLimitStatesReadByName) {
    // Repeated here because this test may run without the one above.
    physics::registerPhysicsClasses();
    // The lookup gives a pointer, and the loop below dereferences it for each constant, so a
    // missing class has to stop the test at the check that follows.
    const rt::Class* joint = rt::findClass("physics.dynamics.joints.PhJoint");
    ASSERT_NE(joint, nullptr);
    // Two separate numberings share this array. The joint types run from 0 to 9 and the limit
    // states start again at 0 and run to 3, so e_revoluteJoint and e_atLowerLimit are both 1. A
    // value therefore identifies a constant only within its own group. Changing a number in the
    // engine means changing it here as well.
    const std::pair<const char*, int> codes[] = {
        {"e_unknownJoint", 0}, {"e_revoluteJoint", 1}, {"e_prismaticJoint", 2}, {"e_distanceJoint", 3},
        {"e_pulleyJoint", 4},  {"e_mouseJoint", 5},    {"e_gearJoint", 6},      {"e_lineJoint", 7},
        {"e_weldJoint", 8},    {"e_frictionJoint", 9}, {"e_inactiveLimit", 0},  {"e_atLowerLimit", 1},
        {"e_atUpperLimit", 2}, {"e_equalLimits", 3},
    };
    for (const auto& [name, value] : codes) {
        // Declared inside the loop so that a hit on one name cannot hide a miss on the next.
        bool found = false;
        // The number alone is not enough for e_unknownJoint and e_inactiveLimit, whose expected
        // value is 0: a name that is absent could look the same. The found flag tells a real zero
        // from a missing constant. Both checks are EXPECTs that print the name, so one wrong
        // constant does not stop the others from being tested.
        EXPECT_EQ(rt::getStatic(*joint, name, &found).toNumber(), value) << name;
        EXPECT_TRUE(found) << name;
    }
    // This constant is looked up on the pulley class and not on the base joint, so it needs a
    // class lookup and a null check of its own.
    const rt::Class* pulley = rt::findClass("physics.dynamics.joints.PhPulleyJoint");
    ASSERT_NE(pulley, nullptr);
    // Compared exactly, which is sound because 2.0 has an exact floating-point form.
    EXPECT_EQ(rt::getStatic(*pulley, "ph_minPulleyLength").toNumber(), 2.0);
    const rt::Class* def = rt::findClass("physics.dynamics.joints.PhJointDef");
    ASSERT_NE(def, nullptr);
    // A text constant, so it is read as a string where the others are read as numbers. The name is
    // upper case and the value lower case. The table above also expects CENTER on
    // PhDistanceJointDef, where it is inherited from this class.
    EXPECT_EQ(rt::getStatic(*def, "CENTER").stringValue(), "center");
}
