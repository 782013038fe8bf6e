#pragma once
#include "runtime/Object.h"
#include <vector>

namespace physics::dynamics {

// The impulses of one contact's manifold points, for postSolve. Only the entries below the
// contact's point count mean anything.
class PhContactImpulse : public rt::Object {
public:
    std::vector<double> normalImpulses;
    std::vector<double> tangentImpulses;
};

} // namespace physics::dynamics
