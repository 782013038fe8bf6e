#pragma once
#include "physics/common/math/PhMat22.h"
#include "physics/common/math/PhVec2.h"
#include "physics/dynamics/joints/PhJoint.h"

namespace physics::dynamics::joints {

class PhMouseJointDef;

// Drags a point of body B towards a world target with a soft, force-capped constraint. Body A
// is only the partner every joint needs.
class PhMouseJoint : public PhJoint {
public:
    // Working matrices of the effective mass: K = K1 (linear) + K2 (rotational) + softness.
    common::math::PhMat22 K, K1, K2;
    common::math::PhVec2 m_localAnchor;
    common::math::PhVec2 m_target;
    common::math::PhVec2 m_impulse;
    common::math::PhMat22 m_mass;
    common::math::PhVec2 m_C;
    double m_maxForce = 0;
    double m_frequencyHz = 0;
    double m_dampingRatio = 0;
    double m_beta = 0;
    double m_gamma = 0;

    explicit PhMouseJoint(const PhMouseJointDef& def);

    std::optional<common::math::PhVec2> getAnchorA() const override { return m_target; }
    std::optional<common::math::PhVec2> getAnchorB() const override;
    std::optional<common::math::PhVec2> getReactionForce(double inv_dt) const override {
        return inv_dt * m_impulse;
    }
    void initVelocityConstraints(const PhTimeStep& step) override;
    void solveVelocityConstraints(const PhTimeStep& step) override;
    bool solvePositionConstraints(double) override { return true; }

    const common::math::PhVec2& getTarget() const { return m_target; }
    // Wakes a sleeping body B; the anchor on the body stays where it was.
    void setTarget(const common::math::PhVec2& target);
    double getMaxForce() const { return m_maxForce; }
    void setMaxForce(double force) { m_maxForce = force; }
    double getFrequency() const { return m_frequencyHz; }
    void setFrequency(double hz) { m_frequencyHz = hz; }
    double getDampingRatio() const { return m_dampingRatio; }
    void setDampingRatio(double ratio) { m_dampingRatio = ratio; }

    static void describe(rt::ClassBuilder<PhMouseJoint>& c);
};

} // namespace physics::dynamics::joints
