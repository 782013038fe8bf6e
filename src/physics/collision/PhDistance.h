#pragma once

#include <cstdint>
#include "runtime/Object.h"

namespace physics::collision {

class PhDistanceInput;
class PhDistanceOutput;
class PhSimplexCache;

// Closest points and distance of two convex proxies (GJK over a simplex of up to three vertices).
class PhDistance : public rt::Object {
public:
    // Statistics only.
    static int32_t ph_gjkCalls;
    static int32_t ph_gjkIters;
    static int32_t ph_gjkMaxIters;

    static constexpr int32_t k_maxIters = 20;

    // Starts from the cache's simplex (or vertex 0 of each proxy) and writes the final one back.
    static void distance(PhDistanceOutput& output, PhSimplexCache& cache, const PhDistanceInput& input);

    static void describe(rt::ClassBuilder<PhDistance>& c);
};

} // namespace physics::collision
