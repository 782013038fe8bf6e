#pragma once

#include <cstdint>

#include "runtime/Object.h"

namespace physics::dynamics {

// A rigid body of the world. The body itself comes with the world; so far this holds the body
// type codes that definitions and readers use.
class PhBody : public rt::Object {
public:
    static constexpr int32_t ph_staticBody = 0;
    static constexpr int32_t ph_kinematicBody = 1;
    static constexpr int32_t ph_dynamicBody = 2;
};

} // namespace physics::dynamics
