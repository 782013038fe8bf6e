#pragma once

#include <cmath>

#include "physics/common/math/PhVec2.h"

namespace physics::common::math {

// A 2x2 matrix stored by columns, mostly used as a rotation.
class PhMat22 {
public:
    // Not the identity: callers that need a rotation set it explicitly.
    PhVec2 col1{0, 1};
    PhVec2 col2{0, 1};

    constexpr PhMat22() = default;
    constexpr PhMat22(const PhVec2& c1, const PhVec2& c2) : col1(c1), col2(c2) {}

    // Inline: bodies rebuild their rotation many times a step.
    void set(double angle) {
        const double c = std::cos(angle);
        const double s = std::sin(angle);
        col1.set(c, s);
        col2.set(-s, c);
    }
    void setAngle(double angle) { set(angle); }
    void setVV(const PhVec2& c1, const PhVec2& c2) { col1 = c1; col2 = c2; }
    void setM(const PhMat22& m) { col1 = m.col1; col2 = m.col2; }
    PhMat22 copy() const { return *this; }
    void addM(const PhMat22& m);
    PhVec2 multiplyV(const PhVec2& v) const;
    void setIdentity();
    void setZero();
    double getAngle() const;
    // Writes the inverse into out (which may be this matrix); a singular matrix gives zeros.
    PhMat22& getInverse(PhMat22& out) const;
    // Solves this * x = (bX, bY) into out; a singular matrix gives (0, 0).
    PhVec2& solve(PhVec2& out, double bX, double bY) const;
    void abs();

    static PhMat22 fromAngle(double angle);
    static PhMat22 fromVV(const PhVec2& c1, const PhVec2& c2) { return PhMat22(c1, c2); }
};

} // namespace physics::common::math
