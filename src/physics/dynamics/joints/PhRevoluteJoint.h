#pragma once
#include "physics/common/math/PhMat22.h"
#include "physics/common/math/PhMat33.h"
#include "physics/common/math/PhVec2.h"
#include "physics/common/math/PhVec3.h"
#include "physics/dynamics/joints/PhJoint.h"

namespace physics::dynamics::joints {

class PhRevoluteJointDef;

// Pins a point of body A to a point of body B; optional angle limit and motor. The point and
// the limit are solved together as one 3x3 block, the motor before them.
class PhRevoluteJoint : public PhJoint {
public:
    // Scratch of the position step, kept with the joint so a step allocates nothing.
    common::math::PhMat22 K, K1, K2, K3;
    // Scratch of the velocity step: the solved impulse with and without an active limit, and the
    // point impulse re-solved when a limit lets go.
    common::math::PhVec3 impulse3;
    common::math::PhVec2 impulse2;
    common::math::PhVec2 reduced;
    common::math::PhVec2 m_localAnchor1;
    common::math::PhVec2 m_localAnchor2;
    // x, y: the point constraint; z: the limit.
    common::math::PhVec3 m_impulse;
    double m_motorImpulse = 0;
    common::math::PhMat33 m_mass;
    double m_motorMass = 0;
    bool m_enableMotor = false;
    double m_maxMotorTorque = 0;
    double m_motorSpeed = 0;
    bool m_enableLimit = false;
    double m_referenceAngle = 0;
    double m_lowerAngle = 0;
    double m_upperAngle = 0;
    int32_t m_limitState = e_inactiveLimit;

    // The point solve's result in the position step, shared by every revolute joint.
    static common::math::PhVec2 tImpulse;

    explicit PhRevoluteJoint(const PhRevoluteJointDef& def);

    std::optional<common::math::PhVec2> getAnchorA() const override;
    std::optional<common::math::PhVec2> getAnchorB() const override;
    std::optional<common::math::PhVec2> getReactionForce(double inv_dt) const override;
    double getReactionTorque(double inv_dt) const override { return inv_dt * m_impulse.z; }
    void initVelocityConstraints(const PhTimeStep& step) override;
    void solveVelocityConstraints(const PhTimeStep& step) override;
    bool solvePositionConstraints(double baumgarte) override;

    double getJointAngle() const;
    // The same angle between two given bodies in place of this joint's own (for a gear that holds them).
    double angleBetween(const PhBody& a, const PhBody& b) const;
    double getJointSpeed() const;
    bool isLimitEnabled() const { return m_enableLimit; }
    // A limit switched or moved starts again from no impulse.
    void enableLimit(bool flag);
    double getLowerLimit() const { return m_lowerAngle; }
    double getUpperLimit() const { return m_upperAngle; }
    void setLimits(double lower, double upper);
    // Wakes both bodies, as the motor is about to matter.
    bool isMotorEnabled();
    void enableMotor(bool flag) { m_enableMotor = flag; }
    void setMotorSpeed(double speed);
    double getMotorSpeed() const { return m_motorSpeed; }
    void setMaxMotorTorque(double torque) { m_maxMotorTorque = torque; }
    // The configured maximum, not the torque of the last step.
    double getMotorTorque() const { return m_maxMotorTorque; }

    static void describe(rt::ClassBuilder<PhRevoluteJoint>& c);
};

} // namespace physics::dynamics::joints
