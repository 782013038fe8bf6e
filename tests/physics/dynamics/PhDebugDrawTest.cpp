/*
 * Tests debug drawing from both ends. A recorder in place of the canvas shows what the world asks
 * for, in which order and colour; the real canvas, given a sprite, shows what ends up in the
 * sprite's graphics. The flags choose what the world's pass draws, so they and the drawer are set
 * before drawDebugData runs.
 */
#include <gtest/gtest.h>

#include <vector>

#include "physics/dynamics/PhDebugDraw.h"
#include "physics/dynamics/joints/PhRevoluteJointDef.h"
#include "PhWorldFixture.h"

using namespace physics::dynamics;
using physics::common::PhColor;

namespace {
// Records what the world's pass asks for instead of drawing it.
struct Recorder : PhDebugDraw {
    std::vector<int32_t> polygonColors;
    int segments = 0;
    void drawSolidPolygon(const std::vector<physics::common::math::PhVec2>&, int32_t, const PhColor& c) override {
        // The colour is kept as one packed integer, so whole sequences compare exactly.
        polygonColors.push_back(c.get_color());
    }
    void drawSegment(const physics::common::math::PhVec2&, const physics::common::math::PhVec2&,
                     const PhColor&) override {
        ++segments;
    }
};
} // namespace

class PhDebugDrawTest : public PhWorldTestBase {};

TEST_F(PhDebugDrawTest, ShapesAreColouredByBodyStateAndJointsDrawnAsSegments) {
    auto recorder = std::make_shared<Recorder>();
    recorder->setFlags(PhDebugDraw::e_shapeBit | PhDebugDraw::e_jointBit);
    world->setDebugDraw(recorder);
    PhBody* inactive = body(PhBody::ph_dynamicBody, PhVec2(0, 0));
    box(inactive, 0.5, 0.5);
    inactive->setActive(false);
    PhBody* sleeping = body(PhBody::ph_dynamicBody, PhVec2(5, 0));
    box(sleeping, 0.5, 0.5);
    // Creating the joint afterwards must leave the body asleep, or the first colour expected below
    // would not come out.
    sleeping->setAwake(false);
    joints::PhRevoluteJointDef jd;
    jd.initialize(world->getGroundBody()->selfRef<PhBody>(), sleeping->selfRef<PhBody>(), PhVec2(5, 0));
    world->createJoint(jd);
    world->drawDebugData();
    // Newest body first: the sleeping one, then the inactive one.
    EXPECT_EQ(recorder->polygonColors, (std::vector<int32_t>{PhColor(0.6, 0.6, 0.6).get_color(),
                                                             PhColor(0.5, 0.5, 0.3).get_color()}));
    // Pivot and origin all lie at (5, 0), so both segments have zero length; the recorder counts
    // them all the same.
    EXPECT_EQ(recorder->segments, 2); // pivot to pivot, and body B's origin to its pivot
}

TEST_F(PhDebugDrawTest, CanvasFlagsAndDrawingIntoASprite) {
    PhDebugDraw canvas;
    canvas.setFlags(3);
    canvas.appendFlags(4);
    EXPECT_EQ(canvas.getFlags(), 7);
    // Clears just the given bits: 3 and 4 combine to 7, and 7 without 2 leaves 5.
    canvas.clearFlags(2);
    EXPECT_EQ(canvas.getFlags(), 5);
    canvas.drawSegment(PhVec2(0, 0), PhVec2(1, 1), PhColor(1, 0, 0)); // no sprite: nothing happens
    auto sprite = std::make_shared<platform::display::Sprite>();
    auto drawn = std::make_shared<PhDebugDraw>();
    drawn->setSprite(sprite);
    drawn->setDrawScale(10);
    drawn->setFlags(PhDebugDraw::e_shapeBit | PhDebugDraw::e_aabbBit | PhDebugDraw::e_centerOfMassBit |
                    PhDebugDraw::e_pairBit);
    world->setDebugDraw(drawn);
    ground();
    PhBody* b = body(PhBody::ph_dynamicBody, PhVec2(0, 1.5));
    // A box, a circle and an edge on one body send each of these shape kinds through the real
    // canvas.
    box(b, 0.5, 0.5);
    circle(b, 0.3);
    edge(b, PhVec2(0, 0), PhVec2(1, 0));
    world->step(0.01, 3, 3);
    world->drawDebugData();
    const auto bounds = sprite->contentBounds(true);
    // A loose check: it proves that something was drawn, not what or where.
    EXPECT_GT(bounds.width, 0);
}

// A polygon of one or no counted vertex still marks v0 with its zero-length closing line; an empty
// vertex list draws nothing and reads nothing.
TEST(PhDebugDrawCanvas, PolygonsOfCountZeroOrOneDrawAZeroLengthLineAtTheFirstVertex) {
    using physics::common::math::PhVec2;
    struct Case {
        int32_t count;
        bool solid;
    };
    for (const Case& k : {Case{0, false}, Case{0, true}, Case{1, false}, Case{1, true}}) {
        // Names the case in a failure message, since all four run through the same checks.
        SCOPED_TRACE(testing::Message() << "count " << k.count << (k.solid ? " solid" : " outline"));
        auto sprite = std::make_shared<platform::display::Sprite>();
        PhDebugDraw canvas;
        canvas.setSprite(sprite);
        canvas.setDrawScale(10);
        // At scale 10 the first vertex lands at (10, 20). Had the other two been drawn as well,
        // the bounds would be 40 wide and 40 high instead of zero.
        const std::vector<PhVec2> vertices{PhVec2(1, 2), PhVec2(3, 4), PhVec2(5, 0)};
        if (k.solid) {
            canvas.drawSolidPolygon(vertices, k.count, PhColor(1, 0, 0));
        } else {
            canvas.drawPolygon(vertices, k.count, PhColor(1, 0, 0));
        }
        const auto& g = *sprite->graphics();
        // Stops here if nothing was drawn, before the bounds are read.
        ASSERT_FALSE(g.empty());
        const auto drawn = g.bounds(false);
        EXPECT_DOUBLE_EQ(drawn.x, 10);
        EXPECT_DOUBLE_EQ(drawn.y, 20);
        EXPECT_DOUBLE_EQ(drawn.width, 0);
        EXPECT_DOUBLE_EQ(drawn.height, 0);

        // A fresh sprite is needed because the first one already holds a line.
        auto blank = std::make_shared<platform::display::Sprite>();
        canvas.setSprite(blank);
        // With a count of 1 the call promises more vertices than the list has, so the empty list
        // has to be noticed before the first vertex is read.
        canvas.drawPolygon({}, k.count, PhColor(1, 0, 0));
        canvas.drawSolidPolygon({}, k.count, PhColor(1, 0, 0));
        EXPECT_TRUE(blank->graphics()->empty());
    }
}
