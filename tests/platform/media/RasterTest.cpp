/*
 * Draws small bitmaps, rectangles and paths into BitmapData targets through Raster, then reads the
 * pixels back and compares them with values worked out by hand, by blendPixel or by a sampler
 * written in doubles. Raster draws into the bitmap it is constructed with, so the checks read that
 * bitmap directly. The tests build their own bitmaps and share only the colour constants, quad()
 * and the comparison helpers. Colours that should pass through unchanged are compared exactly;
 * where coverage, blending or interpolation rounds, a small tolerance is allowed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <random>

#include "platform/media/BitmapData.h"
#include "platform/media/Raster.h"

using platform::geom::ColorTransform;
using platform::geom::Matrix;
using platform::geom::Rectangle;
using namespace platform::media;

namespace {

// Pixels are 32-bit ARGB with alpha in the top byte. These four are opaque, so premultiplying does
// not alter them and they can be compared exactly after a draw.
constexpr uint32_t RED = 0xFFFF0000;
constexpr uint32_t GREEN = 0xFF00FF00;
constexpr uint32_t BLUE = 0xFF0000FF;
constexpr uint32_t WHITE = 0xFFFFFFFF;

// A 2 x 2 image: red green / blue white.
BitmapData quad() {
    // Four different colours, so a pixel that lands in the wrong place, or a swapped axis, shows
    // up as a wrong colour.
    BitmapData b(2, 2, true, 0);
    b.setPixel32(0, 0, RED);
    b.setPixel32(1, 0, GREEN);
    b.setPixel32(0, 1, BLUE);
    b.setPixel32(1, 1, WHITE);
    return b;
}

// Shift 24 gives alpha, 16 red, 8 green and 0 blue. The result is signed so that two channels can
// be subtracted in either order before taking the absolute value.
int channel(uint32_t p, int shift) { return int((p >> shift) & 0xFF); }

// Compares channel by channel, because a difference of whole pixels means nothing: 0xFF80007F and
// 0xFF7F0080 are 65535 apart as numbers, yet only one step apart in red and in blue.
void expectNear(uint32_t actual, uint32_t expected, int tolerance, const char* what = "") {
    for (int shift : {24, 16, 8, 0})
        EXPECT_LE(std::abs(channel(actual, shift) - channel(expected, shift)), tolerance)
            << what << std::hex << " actual 0x" << actual << " expected 0x" << expected;
}

}  // namespace

TEST(RasterTest, RotatedBitmapWithoutSmoothingMovesEachPixel) {
    BitmapData src = quad();
    BitmapData dst(2, 2, true, 0);
    Matrix m;
    m.rotate(M_PI / 2);  // (x, y) -> (-y, x), then shifted back into view
    m.translate(2, 0);
    Raster(dst).drawBitmap(src, nullptr, m, false, RasterOptions());
    // Follow the pixel centres: RED at (0.5, 0.5) turns to (-0.5, 0.5) and shifts to (1.5, 0.5),
    // which is pixel (1, 0). BLUE at (0.5, 1.5) goes to (-1.5, 0.5), then (0.5, 0.5), pixel (0,
    // 0).
    EXPECT_EQ(dst.getPixel32(1, 0), RED);
    EXPECT_EQ(dst.getPixel32(1, 1), GREEN);
    EXPECT_EQ(dst.getPixel32(0, 0), BLUE);
    EXPECT_EQ(dst.getPixel32(0, 1), WHITE);
}

TEST(RasterTest, ScaledBitmapNearestAndBilinear) {
    BitmapData src = quad();
    BitmapData dst(4, 4, true, 0);
    Matrix m(2, 0, 0, 2, 0, 0);
    Raster(dst).drawBitmap(src, nullptr, m, false, RasterOptions());
    // At twice the size each source pixel fills a 2 x 2 block. Target (1, 1) has its centre at 1.5
    // / 2 = 0.75, still source pixel 0, while column 2 maps to 1.25 and reads pixel 1.
    EXPECT_EQ(dst.getPixel32(1, 1), RED);
    EXPECT_EQ(dst.getPixel32(2, 1), GREEN);
    EXPECT_EQ(dst.getPixel32(1, 2), BLUE);
    EXPECT_EQ(dst.getPixel32(3, 3), WHITE);

    // Black to white across two pixels, stretched to eight: a ramp clamped at both ends.
    BitmapData ramp(2, 1, true, 0xFF000000);
    ramp.setPixel32(1, 0, WHITE);
    BitmapData wide(8, 1, true, 0);
    Raster(wide).drawBitmap(ramp, nullptr, Matrix(4, 0, 0, 1, 0, 0), true, RasterOptions());
    // Target x samples the source at (x + 0.5) / 4 - 0.5, counted from the first pixel's centre.
    // For x = 2 that is 0.125, and 0.125 * 255 is about 32; x = 0 gives -0.375 and x = 6 gives
    // 1.125, which clamp to black and white.
    const int expected[] = {0, 0, 32, 96, 160, 224, 255, 255};
    for (int x = 0; x < 8; ++x) {
        EXPECT_NEAR(channel(wide.getPixel32(x, 0), 16), expected[x], 1) << x;
        EXPECT_EQ(wide.getPixel32(x, 0) >> 24, 0xFFu) << x;
    }
}

TEST(RasterTest, SmoothingStaysInsideTheSourceRectangle) {
    // Two tiles side by side; drawing the left one magnified must not pick up the right one.
    BitmapData sheet(4, 2, true, RED);
    sheet.fillRect(Rectangle(2, 0, 2, 2), BLUE);
    BitmapData dst(12, 12, true, 0);
    Rectangle left(0, 0, 2, 2);
    Matrix m(3, 0, 0, 3, 3, 3);
    // The turn is about the origin, after the scale and shift. The square still fits the target,
    // with corners from about 0.2 to 7.7 across and 3.8 to 11.3 down, so no drawn pixel is lost to
    // the target's edge and the count below holds.
    m.rotate(0.3);
    Raster(dst).drawBitmap(sheet, &left, m, true, RasterOptions());
    int drawn = 0;
    for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < 12; ++x) {
            uint32_t p = dst.getPixel32(x, y);
            // Untouched pixels are still 0. A drawn pixel has to be exactly RED, so even a slight
            // mix with the neighbouring tile fails.
            if (p == 0) continue;
            ++drawn;
            EXPECT_EQ(p, RED) << x << "," << y;
        }
    }
    // A 6 x 6 area rotated: about 36 pixel centres fall inside.
    EXPECT_NEAR(drawn, 36, 4);
}

TEST(RasterTest, RotatedSmoothedBitmapKeepsInteriorColourAndAlpha) {
    BitmapData src(16, 16, true, 0x80336699);
    BitmapData dst(32, 32, true, 0);
    Matrix m;
    // The source's centre goes to the origin, is turned there, and moves to the target's centre.
    // The target's corner pixels are about 22 pixels from that centre and the source's corners
    // only about 11.3, so they stay empty at whatever angle is used.
    m.translate(-8, -8);
    m.rotate(0.7);
    m.translate(16, 16);
    Raster(dst).drawBitmap(src, nullptr, m, true, RasterOptions());
    // Sampling works on premultiplied colour, so a translucent colour may move by one step.
    expectNear(dst.getPixel32(16, 16), 0x80336699u, 1);
    EXPECT_EQ(dst.getPixel32(0, 0), 0u);
    EXPECT_EQ(dst.getPixel32(31, 31), 0u);
}

TEST(RasterTest, AlphaBlendingOverBackground) {
    struct Case {
        const char* what;
        uint32_t src;
        uint32_t background;
        double alpha;
        uint32_t expected;
    };
    // The expected colours are straight, not premultiplied. For half red over half blue, alpha is
    // 128 + 128 * 127 / 255, about 191 (0xBF); red is 128 of that 191.7, or 170 (0xAA), and blue
    // the remaining 85 (0x55).
    const Case cases[] = {
        {"half red over blue", 0x80FF0000, BLUE, 1, 0xFF80007F},
        {"red at half alpha over blue", RED, BLUE, 0.5, 0xFF7F0080},
        {"half red onto nothing keeps straight colour", 0x80FF0000, 0, 1, 0x80FF0000},
        {"half red over half blue", 0x80FF0000, 0x800000FF, 1, 0xBFAA0055},
        {"transparent source leaves background", 0x00FF0000, BLUE, 1, BLUE},
    };
    for (const Case& c : cases) {
        for (bool smoothing : {false, true}) {
            BitmapData src(3, 3, true, c.src);
            BitmapData dst(5, 5, true, c.background);
            RasterOptions o;
            o.alpha = c.alpha;
            // The 3 x 3 source covers pixels 1 to 3 each way, so (2, 2) is its middle, where
            // smoothing sees one colour only, and the corners (0, 0) and (4, 4) must keep the
            // background.
            Raster(dst).drawBitmap(src, nullptr, Matrix(1, 0, 0, 1, 1, 1), smoothing, o);
            expectNear(dst.getPixel32(2, 2), c.expected, 1, c.what);
            EXPECT_EQ(dst.getPixel32(0, 0), c.background) << c.what;
            EXPECT_EQ(dst.getPixel32(4, 4), c.background) << c.what;
        }
    }
}

TEST(RasterTest, TranslationRoundsToPixelCentresAndClips) {
    BitmapData src = quad();
    BitmapData dst(3, 3, true, 0);
    // tx 0.6: the pixel centre at 1.5 reads source x 0.9.
    Raster(dst).drawBitmap(src, nullptr, Matrix(1, 0, 0, 1, 0.6, -1), false, RasterOptions());
    // The shift of -1 down puts source row 1, BLUE and WHITE, on target row 0. Pixel 0 has its
    // centre at 0.5 - 0.6 = -0.1, left of the source, and stays empty; row 1 would read source y
    // 2.5, below it.
    EXPECT_EQ(dst.getPixel32(1, 0), BLUE);
    EXPECT_EQ(dst.getPixel32(2, 0), WHITE);
    EXPECT_EQ(dst.getPixel32(0, 0), 0u);
    EXPECT_EQ(dst.getPixel32(1, 1), 0u);
    BitmapData clipped(4, 4, true, 0);
    // One column wide and running past the bottom of the target, so the clip has to be cut to the
    // bitmap as well. Of the 2 x 2 source only pixel (1, 1) lies inside it.
    Rectangle clip(1, 1, 1, 5);
    RasterOptions o;
    o.clip = &clip;
    Raster(clipped).drawBitmap(src, nullptr, Matrix(), false, o);
    EXPECT_EQ(clipped.getPixel32(1, 1), WHITE);
    EXPECT_EQ(clipped.getPixel32(0, 0), 0u);
    EXPECT_EQ(clipped.getPixel32(1, 0), 0u);
}

TEST(RasterTest, ColorTransformAndBlendModeInTheBitmapPath) {
    BitmapData src(2, 2, true, WHITE);
    BitmapData dst(2, 2, true, 0xFF808080);
    // Multipliers for red, green, blue and alpha: white loses its red and becomes opaque cyan,
    // which hides the grey below.
    ColorTransform noRed(0, 1, 1, 1);
    RasterOptions o;
    o.colorTransform = &noRed;
    Raster(dst).drawBitmap(src, nullptr, Matrix(), false, o);
    EXPECT_EQ(dst.getPixel32(0, 0), 0xFF00FFFFu);

    BitmapData bg(2, 2, true, 0xFF408080);
    RasterOptions mul;
    mul.blend = BlendMode::MULTIPLY;
    BitmapData tint(2, 2, true, 0xFFC04000);
    Raster(bg).drawBitmap(tint, nullptr, Matrix(), false, mul);
    // The expected value comes from blendPixel itself, with the source before the background. This
    // checks that the bitmap path passes the mode and both colours through correctly, not the
    // multiply arithmetic.
    EXPECT_EQ(bg.getPixel32(1, 1), blendPixel(BlendMode::MULTIPLY, 0xFFC04000, 0xFF408080));

    BitmapData erased(2, 2, true, BLUE);
    RasterOptions erase;
    erase.blend = BlendMode::ERASE;
    BitmapData stamp(1, 1, true, 0xFF000000);
    // The one-pixel stamp lands on (1, 0). Only its alpha matters for erasing: it is opaque, so
    // that pixel's alpha drops to 0 while its neighbour keeps its colour.
    Raster(erased).drawBitmap(stamp, nullptr, Matrix(1, 0, 0, 1, 1, 0), false, erase);
    EXPECT_EQ(erased.getPixel32(1, 0) >> 24, 0u);
    EXPECT_EQ(erased.getPixel32(0, 0), BLUE);
}

TEST(RasterTest, PolygonEdgesAreAntiAliasedByArea) {
    BitmapData row(4, 1, true, 0);
    RasterPath path;
    path.addRect(-10, 0, 12.5, 1);  // starts far left of the bitmap
    Raster(row).fillPath(path, Paint::solid(0xFF000000), Winding::NON_ZERO, RasterOptions());
    EXPECT_EQ(row.getPixel32(0, 0), 0xFF000000u);
    EXPECT_EQ(row.getPixel32(1, 0), 0xFF000000u);
    // The rectangle ends at -10 + 12.5 = 2.5, so pixel 2 is half covered and gets alpha near 128.
    // The part left of the bitmap must still count towards the coverage of pixels 0 and 1.
    EXPECT_NEAR(int(row.getPixel32(2, 0) >> 24), 128, 1);
    EXPECT_EQ(row.getPixel32(3, 0), 0u);

    // A right triangle cut along a pixel diagonal: half coverage on the diagonal.
    BitmapData tri(4, 4, true, 0);
    RasterPath t;
    t.moveTo(0, 0);
    t.lineTo(4, 0);
    // The path is left open; the fill has to join the last point back to the first.
    t.lineTo(0, 4);
    Raster(tri).fillPath(t, Paint::solid(0xFF000000), Winding::NON_ZERO, RasterOptions());
    double area = 0;
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            int a = int(tri.getPixel32(x, y) >> 24);
            area += a / 255.0;
            int expected = x + y < 3 ? 255 : x + y == 3 ? 128 : 0;
            EXPECT_NEAR(a, expected, 1) << x << "," << y;
        }
    }
    // Six pixels are full and four on the diagonal are half covered: 6 + 4 * 0.5 = 8, the area of
    // the triangle. The sum catches small errors that the tolerance on single pixels would let
    // through if they leaned one way.
    EXPECT_NEAR(area, 8, 0.05);
}

TEST(RasterTest, WindingRulesAndAliasedFill) {
    // Two nested squares wound the same way.
    RasterPath p;
    p.addRect(0, 0, 6, 6);
    p.addRect(2, 2, 2, 2);
    BitmapData nonZero(6, 6, true, 0);
    Raster(nonZero).fillPath(p, Paint::solid(RED), Winding::NON_ZERO, RasterOptions());
    // The inner square has winding number 2: not zero, so it is filled here, but even, so it
    // becomes a hole under EVEN_ODD. Pixel (1, 1) lies in the outer square only and is filled by
    // that rule too.
    EXPECT_EQ(nonZero.getPixel32(3, 3), RED);
    BitmapData evenOdd(6, 6, true, 0);
    Raster(evenOdd).fillPath(p, Paint::solid(RED), Winding::EVEN_ODD, RasterOptions());
    EXPECT_EQ(evenOdd.getPixel32(3, 3), 0u);
    EXPECT_EQ(evenOdd.getPixel32(1, 1), RED);

    BitmapData hard(4, 1, true, 0);
    RasterPath r;
    r.addRect(0.4, 0, 2.2, 1);  // covers 60 %, 100 %, 60 % ... of pixels 0, 1, 2
    // The last argument turns anti-aliasing off, so the pixels must be full RED or empty, with no
    // partial alpha. The rectangle spans 0.4 to 2.6 and holds the centres 0.5, 1.5 and 2.5, but
    // not 3.5.
    Raster(hard).fillPath(r, Paint::solid(RED), Winding::NON_ZERO, RasterOptions(), false);
    EXPECT_EQ(hard.getPixel32(0, 0), RED);
    EXPECT_EQ(hard.getPixel32(2, 0), RED);
    EXPECT_EQ(hard.getPixel32(3, 0), 0u);
}

TEST(RasterTest, FillsRespectClipAndGlobalAlpha) {
    BitmapData dst(4, 4, true, 0xFF000000);
    Rectangle clip(1, 1, 2, 2);
    RasterOptions o;
    o.clip = &clip;
    o.alpha = 0.5;
    Raster(dst).fillRect(Rectangle(0, 0, 4, 4), WHITE, o);
    EXPECT_EQ(dst.getPixel32(0, 0), 0xFF000000u);
    EXPECT_EQ(dst.getPixel32(3, 3), 0xFF000000u);
    // White at half alpha over black gives mid grey, and alpha stays at 255 because the background
    // is opaque.
    expectNear(dst.getPixel32(1, 2), 0xFF808080, 1);
    // A fractional rectangle goes through the coverage path.
    BitmapData soft(2, 1, true, 0);
    Raster(soft).fillRect(Rectangle(0, 0, 1.5, 1), RED, RasterOptions());
    EXPECT_EQ(soft.getPixel32(0, 0), RED);
    EXPECT_NEAR(int(soft.getPixel32(1, 0) >> 24), 128, 1);
}

TEST(RasterTest, LinearGradientRunsAcrossItsBoxAndPads) {
    BitmapData dst(300, 1, true, 0);
    Paint paint;
    paint.kind = Paint::Kind::LINEAR_GRADIENT;
    paint.colors = {0xFF000000, 0xFFFFFFFF};
    paint.ratios = {0, 255};
    // The gradient runs from x = 20 to 276, so the grey level at x is about x - 20, as the loop
    // below checks. Outside that range the end colours continue.
    paint.matrix.createGradientBox(256, 1, 0, 20, 0);
    RasterPath path;
    path.addRect(0, 0, 300, 1);
    Raster(dst).fillPath(path, paint, Winding::NON_ZERO, RasterOptions());
    EXPECT_EQ(dst.getPixel32(0, 0), 0xFF000000u);      // padded before the box
    EXPECT_EQ(dst.getPixel32(299, 0), 0xFFFFFFFFu);    // and after it
    for (int x = 20; x < 276; x += 17) {
        int v = channel(dst.getPixel32(x, 0), 16);
        EXPECT_NEAR(v, x - 20, 2) << x;
    }
    // A vertical gradient through a half-transparent middle stop.
    BitmapData col(1, 256, true, 0);
    // Each colour has its ratio at the same index, on a scale of 0 to 255. Row 64 lies halfway to
    // the transparent stop at 128, so its alpha is about 128.
    paint.colors = {RED, 0x000000FF, BLUE};
    paint.ratios = {0, 128, 255};
    paint.matrix.createGradientBox(1, 256, M_PI / 2, 0, 0);
    RasterPath colPath;
    colPath.addRect(0, 0, 1, 256);
    Raster(col).fillPath(colPath, paint, Winding::NON_ZERO, RasterOptions());
    EXPECT_EQ(col.getPixel32(0, 0), RED);
    EXPECT_NEAR(int(col.getPixel32(0, 64) >> 24), 128, 3);
    EXPECT_EQ(col.getPixel32(0, 255), BLUE);
}

TEST(RasterTest, BitmapPatternRepeatsThroughItsMatrix) {
    BitmapData pattern(2, 1, true, RED);
    pattern.setPixel32(1, 0, BLUE);
    Paint paint;
    paint.kind = Paint::Kind::BITMAP;
    // The paint is given the pattern's address, so the pattern has to outlive the fills that use
    // it.
    paint.bitmap = &pattern;
    // The matrix maps pattern to target: each pattern pixel becomes two wide, and the pair repeats
    // after four target pixels.
    paint.matrix = Matrix(2, 0, 0, 1, 0, 0);
    RasterPath path;
    path.addRect(0, 0, 8, 1);
    BitmapData dst(8, 1, true, 0);
    Raster(dst).fillPath(path, paint, Winding::NON_ZERO, RasterOptions());
    const uint32_t expected[] = {RED, RED, BLUE, BLUE, RED, RED, BLUE, BLUE};
    for (int x = 0; x < 8; ++x) EXPECT_EQ(dst.getPixel32(x, 0), expected[x]) << x;
    // Without repeat the edge pixels extend.
    paint.repeat = false;
    paint.matrix = Matrix();
    BitmapData clamp(8, 1, true, 0);
    Raster(clamp).fillPath(path, paint, Winding::NON_ZERO, RasterOptions());
    EXPECT_EQ(clamp.getPixel32(7, 0), BLUE);
}

TEST(RasterTest, DegenerateInputDrawsNothing) {
    BitmapData dst(4, 4, true, 0);
    BitmapData src(2, 2, true, RED);
    Raster r(dst);
    // These draws share one target, which is checked once at the end. A matrix of zeros has no
    // inverse, so there is no way back from target to source.
    r.drawBitmap(src, nullptr, Matrix(0, 0, 0, 0, 1, 1), true, RasterOptions());
    r.drawBitmap(src, nullptr, Matrix(NAN, 0, 0, 1, 0, 0), false, RasterOptions());
    // The numbers are finite but far beyond the range of an int, so they must be limited before
    // they are converted to pixel positions.
    r.fillRect(Rectangle(1e300, 0, 1e300, 4), RED, RasterOptions());
    r.fillRect(Rectangle(NAN, 0, 2, 2), RED, RasterOptions());
    Rectangle outside(5, 5, 2, 2);
    r.drawBitmap(src, &outside, Matrix(), false, RasterOptions());
    RasterPath path;
    path.moveTo(1, 1);
    path.lineTo(INFINITY, 2);
    // One infinite point is enough to drop the whole path, although its other points lie inside
    // the target.
    path.lineTo(1, 3);
    r.fillPath(path, Paint::solid(RED), Winding::NON_ZERO, RasterOptions());
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(dst.getPixel32(x, y), 0u);
}

namespace {

// Bilinear sample of an opaque image in doubles, clamped at its edges.
uint32_t referenceSample(const BitmapData& img, double u, double v) {
    // Pixel centres lie at halves, so half a pixel is taken off before splitting into index and
    // fraction. For u = 3.25 this leaves 2.75: pixel 2 with weight 0.25 and pixel 3 with 0.75.
    // Floor matters near the left edge: u = 0.2 gives index -1 and fraction 0.7, where truncation
    // would give a negative weight.
    double fu = u - 0.5;
    double fv = v - 0.5;
    int x0 = int(std::floor(fu));
    int y0 = int(std::floor(fv));
    double fx = fu - x0;
    double fy = fv - y0;
    auto at = [&](int x, int y, int shift) {
        x = std::clamp(x, 0, img.width() - 1);
        y = std::clamp(y, 0, img.height() - 1);
        return double(channel(img.getPixel32(x, y), shift));
    };
    // Alpha is fixed at 255, which is right only for opaque images such as the one used below.
    uint32_t out = 0xFF000000;
    for (int shift : {16, 8, 0}) {
        double top = at(x0, y0, shift) * (1 - fx) + at(x0 + 1, y0, shift) * fx;
        double bottom = at(x0, y0 + 1, shift) * (1 - fx) + at(x0 + 1, y0 + 1, shift) * fx;
        out |= uint32_t(std::lround(top * (1 - fy) + bottom * fy)) << shift;
    }
    return out;
}

}  // namespace

TEST(RasterTest, SmoothedDrawMatchesReferenceSampling) {
    BitmapData img(12, 12, true, 0);
    std::mt19937 rng(3);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x) img.setPixel32(x, y, 0xFF000000u | (rng() & 0xFFFFFF));
    Matrix rotated(1.7, 0, 0, 1.3, 0, 0);
    rotated.rotate(0.4);
    rotated.translate(9.3, 2.6);
    // The second matrix neither turns nor scales, but its fractional shift still needs
    // interpolation.
    const Matrix cases[] = {rotated, Matrix(1, 0, 0, 1, 3.25, 4.75)};
    for (const Matrix& m : cases) {
        BitmapData dst(40, 40, true, 0);
        Raster(dst).drawBitmap(img, nullptr, m, true, RasterOptions());
        Matrix inv = m;
        inv.invert();
        int checked = 0;
        for (int y = 0; y < 40; ++y) {
            for (int x = 0; x < 40; ++x) {
                // The inverse matrix takes the target pixel's centre back to source coordinates,
                // the form referenceSample expects.
                auto c = inv.transformPoint({x + 0.5, y + 0.5});
                // Skip centres within a hair of the image edge, where rounding decides.
                bool inside = c.x > 0.01 && c.y > 0.01 && c.x < 11.99 && c.y < 11.99;
                bool outside = c.x < -0.01 || c.y < -0.01 || c.x > 12.01 || c.y > 12.01;
                if (outside) {
                    EXPECT_EQ(dst.getPixel32(x, y), 0u) << x << "," << y;
                }
                if (!inside) continue;
                ++checked;
                expectNear(dst.getPixel32(x, y), referenceSample(img, c.x, c.y), 2);
            }
        }
        // Guards against a loop that compares nothing. The smaller picture, the shifted one, has
        // 12 x 12 = 144 centres inside.
        EXPECT_GT(checked, 100);
    }
}
