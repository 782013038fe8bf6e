// Turned, scaled and mirrored bitmaps through the fast loops must give the
// picture the plain per-pixel drawing gives: the same pixels at the edges and
// the same colours, bit for bit. The plain drawing is kept here, whole, as the
// reference; random cases cover every sampling, alpha, colour transform,
// blend, clip and a table of angles.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "platform/geom/ColorTransform.h"
#include "platform/media/BitmapData.h"
#include "platform/media/BlendMode.h"
#include "platform/media/Raster.h"
#include "platform/media/raster/PixelOps.h"

using platform::geom::ColorTransform;
using platform::geom::Matrix;
using platform::geom::Rectangle;
using namespace platform::media;

namespace turned_reference {

int64_t roundHalfAway(double x) {
    // The cast drops the fraction towards zero, and the two comparisons then move one step
    // outwards when needed: 2.5 becomes 3 and -2.5 becomes -3. The value has to fit in 64 bits.
    auto t = static_cast<int64_t>(x);
    double f = x - static_cast<double>(t);
    return t + int64_t(f >= 0.5) - int64_t(f <= -0.5);
}

// The pixels [lo, hi) whose centres c satisfy min <= a * c + b < max.
void solveSpan(double a, double b, double min, double max, int& lo, int& hi) {
    // With no change along the row, the row is either wholly inside or wholly outside; the second
    // case empties the span by setting hi to lo.
    if (a == 0) {
        if (!(b >= min && b < max)) hi = lo;
        return;
    }
    // Pixel i has its centre at i + 0.5, hence the half taken off. With a = 0.5, b = 0 and limits
    // 0 and 2, p is -0.5 and q is 3.5, giving pixels 0 to 3.
    double p = (min - b) / a - 0.5;
    double q = (max - b) / a - 0.5;
    // When a is negative the limits swap sides: max bounds the start and, being excluded, needs
    // floor + 1, while min is included at the end. With a = -1, b = 4 and limits 0 and 4, the span
    // is again pixels 0 to 3.
    double from = a > 0 ? std::ceil(p) : std::floor(q) + 1;
    double to = a > 0 ? std::ceil(q) : std::floor(p) + 1;
    // The bounds are limited to 1e9 either way before the conversion, as a tiny a can push them
    // out of int range. lo only grows and hi only shrinks, so successive calls intersect their
    // spans.
    lo = std::max(lo, int(std::min(std::max(from, -1e9), 1e9)));
    hi = std::min(hi, int(std::min(std::max(to, -1e9), 1e9)));
}

// A window onto premultiplied pixels owned by the bitmap, which must stay alive meanwhile. The
// part drawn is x0 to x1 and y0 to y1, ends excluded, and it must not be empty, or the clamps in
// at() would have crossed limits. Reads clamp to this part rather than to the whole image, so
// neighbours outside it never bleed in.
struct Source {
    const uint32_t* px;  // premultiplied
    int stride, x0, y0, x1, y1;

    uint32_t at(int x, int y) const {
        return px[size_t(std::clamp(y, y0, y1 - 1)) * size_t(stride) + size_t(std::clamp(x, x0, x1 - 1))];
    }
    // Positions are 16.16 fixed point. The shift rounds down for negative values too, so a
    // position just left of 0 becomes -1 and is clamped to the edge.
    uint32_t nearest(int64_t u, int64_t v) const { return at(int(u >> 16), int(v >> 16)); }
    uint32_t bilinear(int64_t u, int64_t v) const {
        // 32768 is half a pixel in 16.16, which makes the index count from pixel centres.
        int64_t uu = u - 32768, vv = v - 32768;
        int ix = int(uu >> 16), iy = int(vv >> 16);
        uint32_t fx = uint32_t((uu >> 8) & 0xFF), fy = uint32_t((vv >> 8) & 0xFF);
        uint32_t p00 = at(ix, iy), p01 = at(ix + 1, iy), p10 = at(ix, iy + 1), p11 = at(ix + 1, iy + 1);
        // Only a shortcut: the weights add up to 256, so four equal pixels would come out
        // unchanged anyway.
        if (p00 == p01 && p00 == p10 && p00 == p11) return p00;
        uint32_t w00 = ((256 - fx) * (256 - fy)) >> 8;
        uint32_t w01 = (fx * (256 - fy)) >> 8;
        uint32_t w10 = ((256 - fx) * fy) >> 8;
        // The other three weights are cut down to whole numbers and the last takes what is left,
        // so the sum is exactly 256 and flat colours do not darken. With fx = fy = 1 the weights
        // are 254, 0, 0 and 2.
        uint32_t w11 = 256 - w00 - w01 - w10;
        uint32_t out = 0;
        for (int s = 0; s < 32; s += 8) {
            uint32_t c = ((p00 >> s) & 0xFF) * w00 + ((p01 >> s) & 0xFF) * w01 + ((p10 >> s) & 0xFF) * w10 +
                         ((p11 >> s) & 0xFF) * w11 + 128;
            out |= ((c >> 8) & 0xFF) << s;
        }
        return out;
    }
    // Where all four neighbours are inside: down first, rounded, then across.
    uint32_t interior(int64_t u, int64_t v) const {
        // Rounding twice can give other values than bilinear(). With fx = fy = 1 and a channel
        // that is 255 in the lower right pixel and 0 in the others, bilinear() gives 2, while here
        // the column gives 1 and the result is 0. A bit-for-bit comparison therefore depends on
        // choosing the right one of the two for each pixel.
        int64_t uu = u - 32768, vv = v - 32768;
        int ix = int(uu >> 16), iy = int(vv >> 16);
        uint32_t fx = uint32_t((uu >> 8) & 0xFF), fy = uint32_t((vv >> 8) & 0xFF);
        uint32_t out = 0;
        for (int s = 0; s < 32; s += 8) {
            auto down = [&](int x) {
                return (((at(x, iy) >> s) & 0xFF) * (256 - fy) + ((at(x, iy + 1) >> s) & 0xFF) * fy + 128) >> 8;
            };
            uint32_t c = (down(ix) * (256 - fx) + down(ix + 1) * fx + 128) >> 8;
            // No mask is needed: the weights add up to 256, so c cannot exceed 255 and does not
            // spill into the next channel.
            out |= c << s;
        }
        return out;
    }
};

void put(uint32_t& d, uint32_t sp, uint32_t alpha256, const RasterOptions& options, const ColorTransform* ct,
         bool keepOpaque) {
    BlendMode mode = options.blend;
    bool normal = mode == BlendMode::NORMAL || mode == BlendMode::LAYER;
    // The transform works on straight colour, so the premultiplied sample is converted there and
    // back. It comes before the global alpha, and changing that order would change the rounding.
    if (ct) sp = raster::premultiply(ct->apply(raster::unpremultiply(sp)));
    if (alpha256 != 256) sp = raster::scale256(sp, alpha256);
    if (normal) {
        d = raster::overPremultiplied(sp, d);
    } else {
        // Other modes go through blendPixel, which is handed the source as straight colour. For a
        // target without transparency the alpha byte is then forced back to 255.
        d = blendPixel(mode, raster::unpremultiply(sp), d) | (keepOpaque ? 0xFF000000u : 0u);
    }
}

// The drawing of a bitmap under a matrix that is not a whole-pixel shift,
// one pixel at a time.
void draw(BitmapData& target, const BitmapData& source, const Rectangle* sourceRect, const Matrix& matrix,
          bool smoothing, const RasterOptions& options) {
    int sx0 = 0, sy0 = 0, sx1 = source.width(), sy1 = source.height();
    if (sourceRect) {
        // The rectangle's edges are truncated to whole pixels and cut to the bitmap, so a part
        // that reaches past the source is shortened rather than stretched.
        sx0 = std::max(sx0, int(sourceRect->x));
        sy0 = std::max(sy0, int(sourceRect->y));
        sx1 = std::min(sx1, int(sourceRect->x + sourceRect->width));
        sy1 = std::min(sy1, int(sourceRect->y + sourceRect->height));
    }
    uint32_t alpha256 = raster::toAlpha256(options.alpha);
    if (sx1 <= sx0 || sy1 <= sy0 || alpha256 == 0) return;
    Matrix inv = matrix;
    if (inv.determinant() == 0) return;
    inv.invert();
    int bx0 = 0, by0 = 0, bx1 = target.width(), by1 = target.height();
    if (options.clip) {
        // Rounds to the nearest pixel edge, with halves going up. Both ends are rounded on their
        // own: a clip from 1.4 to 3.6 becomes pixels 1 to 3.
        auto edge = [](double v) { return int(std::floor(v + 0.5)); };
        bx0 = std::max(bx0, edge(options.clip->x));
        by0 = std::max(by0, edge(options.clip->y));
        bx1 = std::min(bx1, edge(options.clip->x + options.clip->width));
        by1 = std::min(by1, edge(options.clip->y + options.clip->height));
    }
    double xs[4], ys[4];
    double cx[4] = {double(sx0), double(sx1), double(sx0), double(sx1)};
    double cy[4] = {double(sy0), double(sy0), double(sy1), double(sy1)};
    // After a turn or a mirroring, a different corner can be the leftmost or topmost, so the
    // bounds are taken over the four of them. They are rounded outwards, and solveSpan later drops
    // the pixels whose centres miss the source.
    for (int i = 0; i < 4; ++i) {
        xs[i] = matrix.a * cx[i] + matrix.c * cy[i] + matrix.tx;
        ys[i] = matrix.b * cx[i] + matrix.d * cy[i] + matrix.ty;
    }
    int y0 = std::max(by0, int(std::floor(*std::min_element(ys, ys + 4))));
    int y1 = std::min(by1, int(std::ceil(*std::max_element(ys, ys + 4))));
    int x0 = std::max(bx0, int(std::floor(*std::min_element(xs, xs + 4))));
    int x1 = std::min(bx1, int(std::ceil(*std::max_element(xs, xs + 4))));
    const ColorTransform* ct = options.colorTransform;
    // An identity transform is treated as none. Otherwise its trip through straight colour could
    // alter translucent pixels, and interior sampling would be switched off.
    if (ct && ct->isIdentity()) ct = nullptr;
    // The two-step rounding of interior() applies only to smoothed draws with a plain blend and no
    // colour transform; other smoothed draws use bilinear() across the whole row.
    bool fused = !ct && (options.blend == BlendMode::NORMAL || options.blend == BlendMode::LAYER);
    bool interior = fused && smoothing;
    Source src{source.premultiplied(), source.width(), sx0, sy0, sx1, sy1};
    // The steps are rounded to 16.16, so each one can be off by half a unit and the error grows
    // along the row.
    int64_t du = std::llround(inv.a * 65536), dv = std::llround(inv.b * 65536);
    for (int y = y0; y < y1; ++y) {
        double cyy = y + 0.5;
        int lo = x0, hi = x1;
        // The first call keeps pixels whose centres fall inside the part across, the second those
        // inside it down; what is left is the drawn span.
        solveSpan(inv.a, inv.c * cyy + inv.tx, sx0, sx1, lo, hi);
        solveSpan(inv.b, inv.d * cyy + inv.ty, sy0, sy1, lo, hi);
        if (hi <= lo) continue;
        double cxx = lo + 0.5;
        // The start is worked out afresh in doubles for each row, at the first pixel drawn, so
        // drift does not carry over from one row to the next.
        int64_t u = roundHalfAway((inv.a * cxx + inv.c * cyy + inv.tx) * 65536);
        int64_t v = roundHalfAway((inv.b * cxx + inv.d * cyy + inv.ty) * 65536);
        int inner = lo, innerEnd = hi;
        if (interior) {
            // The margin covers the drift: half a 16.16 unit is 1/131072, counted once per pixel
            // plus two. For a span of 48 pixels it is about 0.0004 of a source pixel. Without it,
            // a position that had drifted could count as interior while one of its neighbours was
            // already outside the part.
            double m = (hi - lo + 2) / 131072.0 + 1e-6;
            solveSpan(inv.a, inv.c * cyy + inv.tx, sx0 + 0.5 + m, sx1 - 0.5 - m, inner, innerEnd);
            solveSpan(inv.b, inv.d * cyy + inv.ty, sy0 + 0.5 + m, sy1 - 0.5 - m, inner, innerEnd);
            // On a part one pixel wide, or a very short row, the limits can cross. inner is cut to
            // hi first, so that the clamp after it gets limits in order and an empty stretch
            // results.
            inner = std::min(inner, hi);
            innerEnd = std::clamp(innerEnd, inner, hi);
        }
        uint32_t* row = target.data() + size_t(y) * size_t(target.width());
        for (int x = lo; x < hi; ++x, u += du, v += dv) {
            uint32_t sp = !smoothing                      ? src.nearest(u, v)
                          : interior && x >= inner && x < innerEnd ? src.interior(u, v)
                                                                   : src.bilinear(u, v);
            put(row[x], sp, alpha256, options, ct, !target.transparent());
        }
    }
}

// Opaque, empty and translucent runs, as sprites have; or opaque throughout.
BitmapData sprite(std::mt19937& rng, int w, int h, bool opaque) {
    BitmapData img(w, h, true, 0);
    int run = 1 + int(rng() % 9);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // The kinds follow diagonal bands run pixels long: opaque, empty, random alpha and
            // half alpha in turn. Long and short runs of one kind both occur, as run goes from 1
            // to 9.
            uint32_t kind = opaque ? 0 : ((x + y * 3) / run) % 4;
            uint32_t a = kind == 0 ? 255 : kind == 1 ? 0 : kind == 2 ? rng() & 0xFF : 0x80;
            img.setPixel32(x, y, (a << 24) | (rng() & 0xFFFFFF));
        }
    }
    return img;
}

// Opaque (the common case), empty, or opaque with translucent patches.
BitmapData backdrop(std::mt19937& rng, int w, int h, int kind) {
    BitmapData bg(w, h, true, 0);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // For the patched kind the picture is split into blocks of 7 x 5, and those whose
            // column and row numbers add up to a multiple of 3 get random alpha. The generator
            // alone decides the rest, so equal seeds give equal backdrops.
            uint32_t a = kind == 0 ? 255 : kind == 1 ? 0 : ((x / 7 + y / 5) % 3 ? 255 : rng() & 0xFF);
            bg.setPixel32(x, y, (a << 24) | (rng() & 0xFFFFFF));
        }
    }
    return bg;
}

}  // namespace turned_reference

TEST(RasterTurnedTest, MatchesThePlainDrawingPixelForPixel) {
    namespace ref = turned_reference;
    constexpr int kW = 72;
    constexpr int kH = 56;
    // Exact quarter turns, angles near them and near 45 degrees, and any angle.
    const double angles[] = {0, 90, 180, 270, 0.3, -0.7, 2.5, 89.6, 179.9, 44.9, 45, 45.2, 135, -45, 313.7, -1};
    const BlendMode blends[] = {BlendMode::MULTIPLY, BlendMode::ADD, BlendMode::DIFFERENCE, BlendMode::LAYER};
    // The seed is fixed so that the case number in a failure message leads to the same case on the
    // next run.
    std::mt19937 rng(2024);
    // The generator gives 32 bits, so dividing by 2 to the power 32 yields a value from lo up to,
    // but not including, hi.
    auto uniform = [&](double lo, double hi) { return lo + (hi - lo) * double(rng()) / 4294967296.0; };
    int drawn = 0;
    for (int c = 0; c < 3000; ++c) {
        int sw = 1 + int(rng() % 48), sh = 1 + int(rng() % 48);
        BitmapData src = ref::sprite(rng, sw, sh, rng() % 4 == 0);
        double angle = angles[rng() % std::size(angles)];
        if (angle == -1) angle = uniform(0, 360);
        double sx = rng() % 3 == 0 ? uniform(0.3, 3) : 1;
        // If no height scale is drawn, it follows the width, so most scaled cases keep their
        // proportions and some are stretched.
        double sy = rng() % 3 == 0 ? uniform(0.3, 3) : sx;
        bool mirrorX = rng() % 4 == 0, mirrorY = rng() % 4 == 0;
        Matrix m(mirrorX ? -sx : sx, 0, 0, mirrorY ? -sy : sy, 0, 0);
        // Centred on the sprite, turned, then put anywhere, over any screen edge.
        Matrix place(1, 0, 0, 1, -sw / 2.0, -sh / 2.0);
        place.concat(m);
        // Quarter turns exactly, as a turned sprite's matrix has them.
        double cs = angle == 0 ? 1 : angle == 90 ? 0 : angle == 180 ? -1 : angle == 270 ? 0 : std::cos(angle * M_PI / 180);
        double sn = angle == 0 ? 0 : angle == 90 ? 1 : angle == 180 ? 0 : angle == 270 ? -1 : std::sin(angle * M_PI / 180);
        place.concat(Matrix(cs, sn, -sn, cs, 0, 0));
        place.translate(uniform(-20, kW + 20), uniform(-20, kH + 20));
        bool smoothing = rng() % 2 == 0;
        RasterOptions o;
        // Full alpha is listed twice to make it more frequent; 0.004 is close to the lowest step
        // on a 256 scale.
        const double alphas[] = {1, 1, 0.6, 0.004, uniform(0, 1)};
        o.alpha = alphas[rng() % std::size(alphas)];
        ColorTransform ct;
        if (rng() % 4 == 0) {
            ct.redMultiplier = uniform(0, 1.5);
            ct.blueOffset = uniform(-60, 60);
            ct.alphaMultiplier = uniform(0.2, 1);
            o.colorTransform = &ct;
        } else if (rng() % 8 == 0) {
            o.colorTransform = &ct;  // identity
        }
        if (rng() % 6 == 0) o.blend = blends[rng() % std::size(blends)];
        Rectangle clip(uniform(-5, kW / 2.0), uniform(-5, kH / 2.0), uniform(0, kW), uniform(0, kH));
        if (rng() % 3 == 0) o.clip = &clip;
        // The part starts inside the source but can reach beyond it: with a width of 10 it may
        // begin at 9 and be 10 wide, so that only one column remains.
        Rectangle part(rng() % sw, rng() % sh, 1 + rng() % sw, 1 + rng() % sh);
        const Rectangle* sourceRect = rng() % 4 == 0 ? &part : nullptr;
        int bgKind = rng() % 4 == 0 ? int(rng() % 3) : 0;
        uint32_t seed = rng();
        // Both backdrops are built from the same seed, so the pictures are equal before the two
        // draws and a later difference can only come from drawing.
        std::mt19937 bgRng(seed);
        BitmapData expected = ref::backdrop(bgRng, kW, kH, bgKind);
        bgRng.seed(seed);
        BitmapData actual = ref::backdrop(bgRng, kW, kH, bgKind);
        // A whole-pixel shift takes the copying path.
        bool shift = place.a == 1 && place.b == 0 && place.c == 0 && place.d == 1;
        // The reference does not model that copying, so such cases are left out. Smoothed shifts
        // by a fraction of a pixel stay in, since they need interpolation.
        if (shift && (!smoothing || (place.tx == std::floor(place.tx) && place.ty == std::floor(place.ty)))) continue;
        ref::draw(expected, src, sourceRect, place, smoothing, o);
        Raster(actual).drawBitmap(src, sourceRect, place, smoothing, o);
        for (int y = 0; y < kH; ++y) {
            for (int x = 0; x < kW; ++x) {
                // An assertion ends the test at the first wrong pixel, so one bad case does not
                // flood the output.
                ASSERT_EQ(expected.getPixel32(x, y), actual.getPixel32(x, y))
                    << "case " << c << " at " << x << "," << y << ": angle " << angle << " scale " << sx << ","
                    << sy << (mirrorX ? " mirrored across" : "") << (mirrorY ? " mirrored down" : "")
                    << (smoothing ? " smoothed" : " nearest") << " alpha " << o.alpha
                    << (o.colorTransform ? " colour transform" : "") << " blend " << int(o.blend)
                    << (o.clip ? " clipped" : "") << (sourceRect ? " part of source" : "") << " backdrop "
                    << bgKind << " source " << sw << "x" << sh;
            }
        }
        ++drawn;
    }
    // Makes sure that the skipped shifts stay rare; otherwise the test could pass while comparing
    // little.
    EXPECT_GT(drawn, 2500);
}

// Steps too large for the vector lanes go pixel by pixel, and the widest
// source still fits them; the picture stays the plain drawing's.
TEST(RasterTurnedTest, ExtremeScalesAndWideSourcesMatchThePlainDrawing) {
    namespace ref = turned_reference;
    std::mt19937 rng(99);
    BitmapData small = ref::sprite(rng, 20, 14, false);
    BitmapData wide = ref::sprite(rng, 16384, 3, false);  // as wide as a bitmap can be
    struct Case {
        const char* what;
        const BitmapData* source;
        double sx, sy, angle;
    };
    // At 1e-5 the 20-pixel source is 0.0002 of a pixel wide, set around a pixel corner, so it
    // covers no centre and the reference draws nothing. At 3e-4 across, the wide source shrinks to
    // about 5 target pixels, and one target step crosses roughly 3000 source pixels.
    const Case cases[] = {
        {"shrunk to a point", &small, 1e-5, 1e-5, 30},
        {"shrunk hard", &small, 0.02, 0.02, 75},
        {"enlarged far past the screen", &small, 3000, 3000, 30},
        {"enlarged, a quarter turn", &small, 40, 40, 90},
        {"a very wide source, shrunk", &wide, 0.004, 0.004, 20},
        // Thousands of source pixels a target pixel across, tall down: the steps outgrow the lanes.
        {"squeezed across, stretched down", &wide, 3e-4, 12, 20},
        {"squeezed across, stretched down, turned further", &wide, 3e-4, 12, 160},
    };
    for (const Case& c : cases) {
        for (bool smoothing : {false, true}) {
            for (double alpha : {1.0, 0.6}) {
                double cs = c.angle == 90 ? 0 : std::cos(c.angle * M_PI / 180);
                double sn = c.angle == 90 ? 1 : std::sin(c.angle * M_PI / 180);
                // Scale first, then turn. At 40 times and 90 degrees this is (0, 40, -40, 0), with
                // exact zeros thanks to the special case above.
                Matrix m(c.sx * cs, c.sx * sn, -c.sy * sn, c.sy * cs, 0, 0);
                // The source's centre to the target's.
                m.translate(36 - (m.a * c.source->width() + m.c * c.source->height()) / 2,
                            28 - (m.b * c.source->width() + m.d * c.source->height()) / 2);
                RasterOptions o;
                o.alpha = alpha;
                std::mt19937 bgRng(5);
                BitmapData expected = ref::backdrop(bgRng, 72, 56, 2);
                bgRng.seed(5);
                BitmapData actual = ref::backdrop(bgRng, 72, 56, 2);
                ref::draw(expected, *c.source, nullptr, m, smoothing, o);
                Raster(actual).drawBitmap(*c.source, nullptr, m, smoothing, o);
                for (int y = 0; y < 56; ++y) {
                    for (int x = 0; x < 72; ++x) {
                        ASSERT_EQ(expected.getPixel32(x, y), actual.getPixel32(x, y))
                            << c.what << (smoothing ? " smoothed" : " nearest") << " alpha " << alpha << " at " << x
                            << "," << y;
                    }
                }
            }
        }
    }
}

// Rounded to 16.16, a step drifts: here the last of 48 pixels, whose centre
// maps just inside the part drawn, steps just past its edge. The read must
// stay inside the part, as the plain drawing's clamp keeps it.
TEST(RasterTurnedTest, DriftPastThePartsEdgeReadsItsEdge) {
    namespace ref = turned_reference;
    BitmapData src(40, 4, true, 0);
    for (int y = 0; y < 4; ++y) {
        // Columns 0 to 31 differ slightly from each other and red begins at column 32, just
        // outside the part, so a read one pixel too far is plain to see.
        for (int x = 0; x < 40; ++x) src.setPixel32(x, y, x < 32 ? 0xFF102030u + uint32_t(x) : 0xFFFF0000u);
    }
    Rectangle part(0, 0, 32, 4);
    // 1.5 times as wide: a step of 2/3 of a source pixel rounds up.
    const double shift = 32 - 1e-4 - 47.5 / 1.5;
    Matrix m(1.5, 0, 0, 1.5, -shift * 1.5, 0);
    for (double alpha : {1.0, 0.6}) {
        RasterOptions o;
        o.alpha = alpha;
        BitmapData expected(56, 8, true, 0xFF000000u);
        BitmapData actual(56, 8, true, 0xFF000000u);
        ref::draw(expected, src, &part, m, false, o);
        Raster(actual).drawBitmap(src, &part, m, false, o);
        // Confirms that the reference really draws pixel 47. If the span ended earlier, the
        // comparison below would pass without touching the edge.
        EXPECT_NE(expected.getPixel32(47, 2), 0xFF000000u);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 56; ++x)
                ASSERT_EQ(expected.getPixel32(x, y), actual.getPixel32(x, y)) << "alpha " << alpha << " at " << x << "," << y;
    }
}
