/*
 * Builds, combines and applies 4x5 colour transforms. Most adjustments fill a 20-number array and
 * pass it to concat, which multiplies it in through product and writes the result back to the m
 * fields with set; applyMatrix and transformVector then run channels through those fields. The new
 * matrix stands on the right of the product, so the adjustment added last meets the input colour
 * first, and the order of chained calls matters. Hue rotation also needs two helper matrices,
 * built on first use and kept. The luminance weights are writable statics shared by all matrices,
 * and describe binds everything for scripts.
 */
#include "com/brevant/utils/ColorMatrix.h"

#include <cmath>

#include "com/brevant/ByName.h"
#include "com/brevant/utils/ARGB.h"
#include "com/brevant/utils/ColorDeficiencyTypes.h"
#include "runtime/ClassBuilder.h"

namespace com::brevant::utils {

// Both sets of weights add up to 1, so a grey keeps its value when it is weighed. They are read
// when an adjustment is made: a script that changes one affects later calls, not matrices already
// combined.
double ColorMatrix::LUMA_R = 0.212671;
double ColorMatrix::LUMA_G = 0.71516;
double ColorMatrix::LUMA_B = 0.072169;
// This second set is used only by initHue, whose result is kept, so a change made after the first
// hue rotation has no effect while the helper matrices stand.
double ColorMatrix::LUMA_R2 = 0.3086;
double ColorMatrix::LUMA_G2 = 0.6094;
double ColorMatrix::LUMA_B2 = 0.082;
double ColorMatrix::INV3 = 1.0 / 3.0;

namespace {

using M20 = std::array<double, 20>;

// Ones at places 0, 6, 12 and 18, the diagonal of rows five numbers wide; every offset is zero.
M20 ident() { return {1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0}; }

// Places of the numbers: row r (0..3), column c (0..4).
constexpr int at(int r, int c) { return r * 5 + c; }

// Rows of the colour-deficiency simulations: weights of input R, G, B.
constexpr double DEFICIENCY[8][3][3] = {
    {{0.567, 0.433, 0}, {0.558, 0.442, 0}, {0, 0.242, 0.758}},
    {{0.817, 0.183, 0}, {0.333, 0.667, 0}, {0, 0.125, 0.875}},
    {{0.625, 0.375, 0}, {0.7, 0.3, 0}, {0, 0.3, 0.7}},
    {{0.8, 0.2, 0}, {0.258, 0.742, 0}, {0, 0.142, 0.858}},
    {{0.95, 0.05, 0}, {0, 0.433, 0.567}, {0, 0.475, 0.525}},
    {{0.967, 0.033, 0}, {0, 0.733, 0.267}, {0, 0.183, 0.817}},
    {{0.299, 0.587, 0.114}, {0.299, 0.587, 0.114}, {0.299, 0.587, 0.114}},
    {{0.618, 0.32, 0.062}, {0.163, 0.775, 0.062}, {0.163, 0.32, 0.516}},
};

// The product rule: four terms per number, the offset column included, so
// the left matrix's own offsets never enter the result.
M20 product(const M20& m, const M20& n) {
    M20 p{};
    // At j = 4 the right matrix's offsets are weighed by the left rows: a left red weight of 1.5
    // turns a right red offset of 20 into 30.
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 5; ++j)
            p[at(i, j)] = m[at(i, 0)] * n[at(0, j)] + m[at(i, 1)] * n[at(1, j)] + m[at(i, 2)] * n[at(2, j)] +
                          m[at(i, 3)] * n[at(3, j)];
    return p;
}

// Adding a half before the fraction is cut rounds to the nearest step: 127.5 gives 128. Limits
// come after the rounding, so 300.2 gives 255 and -20 gives 0.
int clamp255(double v) {
    int i = rt::intPart(v + 0.5);
    return i < 0 ? 0 : (i > 255 ? 255 : i);
}

}  // namespace

// Starting from the identity makes the first adjustment enter unchanged, offsets included.
ColorMatrix::ColorMatrix() : matrix(rt::Array::make()) { set(ident()); }

std::array<double, 20> ColorMatrix::values() const {
    return {m11, m12, m13, m14, m15, m21, m22, m23, m24, m25, m31, m32, m33, m34, m35, m41, m42, m43, m44, m45};
}

// The order must match values() and at(): v[5] starts the green row and v[19] is the alpha offset.
void ColorMatrix::set(const std::array<double, 20>& v) {
    m11 = v[0], m12 = v[1], m13 = v[2], m14 = v[3], m15 = v[4];
    m21 = v[5], m22 = v[6], m23 = v[7], m24 = v[8], m25 = v[9];
    m31 = v[10], m32 = v[11], m33 = v[12], m34 = v[13], m35 = v[14];
    m41 = v[15], m42 = v[16], m43 = v[17], m44 = v[18], m45 = v[19];
}

// Multiplication does not commute: adjustSaturation followed by setMultiplicators scales the input
// channels first and saturates the scaled ones. The product is complete before set overwrites the
// fields it was read from.
ColorMatrix::Ref ColorMatrix::concat(const std::array<double, 20>& n) {
    set(product(values(), n));
    return self();
}

void ColorMatrix::mul(const std::array<double, 20>& n) { concat(n); }

ColorMatrix::Ref ColorMatrix::identity() {
    set(ident());
    return self();
}

// Each colour channel becomes 255 minus itself, with alpha left alone: on a fresh matrix red 200
// gives -200 + 255 = 55.
ColorMatrix::Ref ColorMatrix::invert() {
    M20 n = ident();
    n[at(0, 0)] = n[at(1, 1)] = n[at(2, 2)] = -1;
    n[at(0, 4)] = n[at(1, 4)] = n[at(2, 4)] = 255;
    return concat(n);
}

// Blends each channel with the luminance: s = 1 gives the identity, s = 0 gives grey, and s above
// 1 pushes channels away from grey. At s = 0.5 the red row is about 0.606, 0.358, 0.036. Each row
// sums to 1 as long as the luminance weights do, so greys stay as they are.
ColorMatrix::Ref ColorMatrix::adjustSaturation(double s) {
    double i = 1 - s, r = i * LUMA_R, g = i * LUMA_G, b = i * LUMA_B;
    return concat({r + s, g, b, 0, 0, r, g + s, b, 0, 0, r, g, b + s, 0, 0, 0, 0, 0, 1, 0});
}

ColorMatrix::Ref ColorMatrix::adjustBrightness(double v) { return adjustBrightnessRGB(v, v, v); }

// The amounts are fractions of the full scale, while offsets are in channel units: 0.2 adds 51.
ColorMatrix::Ref ColorMatrix::adjustBrightnessRGB(double r, double g, double b) {
    M20 n = ident();
    n[at(0, 4)] = 255 * r;
    n[at(1, 4)] = 255 * g;
    n[at(2, 4)] = 255 * b;
    return concat(n);
}

ColorMatrix::Ref ColorMatrix::adjustContrast(double v) { return adjustContrastRGB(v, v, v); }

// Scales about the middle value 128, which stays fixed because the offset comes to -128 times the
// amount. With 0.5 the gain is 1.5 and the offset -64: 128 stays 128 and 200 becomes 236. An
// amount of -1 gives gain 0 and offset 128, a flat mid grey.
ColorMatrix::Ref ColorMatrix::adjustContrastRGB(double r, double g, double b) {
    M20 n = ident();
    n[at(0, 0)] = 1 + r;
    n[at(1, 1)] = 1 + g;
    n[at(2, 2)] = 1 + b;
    n[at(0, 4)] = (1 - (1 + r)) * 128;
    n[at(1, 4)] = (1 - (1 + g)) * 128;
    n[at(2, 4)] = (1 - (1 + b)) * 128;
    return concat(n);
}

// Turns the hue in one step without the helper matrices of rotateHue. At 0 degrees the cosine is 1
// and the sine 0, which leaves the identity. The sine terms of each row cancel (0.143 + 0.14 -
// 0.283 = 0 in the green row), so greys keep their value while the luminance weights sum to 1.
ColorMatrix::Ref ColorMatrix::adjustHue(double degrees) {
    double a = degrees * DEG_TO_RAD, c = std::cos(a), s = std::sin(a);
    double lr = LUMA_R, lg = LUMA_G, lb = LUMA_B;
    return concat({lr + c * (1 - lr) - s * lr, lg - c * lg - s * lg, lb - c * lb + s * (1 - lb), 0, 0,
                   lr - c * lr + 0.143 * s, lg + c * (1 - lg) + 0.14 * s, lb - c * lb - 0.283 * s, 0, 0,
                   lr - c * lr - s * (1 - lr), lg - c * lg + s * lg, lb + c * (1 - lb) + s * lb, 0, 0,
                   0, 0, 0, 1, 0});
}

// The colour rows ignore the input and give a constant 255, while alpha takes the input's
// luminance. On a fresh matrix a grey of 100 becomes white with alpha 100.
ColorMatrix::Ref ColorMatrix::luminance2Alpha() {
    return concat({0, 0, 0, 0, 255, 0, 0, 0, 0, 255, 0, 0, 0, 0, 255, LUMA_R, LUMA_G, LUMA_B, 0, 0});
}

// The same scaling about 128 as adjustContrastRGB, on alpha alone: with 1, alpha 192 becomes 2 *
// 192 - 128 = 256, which applyMatrix clamps to 255.
ColorMatrix::Ref ColorMatrix::adjustAlphaContrast(double v) {
    M20 n = ident();
    n[at(3, 3)] = 1 + v;
    n[at(3, 4)] = (1 - (1 + v)) * 128;
    return concat(n);
}

// Mixes the input with its luminance times the tint: amount 0 leaves the identity, 1 keeps nothing
// of the original hue. With 0xFF8000 and amount 1, white gives 255, 128, 0 on a fresh matrix. The
// masks drop any bits above the low 24, so an alpha byte in rgb has no effect.
ColorMatrix::Ref ColorMatrix::colorize(int rgb, double amount) {
    const double inv255 = 0.00392156862745098;
    double r = ((rgb >> 16) & 0xFF) * inv255, g = ((rgb >> 8) & 0xFF) * inv255, b = (rgb & 0xFF) * inv255;
    double i = 1 - amount, lr = LUMA_R, lg = LUMA_G, lb = LUMA_B;
    return concat({i + amount * r * lr, amount * r * lg, amount * r * lb, 0, 0,
                   amount * g * lr, i + amount * g * lg, amount * g * lb, 0, 0,
                   amount * b * lr, amount * b * lg, i + amount * b * lb, 0, 0,
                   0, 0, 0, 1, 0});
}

// Goes into the space of preHue, turns there, and comes back through postHue. The two helpers undo
// each other, so 0 degrees changes no weights beyond rounding. initHue must run first, since both
// helpers are null until then.
ColorMatrix::Ref ColorMatrix::rotateHue(double degrees) {
    initHue();
    concat(preHue->values());
    rotateBlue(degrees);
    return concat(postHue->values());
}

// Each mask picks the inputs that feed one output: bit 0 red, bit 1 green, bit 2 blue, bit 3
// alpha. Higher bits are ignored. The defaults 1, 2, 4, 8 make the identity.
ColorMatrix::Ref ColorMatrix::setChannels(int r, int g, int b, int a) {
    M20 n{};
    int masks[4] = {r, g, b, a};
    for (int row = 0; row < 4; ++row) {
        int m = masks[row], count = 0;
        for (int bit = 0; bit < 4; ++bit) count += (m >> bit) & 1;
        // Sharing the weight keeps the level: mask 3 gives red and green 0.5 each. An empty mask
        // would divide by zero, so it gets 0 and the output channel goes dark.
        double w = count ? 1.0 / count : 0.0;
        for (int bit = 0; bit < 4; ++bit) n[at(row, bit)] = ((m >> bit) & 1) ? w : 0;
    }
    return concat(n);
}

// All three colour outputs get the same weighted sum, hence a grey. The weights are used as given,
// so a sum other than 1 also changes the level.
ColorMatrix::Ref ColorMatrix::average(double r, double g, double b) {
    return concat({r, g, b, 0, 0, r, g, b, 0, 0, r, g, b, 0, 0, 0, 0, 0, 1, 0});
}

// Gives factor * (luminance - t) in all three colour channels, and the clamp in applyMatrix turns
// that steep slope into black or white. With t = 128 and factor 256, luminance 128 gives 0 and 129
// gives 256, clamped to 255. A small factor leaves a soft ramp.
ColorMatrix::Ref ColorMatrix::threshold(double t, double factor) {
    double r = LUMA_R * factor, g = LUMA_G * factor, b = LUMA_B * factor, o = -factor * t;
    return concat({r, g, b, 0, o, r, g, b, 0, o, r, g, b, 0, o, 0, 0, 0, 1, 0});
}

// The same matrix as adjustSaturation(0).
ColorMatrix::Ref ColorMatrix::desaturate() {
    double r = LUMA_R, g = LUMA_G, b = LUMA_B;
    return concat({r, g, b, 0, 0, r, g, b, 0, 0, r, g, b, 0, 0, 0, 0, 0, 1, 0});
}

// Scales each channel by its own factor with no mixing; a factor of 1 leaves that channel alone.
ColorMatrix::Ref ColorMatrix::setMultiplicators(double r, double g, double b, double a) {
    return concat({r, 0, 0, 0, 0, 0, g, 0, 0, 0, 0, 0, b, 0, 0, 0, 0, 0, a, 0});
}

// Writes the rows directly instead of going through concat, so rows that are not cleared keep
// their offsets. A cleared row gives 0 for any input, its offset being zeroed too.
ColorMatrix::Ref ColorMatrix::clearChannels(bool red, bool green, bool blue, bool alpha) {
    M20 v = values();
    bool rows[4] = {red, green, blue, alpha};
    for (int row = 0; row < 4; ++row)
        if (rows[row])
            for (int c = 0; c < 5; ++c) v[at(row, c)] = 0;
    set(v);
    return self();
}

// Gives factor * (alpha - t), cut to 0 or 255 by the clamp: with t = 100 and factor 256, alpha 100
// gives 0 and 101 gives 255. Colour channels pass through.
ColorMatrix::Ref ColorMatrix::thresholdAlpha(double t, double factor) {
    M20 n = ident();
    n[at(3, 3)] = factor;
    n[at(3, 4)] = -factor * t;
    return concat(n);
}

// Like luminance2Alpha, but with equal weights: 30, 60, 90 gives alpha 60.
ColorMatrix::Ref ColorMatrix::averageRGB2Alpha() {
    return concat({0, 0, 0, 0, 255, 0, 0, 0, 0, 255, 0, 0, 0, 0, 255, INV3, INV3, INV3, 0, 0});
}

ColorMatrix::Ref ColorMatrix::invertAlpha() {
    M20 n = ident();
    n[at(3, 3)] = -1;
    n[at(3, 4)] = 255;
    return concat(n);
}

// The general form of the two alpha conversions above, with the caller's weights used unscaled.
ColorMatrix::Ref ColorMatrix::rgb2Alpha(double r, double g, double b) {
    return concat({0, 0, 0, 0, 255, 0, 0, 0, 0, 255, 0, 0, 0, 0, 255, r, g, b, 0, 0});
}

// Multiplies the alpha rather than replacing it: 0.5 turns alpha 200 into 100.
ColorMatrix::Ref ColorMatrix::setAlpha(double alpha) {
    M20 n = ident();
    n[at(3, 3)] = alpha;
    return concat(n);
}

// The rotations turn one pair of channels about the third; the shears add
// two channels into the third. Each combines like the other adjustments.
ColorMatrix::Ref ColorMatrix::rotateRed(double degrees) {
    double a = degrees * DEG_TO_RAD;
    M20 n = ident();
    // At 90 degrees green moves into blue and blue into green with its sign changed.
    n[at(1, 1)] = std::cos(a);
    n[at(1, 2)] = -std::sin(a);
    n[at(2, 1)] = std::sin(a);
    n[at(2, 2)] = std::cos(a);
    return concat(n);
}

ColorMatrix::Ref ColorMatrix::rotateGreen(double degrees) {
    double a = degrees * DEG_TO_RAD;
    M20 n = ident();
    // The signs are the other way round from rotateRed and rotateBlue, so that the three turns
    // follow one cycle: at 90 degrees blue moves into red here, as red moves into green in
    // rotateBlue.
    n[at(0, 0)] = std::cos(a);
    n[at(0, 2)] = std::sin(a);
    n[at(2, 0)] = -std::sin(a);
    n[at(2, 2)] = std::cos(a);
    return concat(n);
}

ColorMatrix::Ref ColorMatrix::rotateBlue(double degrees) {
    double a = degrees * DEG_TO_RAD;
    M20 n = ident();
    n[at(0, 0)] = std::cos(a);
    n[at(0, 1)] = -std::sin(a);
    n[at(1, 0)] = std::sin(a);
    n[at(1, 1)] = std::cos(a);
    return concat(n);
}

ColorMatrix::Ref ColorMatrix::shearRed(double green, double blue) {
    M20 n = ident();
    // The red weight stays 1, so the given shares of green and blue are added to red, not mixed in
    // place of it.
    n[at(0, 1)] = green;
    n[at(0, 2)] = blue;
    return concat(n);
}

ColorMatrix::Ref ColorMatrix::shearGreen(double red, double blue) {
    M20 n = ident();
    n[at(1, 0)] = red;
    n[at(1, 2)] = blue;
    return concat(n);
}

ColorMatrix::Ref ColorMatrix::shearBlue(double red, double green) {
    M20 n = ident();
    // initHue relies on a second call with both signs changed undoing this one exactly in form:
    // the added shares cancel.
    n[at(2, 0)] = red;
    n[at(2, 1)] = green;
    return concat(n);
}

ColorMatrix::Ref ColorMatrix::applyColorDeficiency(const rt::Ref<rt::EnumValue>& type) {
    if (!type) return self();
    int k = type->index();
    // The table has eight entries, so the index is checked before it is used as a row.
    if (k < 0 || k > 7) return self();
    M20 n = ident();
    // Only the colour weights are replaced; the alpha row and the zero offsets come from the
    // identity.
    for (int row = 0; row < 3; ++row)
        for (int c = 0; c < 3; ++c) n[at(row, c)] = DEFICIENCY[k][row][c];
    return concat(n);
}

rt::Ref<ARGB> ColorMatrix::applyMatrix(const rt::Ref<ARGB>& color, const rt::Ref<ARGB>& out) const {
    byname::need(color, "ColorMatrix.applyMatrix", 1);
    byname::need(out, "ColorMatrix.applyMatrix", 2);
    // Read in full before any write, because later rows still need the old channels when out is
    // color itself.
    double r = color->r, g = color->g, b = color->b, a = color->a;
    double nr = m11 * r + m12 * g + m13 * b + m14 * a + m15;
    double ng = m21 * r + m22 * g + m23 * b + m24 * a + m25;
    double nb = m31 * r + m32 * g + m33 * b + m34 * a + m35;
    double na = m41 * r + m42 * g + m43 * b + m44 * a + m45;
    out->r = clamp255(nr);
    out->g = clamp255(ng);
    out->b = clamp255(nb);
    out->a = clamp255(na);
    return out;
}

// Overwrites the first four entries and returns the same array. Unlike applyMatrix it neither
// rounds nor clamps, which initHue needs for its fractional weights.
rt::Ref<rt::Array> ColorMatrix::transformVector(const rt::Ref<rt::Array>& values) const {
    byname::need(values, "ColorMatrix.transformVector", 1);
    double r = values->get(0).toNumber(), g = values->get(1).toNumber(), b = values->get(2).toNumber(),
           a = values->get(3).toNumber();
    values->set(0, m11 * r + m12 * g + m13 * b + m14 * a + m15);
    values->set(1, m21 * r + m22 * g + m23 * b + m24 * a + m25);
    values->set(2, m31 * r + m32 * g + m33 * b + m34 * a + m35);
    values->set(3, m41 * r + m42 * g + m43 * b + m44 * a + m45);
    return values;
}

void ColorMatrix::initHue() {
    // The flag and both matrices are fields a script may write apart: the flag
    // alone does not say the matrices are there.
    if (hueInitialized && preHue && postHue) return;
    hueInitialized = true;
    // Both helpers are built anew from the identity, even if only one was missing, since they must
    // match as a pair.
    preHue = std::make_shared<ColorMatrix>();
    preHue->rotateRed(45);
    preHue->rotateGreen(-39.182655);
    // The shear depends on where the two rotations send the luminance weights, so they are
    // transformed before the shear is added.
    auto v = preHue->transformVector(rt::Array::make({LUMA_R2, LUMA_G2, LUMA_B2, 1.0}));
    double x = v->get(0).toNumber(), y = v->get(1).toNumber(), z = v->get(2).toNumber();
    preHue->shearBlue(x / z, y / z);
    postHue = std::make_shared<ColorMatrix>();
    // The inverse of preHue: the same three steps in reverse order, each with its sign changed.
    postHue->shearBlue(-x / z, -y / z);
    postHue->rotateGreen(39.182655);
    postHue->rotateRed(-45);
}

// Fills places 0 to 19 row by row and hands the same array back; later changes to the matrix do
// not reach it.
rt::Ref<rt::Array> ColorMatrix::toArray(const rt::Ref<rt::Array>& target) const {
    byname::need(target, "ColorMatrix.toArray", 1);
    auto v = values();
    for (int i = 0; i < 20; ++i) target->set(i, v[i]);
    return target;
}

ColorMatrix::Ref ColorMatrix::mulMatrixMatrix(const Ref& a, const Ref& b, const Ref& out) {
    byname::need(a, "ColorMatrix.mulMatrixMatrix", 1);
    byname::need(b, "ColorMatrix.mulMatrixMatrix", 2);
    byname::need(out, "ColorMatrix.mulMatrixMatrix", 3);
    // The whole product is made before out is written, so out may be a or b. The left factor a
    // acts on a colour after b.
    out->set(product(a->values(), b->values()));
    return out;
}

ColorMatrix::Ref ColorMatrix::blendMatrixMatrix(const Ref& a, const Ref& b, const Ref& out, double t) {
    byname::need(a, "ColorMatrix.blendMatrixMatrix", 1);
    byname::need(b, "ColorMatrix.blendMatrixMatrix", 2);
    byname::need(out, "ColorMatrix.blendMatrixMatrix", 3);
    auto va = a->values(), vb = b->values();
    M20 v;
    // t is not limited: 0 gives a, 1 gives b, and values outside extend the line. With 1 in a, 3
    // in b and t = 0.25 the result is 1.5.
    for (int i = 0; i < 20; ++i) v[i] = (1 - t) * va[i] + t * vb[i];
    out->set(v);
    return out;
}

namespace {

M20 twenty(const rt::Args& a) {
    M20 v{};
    // Numbers that are not passed count as 0, and those past the twentieth are ignored.
    for (size_t i = 0; i < 20; ++i) v[i] = i < a.size() ? a[i].toNumber() : 0.0;
    return v;
}

// Defaults for trailing arguments that are missing or null.
double num(const rt::Args& a, size_t i, double fallback) { return i < a.size() && !a[i].isNull() ? a[i].toNumber() : fallback; }
int integer(const rt::Args& a, size_t i, int fallback) { return i < a.size() && !a[i].isNull() ? a[i].toInt() : fallback; }
// A missing argument is false, matching the defaults of clearChannels.
bool flag(const rt::Args& a, size_t i) { return i < a.size() && a[i].toFlag(); }

}  // namespace

void ColorMatrix::describe(rt::ClassBuilder<ColorMatrix>& c) {
    using C = ColorMatrix;
    using D = rt::Dynamic;
    // The raw entries read their arguments by hand, either to fill several defaults or, for set
    // and mul, to gather twenty separate numbers into one array.
    c.name("com.brevant.utils.ColorMatrix")
        .factory([](const rt::Args&) { return std::make_shared<ColorMatrix>(); })
        .field("m11", &C::m11).field("m12", &C::m12).field("m13", &C::m13).field("m14", &C::m14).field("m15", &C::m15)
        .field("m21", &C::m21).field("m22", &C::m22).field("m23", &C::m23).field("m24", &C::m24).field("m25", &C::m25)
        .field("m31", &C::m31).field("m32", &C::m32).field("m33", &C::m33).field("m34", &C::m34).field("m35", &C::m35)
        .field("m41", &C::m41).field("m42", &C::m42).field("m43", &C::m43).field("m44", &C::m44).field("m45", &C::m45)
        .field("matrix", &C::matrix)
        .field("preHue", &C::preHue)
        .field("postHue", &C::postHue)
        .field("hueInitialized", &C::hueInitialized)
        .method("identity", &C::identity)
        .method("invert", &C::invert)
        .method("adjustSaturation", &C::adjustSaturation)
        .method("adjustBrightness", &C::adjustBrightness)
        .method("adjustBrightnessRGB", &C::adjustBrightnessRGB)
        .method("adjustContrast", &C::adjustContrast)
        .method("adjustContrastRGB", &C::adjustContrastRGB)
        .method("adjustHue", &C::adjustHue)
        .method("luminance2Alpha", &C::luminance2Alpha)
        .method("adjustAlphaContrast", &C::adjustAlphaContrast)
        .method("colorize", &C::colorize, {D(1.0)})
        .method("rotateHue", &C::rotateHue)
        .rawMethod("setChannels", [](C& m, const rt::Args& a) -> D {
            // These fallbacks repeat the defaults in the declaration and must be changed together
            // with them.
            return m.setChannels(integer(a, 0, 1), integer(a, 1, 2), integer(a, 2, 4), integer(a, 3, 8));
        })
        .rawMethod("average", [](C& m, const rt::Args& a) -> D {
            return m.average(num(a, 0, 0.33333333), num(a, 1, 0.33333333), num(a, 2, 0.33333333));
        })
        .method("threshold", &C::threshold, {D(256.0)})
        .method("desaturate", &C::desaturate)
        .rawMethod("setMultiplicators", [](C& m, const rt::Args& a) -> D {
            return m.setMultiplicators(num(a, 0, 1), num(a, 1, 1), num(a, 2, 1), num(a, 3, 1));
        })
        .rawMethod("clearChannels", [](C& m, const rt::Args& a) -> D {
            return m.clearChannels(flag(a, 0), flag(a, 1), flag(a, 2), flag(a, 3));
        })
        .method("thresholdAlpha", &C::thresholdAlpha, {D(256.0)})
        .method("averageRGB2Alpha", &C::averageRGB2Alpha)
        .method("invertAlpha", &C::invertAlpha)
        .method("rgb2Alpha", &C::rgb2Alpha)
        .method("setAlpha", &C::setAlpha)
        .method("rotateRed", &C::rotateRed)
        .method("rotateGreen", &C::rotateGreen)
        .method("rotateBlue", &C::rotateBlue)
        .method("shearRed", &C::shearRed)
        .method("shearGreen", &C::shearGreen)
        .method("shearBlue", &C::shearBlue)
        .rawMethod("applyColorDeficiency", [](C& m, const rt::Args& a) -> D {
            // A call without arguments passes null, which leaves the matrix as it is.
            return m.applyColorDeficiency(a.empty() ? nullptr : a[0].objectAs<rt::EnumValue>());
        })
        .method("applyMatrix", &C::applyMatrix)
        .method("transformVector", &C::transformVector)
        .method("initHue", &C::initHue)
        .method("toArray", &C::toArray)
        .rawMethod("set", [](C& m, const rt::Args& a) -> D { m.set(twenty(a)); return D(); })
        .rawMethod("mul", [](C& m, const rt::Args& a) -> D { m.mul(twenty(a)); return D(); })
        .staticMethod("mulMatrixMatrix", &C::mulMatrixMatrix)
        .staticMethod("blendMatrixMatrix", &C::blendMatrixMatrix)
        .staticField("LUMA_R", &C::LUMA_R)
        .staticField("LUMA_G", &C::LUMA_G)
        .staticField("LUMA_B", &C::LUMA_B)
        .staticField("LUMA_R2", &C::LUMA_R2)
        .staticField("LUMA_G2", &C::LUMA_G2)
        .staticField("LUMA_B2", &C::LUMA_B2)
        .staticField("INV3", &C::INV3);
}

}  // namespace com::brevant::utils
