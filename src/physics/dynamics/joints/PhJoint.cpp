#include "physics/dynamics/joints/PhJoint.h"

#include "physics/common/PhSettings.h"
#include "physics/common/math/PhMath.h"
#include "physics/dynamics/PhBody.h"
#include "physics/dynamics/joints/PhDistanceJoint.h"
#include "physics/dynamics/joints/PhDistanceJointDef.h"
#include "physics/dynamics/joints/PhGearJoint.h"
#include "physics/dynamics/joints/PhGearJointDef.h"
#include "physics/dynamics/joints/PhJointDef.h"
#include "physics/dynamics/joints/PhPulleyJoint.h"
#include "physics/dynamics/joints/PhPulleyJointDef.h"
#include "physics/dynamics/joints/PhPrismaticJoint.h"
#include "physics/dynamics/joints/PhPrismaticJointDef.h"
#include "physics/dynamics/joints/PhFrictionJoint.h"
#include "physics/dynamics/joints/PhFrictionJointDef.h"
#include "physics/dynamics/joints/PhMouseJoint.h"
#include "physics/dynamics/joints/PhMouseJointDef.h"
#include "physics/dynamics/joints/PhWeldJoint.h"
#include "physics/dynamics/joints/PhWeldJointDef.h"
#include "physics/dynamics/joints/PhLineJoint.h"
#include "physics/dynamics/joints/PhLineJointDef.h"
#include "physics/dynamics/joints/PhRevoluteJoint.h"
#include "physics/dynamics/joints/PhRevoluteJointDef.h"
#include "runtime/ClassBuilder.h"
#include "runtime/TextError.h"

namespace physics::dynamics::joints {

common::math::PhVec2 PhJoint::leverArm(const PhBody& b, const common::math::PhVec2& localAnchor) {
    return common::math::PhMath::mulMV(b.m_xf.R, localAnchor - b.m_sweep.localCenter);
}

void PhJoint::applyPointImpulse(PhBody& a, PhBody& b, const common::math::PhVec2& rA,
                                const common::math::PhVec2& rB, const common::math::PhVec2& P, double z) {
    using common::math::PhMath;
    a.m_linearVelocity.x -= a.m_invMass * P.x;
    a.m_linearVelocity.y -= a.m_invMass * P.y;
    a.m_angularVelocity -= a.m_invI * (PhMath::crossVV(rA, P) + z);
    b.m_linearVelocity.x += b.m_invMass * P.x;
    b.m_linearVelocity.y += b.m_invMass * P.y;
    b.m_angularVelocity += b.m_invI * (PhMath::crossVV(rB, P) + z);
}

PhJoint::PhJoint(const PhJointDef& def) {
    common::PhSettings::phAssert(def.bodyA.get() != def.bodyB.get());
    m_type = def.type;
    m_bodyA = def.bodyA.get();
    m_bodyB = def.bodyB.get();
    m_collideConnected = def.collideConnected;
    m_userData = def.userData;
}

void PhJoint::describe(rt::ClassBuilder<PhJoint>& c) {
    c.name("physics.dynamics.joints.PhJoint")
        .field("m_type", &PhJoint::m_type)
        .field("m_islandFlag", &PhJoint::m_islandFlag)
        .field("m_collideConnected", &PhJoint::m_collideConnected)
        .field("m_userData", &PhJoint::m_userData)
        .field("ID", &PhJoint::ID)
        .method("getType", &PhJoint::getType)
        .method("getUserData", &PhJoint::getUserData)
        .method("setUserData", &PhJoint::setUserData)
        .method("isActive", &PhJoint::isActive);
}

bool PhJoint::isActive() const { return m_bodyA->isActive() && m_bodyB->isActive(); }

namespace {
template <class Def>
const Def& defAs(const PhJointDef& def) {
    auto* d = dynamic_cast<const Def*>(&def);
    if (!d) throw rt::TextError("Invalid Cast");
    return *d;
}
} // namespace

rt::Ref<PhJoint> PhJoint::create(const PhJointDef& def, const rt::Dynamic&) {
    switch (def.type) {
    case e_distanceJoint:
        return std::make_shared<PhDistanceJoint>(defAs<PhDistanceJointDef>(def));
    case e_revoluteJoint:
        return std::make_shared<PhRevoluteJoint>(defAs<PhRevoluteJointDef>(def));
    case e_prismaticJoint:
        return std::make_shared<PhPrismaticJoint>(defAs<PhPrismaticJointDef>(def));
    case e_pulleyJoint:
        return std::make_shared<PhPulleyJoint>(defAs<PhPulleyJointDef>(def));
    case e_gearJoint:
        return std::make_shared<PhGearJoint>(defAs<PhGearJointDef>(def));
    case e_mouseJoint:
        return std::make_shared<PhMouseJoint>(defAs<PhMouseJointDef>(def));
    case e_weldJoint:
        return std::make_shared<PhWeldJoint>(defAs<PhWeldJointDef>(def));
    case e_frictionJoint:
        return std::make_shared<PhFrictionJoint>(defAs<PhFrictionJointDef>(def));
    case e_lineJoint:
        return std::make_shared<PhLineJoint>(defAs<PhLineJointDef>(def));
    default:
        return nullptr;
    }
}

} // namespace physics::dynamics::joints
