#pragma once
#include "runtime/Object.h"
#include <array>
#include "physics/common/PhSettings.h"
#include "physics/common/math/PhVec2.h"

namespace physics::dynamics::contacts {

class PhContactConstraint;

// Normal, points and separations of a constraint at the bodies' current transforms.
class PhPositionSolverManifold : public rt::Object {
public:
    common::math::PhVec2 m_normal;
    std::array<common::math::PhVec2, common::PhSettings::ph_maxManifoldPoints> m_points{};
    std::array<double, common::PhSettings::ph_maxManifoldPoints> m_separations{};
    void initialize(const PhContactConstraint& cc);
};

} // namespace physics::dynamics::contacts
