#pragma once
#include "physics/common/math/PhMat22.h"
#include "physics/common/math/PhVec2.h"
#include "physics/dynamics/joints/PhJoint.h"

namespace physics::dynamics::joints {

class PhLineJointDef;

// Keeps an anchor of body B on a line fixed in body A; both bodies turn freely. Optional
// translation limit and motor along the line.
class PhLineJoint : public PhJoint {
public:
    common::math::PhVec2 m_localAnchor1;
    common::math::PhVec2 m_localAnchor2;
    common::math::PhVec2 m_localXAxis1;
    common::math::PhVec2 m_localYAxis1;
    common::math::PhVec2 m_axis;
    common::math::PhVec2 m_perp;
    double m_s1 = 0, m_s2 = 0;
    double m_a1 = 0, m_a2 = 0;
    common::math::PhMat22 m_K;
    // x: the perpendicular row; y: the axial (limit) row.
    common::math::PhVec2 m_impulse;
    double m_motorMass = 0;
    double m_motorImpulse = 0;
    double m_lowerTranslation = 0;
    double m_upperTranslation = 0;
    double m_maxMotorForce = 0;
    double m_motorSpeed = 0;
    bool m_enableLimit = false;
    bool m_enableMotor = false;
    int32_t m_limitState = e_inactiveLimit;

    explicit PhLineJoint(const PhLineJointDef& def);

    std::optional<common::math::PhVec2> getAnchorA() const override;
    std::optional<common::math::PhVec2> getAnchorB() const override;
    std::optional<common::math::PhVec2> getReactionForce(double inv_dt) const override;
    // Rotation is left free, so the joint passes no torque; m_impulse.y is the axial force row.
    double getReactionTorque(double) const override { return 0; }
    void initVelocityConstraints(const PhTimeStep& step) override;
    void solveVelocityConstraints(const PhTimeStep& step) override;
    bool solvePositionConstraints(double baumgarte) override;

    double getJointTranslation() const;
    double getJointSpeed() const;
    bool isLimitEnabled() const { return m_enableLimit; }
    void enableLimit(bool flag);
    double getLowerLimit() const { return m_lowerTranslation; }
    double getUpperLimit() const { return m_upperTranslation; }
    void setLimits(double lower, double upper);
    bool isMotorEnabled() const { return m_enableMotor; }
    void enableMotor(bool flag);
    void setMotorSpeed(double speed);
    double getMotorSpeed() const { return m_motorSpeed; }
    void setMaxMotorForce(double force);
    double getMaxMotorForce() const { return m_maxMotorForce; }
    // The accumulated motor impulse of the last step, not divided by its length.
    double getMotorForce() const { return m_motorImpulse; }

private:
    void wakeBodies();
};

} // namespace physics::dynamics::joints
