/*
 * Plays the rectangle, circle, blinds, pixelize and bubbles transitions over a known scene and
 * checks single pixels at chosen moments. The test owns the clock: run() starts a transition,
 * moves time to each step, optionally lets it draw, and compares the composed screen, after which
 * the transition must be complete and its layer empty. Other tests set a larger screen and check
 * the computed grids directly, or create transitions by name and take their pictures away. The
 * tween clock and the engine's statics are global, so the fixture resets both around each test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "com/brevant/Engine.h"
#include "com/brevant/graphics/GraphicsClasses.h"
#include "com/brevant/graphics/transitions/BlindsTransition.h"
#include "com/brevant/graphics/transitions/BubblesTransition.h"
#include "com/brevant/graphics/transitions/CircleTransition.h"
#include "com/brevant/graphics/transitions/PixelizeTransition.h"
#include "com/brevant/graphics/transitions/RectangleTransition.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/media/BitmapData.h"
#include "platform/tween/Tweener.h"
#include "runtime/Reflect.h"

using com::brevant::Engine;
using namespace com::brevant::graphics::transitions;
using platform::display::Shape;
using platform::display::Sprite;
using platform::media::BitmapData;
using platform::tween::Tweener;

namespace {

// Probe colours carry full alpha because getPixel32 returns it, while the transitions are given
// COVER without an alpha byte.
constexpr uint32_t RED = 0xFFFF0000u;
constexpr uint32_t BLUE = 0xFF0000FFu;
constexpr uint32_t GREEN = 0xFF00FF00u;  // the cover colour
constexpr int COVER = 0x00FF00;

// A 100 x 50 screen whose scene is red on the left half and blue on the
// right, and a tween clock the test moves by hand. The screen is drawn as
// the stage draws it: colour layer, master, then the transition layer.
class ShapedTransitionTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::resetStatics();
        com::brevant::graphics::registerGraphicsClasses();
        Engine::SCALE = 1;
        setScreen(100, 50);
        Engine::engine = std::make_shared<Engine>();
        Engine::engine->transitionLayer = layer;
        Engine::engine->colorLayer = std::make_shared<Shape>();
        // Red fills the whole screen here and blue is laid over columns 50 to 99 by the master, so
        // the left half stays red.
        Engine::engine->colorLayer->graphics()->beginFill(0xFF0000);
        Engine::engine->colorLayer->graphics()->drawRect(0, 0, 100, 50);
        Engine::engine->colorLayer->graphics()->endFill();
        Engine::engine->master = std::make_shared<Sprite>();
        Engine::engine->master->graphics()->beginFill(0x0000FF);
        Engine::engine->master->graphics()->drawRect(50, 0, 50, 50);
        Engine::engine->master->graphics()->endFill();
        // Tweens left by an earlier test go before the clock is replaced, so none of them runs on
        // this test's time.
        Tweener::reset();
        Tweener::setClock([this] { return now; });
    }
    void TearDown() override {
        Tweener::reset();
        // The clock function holds a pointer to this fixture, so it has to be taken out before the
        // fixture is destroyed.
        Tweener::setClock(nullptr);
        Engine::resetStatics();
    }
    // The halves are whole numbers and have to be set together with the size, since both are read
    // from the engine's statics.
    static void setScreen(int w, int h) {
        Engine::screenWidth = w;
        Engine::screenHeight = h;
        Engine::screenWidthHalf = w / 2;
        Engine::screenHeightHalf = h / 2;
    }
    // Tweens move only inside update(), so changing the time alone would have no effect on them.
    void advance(double ms) {
        now += ms;
        Tweener::update();
    }
    // The size is fixed at 100 x 50 whatever setScreen says, so tests on a larger screen draw the
    // layer into a bitmap of their own.
    std::shared_ptr<BitmapData> screen() {
        auto frame = BitmapData::create(100, 50, true, 0xFFFFFFFF);
        frame->draw(*Engine::engine->colorLayer);
        frame->draw(*Engine::engine->master);
        frame->draw(*layer);
        return frame;
    }

    struct Probe {
        int x, y;
        uint32_t expected;
    };
    // A point of the run: milliseconds since start, whether the engine has
    // drawn the transition since, and pixels to check.
    struct Step {
        double atMs;
        // False shows what start alone has put on the screen: a transition that opens has to cover
        // the scene before its first draw.
        bool drawn;
        std::vector<Probe> probes;
    };
    // Steps must be in rising order of time, and the last must reach the duration, because
    // completion is checked right after it. The transitions here last 1 second, so the final step
    // is at 1000 ms.
    void run(const char* name, const rt::Ref<Transition>& t, const std::vector<Step>& steps) {
        double started = now;
        t->start();
        for (const Step& s : steps) {
            // Turns a time since start into the distance still to go. With a start at 1000, the
            // step at 500 moves the clock by 500; the step at 1000 then finds it at 1500 and moves
            // it by 500 again.
            advance(started + s.atMs - now);
            if (s.drawn) t->draw(rt::Dynamic());
            auto frame = screen();
            for (const Probe& p : s.probes)
                EXPECT_EQ(frame->getPixel32(p.x, p.y), p.expected)
                    << name << " at " << s.atMs << " ms, pixel (" << p.x << ", " << p.y << ")";
        }
        EXPECT_TRUE(t->isComplete()) << name;
        t->cleanup();
        EXPECT_EQ(layer->numChildren(), 0) << name;
    }

    // The time is not reset between runs in one test, so a transition has to measure from its own
    // start and not from zero.
    double now = 1000;
    std::shared_ptr<Sprite> layer = std::make_shared<Sprite>();
};

TEST_F(ShapedTransitionTest, RectangleWindowGrowsAndShrinksAroundTheCentre) {
    // Halfway the window is 50 x 25 at (25, 12.5).
    std::vector<Probe> half{{24, 20, GREEN}, {26, 20, RED}, {74, 20, BLUE}, {76, 20, GREEN},
                            {40, 11, GREEN}, {40, 13, RED}, {40, 36, RED},   {40, 38, GREEN}};
    // The halfway window reaches from 25 to 75 across and from 12.5 to 37.5 down. The probes stand
    // in pairs on either side of each edge, such as 24 and 26, and leave out rows 12 and 37, which
    // are only partly covered.
    run("in", std::make_shared<RectangleTransition>(Transition::IN, 1, COVER),
        {{0, false, {{0, 0, GREEN}, {50, 25, GREEN}, {99, 49, GREEN}}},
         {500, true, half},
         {1000, true, {{0, 0, RED}, {99, 49, BLUE}}}});
    run("out", std::make_shared<RectangleTransition>(Transition::OUT, 1, COVER),
        {{0, false, {{0, 0, RED}, {99, 49, BLUE}}},
         {0, true, {{0, 0, RED}, {99, 49, BLUE}}},
         {500, true, half},
         {1000, true, {{50, 25, GREEN}, {0, 0, GREEN}}}});
}

TEST_F(ShapedTransitionTest, CircleWindowReachesTheCorners) {
    auto in = std::make_shared<CircleTransition>(Transition::IN, 1, COVER);
    // The farthest point from the centre is a corner: the root of 50 * 50 + 25 * 25 is 55.9.
    // Rounding down would leave the corners covered at the end.
    EXPECT_EQ(in->endRadius, 56) << "the corner distance 55.9 rounded up";
    // Halfway the radius is 28 around (50, 25).
    std::vector<Probe> half{{50, 25, BLUE}, {24, 25, RED}, {20, 25, GREEN}, {50, 1, BLUE}, {76, 25, BLUE},
                            {80, 25, GREEN}};
    // Radius 28 spans columns 22 to 78, so 24 and 76 show the scene while 20 and 80 are covered.
    // Row 1 is visible because the circle reaches past the top.
    run("in", in,
        {{0, false, {{50, 25, GREEN}, {0, 0, GREEN}}},
         {500, true, half},
         {1000, true, {{0, 0, RED}, {99, 49, BLUE}, {0, 49, RED}}}});
    run("out", std::make_shared<CircleTransition>(Transition::OUT, 1, COVER),
        {{500, true, half}, {1000, true, {{50, 25, GREEN}}}});
    // Any other direction covers the screen in the colour for the whole run.
    run("through", std::make_shared<CircleTransition>(Transition::THROUGH, 1, COVER),
        {{500, true, {{50, 25, GREEN}, {0, 0, GREEN}}}, {1000, true, {{50, 25, GREEN}}}});
}

TEST_F(ShapedTransitionTest, BlindsNarrowAndWidenInTheirSlots) {
    // Ten slots of 10 pixels; halfway each blind is 5 wide.
    run("out", std::make_shared<BlindsTransition>(Transition::OUT, 1, 10, COVER),
        {{0, true, {{0, 10, RED}, {95, 10, BLUE}}},
         {500, true, {{2, 10, GREEN}, {7, 10, RED}, {12, 10, GREEN}, {17, 10, RED}, {92, 40, GREEN}, {97, 40, BLUE}}},
         {1000, true, {{7, 10, GREEN}, {97, 49, GREEN}}}});
    // Opening mirrors closing: the covered half of each slot is now the right one, so columns 2
    // and 7 swap roles.
    run("in", std::make_shared<BlindsTransition>(Transition::IN, 1, 10, COVER),
        {{0, false, {{7, 10, GREEN}, {97, 49, GREEN}}},
         {500, true, {{2, 10, RED}, {7, 10, GREEN}, {92, 40, BLUE}, {97, 40, GREEN}}},
         {1000, true, {{7, 10, RED}, {97, 49, BLUE}}}});
    // With no blinds nothing is covered in either direction, even for the opening kind, yet the
    // run still has to finish and clean up. The last step has no probes and serves only to reach
    // the end.
    for (int count : {0, -1})
        for (const rt::Dynamic& direction : {Transition::OUT, Transition::IN}) {
            auto none = std::make_shared<BlindsTransition>(direction, 1, count, COVER);
            const std::string name = std::to_string(count) + " blinds " + direction.toText();
            run(name.c_str(), none,
                {{0, true, {{2, 10, RED}, {97, 10, BLUE}}}, {500, true, {{2, 10, RED}, {97, 10, BLUE}}}, {1000, true, {}}});
        }
}

// On a 1024 x 704 screen ten blinds halfway through are stripes 51.2 pixels wide: closing, at
// x = 0, 102.4, 204.8 ...; opening, at 51.2, 153.6 ...
TEST_F(ShapedTransitionTest, TenBlindsHalfwayOnTheFullScreen) {
    setScreen(1024, 704);
    // Each slot is 102.4 wide. The last closing blind runs from 921.6 to 972.8, so 922 and 971 are
    // covered while 974 is open. Columns cut by an edge are left out.
    const struct {
        const rt::Dynamic& direction;
        std::vector<int> covered, open;
    } rows[] = {
        {Transition::OUT, {1, 50, 103, 152, 206, 922, 971}, {53, 101, 155, 203, 974, 1023}},
        {Transition::IN, {53, 101, 155, 203, 974, 1023}, {1, 50, 103, 152, 206, 922, 971}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.direction.toText());
        auto t = std::make_shared<BlindsTransition>(row.direction, 1, 10, COVER);
        const double started = now;
        t->start();
        advance(started + 500 - now);
        t->draw(rt::Dynamic());
        EXPECT_DOUBLE_EQ(t->blindWidth, 51.2);
        // Only the transition's layer is drawn, so an open column keeps the white it was filled
        // with.
        auto frame = BitmapData::create(1024, 704, true, 0xFFFFFFFF);
        frame->draw(*layer);
        for (int x : row.covered) EXPECT_EQ(frame->getPixel32(x, 300), GREEN) << "x = " << x;
        for (int x : row.open) EXPECT_EQ(frame->getPixel32(x, 300), 0xFFFFFFFFu) << "x = " << x;
        advance(started + 1000 - now);
        t->cleanup();
    }
}

TEST_F(ShapedTransitionTest, PixelizeSamplesTheCentreOfEachBlock) {
    // Size 15 on 100 x 50: 7 x 4 blocks from (-2.5, -5), sampled at their
    // centres; the block over x = 42.5 .. 57.5 samples x = 49, so it is red
    // past the middle of the screen.
    auto in = std::make_shared<PixelizeTransition>(1, 15, 1);
    run("in", in,
        {{0, true, {{55, 10, RED}, {56, 10, RED}, {58, 10, BLUE}, {42, 10, RED}}},
         {1000, true, {{55, 10, RED}}}});
    // 100 / 15 and 50 / 15 are rounded up to 7 and 4 blocks. They measure 105 x 60, which is 5 and
    // 10 more than the screen, and the surplus is split between opposite sides.
    EXPECT_EQ(in->c, 7);
    EXPECT_EQ(in->r, 4);
    EXPECT_EQ(in->xOverflow, 5);
    EXPECT_EQ(in->yOverflow, 10);
    // Out starts at size 1: the scene shows untouched until the size grows.
    auto out = std::make_shared<PixelizeTransition>(1, 1, 15);
    run("out", out, {{0, true, {{55, 10, BLUE}}}, {1000, true, {{55, 10, RED}, {58, 10, BLUE}}}});
}

// A screen size written by name after start does not grow the grid past the picture the blocks
// sample (a size near the int range made a frame no machine could finish).
TEST_F(ShapedTransitionTest, PixelizeBlocksCoverOnlyThePictureTheySample) {
    auto t = std::make_shared<PixelizeTransition>(1, 15, 1);
    t->start();
    // The picture was taken at start from a 100 x 50 screen. Counting blocks from the new size
    // would give 200 x 200 in place of 7 x 4.
    setScreen(3000, 3000);
    t->draw(rt::Dynamic());
    EXPECT_EQ(t->c, 7);
    EXPECT_EQ(t->r, 4);
    t->cleanup();
}

TEST_F(ShapedTransitionTest, PixelizeGridOnTheFullScreen) {
    setScreen(1024, 704);
    // For size 15, 69 * 15 = 1035 is 11 past 1024 and 47 * 15 = 705 is 1 past 704. Sizes 8 and 2
    // divide both sides evenly and leave nothing over.
    struct Case {
        int size, c, r, xOverflow, yOverflow;
    } cases[] = {{15, 69, 47, 11, 1}, {8, 128, 88, 0, 0}, {2, 512, 352, 0, 0}};
    for (const Case& k : cases) {
        // Equal start and end sizes keep the block size constant, so the grid doesn't depend on
        // the moment of the draw.
        auto t = std::make_shared<PixelizeTransition>(1, k.size, k.size);
        t->start();
        t->draw(rt::Dynamic());
        EXPECT_EQ(t->c, k.c) << k.size;
        EXPECT_EQ(t->r, k.r) << k.size;
        EXPECT_EQ(t->xOverflow, k.xOverflow) << k.size;
        EXPECT_EQ(t->yOverflow, k.yOverflow) << k.size;
        t->cleanup();
    }
}

TEST_F(ShapedTransitionTest, BubblesCoverOrRevealEveryCell) {
    // 50 bubbles on 100 x 50: 5 rows of 10 cells of 10 pixels, end radius 15.
    auto in = std::make_shared<BubblesTransition>(Transition::IN, 1, 50, COVER);
    run("in", in,
        {{0, false, {{0, 0, GREEN}, {99, 49, GREEN}}},
         {1000, true, {{0, 0, RED}, {49, 25, RED}, {50, 25, BLUE}, {99, 49, BLUE}}}});
    EXPECT_EQ(in->bubblePositions.size(), 50u);
    // The diagonal of a 10-pixel cell is 14.1, rounded up to 15: a bubble placed anywhere in its
    // cell still covers the whole cell when full.
    EXPECT_EQ(in->endRadius, 15);
    run("out", std::make_shared<BubblesTransition>(Transition::OUT, 1, 50, COVER),
        {{0, true, {{0, 0, RED}}}, {1000, true, {{0, 0, GREEN}, {99, 49, GREEN}, {50, 25, GREEN}}}});
    // Bubbles given this direction leave the scene untouched, both at the start and at the end.
    run("through", std::make_shared<BubblesTransition>(Transition::THROUGH, 1, 50, COVER),
        {{0, false, {{0, 0, RED}}}, {1000, true, {{0, 0, RED}, {99, 49, BLUE}}}});
}

TEST_F(ShapedTransitionTest, BubbleGridOnTheFullScreenIsInsetAndFreshEachStart) {
    setScreen(1024, 704);
    auto t = std::make_shared<BubblesTransition>(Transition::OUT, 1);
    t->start();
    // The default of 50 wanted bubbles on a screen 1.45 times as wide as high gives the root of
    // 34.4, cut to 5 rows, and 5 * 1.45 cut to 7 columns. Fewer bubbles than wanted is therefore
    // normal.
    ASSERT_EQ(t->bubblePositions.size(), 35u) << "5 rows of 7";
    EXPECT_EQ(t->endRadius, 200);
    // 704 / 5 rows. Seven such cells are 985.6 wide, and half of the 38.4 left over, cut to 19, is
    // the inset on the left.
    const double cell = 140.8;
    for (std::size_t k = 0; k < 35; ++k) {
        // k % 7 is the column and k / 7, a whole-number division, is the row. The bounds allow
        // slightly more than one cell for rounding.
        double left = 19 + (k % 7) * cell, top = (k / 7) * cell;
        double dx = t->bubblePositions[k].x - left, dy = t->bubblePositions[k].y - top;
        EXPECT_GE(dx, -1e-9);
        EXPECT_LT(dx, 142);
        EXPECT_GE(dy, -1e-9);
        EXPECT_LT(dy, 142);
    }
    // A copy, since the second start fills the same list again. Positions are drawn anew, so a
    // match in all 35 would mean the old ones were reused.
    auto first = t->bubblePositions;
    t->start();
    EXPECT_NE(first, t->bubblePositions);
    // Fewer wanted bubbles than the aspect ratio: no rows at all.
    auto few = std::make_shared<BubblesTransition>(Transition::IN, 1, 1);
    few->start();
    EXPECT_TRUE(few->bubblePositions.empty());
    // Asked for more than the screen holds, a bubble for every 4 x 4 block at most.
    auto many = std::make_shared<BubblesTransition>(Transition::IN, 1, 2147483647);
    many->start();
    // 704 / 4 rows by 1024 / 4 columns, or 45056 bubbles, however large the number asked for.
    EXPECT_EQ(many->bubblePositions.size(), 176u * 256u);
    EXPECT_EQ(many->endRadius, 6) << "cells of 4 pixels";
}

// A running kind whose live picture a script empties by name draws nothing more, and does not fail.
TEST_F(ShapedTransitionTest, PictureEmptiedByNameDrawsNothing) {
    const struct {
        const char* kind;
        rt::Args args;
        const char* picture;
    } cases[] = {
        {"BubblesTransition", {"in", 1}, "drawBitmap"},     {"CircleTransition", {"in", 1}, "circleImg"},
        {"RectangleTransition", {"in", 1}, "rectangleImg"}, {"PixelizeTransition", {1, 15, 1}, "srcImg"},
        {"SlideTransition", {rt::Dynamic(), rt::Dynamic(), 1, "left"}, "newBitmap"},
    };
    for (const auto& c : cases) {
        auto t = rt::createInstance(std::string("com.brevant.graphics.transitions.") + c.kind, c.args);
        ASSERT_TRUE(t) << c.kind;
        rt::callMethod(t, "start", {});
        // Shows that the field name is right and that start filled it; otherwise clearing it below
        // would prove nothing.
        EXPECT_TRUE(rt::getField(t, c.picture).object()) << c.kind;
        rt::setField(t, c.picture, rt::Dynamic());
        rt::callMethod(t, "draw", {rt::Dynamic()});
        // cleanup meets the missing picture too and has to cope with it as draw does.
        rt::callMethod(t, "cleanup", {});
    }
}

TEST_F(ShapedTransitionTest, InvalidDirectionsAndCreationByName) {
    for (const char* cls : {"RectangleTransition", "BlindsTransition"}) {
        std::string name = std::string("com.brevant.graphics.transitions.") + cls;
        // One argument list serves both classes: the third value is a colour for the rectangle and
        // a count for the blinds. Neither takes this direction, so each must report itself
        // complete without being started, or a caller waiting for it would wait forever.
        auto t = rt::createInstance(name, {"through", 1, 10, 0});
        ASSERT_TRUE(t) << cls;
        EXPECT_TRUE(rt::callMethod(t, "isComplete", {}).toFlag()) << cls;
    }
    auto circle = rt::createInstance("com.brevant.graphics.transitions.CircleTransition", {"in", 0.5});
    ASSERT_TRUE(circle);
    // The default is opaque black. With the top bit set it reads back as a negative int, hence the
    // cast.
    EXPECT_EQ(rt::getField(circle, "color").toInt(), static_cast<int>(0xFF000000u));
    EXPECT_EQ(rt::getField(circle, "endRadius").toInt(), 56);
    auto blinds = rt::createInstance("com.brevant.graphics.transitions.BlindsTransition", {"out", 0.5});
    EXPECT_EQ(rt::getField(blinds, "numBlinds").toInt(), 10);
    // The 100-pixel screen divided by the default 10 blinds.
    EXPECT_DOUBLE_EQ(rt::getField(blinds, "endBlindWidth").toNumber(), 10);
    auto bubbles = rt::createInstance("com.brevant.graphics.transitions.BubblesTransition", {"in", 0.5});
    EXPECT_EQ(rt::getField(bubbles, "numBubbles").toInt(), 50);
    auto pixelize = rt::createInstance("com.brevant.graphics.transitions.PixelizeTransition", {0.5, 15, 1});
    EXPECT_EQ(rt::getField(pixelize, "pixelSize").toInt(), 15);
    // Pixelize is steered by its two sizes alone, so its direction stays null.
    EXPECT_TRUE(rt::getField(pixelize, "direction").isNull());
}

}  // namespace
