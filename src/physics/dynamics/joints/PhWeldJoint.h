#pragma once
#include "physics/common/math/PhMat33.h"
#include "physics/common/math/PhVec2.h"
#include "physics/common/math/PhVec3.h"
#include "physics/dynamics/joints/PhJoint.h"

namespace physics::dynamics::joints {

class PhWeldJointDef;

// Glues two bodies at an anchor and a fixed relative angle, all three freedoms solved as one.
class PhWeldJoint : public PhJoint {
public:
    common::math::PhVec2 m_localAnchorA;
    common::math::PhVec2 m_localAnchorB;
    double m_referenceAngle = 0;
    common::math::PhVec3 m_impulse;
    // Stored uninverted and solved anew each time.
    common::math::PhMat33 m_mass;

    explicit PhWeldJoint(const PhWeldJointDef& def);

    std::optional<common::math::PhVec2> getAnchorA() const override;
    std::optional<common::math::PhVec2> getAnchorB() const override;
    std::optional<common::math::PhVec2> getReactionForce(double inv_dt) const override;
    double getReactionTorque(double inv_dt) const override { return inv_dt * m_impulse.z; }
    void initVelocityConstraints(const PhTimeStep& step) override;
    void solveVelocityConstraints(const PhTimeStep& step) override;
    bool solvePositionConstraints(double baumgarte) override;

    static void describe(rt::ClassBuilder<PhWeldJoint>& c);

private:
    void buildMass(const common::math::PhVec2& rA, const common::math::PhVec2& rB);
};

} // namespace physics::dynamics::joints
