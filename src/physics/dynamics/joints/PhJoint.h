#pragma once

#include <cstdint>

#include "runtime/Object.h"

namespace physics::dynamics::joints {

// A constraint between two bodies. The joints themselves come with the world; so far this holds
// the type codes and limit states that the definitions and the scene readers use.
class PhJoint : public rt::Object {
public:
    static constexpr int32_t e_unknownJoint = 0;
    static constexpr int32_t e_revoluteJoint = 1;
    static constexpr int32_t e_prismaticJoint = 2;
    static constexpr int32_t e_distanceJoint = 3;
    static constexpr int32_t e_pulleyJoint = 4;
    static constexpr int32_t e_mouseJoint = 5;
    static constexpr int32_t e_gearJoint = 6;
    static constexpr int32_t e_lineJoint = 7;
    static constexpr int32_t e_weldJoint = 8;
    static constexpr int32_t e_frictionJoint = 9;

    static constexpr int32_t e_inactiveLimit = 0;
    static constexpr int32_t e_atLowerLimit = 1;
    static constexpr int32_t e_atUpperLimit = 2;
    static constexpr int32_t e_equalLimits = 3;
};

} // namespace physics::dynamics::joints
