#pragma once

#include "physics/common/math/PhVec2.h"
#include "physics/common/math/PhVec3.h"

namespace physics::common::math {

// A 3x3 matrix stored by columns, for the joints' block solvers.
class PhMat33 {
public:
    PhVec3 col1;
    PhVec3 col2;
    PhVec3 col3;

    constexpr PhMat33() = default;
    constexpr PhMat33(const PhVec3& c1, const PhVec3& c2, const PhVec3& c3) : col1(c1), col2(c2), col3(c3) {}

    void setVVV(const PhVec3& c1, const PhVec3& c2, const PhVec3& c3) { col1 = c1; col2 = c2; col3 = c3; }
    PhMat33 copy() const { return *this; }
    void setM(const PhMat33& m) { setVVV(m.col1, m.col2, m.col3); }
    void addM(const PhMat33& m);
    void setIdentity();
    void setZero();
    // Solves the upper-left 2x2 block; only x and y of out are written. Singular gives (0, 0).
    PhVec2& solve22(PhVec2& out, double bX, double bY) const;
    PhVec3& solve22(PhVec3& out, double bX, double bY) const;
    // Solves this * x = b by Cramer's rule; singular gives (0, 0, 0).
    PhVec3& solve33(PhVec3& out, double bX, double bY, double bZ) const;

private:
    void solveBlock(double bX, double bY, double& outX, double& outY) const;
};

} // namespace physics::common::math
