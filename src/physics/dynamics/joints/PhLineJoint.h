#pragma once
#include "physics/common/math/PhMat22.h"
#include "physics/common/math/PhVec2.h"
#include "physics/dynamics/joints/PhAxisJoint.h"

namespace physics::dynamics::joints {

class PhLineJointDef;

// Keeps an anchor of body B on a line fixed in body A; both bodies turn freely. Optional
// translation limit and motor along the line.
class PhLineJoint : public PhAxisJoint {
public:
    common::math::PhMat22 m_K;
    // x: the perpendicular row; y: the axial (limit) row.
    common::math::PhVec2 m_impulse;

    explicit PhLineJoint(const PhLineJointDef& def);

    std::optional<common::math::PhVec2> getReactionForce(double inv_dt) const override;
    // Rotation is left free, so the joint passes no torque; m_impulse.y is the axial force row.
    double getReactionTorque(double) const override { return 0; }
    void initVelocityConstraints(const PhTimeStep& step) override;
    void solveVelocityConstraints(const PhTimeStep& step) override;
    bool solvePositionConstraints(double baumgarte) override;

    double getMaxMotorForce() const { return m_maxMotorForce; }

    static void describe(rt::ClassBuilder<PhLineJoint>& c);

protected:
    void dropLimitImpulse() override { m_impulse.y = 0; }
};

} // namespace physics::dynamics::joints
