/*
 * Checks the scalar, vector and matrix helpers, together with the mixing rules, the assertion and
 * the colour packing that sit beside them. Each test calls static functions or works on local
 * values, so no order of tests is needed. Results that pass through trigonometry or a square root
 * are compared within a tolerance, while results that are picked or clamped are compared exactly.
 */
#include "physics/common/math/PhMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "physics/PhVec2Printer.h"
#include "physics/common/PhColor.h"
#include "physics/common/PhSettings.h"
#include "runtime/TextError.h"

using physics::common::PhColor;
using physics::common::PhSettings;
using namespace physics::common::math;

TEST(PhMath, IsValid) {
    EXPECT_FALSE(PhMath::isValid(NAN));
    EXPECT_FALSE(PhMath::isValid(INFINITY));
    EXPECT_FALSE(PhMath::isValid(-INFINITY));
    EXPECT_TRUE(PhMath::isValid(PhMath::MAX_VALUE));
}

TEST(PhMath, Clamp) {
    EXPECT_EQ(PhMath::clamp(5, 0, 1), 1);
    EXPECT_EQ(PhMath::clamp(-1, 0, 1), 0);
    EXPECT_EQ(PhMath::clamp(0.5, 0, 1), 0.5);
    // The vector form clamps each component on its own: 5 falls to the upper bound 1, and -5 rises
    // to the lower bound 0.
    EXPECT_EQ(PhMath::clampV(PhVec2(5, -5), PhVec2(0, 0), PhVec2(1, 1)), PhVec2(1, 0));
}

TEST(PhMath, PowersOfTwo) {
    // The result is strictly greater than the input, so 4 gives 8 and not 4. At the edges the
    // 32-bit value wraps: -1 gives 0, and 1 << 30 gives INT32_MIN because 2^31 does not fit.
    const struct {
        int32_t in;
        int32_t next;
    } cases[] = {{0, 1}, {1, 2}, {4, 8}, {5, 8}, {16, 32}, {17, 32}, {-1, 0}, {1 << 30, INT32_MIN}};
    for (const auto& c : cases) EXPECT_EQ(PhMath::nextPowerOfTwo(c.in), c.next) << c.in;
    EXPECT_FALSE(PhMath::isPowerOfTwo(0));
    EXPECT_FALSE(PhMath::isPowerOfTwo(-8));
    EXPECT_TRUE(PhMath::isPowerOfTwo(1));
    EXPECT_TRUE(PhMath::isPowerOfTwo(1024));
    // INT32_MIN has a single bit set, yet it is negative and so must be refused.
    EXPECT_FALSE(PhMath::isPowerOfTwo(INT32_MIN));
}

TEST(PhMath, TransformRoundTrip) {
    PhTransform t(PhVec2(3, -2), PhMat22::fromAngle(1.2));
    PhVec2 v(0.5, 7);
    // mulX takes the point out of the local frame and mulXT brings it back, so the pair must
    // cancel up to rounding.
    PhVec2 back = PhMath::mulXT(t, PhMath::mulX(t, v));
    EXPECT_NEAR(back.x, v.x, 1e-12);
    EXPECT_NEAR(back.y, v.y, 1e-12);
    EXPECT_EQ(PhMath::mulX(PhMath::phTransform_identity, v), v);
}

TEST(PhMath, MatrixProducts) {
    PhMat22 a = PhMat22::fromAngle(0.3);
    PhMat22 b = PhMat22::fromAngle(0.4);
    EXPECT_NEAR(PhMath::mulMM(a, b).getAngle(), 0.7, 1e-15);
    // The transposed product undoes the first rotation before applying the second: 0.4 - 0.3 =
    // 0.1.
    EXPECT_NEAR(PhMath::mulTMM(a, b).getAngle(), 0.1, 1e-15);
    PhVec2 v = PhMath::mulTMV(a, PhMath::mulMV(a, PhVec2(1, 2)));
    EXPECT_NEAR(v.x, 1, 1e-15);
    EXPECT_NEAR(v.y, 2, 1e-15);
}

// A comparison with NaN is false, and both functions then yield their second argument: min(1, NAN)
// is NaN, while max(NAN, 2) is 2. For a positive zero, abs returns negative zero, which only the
// sign bit reveals.
TEST(PhMath, MinMaxKeepTheirTieAndNanRules) {
    EXPECT_EQ(PhMath::min(1, 2), 1);
    EXPECT_TRUE(std::isnan(PhMath::min(1, NAN)));
    EXPECT_EQ(PhMath::max(NAN, 2), 2);
    EXPECT_TRUE(std::signbit(PhMath::abs(0.0)));
}

TEST(PhMath, RandomStaysInRange) {
    for (int i = 0; i < 1000; ++i) {
        double r = PhMath::random();
        EXPECT_GE(r, -1);
        EXPECT_LT(r, 1);
        double s = PhMath::randomRange(2, 3);
        EXPECT_GE(s, 2);
        EXPECT_LT(s, 3);
    }
}

TEST(PhSettings, AssertThrowsText) {
    EXPECT_NO_THROW(PhSettings::phAssert(true));
    try {
        PhSettings::phAssert(false);
        // Reached only if the assertion did not throw; without it a silent phAssert would pass the
        // test.
        FAIL() << "no error";
    } catch (const rt::TextError& e) {
        EXPECT_EQ(e.message(), "Assertion Failed");
    }
}

TEST(PhSettings, MixingAndDerivedConstants) {
    // Friction mixes as the geometric mean, sqrt(0.4 * 0.9) = 0.6, while restitution takes the
    // larger value.
    EXPECT_NEAR(PhSettings::phMixFriction(0.4, 0.9), 0.6, 1e-15);
    EXPECT_EQ(PhSettings::phMixRestitution(0.2, 0.7), 0.7);
    EXPECT_DOUBLE_EQ(PhSettings::ph_angularSlop, 0.03490658503988659);
    EXPECT_DOUBLE_EQ(PhSettings::ph_maxAngularCorrection, 0.13962634015954636);
}

// Components are limited to 0..1 and then scaled by 255 with the fraction dropped: 0.5 gives
// 127.5, stored as 127. Red fills the highest byte of the packed colour. The setters return the
// stored component, and NaN ends up as 0.
TEST(PhColor, ComponentsAreClampedAndTruncated) {
    PhColor c(1, 0.5, 2);
    EXPECT_EQ(c._r, 255);
    EXPECT_EQ(c._g, 127);
    EXPECT_EQ(c._b, 255);
    EXPECT_EQ(c.get_color(), 0xFF7FFF);
    EXPECT_EQ(c.set_g(-3), 0);
    EXPECT_EQ(c.set_r(NAN), 0);
}
