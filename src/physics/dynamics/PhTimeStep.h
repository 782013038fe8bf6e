#pragma once
#include "runtime/Object.h"
#include <cstdint>

namespace physics::dynamics {

// The parameters of one step.
class PhTimeStep : public rt::Object {
public:
    double dt = 0;
    double inv_dt = 0;
    // dt times the previous step's 1/dt; scales warm-started impulses.
    double dtRatio = 0;
    int32_t velocityIterations = 0;
    int32_t positionIterations = 0;
    bool warmStarting = false;

    // Copies everything but dtRatio.
    void set(const PhTimeStep& step) {
        dt = step.dt;
        inv_dt = step.inv_dt;
        positionIterations = step.positionIterations;
        velocityIterations = step.velocityIterations;
        warmStarting = step.warmStarting;
    }
};

} // namespace physics::dynamics
