#include "physics/PhysicsClasses.h"

#include "physics/collision/PhAABBObject.h"
#include "physics/collision/shapes/PhCircleShape.h"
#include "physics/collision/shapes/PhEdgeShape.h"
#include "physics/collision/shapes/PhMassData.h"
#include "physics/collision/shapes/PhPolygonShape.h"
#include "physics/common/PhColor.h"
#include "physics/common/PhSettings.h"
#include "physics/common/math/PhVec2Object.h"
#include "physics/dynamics/PhBody.h"
#include "physics/dynamics/PhBodyDef.h"
#include "physics/dynamics/PhFilterData.h"
#include "physics/dynamics/PhDebugDraw.h"
#include "physics/dynamics/PhFixture.h"
#include "physics/dynamics/PhFixtureDef.h"
#include "physics/dynamics/PhWorld.h"
#include "physics/dynamics/joints/PhDistanceJointDef.h"
#include "physics/dynamics/joints/PhFrictionJointDef.h"
#include "physics/dynamics/joints/PhGearJointDef.h"
#include "physics/dynamics/joints/PhJoint.h"
#include "physics/dynamics/joints/PhJointDef.h"
#include "physics/dynamics/joints/PhLineJointDef.h"
#include "physics/dynamics/joints/PhMouseJointDef.h"
#include "physics/dynamics/joints/PhPrismaticJointDef.h"
#include "physics/dynamics/joints/PhPulleyJointDef.h"
#include "physics/dynamics/joints/PhRevoluteJointDef.h"
#include "physics/dynamics/joints/PhWeldJointDef.h"
#include "physics/dynamics/contacts/PhCircleContact.h"
#include "physics/dynamics/contacts/PhContact.h"
#include "physics/dynamics/contacts/PhEdgeAndCircleContact.h"
#include "physics/dynamics/contacts/PhPolyAndCircleContact.h"
#include "physics/dynamics/contacts/PhPolyAndEdgeContact.h"
#include "physics/dynamics/contacts/PhPolygonContact.h"
#include "physics/dynamics/joints/PhDistanceJoint.h"
#include "physics/dynamics/joints/PhFrictionJoint.h"
#include "physics/dynamics/joints/PhGearJoint.h"
#include "physics/dynamics/joints/PhLineJoint.h"
#include "physics/dynamics/joints/PhMouseJoint.h"
#include "physics/dynamics/joints/PhPrismaticJoint.h"
#include "physics/dynamics/joints/PhPulleyJoint.h"
#include "physics/dynamics/joints/PhRevoluteJoint.h"
#include "physics/dynamics/joints/PhWeldJoint.h"
#include "runtime/ClassBuilder.h"

namespace physics {

namespace {

using namespace dynamics::joints;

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

template <class T>
void contactKind(const char* name) {
    rt::ClassBuilder<T> c(*rt::classForType(typeid(T)));
    c.name(name).template base<dynamics::contacts::PhContact>();
}

rt::Dynamic fixtureByName(dynamics::PhFixture* f) {
    return f ? rt::Dynamic(rt::Ref<rt::Object>(f->selfRef<dynamics::PhFixture>())) : rt::Dynamic();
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
    rt::ClassBuilder<dynamics::contacts::PhContact> contact(*rt::classForType(typeid(dynamics::contacts::PhContact)));
    contact.name("physics.dynamics.contacts.PhContact")
        .field("key", &dynamics::contacts::PhContact::key)
        .method("isTouching", &dynamics::contacts::PhContact::isTouching)
        .method("isSensor", &dynamics::contacts::PhContact::isSensor)
        .method("isEnabled", &dynamics::contacts::PhContact::isEnabled)
        .method("setEnabled", &dynamics::contacts::PhContact::setEnabled)
        .rawMethod("getFixtureA", [](dynamics::contacts::PhContact& c, const rt::Args&) { return fixtureByName(c.getFixtureA()); })
        .rawMethod("getFixtureB", [](dynamics::contacts::PhContact& c, const rt::Args&) { return fixtureByName(c.getFixtureB()); });
    // A contact is always of one of the kinds, which are reached by name with the base's members.
    contactKind<dynamics::contacts::PhCircleContact>("physics.dynamics.contacts.PhCircleContact");
    contactKind<dynamics::contacts::PhPolygonContact>("physics.dynamics.contacts.PhPolygonContact");
    contactKind<dynamics::contacts::PhPolyAndCircleContact>("physics.dynamics.contacts.PhPolyAndCircleContact");
    contactKind<dynamics::contacts::PhPolyAndEdgeContact>("physics.dynamics.contacts.PhPolyAndEdgeContact");
    contactKind<dynamics::contacts::PhEdgeAndCircleContact>("physics.dynamics.contacts.PhEdgeAndCircleContact");
}

} // namespace

void registerPhysicsClasses() {
    using namespace collision::shapes;
    using namespace dynamics;
    using namespace dynamics::joints;
    rt::registerClass<common::math::PhVec2Object>();
    rt::registerClass<common::PhSettings>();
    rt::registerClass<common::PhColor>();
    rt::registerClass<collision::PhAABBObject>();
    rt::registerClass<PhMassData>();
    rt::registerClass<PhShape>();
    rt::registerClass<PhCircleShape>();
    rt::registerClass<PhPolygonShape>();
    rt::registerClass<PhEdgeShape>();
    rt::registerClass<PhBodyDef>();
    rt::registerClass<PhFilterData>();
    rt::registerClass<PhFixtureDef>();
    rt::registerClass<PhFixture>();
    rt::registerClass<PhBody>();
    rt::registerClass<PhWorld>();
    rt::registerClass<PhDebugDraw>();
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

} // namespace physics
