#pragma once
#include "physics/common/math/PhVec2.h"
#include "physics/dynamics/joints/PhJoint.h"

namespace physics::dynamics::joints {

class PhPulleyJointDef;

// Two bodies on ropes over two fixed ground anchors: length1 + ratio * length2 stays at most a
// constant and each rope at most its maximum. Ropes only pull.
class PhPulleyJoint : public PhJoint {
public:
    static constexpr double ph_minPulleyLength = 2.0;

    // The world's ground body when the joint was made, held: the step reads it, and the ground may
    // be destroyed while the pulley lives on.
    rt::Ref<PhBody> m_ground;
    common::math::PhVec2 m_groundAnchor1;
    common::math::PhVec2 m_groundAnchor2;
    common::math::PhVec2 m_localAnchor1;
    common::math::PhVec2 m_localAnchor2;
    common::math::PhVec2 m_u1;
    common::math::PhVec2 m_u2;
    double m_constant = 0;
    double m_ratio = 1;
    double m_maxLength1 = 0, m_maxLength2 = 0;
    double m_pulleyMass = 0, m_limitMass1 = 0, m_limitMass2 = 0;
    double m_impulse = 0, m_limitImpulse1 = 0, m_limitImpulse2 = 0;
    int32_t m_state = e_inactiveLimit;
    int32_t m_limitState1 = e_inactiveLimit;
    int32_t m_limitState2 = e_inactiveLimit;

    explicit PhPulleyJoint(const PhPulleyJointDef& def);

    std::optional<common::math::PhVec2> getAnchorA() const override;
    std::optional<common::math::PhVec2> getAnchorB() const override;
    std::optional<common::math::PhVec2> getReactionForce(double inv_dt) const override {
        return inv_dt * m_impulse * m_u2;
    }
    void initVelocityConstraints(const PhTimeStep& step) override;
    void solveVelocityConstraints(const PhTimeStep& step) override;
    bool solvePositionConstraints(double baumgarte) override;

    common::math::PhVec2 getGroundAnchorA() const;
    common::math::PhVec2 getGroundAnchorB() const;
    double getLength1() const;
    double getLength2() const;
    double getRatio() const { return m_ratio; }

    static void describe(rt::ClassBuilder<PhPulleyJoint>& c);
};

} // namespace physics::dynamics::joints
