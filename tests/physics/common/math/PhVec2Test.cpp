/*
 * Checks the two-component vector: its shared static pool, and the operations that change a vector
 * in place. Pool requests hand out references to reused slots, so a held reference can later be
 * reset and given to someone else. Each pool test therefore calls freePool first, which makes the
 * slots predictable whatever ran before.
 */
#include "physics/common/math/PhVec2.h"

#include <gtest/gtest.h>

#include <cmath>

#include "physics/PhVec2Printer.h"
#include "physics/common/math/PhMath.h"

using physics::common::math::PhMath;
using physics::common::math::PhVec2;

TEST(PhVec2Pool, WrapsAfterFiveHundredOneRequestsAndNeverGrowsBeyond) {
    PhVec2::freePool();
    PhVec2& first = PhVec2::getFromPool();
    // Leaves a mark in the slot, so that the zero found after the wrap shows that a reused vector
    // is reset.
    first.set(3, 4);
    // Counting starts at 1 because the first vector is already taken; the request after the loop
    // is the one that wraps.
    for (int i = 1; i < PhVec2::POOL_SIZE; ++i) PhVec2::getFromPool();
    PhVec2& again = PhVec2::getFromPool();
    EXPECT_EQ(&again, &first);
    EXPECT_EQ(again, PhVec2(0, 0));
    EXPECT_EQ(PhVec2::pool.size(), 501u);
}

TEST(PhVec2Pool, FreePoolHandsOutTheFirstVectorAgainWithoutGrowing) {
    PhVec2::freePool();
    PhVec2& first = PhVec2::getFromPool();
    PhVec2::getFromPool().set(1, 1);
    // The length is recorded, not assumed, since the static pool may already have been filled by
    // another test.
    size_t length = PhVec2::pool.size();
    PhVec2::freePool();
    PhVec2& next = PhVec2::getFromPool();
    EXPECT_EQ(&next, &first);
    EXPECT_EQ(PhVec2::pool.size(), length);
}

TEST(PhVec2Pool, NegativeIndexWrittenByNameStartsOver) {
    PhVec2::freePool();
    PhVec2& first = PhVec2::getFromPool();
    // A negative index must not be used to address the pool; the next request goes back to the
    // first slot.
    PhVec2::pooli = -7;
    EXPECT_EQ(&PhVec2::getFromPool(), &first);
}

TEST(PhVec2, PooledCopyComesFromThePool) {
    PhVec2 v(1, 2);
    PhVec2::freePool();
    PhVec2& pooled = v.copyPooled();
    EXPECT_EQ(pooled, PhVec2(1, 2));
    EXPECT_EQ(&pooled, &PhVec2::pool[0]);
}

TEST(PhVec2, Normalize) {
    struct Case {
        PhVec2 in;
        double length;
        PhVec2 out;
    };
    // normalize returns the length from before the change. For (-3, 4) that is 5, and dividing by
    // it gives (-0.6, 0.8).
    const Case cases[] = {
        {{0, 0}, 0, {0, 0}},
        {{1e-309, 0}, 0, {1e-309, 0}}, // shorter than the smallest normal double: unchanged
        {{0, 5}, 5, {0, 1}},
        {{-3, 4}, 5, {-0.6, 0.8}},
    };
    for (const Case& c : cases) {
        PhVec2 v = c.in;
        EXPECT_DOUBLE_EQ(v.normalize(), c.length);
        EXPECT_DOUBLE_EQ(v.x, c.out.x);
        EXPECT_DOUBLE_EQ(v.y, c.out.y);
    }
}

TEST(PhVec2, WindingIsPositiveCounterClockwise) {
    // The sign follows the cross product of the two offsets: (1, 0) with (0, 1) gives 1, the
    // swapped order gives a negative value, and points on one line give 0.
    PhVec2 o(0, 0), a(1, 0), b(0, 1);
    EXPECT_GT(o.winding(a, b), 0);
    EXPECT_LT(o.winding(b, a), 0);
    EXPECT_EQ(o.winding(PhVec2(1, 1), PhVec2(2, 2)), 0);
}

TEST(PhVec2, InPlaceProductsWithAMatrix) {
    physics::common::math::PhMat22 r = physics::common::math::PhMat22::fromAngle(M_PI / 2);
    PhVec2 v(1, 0);
    v.mulM(r);
    EXPECT_NEAR(v.x, 0, 1e-15);
    EXPECT_NEAR(v.y, 1, 1e-15);
    // The transposed product reverses the quarter turn, so v returns to (1, 0).
    v.mulTM(r);
    EXPECT_NEAR(v.x, 1, 1e-15);
    EXPECT_NEAR(v.y, 0, 1e-15);
    PhVec2 w(2, 3);
    // With factor s, crossVF gives (s * y, -s * x) and crossFV gives (-s * y, s * x). Both
    // overwrite w, so it is set again in between.
    w.crossVF(2);
    EXPECT_EQ(w, PhVec2(6, -4));
    w.set(2, 3);
    w.crossFV(2);
    EXPECT_EQ(w, PhVec2(-6, 4));
}

TEST(PhVec2, IsValidRejectsNonFinite) {
    EXPECT_TRUE(PhVec2(PhMath::MAX_VALUE, -1).isValid());
    EXPECT_FALSE(PhVec2(NAN, 0).isValid());
    EXPECT_FALSE(PhVec2(0, INFINITY).isValid());
}
