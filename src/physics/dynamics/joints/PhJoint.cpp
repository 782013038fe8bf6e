#include "physics/dynamics/joints/PhJoint.h"

#include "physics/common/PhSettings.h"
#include "physics/dynamics/PhBody.h"
#include "physics/dynamics/joints/PhDistanceJoint.h"
#include "physics/dynamics/joints/PhDistanceJointDef.h"
#include "physics/dynamics/joints/PhJointDef.h"
#include "physics/dynamics/joints/PhRevoluteJoint.h"
#include "physics/dynamics/joints/PhRevoluteJointDef.h"
#include "runtime/TextError.h"

namespace physics::dynamics::joints {

PhJoint::PhJoint(const PhJointDef& def) {
    common::PhSettings::phAssert(def.bodyA.get() != def.bodyB.get());
    m_type = def.type;
    m_bodyA = def.bodyA.get();
    m_bodyB = def.bodyB.get();
    m_collideConnected = def.collideConnected;
    m_userData = def.userData;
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
    default:
        return nullptr;
    }
}

} // namespace physics::dynamics::joints
