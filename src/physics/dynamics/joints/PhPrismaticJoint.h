#pragma once
#include "physics/common/math/PhMat33.h"
#include "physics/common/math/PhVec2.h"
#include "physics/common/math/PhVec3.h"
#include "physics/dynamics/joints/PhAxisJoint.h"

namespace physics::dynamics::joints {

class PhPrismaticJointDef;

// Lets body B slide along an axis fixed in body A with the relative angle locked; optional
// translation limit and motor.
class PhPrismaticJoint : public PhAxisJoint {
public:
    double m_refAngle = 0;
    // Rows and columns: perpendicular, angular, axial.
    common::math::PhMat33 m_K;
    common::math::PhVec3 m_impulse;

    explicit PhPrismaticJoint(const PhPrismaticJointDef& def);

    std::optional<common::math::PhVec2> getReactionForce(double inv_dt) const override;
    double getReactionTorque(double inv_dt) const override { return inv_dt * m_impulse.y; }
    void initVelocityConstraints(const PhTimeStep& step) override;
    void solveVelocityConstraints(const PhTimeStep& step) override;
    bool solvePositionConstraints(double baumgarte) override;

    static void describe(rt::ClassBuilder<PhPrismaticJoint>& c);

protected:
    void dropLimitImpulse() override { m_impulse.z = 0; }

private:
    void buildK();
};

} // namespace physics::dynamics::joints
