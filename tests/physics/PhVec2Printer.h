#pragma once

#include <ostream>

#include "physics/common/math/PhVec2.h"
#include "physics/common/math/PhVec3.h"

// Lets test failures show vectors as coordinates.
namespace physics::common::math {

inline void PrintTo(const PhVec2& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ")"; }
inline void PrintTo(const PhVec3& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ", " << v.z << ")"; }

} // namespace physics::common::math
