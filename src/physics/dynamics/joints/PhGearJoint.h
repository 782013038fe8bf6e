#pragma once
#include "physics/common/math/PhVec2.h"
#include "physics/dynamics/joints/PhJacobian.h"
#include "physics/dynamics/joints/PhJoint.h"

namespace physics::dynamics::joints {

class PhGearJointDef;
class PhRevoluteJoint;
class PhPrismaticJoint;

// Couples two revolute or prismatic joints so that coordinate1 + ratio * coordinate2 stays
// constant, acting on their second bodies.
class PhGearJoint : public PhJoint {
public:
    // The grounds and the coupled joints are held: the step reads them every time, and destroying
    // one of them (or the ground body of one) must not leave this joint reading freed memory.
    rt::Ref<PhBody> m_ground1;
    rt::Ref<PhBody> m_ground2;
    rt::Ref<PhRevoluteJoint> m_revolute1;
    rt::Ref<PhPrismaticJoint> m_prismatic1;
    rt::Ref<PhRevoluteJoint> m_revolute2;
    rt::Ref<PhPrismaticJoint> m_prismatic2;
    common::math::PhVec2 m_groundAnchor1;
    common::math::PhVec2 m_groundAnchor2;
    common::math::PhVec2 m_localAnchor1;
    common::math::PhVec2 m_localAnchor2;
    PhJacobian m_J;
    double m_constant = 0;
    double m_ratio = 1;
    double m_mass = 0;
    double m_impulse = 0;

    // Fails with "Assertion Failed" without both joints and with "Invalid Cast" for a coupled
    // joint that is neither revolute nor prismatic.
    explicit PhGearJoint(const PhGearJointDef& def);

    std::optional<common::math::PhVec2> getAnchorA() const override;
    std::optional<common::math::PhVec2> getAnchorB() const override;
    std::optional<common::math::PhVec2> getReactionForce(double inv_dt) const override;
    double getReactionTorque(double inv_dt) const override;
    void initVelocityConstraints(const PhTimeStep& step) override;
    void solveVelocityConstraints(const PhTimeStep& step) override;
    bool solvePositionConstraints(double baumgarte) override;

    // Also the held grounds and coupled joints, which the step reads.
    bool linksLive() const override;

    double getRatio() const { return m_ratio; }
    void setRatio(double ratio) { m_ratio = ratio; }

    static void describe(rt::ClassBuilder<PhGearJoint>& c);

private:
    double coordinate1() const;
    double coordinate2() const;
};

} // namespace physics::dynamics::joints
