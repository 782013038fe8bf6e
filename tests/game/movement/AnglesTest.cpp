/*
 * Checks what each Angles helper returns for values on, inside and past its bounds. The wrapOnce
 * helpers shift by a single turn of 360, zeroBeyond gives 0, and snapAcross gives the opposite
 * bound.
 */
#include <gtest/gtest.h>

#include "scripts/movement/Angles.h"

namespace {

using scripts::Angles;

// Each rule's bounds, on them and just past them.
TEST(AnglesTest, EachRuleKeepsItsOwnBounds) {
    EXPECT_EQ(Angles::wrapOnceAbove(360, 360), 360);
    EXPECT_EQ(Angles::wrapOnceAbove(540, 360), 180);
    EXPECT_EQ(Angles::wrapOnceAbove(900, 360), 540);  // one turn only
    EXPECT_EQ(Angles::wrapOnceBelow(0, 0), 0);
    EXPECT_EQ(Angles::wrapOnceBelow(-90, 0), 270);
    EXPECT_EQ(Angles::wrapOnceOutside(360, 0, 360), 360);
    EXPECT_EQ(Angles::wrapOnceOutside(370, 0, 360), 10);
    EXPECT_EQ(Angles::wrapOnceOutside(-90, 0, 360), 270);
    EXPECT_EQ(Angles::wrapOnceOutside(500, 100, 460), 140);
    // Here the bounds themselves wrap, unlike in wrapOnceOutside, where 360 stays.
    EXPECT_EQ(Angles::wrapOnceAtOrOutside(360, -360, 360), 0);
    EXPECT_EQ(Angles::wrapOnceAtOrOutside(-360, -360, 360), 0);
    EXPECT_EQ(Angles::wrapOnceAtOrOutside(359, -360, 360), 359);
    EXPECT_EQ(Angles::zeroBeyond(360, 360), 360);
    EXPECT_EQ(Angles::zeroBeyond(-360.5, 360), 0);
    EXPECT_EQ(Angles::zeroBeyond(400, 360), 0);
    // The overshoot is dropped: -2 becomes 360, not 358.
    EXPECT_EQ(Angles::snapAcross(-2, 0, 360), 360);
    EXPECT_EQ(Angles::snapAcross(362, 0, 360), 0);
    EXPECT_EQ(Angles::snapAcross(360, 0, 360), 360);
}

}  // namespace
