#pragma once
#include "physics/common/math/PhVec2.h"
#include "physics/dynamics/joints/PhJoint.h"

namespace physics::dynamics::joints {

class PhDistanceJointDef;

// Keeps an anchor on each body at a fixed distance, rigidly or as a damped spring.
class PhDistanceJoint : public PhJoint {
public:
    common::math::PhVec2 m_localAnchor1;
    common::math::PhVec2 m_localAnchor2;
    // Unit direction from anchor A to anchor B, (0, 0) when they nearly coincide.
    common::math::PhVec2 m_u;
    double m_frequencyHz = 0;
    double m_dampingRatio = 0;
    double m_gamma = 0;
    double m_bias = 0;
    double m_impulse = 0;
    double m_mass = 0;
    double m_length = 0;

    explicit PhDistanceJoint(const PhDistanceJointDef& def);

    std::optional<common::math::PhVec2> getAnchorA() const override;
    std::optional<common::math::PhVec2> getAnchorB() const override;
    std::optional<common::math::PhVec2> getReactionForce(double inv_dt) const override;
    void initVelocityConstraints(const PhTimeStep& step) override;
    void solveVelocityConstraints(const PhTimeStep& step) override;
    bool solvePositionConstraints(double baumgarte) override;

    double getLength() const { return m_length; }
    void setLength(double length) { m_length = length; }
    double getFrequency() const { return m_frequencyHz; }
    void setFrequency(double hz) { m_frequencyHz = hz; }
    double getDampingRatio() const { return m_dampingRatio; }
    void setDampingRatio(double ratio) { m_dampingRatio = ratio; }

    static void describe(rt::ClassBuilder<PhDistanceJoint>& c);
};

} // namespace physics::dynamics::joints
