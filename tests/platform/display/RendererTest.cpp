/*
 * Builds small display trees, renders them through Stage::render into a BitmapData and checks the
 * colours of chosen pixels. A Scene holds one stage and one frame: Scene::at renders again before
 * it reads, so a property changed between two calls shows in the second, while reading scene.frame
 * directly looks at the last render without repeating it. Whole colours are compared exactly,
 * alpha included; blended ones go through near, which allows for rounding. Where a probe sits on
 * an edge, it counts on pixel x covering the span from x to x + 1.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "platform/display/Bitmap.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/display/Tilesheet.h"
#include "platform/media/BitmapData.h"

using namespace platform;
using namespace platform::display;
using media::BitmapData;
using media::BlendMode;

namespace {

struct Rgb {
    int r, g, b;
};

Rgb rgb(uint32_t argb) { return {int((argb >> 16) & 0xFF), int((argb >> 8) & 0xFF), int(argb & 0xFF)}; }

::testing::AssertionResult near(uint32_t actual, uint32_t expected, int tolerance = 2) {
    // Alpha takes no part in the comparison, since rgb() drops the top byte. That lets expected
    // colours be written with six digits although rendered pixels carry 0xFF on top. The tolerance
    // holds for each channel separately, not for their sum.
    Rgb a = rgb(actual), e = rgb(expected);
    if (std::abs(a.r - e.r) <= tolerance && std::abs(a.g - e.g) <= tolerance && std::abs(a.b - e.b) <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    char buf[64];
    std::snprintf(buf, sizeof buf, "got %06X, want %06X", actual & 0xFFFFFF, expected & 0xFFFFFF);
    return ::testing::AssertionFailure() << buf;
}

// A stage of the given background with a frame to render into.
struct Scene {
    // The frame starts fully transparent, so an opaque black pixel in a test comes from the stage
    // painting its background, not from the frame's initial value.
    explicit Scene(uint32_t background, int w = 64, int h = 64) : stage(Stage::create(w, h)), frame(w, h, true, 0) {
        stage->color = background;
    }
    // Each call draws the whole stage again. Tests that probe many pixels of an unchanged tree
    // render once and then use frame.getPixel32.
    uint32_t at(int x, int y) {
        stage->render(frame);
        return frame.getPixel32(x, y);
    }
    std::shared_ptr<Stage> stage;
    BitmapData frame;
};

// The position goes into the drawn geometry, not into the shape's own x and y, which callers can
// still set. Likewise alpha here belongs to the fill and is separate from the shape's alpha
// property.
std::shared_ptr<Shape> filledRect(double x, double y, double w, double h, uint32_t color, double alpha = 1) {
    auto s = std::make_shared<Shape>();
    s->graphics()->beginFill(color, alpha);
    s->graphics()->drawRect(x, y, w, h);
    s->graphics()->endFill();
    return s;
}

std::shared_ptr<BitmapData> solid(int w, int h, uint32_t argb) { return BitmapData::create(w, h, true, argb); }

}  // namespace

// Each source pixel becomes a 4x4 block. The turn sends local (x, y) to (-y, x), so the red pixel,
// local 0..4 both ways, lands on screen x 4..8 and y 0..4 once the bitmap is moved right by 8.
TEST(Renderer, RotatedScaledBitmapWithAndWithoutSmoothing) {
    auto img = solid(2, 2, 0);
    img->setPixel32(0, 0, 0xFFFF0000);
    img->setPixel32(1, 0, 0xFF00FF00);
    img->setPixel32(0, 1, 0xFF0000FF);
    img->setPixel32(1, 1, 0xFFFFFFFF);
    Scene scene(0x000000, 16, 16);
    auto bmp = std::make_shared<Bitmap>(img);
    bmp->scaleX = bmp->scaleY = 4;
    bmp->rotation = 90;
    // The turned picture would span x -8 to 0, left of the frame; the shift of 8 brings it back
    // into view.
    bmp->x = 8;
    scene.stage->addChild(bmp);
    // Clockwise quarter turn: source x runs down the screen, source y to the left.
    EXPECT_EQ(scene.at(5, 1), 0xFFFF0000u);
    EXPECT_EQ(scene.at(5, 5), 0xFF00FF00u);
    EXPECT_EQ(scene.at(1, 1), 0xFF0000FFu);
    EXPECT_EQ(scene.at(1, 5), 0xFFFFFFFFu);
    // The last screen row of the red block. Without smoothing it must still be pure red, which
    // makes it the pixel to compare once smoothing is on.
    EXPECT_EQ(scene.at(5, 3), 0xFFFF0000u);
    // Beyond the 8x8 picture, so the stage background shows.
    EXPECT_EQ(scene.at(10, 3), 0xFF000000u);
    bmp->smoothing = true;
    // Near the red/green border the colours mix.
    Rgb mixed = rgb(scene.at(5, 3));
    // The centre of screen row 3 is source x 3.5 / 4 = 0.875, between the red centre at 0.5 and
    // the green one at 1.5. A linear mix gives about 0.625 red and 0.375 green, roughly 159 and
    // 96. The ranges are wide so that the test demands mixing without fixing the exact filter.
    EXPECT_GT(mixed.r, 100);
    EXPECT_LT(mixed.r, 230);
    EXPECT_GT(mixed.g, 30);
    EXPECT_LT(mixed.g, 160);
}

// Half red over white leaves green and blue at about 128 (0x80). With the parent at 0.5 too, the
// red counts for 0.5 * 0.5 = 0.25, so they rise to 255 * 0.75 = 191 (0xBF).
TEST(Renderer, AlphaOverBackgroundAndNestedAlphaMultiplies) {
    Scene scene(0xFFFFFF, 8, 8);
    auto outer = std::make_shared<Sprite>();
    auto red = filledRect(0, 0, 8, 8, 0xFF0000);
    outer->addChild(red);
    scene.stage->addChild(outer);
    red->alpha = 0.5;
    EXPECT_TRUE(near(scene.at(3, 3), 0xFF8080));
    outer->alpha = 0.5;
    EXPECT_TRUE(near(scene.at(3, 3), 0xFFBFBF));
    // Hiding the container must hide its child as well, though the child's own visible flag is
    // untouched. The background is then exact, so no tolerance is needed.
    outer->visible = false;
    EXPECT_EQ(scene.at(3, 3), 0xFFFFFFFFu);
}

// Worked per channel on a 0x80 background: multiply by 0xFF keeps 0x80 and by 0 gives 0; add gives
// 0x80 + 0x40 = 0xC0; screen with 0xFF gives 0xFF and with 0 keeps 0x80; difference from 0xFF is
// 0x7F.
TEST(Renderer, BlendModesOnChildrenAndGroups) {
    struct Case {
        const char* name;
        BlendMode blend;
        uint32_t background;
        uint32_t color;
        uint32_t expected;
    };
    const Case cases[] = {
        {"multiply", BlendMode::MULTIPLY, 0x808080, 0xFF0000, 0x800000},
        {"add", BlendMode::ADD, 0x808080, 0x404040, 0xC0C0C0},
        {"screen", BlendMode::SCREEN, 0x808080, 0xFF0000, 0xFF8080},
        {"difference", BlendMode::DIFFERENCE, 0x808080, 0xFFFFFF, 0x7F7F7F},
    };
    for (const auto& c : cases) {
        Scene scene(c.background, 8, 8);
        auto shape = filledRect(0, 0, 8, 8, c.color);
        shape->blendMode = c.blend;
        scene.stage->addChild(shape);
        EXPECT_TRUE(near(scene.at(4, 4), c.expected)) << c.name;
    }

    // A container's blend applies to its children as one picture: the green
    // child hides the red one before the multiply.
    Scene scene(0x808080, 8, 8);
    auto group = std::make_shared<Sprite>();
    group->addChild(filledRect(0, 0, 8, 8, 0xFF0000));
    group->addChild(filledRect(0, 0, 4, 8, 0x00FF00));
    group->blendMode = BlendMode::MULTIPLY;
    scene.stage->addChild(group);
    // Were the children multiplied one by one, red would leave 0x800000 and green would then turn
    // that black. The expected 0x008000 needs the group flattened first.
    EXPECT_TRUE(near(scene.at(1, 4), 0x008000));
    // The green child is 4 wide, so at x 6 the red one is what the group shows.
    EXPECT_TRUE(near(scene.at(6, 4), 0x800000));
}

// With NORMAL each child is mixed at half strength: white turns to 0xFF8080 under red, then to
// 0x8040BF under blue. With LAYER the opaque blue first hides the red inside the group, and the
// finished picture is mixed once with white, giving 0x8080FF. The two results differ in green and
// blue, so the wrong mode cannot pass.
TEST(Renderer, LayerGroupsAlphaWhileNormalAppliesItPerChild) {
    for (BlendMode mode : {BlendMode::NORMAL, BlendMode::LAYER}) {
        Scene scene(0xFFFFFF, 8, 8);
        auto group = std::make_shared<Sprite>();
        group->addChild(filledRect(0, 0, 8, 8, 0xFF0000));
        group->addChild(filledRect(0, 0, 8, 8, 0x0000FF));
        group->alpha = 0.5;
        group->blendMode = mode;
        scene.stage->addChild(group);
        uint32_t expected = mode == BlendMode::LAYER ? 0x8080FF : 0x8040BF;
        EXPECT_TRUE(near(scene.at(4, 4), expected)) << media::blendModeName(mode);
    }
}

TEST(Renderer, LinearGradientFill) {
    Scene scene(0x000000, 100, 4);
    auto s = std::make_shared<Shape>();
    geom::Matrix box;
    // The gradient is laid out by this matrix, not by the rectangle drawn later; here both span
    // the same 100 by 4 area, so the end colours fall on the first and last columns.
    box.createGradientBox(100, 4);
    s->graphics()->beginGradientFill(Graphics::LINEAR, {0xFF0000, 0x0000FF}, {1, 1}, {0, 255}, &box);
    s->graphics()->drawRect(0, 0, 100, 4);
    s->graphics()->endFill();
    scene.stage->addChild(s);
    // A pixel centre lies half a pixel inside the edge, so even the end columns are slightly
    // mixed: 0.5 / 100 of 255 is a little over 1. The tolerance of 8 leaves room for that and for
    // coarse colour steps.
    EXPECT_TRUE(near(scene.at(0, 2), 0xFF0000, 8));
    EXPECT_TRUE(near(scene.at(99, 2), 0x0000FF, 8));
    Rgb mid = rgb(scene.at(50, 2));
    EXPECT_NEAR(mid.r, 127, 10);
    EXPECT_NEAR(mid.b, 127, 10);
    // Starts above the largest channel value so that the first comparison passes. From then on red
    // may stay level but never rise from left to right. The loop reuses the frame rendered by the
    // last at() call.
    int previous = 256;
    for (int x = 0; x < 100; x += 10) {
        int r = rgb(scene.frame.getPixel32(x, 2)).r;
        EXPECT_LE(r, previous) << x;
        previous = r;
    }
}

// The 20 is the full width of the corner ellipse, so the radius is 10 and the top left arc is
// centred on (14, 14). Pixel (9, 9) is about 6.4 from it and so filled; with a radius of 20 it
// would be cut away.
TEST(Renderer, RoundedRectangleCutsItsCorners) {
    Scene scene(0xFFFFFF, 48, 48);
    auto s = std::make_shared<Shape>();
    s->graphics()->beginFill(0x000000);
    s->graphics()->drawRoundRect(4, 4, 40, 40, 20);
    s->graphics()->endFill();
    scene.stage->addChild(s);
    EXPECT_EQ(scene.at(4, 4), 0xFFFFFFFFu);
    EXPECT_EQ(scene.at(5, 5), 0xFFFFFFFFu);
    // The inner corner of this pixel, (7, 7), is 7 * 1.414 = 9.9 from the arc's centre, just
    // inside the radius of 10. A sliver of black may therefore tint it, hence near instead of an
    // exact match.
    EXPECT_TRUE(near(scene.at(6, 6), 0xFFFFFF, 4));
    // The middles of the left and top sides are straight, so the fill reaches the rectangle's
    // first column and row at full strength.
    EXPECT_EQ(scene.at(4, 24), 0xFF000000u);
    EXPECT_EQ(scene.at(24, 4), 0xFF000000u);
    EXPECT_EQ(scene.at(9, 9), 0xFF000000u);
    EXPECT_EQ(scene.at(43, 43), 0xFFFFFFFFu);
    // The rectangle ends at 4 + 40 = 44, so column 44 is the first one outside.
    EXPECT_EQ(scene.at(44, 24), 0xFFFFFFFFu);
}

TEST(Renderer, CircleFillIsRoundAndAntiAliased) {
    Scene scene(0xFFFFFF, 100, 100);
    auto s = std::make_shared<Shape>();
    s->graphics()->beginFill(0x000000);
    s->graphics()->drawCircle(50, 50, 20);
    s->graphics()->endFill();
    scene.stage->addChild(s);
    EXPECT_EQ(scene.at(50, 50), 0xFF000000u);
    // Distances of the pixel centres from (50, 50) decide these four: 17.5 up is inside the radius
    // of 20 and 22.5 is outside; on the diagonal 12.5 * 1.414 = 17.7 is inside and 15.5 * 1.414 =
    // 21.9 is outside. The last pixel would be filled in a square of the same size, so it proves
    // roundness.
    EXPECT_EQ(scene.frame.getPixel32(50, 32), 0xFF000000u);
    EXPECT_EQ(scene.frame.getPixel32(50, 27), 0xFFFFFFFFu);
    EXPECT_EQ(scene.frame.getPixel32(62, 62), 0xFF000000u);
    EXPECT_EQ(scene.frame.getPixel32(65, 65), 0xFFFFFFFFu);
    // Row 36 cuts the circle at about x 35.2 and 64.8, so a pixel at each end is partly covered
    // and comes out grey. A fill without anti-aliasing would leave the count at 0.
    int partial = 0;
    for (int x = 25; x < 75; ++x) {
        uint32_t p = scene.frame.getPixel32(x, 36) & 0xFFFFFF;
        if (p != 0 && p != 0xFFFFFF) ++partial;
    }
    EXPECT_GE(partial, 2);
}

// A NaN size reaches the arcs' segment count: each such shape draws nothing
// and the rest of the picture as it was (it was a loop of 2^31 points).
TEST(Renderer, CurvesOfANaNSizeDrawNothing) {
    const double nan = std::nan("");
    Scene scene(0xFFFFFF, 20, 20);
    auto s = std::make_shared<Shape>();
    auto g = s->graphics();
    g->lineStyle(3, 0x00FF00);
    g->beginFill(0x000000);
    g->drawCircle(10, 10, nan);
    g->drawCircle(nan, nan, nan);
    g->drawEllipse(2, 2, nan, 8);
    g->drawRoundRect(2, 2, 8, 8, nan, nan);
    g->drawRoundRect(nan, 2, nan, 8, 4);
    g->endFill();
    // A NaN line width on a circle of sound size, outside any fill, is the remaining way for NaN
    // to get into a stroke.
    g->lineStyle(nan, 0x00FF00);
    g->drawCircle(10, 10, 4);
    // Clears the stroke so that the red rectangle is a plain fill. It comes after the NaN shapes
    // in the same graphics, so finding it shows that they did not spoil later drawing.
    g->lineStyle();
    g->beginFill(0xFF0000);
    g->drawRect(0, 0, 4, 4);
    g->endFill();
    scene.stage->addChild(s);
    EXPECT_EQ(scene.at(1, 1), 0xFFFF0000u);
    EXPECT_EQ(scene.frame.getPixel32(15, 15), 0xFFFFFFFFu);
}

// What a script may put in a tile list, a bitmap's transform or a path: each
// number renders clipped or not at all, never as an undefined conversion or a
// loop the number sizes (a sanitizer build sees the conversions).
TEST(Renderer, HugeNumbersInTilesBitmapsAndPathsRenderClipped) {
    // Mixes values at and beyond the limits of a 32-bit int, one near the top of the double range,
    // a plain negative, NaN and both infinities. The loops below put each into one slot at a time
    // and check no pixels: they pass by coming back from render.
    const double numbers[] = {1e9, 2147483647.0, -2147483648.0, 1e300, std::nan(""), -1, INFINITY, -INFINITY};
    auto img = solid(8, 8, 0xFFFF0000u);
    auto sheet = std::make_shared<Tilesheet>(img);
    sheet->addTileRect({0, 0, 8, 8});
    const int allFlags = Tilesheet::TILE_SCALE | Tilesheet::TILE_ROTATION | Tilesheet::TILE_RGB | Tilesheet::TILE_ALPHA;
    for (double n : numbers) {
        SCOPED_TRACE(n);
        for (int flags : {0, allFlags})
            for (int k = 0; k < 8; ++k) {
                std::vector<double> tile(8, 1.0);
                // Slot 2 holds the tile id, and 0 is the one id registered. When k is 2 the next
                // line overwrites it, so the number is tried as an id too.
                tile[2] = 0;
                tile[k] = n;
                Scene scene(0x000000, 16, 16);
                auto s = std::make_shared<Sprite>();
                s->graphics()->drawTiles(sheet, tile, k % 2 == 1, flags);
                scene.stage->addChild(s);
                scene.stage->render(scene.frame);
            }
        for (int k = 0; k < 6; ++k) {
            Scene scene(0x000000, 16, 16);
            auto b = std::make_shared<Bitmap>(img);
            // Pointers to the fields let one loop spoil a single property per round while the
            // other five keep their defaults.
            double* field[] = {&b->x, &b->y, &b->scaleX, &b->scaleY, &b->rotation, &b->alpha};
            *field[k] = n;
            b->smoothing = true;
            scene.stage->addChild(b);
            scene.stage->render(scene.frame);
        }
        for (int k = 0; k < 8; ++k) {
            Scene scene(0x000000, 16, 16);
            auto s = std::make_shared<Shape>();
            // Rounds 0 to 5 spoil one coordinate or size, round 6 spoils the line width, and round
            // 7 keeps ordinary numbers but swaps the plain fill for a bitmap fill.
            double a[6] = {1, 1, 4, 4, 2, 2};
            if (k < 6) a[k] = n;
            auto g = s->graphics();
            g->lineStyle(k == 6 ? n : 2, 0x00FF00);
            if (k == 7) g->beginBitmapFill(img, nullptr, true, true);
            else g->beginFill(0xFF);
            g->drawRoundRect(a[0], a[1], a[2], a[3], a[4], a[5]);
            g->drawCircle(a[0], a[1], a[2]);
            g->moveTo(a[0], a[1]);
            g->lineTo(a[2], a[3]);
            g->curveTo(a[0], a[1], a[4], a[5]);
            g->endFill();
            scene.stage->addChild(s);
            scene.stage->render(scene.frame);
        }
    }
    // A tile at NaN draws nothing and leaves the sprite's other tiles showing.
    Scene scene(0x000000, 16, 16);
    auto s = std::make_shared<Sprite>();
    // Three tiles of x, y and id: the first has a NaN x, the second is sound and covers 4 to 11
    // both ways, the third has a NaN id.
    s->graphics()->drawTiles(sheet, {std::nan(""), 0, 0, 4, 4, 0, 0, 0, std::nan("")}, false, 0);
    scene.stage->addChild(s);
    EXPECT_EQ(scene.at(6, 6), 0xFFFF0000u);
}

TEST(Renderer, LineStyleStrokesOutlineOnly) {
    Scene scene(0xFFFFFF, 100, 100);
    auto s = std::make_shared<Shape>();
    s->graphics()->lineStyle(4, 0x00FF00);
    s->graphics()->drawCircle(50, 50, 20);
    // The stroke straddles the outline, 2 on each side: the circle's box 30..70 grows to 28..72, a
    // size of 44. getRect leaves the stroke out and stays at 40.
    EXPECT_EQ(s->getBounds(s.get()), geom::Rectangle(28, 28, 44, 44));
    EXPECT_EQ(s->getRect(s.get()), geom::Rectangle(30, 30, 40, 40));
    // Called without arguments, lineStyle turns stroking off for what follows; the circle drawn
    // earlier keeps its green line.
    s->graphics()->lineStyle();
    s->graphics()->moveTo(0, 90);
    s->graphics()->lineTo(100, 90);
    scene.stage->addChild(s);
    EXPECT_EQ(scene.at(50, 30), 0xFF00FF00u);
    EXPECT_EQ(scene.frame.getPixel32(70, 50), 0xFF00FF00u);
    // No fill was begun, so the circle's inside shows the background.
    EXPECT_EQ(scene.frame.getPixel32(50, 50), 0xFFFFFFFFu);
    // The line drawn after clearing the style leaves no mark.
    EXPECT_EQ(scene.frame.getPixel32(50, 90), 0xFFFFFFFFu);
}

TEST(Renderer, DrawTilesHonoursEveryFlag) {
    // Tiles: 0 a red 2x2, 1 a white 2x2 centred on its middle, 2 a 4x1 bar
    // half red, half white.
    auto img = solid(4, 3, 0xFFFFFFFF);
    img->fillRect({0, 0, 2, 2}, 0xFFFF0000);
    img->fillRect({0, 2, 2, 1}, 0xFFFF0000);
    auto sheet = std::make_shared<Tilesheet>(img);
    EXPECT_EQ(sheet->addTileRect({0, 0, 2, 2}), 0);
    // The point is the tile's origin, the spot placed at the given x and y and the pivot for scale
    // and rotation. Drawn at (20, 20), this tile covers 19 and 20 both ways; scaled by 2 at (40,
    // 40), it covers 38 to 41.
    EXPECT_EQ(sheet->addTileRect({2, 0, 2, 2}, geom::Point(1, 1)), 1);
    EXPECT_EQ(sheet->addTileRect({0, 2, 4, 1}), 2);
    const double quarter = std::numbers::pi / 2;
    struct Probe {
        int x, y;
        uint32_t expected;
    };
    struct Case {
        const char* name;
        int flags;
        uint32_t background;
        // Each tile is x, y and id, followed by the values its flags ask for in the order scale,
        // rotation, red, green and blue, alpha. Blend flags add no values. The flags thus set how
        // many numbers make up a tile, and a wrong count would shift every tile after it.
        std::vector<double> data;
        std::vector<Probe> probes;
    };
    // Rotation is in radians and clockwise: the 4x1 bar at (50, 10) turns to hang down column 49,
    // rows 10 to 13, red above white. Tints multiply, so they are tried on the white tile, where
    // 1, 0.5, 0 gives 0xFF8000. An unknown id still uses up its three values, which keeps the tile
    // after it in step.
    const Case cases[] = {
        {"plain", 0, 0x000000, {10, 10, 0}, {{10, 10, 0xFF0000}, {11, 11, 0xFF0000}, {12, 12, 0x000000}}},
        {"two tiles in one call", 0, 0x000000, {0, 0, 0, 20, 20, 1}, {{1, 1, 0xFF0000}, {19, 19, 0xFFFFFF}, {21, 21, 0}}},
        {"scale", Tilesheet::TILE_SCALE, 0x000000, {20, 20, 0, 3}, {{20, 20, 0xFF0000}, {25, 25, 0xFF0000}, {26, 26, 0}}},
        {"rotation", Tilesheet::TILE_ROTATION, 0x000000, {50, 10, 2, quarter},
         {{49, 10, 0xFF0000}, {49, 13, 0xFFFFFF}, {51, 10, 0x000000}}},
        {"scale and rotation", Tilesheet::TILE_SCALE | Tilesheet::TILE_ROTATION, 0x000000, {40, 40, 1, 2, quarter},
         {{38, 38, 0xFFFFFF}, {41, 41, 0xFFFFFF}, {42, 42, 0x000000}}},
        {"rgb", Tilesheet::TILE_RGB, 0x000000, {10, 10, 1, 1, 0.5, 0}, {{9, 9, 0xFF8000}}},
        {"alpha", Tilesheet::TILE_ALPHA, 0x000000, {10, 10, 1, 0.5}, {{9, 9, 0x808080}}},
        {"rgb and alpha", Tilesheet::TILE_RGB | Tilesheet::TILE_ALPHA, 0x000000, {10, 10, 1, 0, 0, 1, 0.5},
         {{9, 9, 0x000080}}},
        {"add", Tilesheet::TILE_BLEND_ADD, 0x404040, {10, 10, 0}, {{10, 10, 0xFF4040}}},
        {"multiply", Tilesheet::TILE_BLEND_MULTIPLY, 0x808080, {10, 10, 0}, {{10, 10, 0x800000}}},
        {"screen", Tilesheet::TILE_BLEND_SCREEN, 0x808080, {10, 10, 0}, {{10, 10, 0xFF8080}}},
        {"unknown id skipped", 0, 0x000000, {10, 10, 7, 30, 30, 0}, {{10, 10, 0x000000}, {30, 30, 0xFF0000}}},
    };
    for (const auto& c : cases) {
        Scene scene(c.background, 64, 64);
        auto s = std::make_shared<Sprite>();
        s->graphics()->drawTiles(sheet, c.data, false, c.flags);
        scene.stage->addChild(s);
        // Rendered once per case; the probes then read the same frame.
        scene.stage->render(scene.frame);
        for (const auto& p : c.probes) {
            EXPECT_TRUE(near(scene.frame.getPixel32(p.x, p.y), p.expected)) << c.name << " at " << p.x << "," << p.y;
        }
    }
}

// Two 8x8 tiles side by side fill 16x8 in the sprite's space. Doubling the height and moving to
// (10, 20) gives 16x16, so the last covered pixel is (25, 35) and its neighbours at x 26 and y 36
// stay black.
TEST(Renderer, DrawTilesFollowsTheSpriteTransformAndBounds) {
    auto sheet = std::make_shared<Tilesheet>(solid(8, 8, 0xFF0000FF));
    sheet->addTileRect({0, 0, 8, 8});
    Scene scene(0x000000, 64, 64);
    auto s = std::make_shared<Sprite>();
    sheet->drawTiles(*s->graphics(), {0, 0, 0, 8, 0, 0});
    s->x = 10;
    s->y = 20;
    s->scaleY = 2;
    scene.stage->addChild(s);
    EXPECT_EQ(s->getBounds(scene.stage.get()), geom::Rectangle(10, 20, 16, 16));
    EXPECT_EQ(scene.at(25, 35), 0xFF0000FFu);
    EXPECT_EQ(scene.at(26, 35), 0xFF000000u);
    EXPECT_EQ(scene.at(10, 36), 0xFF000000u);
}

TEST(Renderer, ScrollRectClipsAndShiftsChildren) {
    Scene scene(0xFFFFFF, 64, 64);
    auto view = std::make_shared<Sprite>();
    // The window's corner (10, 10) is shown at the view's own position (5, 5), so content moves by
    // -5 and is visible from 5 to 24. The blue square at 12 therefore appears at 7.
    view->scrollRect = geom::Rectangle(10, 10, 20, 20);
    view->x = 5;
    view->y = 5;
    view->addChild(filledRect(0, 0, 100, 100, 0xFF0000));
    view->addChild(filledRect(12, 12, 2, 2, 0x0000FF));
    scene.stage->addChild(view);
    EXPECT_EQ(scene.at(5, 5), 0xFFFF0000u);
    EXPECT_EQ(scene.at(4, 4), 0xFFFFFFFFu);
    EXPECT_EQ(scene.at(24, 24), 0xFFFF0000u);
    EXPECT_EQ(scene.at(25, 25), 0xFFFFFFFFu);
    EXPECT_EQ(scene.at(7, 7), 0xFF0000FFu);
    // A nested scroll window can only shrink the visible area.
    auto inner = std::make_shared<Sprite>();
    // Inside the view this larger window reaches from -5 to 95 on screen. Pixel (40, 40) is within
    // it but outside the parent's window, so it must stay white.
    inner->scrollRect = geom::Rectangle(0, 0, 100, 100);
    inner->addChild(filledRect(0, 0, 100, 100, 0x00FF00));
    view->addChild(inner);
    EXPECT_EQ(scene.at(40, 40), 0xFFFFFFFFu);
    EXPECT_EQ(scene.at(20, 20), 0xFF00FF00u);
}

TEST(Renderer, ColourTransformsCombineDownTheTree) {
    Scene scene(0x000000, 8, 8);
    auto parent = std::make_shared<Sprite>();
    auto bmp = std::make_shared<Bitmap>(solid(8, 8, 0xFFFFFFFF));
    parent->addChild(bmp);
    scene.stage->addChild(parent);
    // Multipliers come first, then offsets, each in red, green, blue, alpha order. White becomes
    // 255 * 0.5 = 0x80, 0xFF, and 0 + 100 = 0x64.
    bmp->colorTransform = geom::ColorTransform(0.5, 1, 0, 1, 0, 0, 100, 0);
    EXPECT_TRUE(near(scene.at(2, 2), 0x80FF64));
    // The parent works on the child's result: 0x80 and 0xFF are halved to 0x40 and 0x80, while the
    // blue from the child's offset passes through at 0x64.
    parent->colorTransform = geom::ColorTransform(0.5, 0.5, 1, 1);
    EXPECT_TRUE(near(scene.at(2, 2), 0x408064));
}

TEST(Renderer, BitmapDataDrawIgnoresTheSourceOwnTransform) {
    auto s = filledRect(0, 0, 4, 4, 0x00FF00);
    // Far outside the 8x8 target: if draw used the shape's own position, nothing would land. With
    // the matrix alone the square covers 2 to 5 both ways, and pixels around it keep their
    // transparent 0.
    s->x = 50;
    s->alpha = 1;
    BitmapData target(8, 8, true, 0);
    geom::Matrix m;
    m.translate(2, 2);
    target.draw(*s, &m);
    EXPECT_EQ(target.getPixel32(2, 2), 0xFF00FF00u);
    EXPECT_EQ(target.getPixel32(5, 5), 0xFF00FF00u);
    EXPECT_EQ(target.getPixel32(1, 1), 0u);
    EXPECT_EQ(target.getPixel32(6, 6), 0u);
}

TEST(Renderer, StageRendersIntoANewFrameAfterResize) {
    auto stage = Stage::create(8, 8);
    stage->color = 0x00FF00;
    stage->addChild(filledRect(0, 0, 2, 2, 0xFF0000));
    {
        // The first frame is destroyed before the second render, so the stage must not depend on a
        // frame it was given earlier.
        BitmapData first(8, 8, true, 0);
        stage->render(first);
        EXPECT_EQ(first.getPixel32(1, 1), 0xFFFF0000u);
    }
    BitmapData second(16, 12, true, 0);
    stage->render(second);
    EXPECT_EQ(second.getPixel32(1, 1), 0xFFFF0000u);
    // Outside the 8x8 the stage was created with, yet painted with its background: the frame
    // passed in sets the area to fill.
    EXPECT_EQ(second.getPixel32(15, 11), 0xFF00FF00u);
}
