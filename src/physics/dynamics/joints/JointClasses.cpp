#include "physics/dynamics/joints/JointClasses.h"

#include "physics/dynamics/joints/PhDistanceJoint.h"
#include "physics/dynamics/joints/PhDistanceJointDef.h"
#include "physics/dynamics/joints/PhFrictionJoint.h"
#include "physics/dynamics/joints/PhFrictionJointDef.h"
#include "physics/dynamics/joints/PhGearJoint.h"
#include "physics/dynamics/joints/PhGearJointDef.h"
#include "physics/dynamics/joints/PhJoint.h"
#include "physics/dynamics/joints/PhJointDef.h"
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
#include "runtime/ClassBuilder.h"

namespace physics::dynamics::joints {

namespace {

// Each kind of joint is reached by name with the joint's members and its own controls.
template <class T>
rt::ClassBuilder<T> jointKind(const char* name) {
    rt::ClassBuilder<T> c(*rt::classForType(typeid(T)));
    c.name(name).template base<PhJoint>();
    return c;
}

template <class T>
void limitsAndMotor(rt::ClassBuilder<T>& c) {
    c.method("isLimitEnabled", &T::isLimitEnabled)
        .method("enableLimit", &T::enableLimit)
        .method("getLowerLimit", &T::getLowerLimit)
        .method("getUpperLimit", &T::getUpperLimit)
        .method("setLimits", &T::setLimits)
        .method("enableMotor", &T::enableMotor)
        .method("setMotorSpeed", &T::setMotorSpeed)
        .method("getMotorSpeed", &T::getMotorSpeed)
        .method("getJointSpeed", &T::getJointSpeed);
}

void registerJointKinds() {
    if (!rt::classForType(typeid(PhDistanceJoint))->name().empty()) return;
    jointKind<PhDistanceJoint>("physics.dynamics.joints.PhDistanceJoint")
        .method("getLength", &PhDistanceJoint::getLength)
        .method("setLength", &PhDistanceJoint::setLength)
        .method("getFrequency", &PhDistanceJoint::getFrequency)
        .method("setFrequency", &PhDistanceJoint::setFrequency)
        .method("getDampingRatio", &PhDistanceJoint::getDampingRatio)
        .method("setDampingRatio", &PhDistanceJoint::setDampingRatio);
    auto revolute = jointKind<PhRevoluteJoint>("physics.dynamics.joints.PhRevoluteJoint");
    limitsAndMotor(revolute);
    revolute.method("getJointAngle", &PhRevoluteJoint::getJointAngle)
        .method("setMaxMotorTorque", &PhRevoluteJoint::setMaxMotorTorque)
        .method("getMotorTorque", &PhRevoluteJoint::getMotorTorque);
    auto prismatic = jointKind<PhPrismaticJoint>("physics.dynamics.joints.PhPrismaticJoint");
    limitsAndMotor(prismatic);
    prismatic.method("getJointTranslation", &PhPrismaticJoint::getJointTranslation);
    auto line = jointKind<PhLineJoint>("physics.dynamics.joints.PhLineJoint");
    limitsAndMotor(line);
    line.method("getJointTranslation", &PhLineJoint::getJointTranslation)
        .method("setMaxMotorForce", &PhLineJoint::setMaxMotorForce)
        .method("getMotorForce", &PhLineJoint::getMotorForce);
    jointKind<PhPulleyJoint>("physics.dynamics.joints.PhPulleyJoint");
    jointKind<PhGearJoint>("physics.dynamics.joints.PhGearJoint");
    jointKind<PhMouseJoint>("physics.dynamics.joints.PhMouseJoint");
    jointKind<PhWeldJoint>("physics.dynamics.joints.PhWeldJoint");
    jointKind<PhFrictionJoint>("physics.dynamics.joints.PhFrictionJoint");
}

} // namespace

void registerJointClasses() {
    rt::registerClass<PhJointDef>();
    rt::registerClass<PhJoint>();
    rt::registerClass<PhDistanceJointDef>();
    rt::registerClass<PhRevoluteJointDef>();
    rt::registerClass<PhPrismaticJointDef>();
    rt::registerClass<PhLineJointDef>();
    rt::registerClass<PhPulleyJointDef>();
    rt::registerClass<PhGearJointDef>();
    rt::registerClass<PhMouseJointDef>();
    rt::registerClass<PhWeldJointDef>();
    rt::registerClass<PhFrictionJointDef>();
    registerJointKinds();
}

} // namespace physics::dynamics::joints
