#pragma once
#include "physics/common/math/PhMat22.h"
#include "physics/common/math/PhVec2.h"
#include "physics/dynamics/joints/PhJoint.h"

namespace physics::dynamics::joints {

class PhFrictionJointDef;

// Dry friction between two bodies: relative motion is resisted up to a force and a torque cap.
class PhFrictionJoint : public PhJoint {
public:
    common::math::PhVec2 m_localAnchorA;
    common::math::PhVec2 m_localAnchorB;
    common::math::PhMat22 m_linearMass;
    double m_angularMass = 0;
    common::math::PhVec2 m_linearImpulse;
    double m_angularImpulse = 0;
    double m_maxForce = 0;
    double m_maxTorque = 0;

    explicit PhFrictionJoint(const PhFrictionJointDef& def);

    std::optional<common::math::PhVec2> getAnchorA() const override;
    std::optional<common::math::PhVec2> getAnchorB() const override;
    std::optional<common::math::PhVec2> getReactionForce(double inv_dt) const override;
    double getReactionTorque(double inv_dt) const override { return inv_dt * m_angularImpulse; }
    void initVelocityConstraints(const PhTimeStep& step) override;
    void solveVelocityConstraints(const PhTimeStep& step) override;
    // No position correction: never holds back the island's position iterations.
    bool solvePositionConstraints(double) override { return true; }

    void setMaxForce(double force) { m_maxForce = force; }
    double getMaxForce() const { return m_maxForce; }
    void setMaxTorque(double torque) { m_maxTorque = torque; }
    double getMaxTorque() const { return m_maxTorque; }

    static void describe(rt::ClassBuilder<PhFrictionJoint>& c);
};

} // namespace physics::dynamics::joints
