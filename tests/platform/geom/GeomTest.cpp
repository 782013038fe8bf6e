/*
 * Checks the arithmetic of points, rectangles, matrices and colour transforms with small worked
 * numbers, with weight on order of operations and on degenerate input.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/geom/ColorTransform.h"
#include "platform/geom/Matrix.h"
#include "platform/geom/Point.h"
#include "platform/geom/Rectangle.h"

using platform::geom::ColorTransform;
using platform::geom::Matrix;
using platform::geom::Point;
using platform::geom::Rectangle;

namespace {

// The slack is needed because M_PI / 2 is not an exact quarter turn: its cosine comes out tiny,
// not zero.
void expectPoint(const Point& p, double x, double y) {
    EXPECT_NEAR(p.x, x, 1e-9);
    EXPECT_NEAR(p.y, y, 1e-9);
}

}  // namespace

TEST(PointTest, NormalizeKeepsZeroVectorAndScalesOthers) {
    Point z;
    z.normalize(1);
    expectPoint(z, 0, 0);
    // Length 5 scaled to 10 doubles both parts. The zero vector above has no direction and stays
    // put.
    Point p(3, 4);
    p.normalize(10);
    expectPoint(p, 6, 8);
    EXPECT_DOUBLE_EQ(Point::distance({0, 0}, {3, 4}), 5);
    expectPoint(Point::interpolate({10, 10}, {0, 0}, 1), 10, 10);
}

TEST(RectangleTest, IntersectionUnionAndContainment) {
    Rectangle a(0, 0, 10, 10);
    Rectangle b(5, 5, 10, 10);
    EXPECT_EQ(a.intersection(b), Rectangle(5, 5, 5, 5));
    EXPECT_EQ(a.unionWith(b), Rectangle(0, 0, 15, 15));
    // Touching edges do not overlap.
    EXPECT_FALSE(a.intersects(Rectangle(10, 0, 5, 5)));
    EXPECT_EQ(a.intersection(Rectangle(10, 0, 5, 5)), Rectangle());
    // An empty rectangle adds nothing to a union.
    EXPECT_EQ(a.unionWith(Rectangle(100, 100, 0, 0)), a);
    EXPECT_TRUE(a.contains(0, 0));
    // The right edge is outside for a point, yet a rectangle ending exactly at 10 is still
    // contained below.
    EXPECT_FALSE(a.contains(10, 5));
    EXPECT_TRUE(a.containsRect(Rectangle(2, 2, 8, 8)));
    EXPECT_FALSE(a.containsRect(Rectangle(2, 2, 9, 8)));
    EXPECT_TRUE(Rectangle(0, 0, -1, 5).isEmpty());
}

TEST(MatrixTest, OperationsApplyAfterTheCurrentTransform) {
    Matrix m;
    m.translate(10, 0);
    m.scale(2, 3);
    // (1, 1) -> translate (11, 1) -> scale (22, 3)
    expectPoint(m.transformPoint({1, 1}), 22, 3);
    m.identity();
    m.rotate(M_PI / 2);
    m.translate(5, 5);
    // The turn takes (1, 0) to (0, 1), then the move gives (5, 6).
    expectPoint(m.transformPoint({1, 0}), 5, 6);
}

TEST(MatrixTest, ConcatAndInvertRoundTrip) {
    Matrix m(2, 0.5, -1, 3, 7, -4);
    Matrix inv = m;
    inv.invert();
    Matrix both = m;
    both.concat(inv);
    expectPoint(both.transformPoint({3, 9}), 3, 9);
    expectPoint(inv.transformPoint(m.transformPoint({-2, 5})), -2, 5);
    // Its determinant is 0, so no inverse exists; dividing by it would leave infinities or NaN in
    // the translation.
    Matrix singular(0, 0, 0, 0, 3, 4);
    singular.invert();
    EXPECT_TRUE(std::isfinite(singular.tx));
    expectPoint(singular.deltaTransformPoint({1, 1}), 0, 0);
}

TEST(MatrixTest, GradientBoxMapsUnitSpanOntoBox) {
    Matrix m;
    m.createGradientBox(100, 50, 0, 10, 20);
    // The gradient's span of -819.2 to 819.2 maps to 10..110, at mid-height 20 + 50 / 2 = 45.
    expectPoint(m.transformPoint({-819.2, 0}), 10, 45);
    expectPoint(m.transformPoint({819.2, 0}), 110, 45);
    // Rotated a quarter turn the gradient runs from top to bottom.
    m.createGradientBox(100, 50, M_PI / 2, 0, 0);
    expectPoint(m.transformPoint({-819.2, 0}), 50, 0);
    expectPoint(m.transformPoint({819.2, 0}), 50, 50);
}

TEST(ColorTransformTest, ApplyClampsAndConcatAppliesSecondFirst) {
    ColorTransform ct(2, 1, 0.5, 1, 10, -300, 0, 0);
    // Red 160 * 2 + 10 = 330 clamps to 255, green 16 - 300 clamps to 0, blue 32 * 0.5 is 16, and
    // alpha stays 0x80.
    EXPECT_EQ(ct.apply(0x80A01020), 0x80FF0010u);
    ColorTransform outer(1, 1, 1, 1, 100, 0, 0, 0);
    ColorTransform inner(0.5, 1, 1, 1, 0, 0, 0, 0);
    // The other order would give (200 + 100) * 0.5 = 150.
    outer.concat(inner);
    // inner first: 200 * 0.5 = 100, then + 100.
    EXPECT_EQ(outer.apply(0xFFC80000) & 0xFF0000, 200u << 16);
    ColorTransform tint;
    tint.setColor(0x123456);
    EXPECT_EQ(tint.apply(0x7FFFFFFF), 0x7F123456u);
    EXPECT_EQ(tint.getColor(), 0x123456u);
}
