/*
 * Checks the easing curves against fixed expected numbers. A table pairs names with midpoint
 * values and goes through the lookup by name, while a sampling helper finds the highest or lowest
 * point of curves called directly, which separates those that overshoot from those that stay in
 * range. Unknown names must look up to null.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/tween/Easing.h"

using platform::tween::Easing;
using platform::tween::EasingFunction;

namespace {

struct EasingCase {
    const char* name;
    double atHalf;
};

// Values at the midpoint from the standard definitions; every easing is 0 at 0 and 1 at 1.
const EasingCase kCases[] = {
    {"linear", 0.5},
    {"quadIn", 0.25},       {"quadOut", 0.75},       {"quadInOut", 0.5},
    {"cubicIn", 0.125},     {"cubicOut", 0.875},     {"cubicInOut", 0.5},
    {"quartIn", 0.0625},    {"quartOut", 0.9375},    {"quartInOut", 0.5},
    {"quintIn", 0.03125},   {"quintOut", 0.96875},   {"quintInOut", 0.5},
    {"sineIn", 0.29289321881345254}, {"sineOut", 0.7071067811865476}, {"sineInOut", 0.5},
    {"expoIn", 0.03125},    {"expoOut", 0.96875},    {"expoInOut", 0.5},
    {"elasticIn", -0.015625}, {"elasticOut", 1.015625}, {"elasticInOut", 0.5},
    {"backIn", -0.0876975}, {"backOut", 1.0876975},  {"backInOut", 0.5},
};

// Samples the curve at 1001 evenly spaced points, both ends included. The result can fall just
// short of the true extreme, so callers compare it with a margin.
double extreme(EasingFunction f, bool lowest) {
    double best = f(0);
    for (int i = 0; i <= 1000; ++i) {
        double v = f(i / 1000.0);
        best = lowest ? std::min(best, v) : std::max(best, v);
    }
    return best;
}

}  // namespace

TEST(EasingTest, EndsAndMidpointMatchTheStandardEquations) {
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EasingFunction f = Easing::byName(c.name);
        // Ends the test on a missing name, since the lines below would call through the null
        // pointer.
        ASSERT_NE(f, nullptr);
        EXPECT_NEAR(f(0), 0.0, 1e-12);
        EXPECT_NEAR(f(1), 1.0, 1e-12);
        EXPECT_NEAR(f(0.5), c.atHalf, 1e-7);
    }
}

TEST(EasingTest, BackAndElasticOvershoot) {
    // Back pulls about 10% past the start (in) or the end (out).
    EXPECT_NEAR(extreme(Easing::backIn, true), -0.1, 0.002);
    EXPECT_NEAR(extreme(Easing::backOut, false), 1.1, 0.002);
    // Two half-height back curves joined in the middle would dip to only about -0.05, so this
    // bound holds the combined curve to nearly the full 10%.
    EXPECT_LT(extreme(Easing::backInOut, true), -0.09);
    EXPECT_GT(extreme(Easing::backInOut, false), 1.09);
    // Elastic swings well past the end value before settling.
    EXPECT_GT(extreme(Easing::elasticOut, false), 1.3);
    EXPECT_LT(extreme(Easing::elasticIn, true), -0.3);
    // The non-overshooting families stay within [0, 1].
    for (EasingFunction f : {Easing::quadInOut, Easing::sineOut, Easing::expoIn, Easing::quintOut}) {
        EXPECT_GE(extreme(f, true), 0.0);
        EXPECT_LE(extreme(f, false), 1.0);
    }
}

TEST(EasingTest, UnknownNameGivesNull) {
    EXPECT_EQ(Easing::byName("bounceOut"), nullptr);
    EXPECT_EQ(Easing::byName(""), nullptr);
}
