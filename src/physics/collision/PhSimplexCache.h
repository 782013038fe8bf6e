#pragma once

#include <array>
#include <cstdint>
#include "runtime/Object.h"

namespace physics::collision {

// The final simplex of a distance query, so the next query on nearly the same configuration
// starts from it. Only the first count entries of the index arrays mean anything.
class PhSimplexCache : public rt::Object {
public:
    double metric = 0;
    int32_t count = 0;
    std::array<int32_t, 3> indexA{};
    std::array<int32_t, 3> indexB{};

    static void describe(rt::ClassBuilder<PhSimplexCache>& c);
};

} // namespace physics::collision
