#pragma once

#include <cstdint>
#include "runtime/Object.h"

namespace physics::collision {

class PhTOIInput;

// Conservative advancement: the first fraction of the step at which two moving proxies come
// within the target separation.
class PhTimeOfImpact : public rt::Object {
public:
    // Statistics only.
    static int32_t ph_toiCalls;
    static int32_t ph_toiIters;
    static int32_t ph_toiMaxIters;
    static int32_t ph_toiRootIters;
    static int32_t ph_toiMaxRootIters;

    static constexpr int32_t k_maxIterations = 1000;
    static constexpr int32_t k_maxRootIterations = 50;

    // A fraction in [0, 1]; 1 when they never come that close within the step, or when their
    // vertex sets already touch at its start. Fails with "Assertion Failed" for sweeps that do not
    // start together or that have already finished.
    static double timeOfImpact(const PhTOIInput& input);

    static void describe(rt::ClassBuilder<PhTimeOfImpact>& c);
};

} // namespace physics::collision
