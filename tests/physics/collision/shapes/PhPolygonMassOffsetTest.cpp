#include <gtest/gtest.h>

#include "physics/collision/shapes/PhMassData.h"
#include "physics/collision/shapes/PhPolygonShape.h"

using namespace physics::collision::shapes;
using physics::common::math::PhVec2;

// Inertia is reported about the shape's origin, so moving a box off the origin
// adds mass times the squared distance (the parallel-axis law); turning it does not.
TEST(PhPolygonShape, OffsetBoxFollowsTheParallelAxisLaw) {
    const double centred = 8.0 * 5 / 3;  // half-widths 1 and 2, density 1
    struct Case {
        PhVec2 centre;
        double angle;
    };
    for (const Case& c : {Case{{3, 0}, 0}, Case{{-2, 4}, 0}, Case{{1, 1}, 0.7}}) {
        PhPolygonShape box;
        box.setAsOrientedBox(1, 2, c.centre, c.angle);
        PhMassData md;
        box.computeMass(md, 1);
        EXPECT_NEAR(md.mass, 8, 1e-9);
        EXPECT_NEAR(md.center.x, c.centre.x, 1e-9);
        EXPECT_NEAR(md.center.y, c.centre.y, 1e-9);
        EXPECT_NEAR(md.I, centred + 8 * (c.centre.x * c.centre.x + c.centre.y * c.centre.y), 1e-9);
    }
}
