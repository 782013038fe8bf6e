#pragma once
#include "physics/common/math/PhMat22.h"
#include "physics/common/math/PhVec2.h"
#include "physics/common/math/PhVec2Object.h"
#include "physics/dynamics/joints/PhJoint.h"
#include "runtime/ClassBuilder.h"

namespace physics::dynamics::joints {

// What the line and prismatic joints share: body B slides along an axis fixed in body A, with an
// optional translation limit and motor on that axis. The kinds differ in whether the relative angle
// is held, and so in the size of their effective mass and impulse.
class PhAxisJoint : public PhJoint {
public:
    common::math::PhVec2 m_localAnchor1;
    common::math::PhVec2 m_localAnchor2;
    common::math::PhVec2 m_localXAxis1;
    common::math::PhVec2 m_localYAxis1;
    common::math::PhVec2 m_axis;
    common::math::PhVec2 m_perp;
    double m_s1 = 0, m_s2 = 0;
    double m_a1 = 0, m_a2 = 0;
    double m_motorMass = 0;
    double m_motorImpulse = 0;
    double m_lowerTranslation = 0;
    double m_upperTranslation = 0;
    double m_maxMotorForce = 0;
    double m_motorSpeed = 0;
    bool m_enableLimit = false;
    bool m_enableMotor = false;
    int32_t m_limitState = e_inactiveLimit;

    std::optional<common::math::PhVec2> getAnchorA() const override;
    std::optional<common::math::PhVec2> getAnchorB() const override;

    double getJointTranslation() const;
    // The same translation between two given bodies in place of this joint's own (for a gear that holds them).
    double translationBetween(const PhBody& a, const PhBody& b) const;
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
    // The accumulated motor impulse of the last step, not divided by its length.
    double getMotorForce() const { return m_motorImpulse; }

protected:
    // The members both kinds show by name under their own class.
    template <class T>
    static void describeAxis(rt::ClassBuilder<T>& c) {
        c.field("m_localAnchor1", &T::m_localAnchor1)
            .field("m_localAnchor2", &T::m_localAnchor2)
            .field("m_localXAxis1", &T::m_localXAxis1)
            .field("m_localYAxis1", &T::m_localYAxis1)
            .field("m_axis", &T::m_axis)
            .field("m_perp", &T::m_perp)
            .field("m_s1", &T::m_s1)
            .field("m_s2", &T::m_s2)
            .field("m_a1", &T::m_a1)
            .field("m_a2", &T::m_a2)
            .field("m_motorMass", &T::m_motorMass)
            .field("m_motorImpulse", &T::m_motorImpulse)
            .field("m_lowerTranslation", &T::m_lowerTranslation)
            .field("m_upperTranslation", &T::m_upperTranslation)
            .field("m_maxMotorForce", &T::m_maxMotorForce)
            .field("m_motorSpeed", &T::m_motorSpeed)
            .field("m_enableLimit", &T::m_enableLimit)
            .field("m_enableMotor", &T::m_enableMotor)
            .field("m_limitState", &T::m_limitState)
            .method("getJointTranslation", &T::getJointTranslation)
            .method("getJointSpeed", &T::getJointSpeed)
            .method("isLimitEnabled", &T::isLimitEnabled)
            .method("enableLimit", &T::enableLimit)
            .method("getLowerLimit", &T::getLowerLimit)
            .method("getUpperLimit", &T::getUpperLimit)
            .method("setLimits", &T::setLimits)
            .method("isMotorEnabled", &T::isMotorEnabled)
            .method("enableMotor", &T::enableMotor)
            .method("setMotorSpeed", &T::setMotorSpeed)
            .method("getMotorSpeed", &T::getMotorSpeed)
            .method("setMaxMotorForce", &T::setMaxMotorForce)
            .method("getMotorForce", &T::getMotorForce);
        // Each of these reads or wakes the bodies.
        needLinks(c.cls(), {"getJointTranslation", "getJointSpeed", "enableLimit", "setLimits", "enableMotor",
                            "setMotorSpeed", "setMaxMotorForce"});
        c.runsLocked({"getJointTranslation", "getJointSpeed", "isLimitEnabled", "enableLimit", "getLowerLimit", "getUpperLimit", "setLimits", "isMotorEnabled", "enableMotor", "setMotorSpeed", "getMotorSpeed", "setMaxMotorForce", "getMotorForce"});
    }

    // Both definitions name these fields alike.
    template <class Def>
    explicit PhAxisJoint(const Def& def) : PhJoint(def) {
        m_localAnchor1 = def.localAnchorA;
        m_localAnchor2 = def.localAnchorB;
        m_localXAxis1 = def.localAxisA;
        m_localYAxis1.set(-m_localXAxis1.y, m_localXAxis1.x);
        m_lowerTranslation = def.lowerTranslation;
        m_upperTranslation = def.upperTranslation;
        m_maxMotorForce = def.maxMotorForce;
        m_motorSpeed = def.motorSpeed;
        m_enableLimit = def.enableLimit;
        m_enableMotor = def.enableMotor;
    }

    // The accumulated limit impulse belongs to one limit: a limit switched or moved starts from none.
    virtual void dropLimitImpulse() = 0;

    // The arms of the anchors and their offset, from the bodies' current transforms.
    struct Arms {
        common::math::PhVec2 rA, rB, d;
    };
    // The first part of initVelocityConstraints: local centres, inverse masses, the axial and the
    // perpendicular rows. Returns the axial row's effective mass (not inverted).
    double prepareRows(Arms& arms);
    // The limit state for the translation t; true when the axial (limit) impulse must be dropped.
    bool updateLimitState(double t);
    double rowVelocity(const common::math::PhVec2& dir, double angA, double angB) const;
    void applyImpulse(const common::math::PhVec2& P, double LA, double LB);
    void solveMotor(const PhTimeStep& step);

    // The limit's part of the position solve: the axial row from the given arms, its correction C2,
    // the linear error past the limit and whether the limit row takes part.
    struct LimitCorrection {
        double C2 = 0;
        double linearError = 0;
        bool active = false;
    };
    LimitCorrection limitCorrection(const common::math::PhMat22& RA, const Arms& arms);
    Arms positionArms(common::math::PhMat22& RA) const;
    void applyPositionImpulse(const common::math::PhVec2& P, double LA, double LB);

private:
    void wakeBodies();
};

} // namespace physics::dynamics::joints
