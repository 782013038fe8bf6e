#pragma once
#include "physics/common/math/PhVec2.h"
#include "runtime/Object.h"

namespace physics::dynamics::joints {

// One constraint row over two bodies: linear and angular parts for each.
class PhJacobian : public rt::Object {
public:
    common::math::PhVec2 linearA;
    double angularA = 0;
    common::math::PhVec2 linearB;
    double angularB = 0;

    void setZero() {
        linearA.setZero();
        linearB.setZero();
        angularA = angularB = 0;
    }
    // Copies the vectors' components; the arguments stay the caller's.
    void set(const common::math::PhVec2& x1, double a1, const common::math::PhVec2& x2, double a2) {
        linearA = x1;
        angularA = a1;
        linearB = x2;
        angularB = a2;
    }
    double compute(const common::math::PhVec2& x1, double a1, const common::math::PhVec2& x2, double a2) const {
        return linearA.x * x1.x + linearA.y * x1.y + angularA * a1 + linearB.x * x2.x + linearB.y * x2.y +
               angularB * a2;
    }

    static void describe(rt::ClassBuilder<PhJacobian>& c);
};

} // namespace physics::dynamics::joints
