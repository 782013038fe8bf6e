#pragma once

#include "physics/common/math/PhVec2.h"
#include "runtime/Object.h"

namespace physics::collision::shapes {

// Mass properties of a shape: mass for the density given, local centre of mass, and the
// rotational inertia about the shape's local origin (not about the centre).
class PhMassData : public rt::Object {
public:
    double mass = 0;
    common::math::PhVec2 center;
    double I = 0;

    static void describe(rt::ClassBuilder<PhMassData>& c);
};

} // namespace physics::collision::shapes
