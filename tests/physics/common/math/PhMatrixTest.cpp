/*
 * Checks the 2x2 and 3x3 matrices, which are stored by column, through construction, inversion and
 * solving. The solver tests choose a solution first, build the right-hand side from it and expect
 * the solver to find it again. Output arguments of singular cases start with other values or an
 * earlier result, so a zero there shows that the solver wrote it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "physics/PhVec2Printer.h"
#include "physics/common/math/PhMat22.h"
#include "physics/common/math/PhMat33.h"
#include "physics/common/math/PhTransform.h"

using namespace physics::common::math;

// Both default columns are (0, 1), so a new matrix is singular until it is set. A default
// transform carries the same matrix as its rotation, so code that needs no rotation must call
// setIdentity first.
TEST(PhMat22, DefaultIsNotTheIdentity) {
    PhMat22 m;
    EXPECT_EQ(m.col1, PhVec2(0, 1));
    EXPECT_EQ(m.col2, PhVec2(0, 1));
    m.setIdentity();
    EXPECT_EQ(m.col1, PhVec2(1, 0));
    EXPECT_EQ(m.col2, PhVec2(0, 1));
    PhTransform t;
    EXPECT_EQ(t.R.col1, PhVec2(0, 1));
}

TEST(PhMat22, InverseOfSingularMatrixIsZero) {
    // The second column is twice the first, so the determinant is 1 * 4 - 2 * 2 = 0.
    PhMat22 m(PhVec2(1, 2), PhVec2(2, 4));
    PhMat22 out(PhVec2(7, 7), PhVec2(7, 7));
    m.getInverse(out);
    EXPECT_EQ(out.col1, PhVec2(0, 0)); // negative zeros compare equal
    EXPECT_EQ(out.col2, PhVec2(0, 0));
}

TEST(PhMat22, InverseIntoItself) {
    PhMat22 m(PhVec2(4, 2), PhVec2(7, 6)); // [[4 7] [2 6]], det 10
    // Source and destination are the same object, so the entries must be read before they are
    // overwritten. The expected result is [[6 -7] [-2 4]] / 10.
    m.getInverse(m);
    EXPECT_DOUBLE_EQ(m.col1.x, 0.6);
    EXPECT_DOUBLE_EQ(m.col1.y, -0.2);
    EXPECT_DOUBLE_EQ(m.col2.x, -0.7);
    EXPECT_DOUBLE_EQ(m.col2.y, 0.4);
}

TEST(PhMat22, Solve) {
    PhMat22 m(PhVec2(4, 2), PhVec2(7, 6));
    PhVec2 out;
    // The right-hand side is (18, 14), the product of the matrix and (1, 2).
    m.solve(out, 4 * 1 + 7 * 2, 2 * 1 + 6 * 2);
    EXPECT_NEAR(out.x, 1, 1e-12);
    EXPECT_NEAR(out.y, 2, 1e-12);
    PhMat22 singular(PhVec2(1, 1), PhVec2(1, 1));
    singular.solve(out, 3, 4);
    EXPECT_EQ(out, PhVec2(0, 0));
}

TEST(PhMat22, AngleRoundTrip) {
    PhMat22 m = PhMat22::fromAngle(0.7);
    EXPECT_NEAR(m.getAngle(), 0.7, 1e-15);
    // Multiplying (1, 0) picks out the first column, which for a rotation is (cos, sin).
    PhVec2 v = m.multiplyV(PhVec2(1, 0));
    EXPECT_NEAR(v.x, std::cos(0.7), 1e-15);
    EXPECT_NEAR(v.y, std::sin(0.7), 1e-15);
}

TEST(PhMat33, ConstructorsAndCopies) {
    PhMat33 zero;
    EXPECT_EQ(zero.col1, PhVec3(0, 0, 0));
    EXPECT_EQ(zero.col3, PhVec3(0, 0, 0));
    PhVec3 c1(1, 2, 3);
    PhMat33 m(c1, PhVec3(4, 5, 6), PhVec3(7, 8, 10));
    // Changing the source vector afterwards shows that the matrix holds its own copy of the
    // column.
    c1.x = 99;
    EXPECT_EQ(m.col1.x, 1);
}

TEST(PhMat33, Solve33AndSolve22) {
    // Columns (2,0,1), (1,3,0), (0,1,4); x = (1, -1, 2).
    PhMat33 m(PhVec3(2, 0, 1), PhVec3(1, 3, 0), PhVec3(0, 1, 4));
    PhVec3 out;
    // The right-hand side works out to (1, -1, 9), and the determinant is 25, so the solution is
    // unique.
    m.solve33(out, 2 * 1 + 1 * -1 + 0, 0 + 3 * -1 + 1 * 2, 1 * 1 + 0 + 4 * 2);
    EXPECT_NEAR(out.x, 1, 1e-12);
    EXPECT_NEAR(out.y, -1, 1e-12);
    EXPECT_NEAR(out.z, 2, 1e-12);

    PhVec3 block(5, 5, 5);
    m.solve22(block, 2 * 1 + 1 * 1, 0 + 3 * 1); // upper-left block [[2 1] [0 3]], x = (1, 1)
    EXPECT_NEAR(block.x, 1, 1e-12);
    EXPECT_NEAR(block.y, 1, 1e-12);
    EXPECT_EQ(block.z, 5); // only x and y are written
}

TEST(PhMat33, SingularGivesZero) {
    // The second column is twice the first, which makes both the full matrix and its upper-left
    // block [[1 2] [2 4]] singular.
    PhMat33 m(PhVec3(1, 2, 3), PhVec3(2, 4, 6), PhVec3(0, 1, 1));
    PhVec3 out(9, 9, 9);
    m.solve33(out, 1, 2, 3);
    EXPECT_EQ(out, PhVec3(0, 0, 0));
    PhVec2 out2(9, 9);
    m.solve22(out2, 1, 2);
    EXPECT_EQ(out2, PhVec2(0, 0));
}
