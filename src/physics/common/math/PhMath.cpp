#include "physics/common/math/PhMath.h"

#include <cmath>
#include <random>

namespace physics::common::math {

// Constant-initialised: every constructor involved is constexpr, so no start-up order matters.
const PhVec2 PhMath::phVec2_zero(0, 0);
const PhMat22 PhMath::phMat22_identity(PhVec2(1, 0), PhVec2(0, 1));
const PhTransform PhMath::phTransform_identity(PhVec2(0, 0), PhMat22(PhVec2(1, 0), PhVec2(0, 1)));

bool PhMath::isValid(double x) { return std::isfinite(x); }

double PhMath::distance(const PhVec2& a, const PhVec2& b) { return std::sqrt(distanceSquared(a, b)); }

PhMat22 PhMath::addMM(const PhMat22& A, const PhMat22& B) { return PhMat22(A.col1 + B.col1, A.col2 + B.col2); }

PhMat22 PhMath::mulMM(const PhMat22& A, const PhMat22& B) { return PhMat22(mulMV(A, B.col1), mulMV(A, B.col2)); }

PhVec2 PhMath::clampV(const PhVec2& a, const PhVec2& low, const PhVec2& high) { return maxV(low, minV(a, high)); }

void PhMath::swap(double& a, double& b) {
    double t = a;
    a = b;
    b = t;
}

static double unitRandom() {
    static std::mt19937_64 engine{std::random_device{}()};
    // 53 random bits scaled by 2^-53: never 1, unlike a rounding distribution.
    return static_cast<double>(engine() >> 11) * 0x1.0p-53;
}

double PhMath::random() { return 2.0 * unitRandom() - 1.0; }

double PhMath::randomRange(double lo, double hi) { return lo + unitRandom() * (hi - lo); }

int32_t PhMath::nextPowerOfTwo(int32_t x) {
    // Unsigned arithmetic gives the zero-filling shifts and the 32-bit wrap-around.
    uint32_t u = static_cast<uint32_t>(x);
    u |= u >> 1;
    u |= u >> 2;
    u |= u >> 4;
    u |= u >> 8;
    u |= u >> 16;
    return static_cast<int32_t>(u + 1u);
}

bool PhMath::isPowerOfTwo(int32_t x) { return x > 0 && (x & (x - 1)) == 0; }

} // namespace physics::common::math
