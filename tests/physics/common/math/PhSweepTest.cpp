/*
 * Checks how a sweep moves its start state towards its end state and how it yields the body
 * transform at a fraction of the motion. The centre of mass is what gets interpolated; the body
 * origin is derived from it.
 */
#include "physics/common/math/PhSweep.h"

#include <gtest/gtest.h>

#include <cmath>

#include "physics/PhVec2Printer.h"

using namespace physics::common::math;

namespace {

// The centre runs from (0, 0) to (4, 2) while the angle runs from 0 to 1; t0 keeps its default.
PhSweep movingSweep() {
    PhSweep s;
    s.c0.set(0, 0);
    s.c.set(4, 2);
    s.a0 = 0;
    s.a = 1;
    return s;
}

} // namespace

TEST(PhSweep, AdvanceMovesTheStart) {
    PhSweep s = movingSweep();
    s.advance(0.5);
    EXPECT_EQ(s.c0, PhVec2(2, 1));
    EXPECT_DOUBLE_EQ(s.a0, 0.5);
    EXPECT_DOUBLE_EQ(s.t0, 0.5);
    // From t0 = 0.5, advancing to 0.75 covers half of what is left.
    s.advance(0.75);
    // The fraction is (0.75 - 0.5) / (1 - 0.5) = 0.5, which takes the centre from (2, 1) halfway
    // to (4, 2).
    EXPECT_EQ(s.c0, PhVec2(3, 1.5));
}

TEST(PhSweep, AdvanceIgnoresPastTimesAndAFinishedSweep) {
    PhSweep s = movingSweep();
    s.t0 = 0.5;
    s.advance(0.5);
    s.advance(0.2);
    EXPECT_EQ(s.c0, PhVec2(0, 0));
    // With t0 at 1 no time is left, and a division by 1 - t0 would be by zero, so the call must
    // change nothing.
    s.t0 = 1;
    s.advance(2);
    EXPECT_EQ(s.c0, PhVec2(0, 0));
    EXPECT_EQ(s.t0, 1);
}

TEST(PhSweep, GetTransformPlacesTheBodyOrigin) {
    PhSweep s = movingSweep();
    s.localCenter.set(1, 0);
    PhTransform xf;
    // The origin is the centre minus the rotated local centre: at 0 it is (0, 0) - (1, 0), and at
    // 1 it is (4, 2) - (cos 1, sin 1).
    s.getTransform(xf, 0);
    EXPECT_NEAR(xf.position.x, -1, 1e-15);
    EXPECT_NEAR(xf.position.y, 0, 1e-15);
    s.getTransform(xf, 1);
    EXPECT_NEAR(xf.position.x, 4 - std::cos(1.0), 1e-15);
    EXPECT_NEAR(xf.position.y, 2 - std::sin(1.0), 1e-15);
    EXPECT_NEAR(xf.getAngle(), 1, 1e-15);
}
