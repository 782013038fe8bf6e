#pragma once

#include "physics/common/math/PhMat22.h"
#include "physics/common/math/PhVec2.h"

namespace physics::common::math {

// A position and a rotation: a local point v lies at position + R * v.
class PhTransform {
public:
    PhVec2 position;
    PhMat22 R; // the default matrix, not the identity; call setIdentity when that is meant

    constexpr PhTransform() = default;
    constexpr PhTransform(const PhVec2& pos, const PhMat22& r) : position(pos), R(r) {}

    void initialize(const PhVec2& pos, const PhMat22& r) { position = pos; R = r; }
    void setIdentity();
    void set(const PhTransform& x) { position = x.position; R = x.R; }
    double getAngle() const;
    PhVec2 multiply(const PhVec2& v) const;
};

} // namespace physics::common::math
