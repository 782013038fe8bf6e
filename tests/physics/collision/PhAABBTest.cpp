/*
 * Checks the axis-aligned box on plain numbers: validity, overlap, containment, union and ray
 * casting. The boxes are built by one helper from lower and upper corners, and nothing is shared
 * between tests. Edges count as part of the box throughout, and NaN or infinite bounds are tried
 * wherever a comparison could silently let them through.
 */
#include "physics/collision/PhAABB.h"

#include <gtest/gtest.h>

#include <cmath>

#include "physics/PhVec2Printer.h"
#include "physics/collision/PhRayCastInput.h"
#include "physics/collision/PhRayCastOutput.h"
#include "physics/common/math/PhMath.h"

using physics::collision::PhAABB;
using physics::collision::PhRayCastInput;
using physics::collision::PhRayCastOutput;
using physics::common::math::PhMath;
using physics::common::math::PhVec2;

namespace {

PhAABB box(double x0, double y0, double x1, double y1) { return PhAABB(PhVec2(x0, y0), PhVec2(x1, y1)); }

} // namespace

TEST(PhAABB, Validity) {
    EXPECT_TRUE(PhAABB().isValid());
    EXPECT_FALSE(box(1, 0, 0, 1).isValid());
    EXPECT_FALSE(box(0, 0, INFINITY, 1).isValid());
    EXPECT_FALSE(box(0, NAN, 1, 1).isValid());
}

TEST(PhAABB, OverlapCountsTouchingBoxes) {
    EXPECT_TRUE(box(0, 0, 1, 1).testOverlap(box(1, 0, 2, 1)));
    EXPECT_TRUE(box(0, 0, 1, 1).testOverlap(box(1, 1, 2, 2)));
    EXPECT_FALSE(box(0, 0, 1, 1).testOverlap(box(1.5, 0, 2, 1)));
    EXPECT_FALSE(box(0, 0, 1, 1).testOverlap(box(0, -2, 1, -0.5)));
}

TEST(PhAABB, Contains) {
    PhAABB outer = box(0, 0, 2, 2);
    EXPECT_TRUE(outer.contains(outer));
    EXPECT_TRUE(outer.contains(box(0.5, 0.5, 1, 1)));
    // No tolerance is applied: being outside by 1e-9 is enough to fail.
    EXPECT_FALSE(outer.contains(box(-1e-9, 0, 1, 1)));
    EXPECT_FALSE(outer.contains(box(0, 0, 1, 2.001)));
    // Comparisons with NaN are false, so containment has to be proved by true comparisons rather
    // than by finding no violation.
    EXPECT_FALSE(outer.contains(box(NAN, 0, 1, 1)));
}

TEST(PhAABB, CombineMayWriteIntoAnArgument) {
    PhAABB a = box(0, 0, 1, 1);
    // The destination is also an input, so each bound must be read before it is overwritten. Lower
    // becomes (min(0, -1), min(0, 0.5)) = (-1, 0) and upper (max(1, 0.5), max(1, 3)) = (1, 3).
    a.combine(a, box(-1, 0.5, 0.5, 3));
    EXPECT_EQ(a.lowerBound, PhVec2(-1, 0));
    EXPECT_EQ(a.upperBound, PhVec2(1, 3));
    PhAABB same = box(0, 0, 1, 1);
    same.combine(same, same);
    EXPECT_EQ(same.upperBound, PhVec2(1, 1));
    PhAABB withNan;
    withNan.combine(box(0, 0, 1, 1), box(NAN, 0, 1, 1));
    // NaN must carry through the minimum; a bare less-than choice could drop it, depending on
    // argument order.
    EXPECT_TRUE(std::isnan(withNan.lowerBound.x));
}

TEST(PhAABB, RayCast) {
    struct Case {
        PhVec2 p1, p2;
        bool hit;
        double fraction;
        PhVec2 normal;
    };
    // The fraction is measured along p1 to p2. From x = -1 to 2 the ray is 3 long and meets x = 0
    // after 1, giving 1/3; from -3 to -2 it is 1 long and the face is 3 away, giving 3.
    const Case cases[] = {
        {{-1, 0.5}, {2, 0.5}, true, 1.0 / 3, {-1, 0}},
        {{2, 0.5}, {-1, 0.5}, true, 1.0 / 3, {1, 0}},
        {{0.5, -1}, {0.5, 2}, true, 1.0 / 3, {0, -1}},
        {{-1, 2}, {2, 2}, false, 0, {}},              // parallel, outside
        {{-3, 0.5}, {-2, 0.5}, true, 3, {-1, 0}},     // maxFraction is not consulted
        {{-1, 3}, {2, 2.5}, false, 0, {}},            // passes above
    };
    for (const Case& c : cases) {
        PhRayCastOutput out;
        bool hit = box(0, 0, 1, 1).rayCast(out, PhRayCastInput(c.p1, c.p2));
        EXPECT_EQ(hit, c.hit) << c.p1.x << "," << c.p1.y;
        if (!hit || !c.hit) continue;
        EXPECT_DOUBLE_EQ(out.fraction, c.fraction);
        EXPECT_EQ(out.normal, c.normal);
    }
}

TEST(PhAABB, RayCastStartingInside) {
    PhRayCastOutput out;
    EXPECT_TRUE(box(0, 0, 1, 1).rayCast(out, PhRayCastInput(PhVec2(0.5, 0.5), PhVec2(2, 0.5))));
    // The entry face x = 0 lies behind the start: (0 - 0.5) / 1.5 is about -0.33, still reported
    // as a hit.
    EXPECT_LT(out.fraction, 0);
    // A marker value. A ray of zero length crosses no face, so the normal is left unwritten and
    // the fraction keeps its starting value of -MAX_VALUE.
    out.normal.set(7, 7);
    EXPECT_TRUE(box(0, 0, 1, 1).rayCast(out, PhRayCastInput(PhVec2(0.5, 0.5), PhVec2(0.5, 0.5))));
    EXPECT_EQ(out.fraction, -PhMath::MAX_VALUE);
    EXPECT_EQ(out.normal, PhVec2(7, 7));
}
