/*
 * Checks packed colour values, rounding and clamping, and the colour matrix with its
 * colour-deficiency presets. The matrix tests work on twenty numbers read row by row: red, green,
 * blue and alpha out, each from four factors and an offset on the 0 to 255 scale. Results are
 * compared within a tolerance, where 0 asks for exact equality. The last test writes the hue
 * fields by name, as a script does.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "com/brevant/utils/ARGB.h"
#include "com/brevant/utils/ColorDeficiencyTypes.h"
#include "com/brevant/utils/ColorMatrix.h"
#include "com/brevant/utils/Mathematics.h"
#include "com/brevant/utils/RGB.h"
#include "runtime/Reflect.h"
#include "runtime/ClassBuilder.h"

using namespace com::brevant::utils;

namespace {

// 1/255. The expected values below multiply by it too, since EXPECT_EQ compares exactly and 51 /
// 255 could differ in the last bit.
constexpr double INV255 = 0.00392156862745098;

TEST(ColorValuesTest, PackingAndRounding) {
    // Fractions are scaled by 255 and rounded with halves away from zero: 0.5 gives 127.5 and so
    // 128 (0x80), -0.1 gives -25.5 and so -26. Where nothing masks a channel it reaches its
    // neighbour, as 0x1FF in ARGB's green gives 0x1FF00. With crossed bounds the low one is tested
    // first: 5 is under 10 and becomes 10, while 12 passes it and is cut to 0.
    struct Case {
        const char* what;
        int got, expected;
    } cases[] = {
        {"RGB(1, .5, 0).get24", RGB(1, 0.5, 0).get24(), 0xFF8000},
        {"ARGB(.5, 1, 1, 1).get32", ARGB(0.5, 1, 1, 1).get32(), static_cast<int>(0x80FFFFFFu)},
        {"setRGBf clamps", RGB::setRGBf(2, -1, 0.5), 0xFF0080},
        {"setRGBi masks", RGB::setRGBi(0x1FF, 0, 0), 0xFF0000},
        {"ARGB.setG spills", ARGB::setG(0, 0x1FF), 0x1FF00},
        {"RGB.setG masks", RGB::setG(0, 0x1FF), 0xFF00},
        {"ARGB.getA unsigned", ARGB::getA(static_cast<int>(0x80000000u)), 128},
        {"ARGB.setA", ARGB::setA(0x123456, 0x1AB), static_cast<int>(0xAB123456u)},
        {"ARGB.setRGB keeps alpha", ARGB::setRGB(static_cast<int>(0x7F000000u), 1, 2, 3), 0x7F010203},
        {"to8 not clamped", RGB(1.2, 0, 0).getR8(), 306},
        {"to8 negative", RGB(-0.1, 0, 0).getR8(), -26},
        {"round -0.5", Mathematics::round(-0.5), -1},
        {"round 0.49", Mathematics::round(0.49), 0},
        {"round 2.5", Mathematics::round(2.5), 3},
        {"round NaN", Mathematics::round(std::nan("")), 0},
        {"clamp crossed bounds, low", Mathematics::clamp(5, 10, 0), 10},
        {"clamp crossed bounds, high", Mathematics::clamp(12, 10, 0), 0},
        {"setRf NaN", RGB::setRf(0, std::nan("")), 0},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.expected) << c.what;
    EXPECT_TRUE(std::isnan(Mathematics::fclamp(std::nan(""), 0, 1)));

    auto argb = ARGB::toARGB(static_cast<int>(0xFF336699u));
    EXPECT_EQ(argb->a, 255 * INV255);
    EXPECT_EQ(argb->r, 51 * INV255);
    EXPECT_EQ(argb->g, 102 * INV255);
    EXPECT_EQ(argb->b, 153 * INV255);
    RGB rgb;
    rgb.set24(0x1FF, 0, 0);
    EXPECT_EQ(rgb.r, 255 * INV255);

    // Arguments run alpha, red, green, blue, so green goes halfway from 0 to 0.5.
    auto from = std::make_shared<ARGB>(0, 0, 0, 0), to = std::make_shared<ARGB>(1, 1, 0.5, 0), out = std::make_shared<ARGB>();
    from->lerp(to, 0.5, out);
    EXPECT_DOUBLE_EQ(out->r, 0.5);
    EXPECT_DOUBLE_EQ(out->g, 0.25);
}

std::vector<double> rows(const ColorMatrix& m) {
    auto v = m.values();
    return std::vector<double>(v.begin(), v.end());
}

void expectRows(const std::vector<double>& got, const std::vector<double>& want, const char* what, double eps = 1e-9) {
    ASSERT_EQ(got.size(), want.size()) << what;
    for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], eps) << what << " at " << i;
}

ColorMatrix::Ref fresh() { return std::make_shared<ColorMatrix>(); }

// The offsets show how operations chain. Brightness 0.2 adds 0.2 * 255 = 51; contrast 0.2 scales
// by 1.2 and adds -0.2 * 128 = -25.6. A later adjustment has its offset multiplied by the factors
// already there, and the earlier offset is dropped: contrast then brightness ends at 1.2 * 51 =
// 61.2, brightness then contrast at -25.6.
TEST(ColorMatrixTest, AdjustmentsOnANewMatrix) {
    // Shares of red, green and blue in a grey value. They sum to 1, so white stays white at
    // saturation 0.
    const double LR = 0.212671, LG = 0.71516, LB = 0.072169;
    struct Case {
        const char* what;
        std::function<void(ColorMatrix&)> op;
        // setChannels takes bit masks, 1 red, 2 green, 4 blue and 8 alpha, and averages the chosen
        // inputs: 7 gives three factors of 1/3, 9 gives red and alpha 1/2 each. colorize scales
        // the grey weights by the tint: 0x336699 is 0.2, 0.4 and 0.6, and an amount of 0.5 mixes
        // that with half the identity.
        std::vector<double> want;
        double eps;
    } cases[] = {
        {"new", [](ColorMatrix&) {}, {1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0}, 0},
        {"brightness", [](ColorMatrix& m) { m.adjustBrightness(0.2); },
         {1, 0, 0, 0, 51, 0, 1, 0, 0, 51, 0, 0, 1, 0, 51, 0, 0, 0, 1, 0}, 1e-12},
        {"contrast", [](ColorMatrix& m) { m.adjustContrast(0.2); },
         {1.2, 0, 0, 0, -25.6, 0, 1.2, 0, 0, -25.6, 0, 0, 1.2, 0, -25.6, 0, 0, 0, 1, 0}, 1e-12},
        {"brightness then contrast drops the offset",
         [](ColorMatrix& m) { m.adjustBrightness(0.2)->adjustContrast(0.2); },
         {1.2, 0, 0, 0, -25.6, 0, 1.2, 0, 0, -25.6, 0, 0, 1.2, 0, -25.6, 0, 0, 0, 1, 0}, 1e-12},
        {"contrast then brightness", [](ColorMatrix& m) { m.adjustContrast(0.2)->adjustBrightness(0.2); },
         {1.2, 0, 0, 0, 61.2, 0, 1.2, 0, 0, 61.2, 0, 0, 1.2, 0, 61.2, 0, 0, 0, 1, 0}, 1e-9},
        {"saturation 0", [](ColorMatrix& m) { m.adjustSaturation(0); },
         {LR, LG, LB, 0, 0, LR, LG, LB, 0, 0, LR, LG, LB, 0, 0, 0, 0, 0, 1, 0}, 1e-12},
        {"hue 90", [](ColorMatrix& m) { m.adjustHue(90); },
         {0, 0, 1, 0, 0, 0.355671, 0.85516, -0.210831, 0, 0, -0.574658, 1.43032, 0.144338, 0, 0, 0, 0, 0, 1, 0},
         1e-6},
        {"colorize", [](ColorMatrix& m) { m.colorize(0x336699); },
         {0.2 * LR, 0.2 * LG, 0.2 * LB, 0, 0, 0.4 * LR, 0.4 * LG, 0.4 * LB, 0, 0, 0.6 * LR, 0.6 * LG, 0.6 * LB, 0, 0,
          0, 0, 0, 1, 0},
         1e-9},
        {"colorize half", [](ColorMatrix& m) { m.colorize(0x336699, 0.5); },
         {0.5 + 0.1 * LR, 0.1 * LG, 0.1 * LB, 0, 0, 0.2 * LR, 0.5 + 0.2 * LG, 0.2 * LB, 0, 0, 0.3 * LR, 0.3 * LG,
          0.5 + 0.3 * LB, 0, 0, 0, 0, 0, 1, 0},
         1e-9},
        {"channels", [](ColorMatrix& m) { m.setChannels(3, 7, 0, 9); },
         {0.5, 0.5, 0, 0, 0, 1.0 / 3, 1.0 / 3, 1.0 / 3, 0, 0, 0, 0, 0, 0, 0, 0.5, 0, 0, 0.5, 0}, 1e-12},
        {"channels default", [](ColorMatrix& m) { m.setChannels(); },
         {1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0}, 0},
        {"threshold", [](ColorMatrix& m) { m.threshold(100, 2); },
         {2 * LR, 2 * LG, 2 * LB, 0, -200, 2 * LR, 2 * LG, 2 * LB, 0, -200, 2 * LR, 2 * LG, 2 * LB, 0, -200, 0, 0, 0,
          1, 0},
         1e-12},
        {"threshold alpha", [](ColorMatrix& m) { m.thresholdAlpha(100); },
         {1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 256, -25600}, 0},
        {"clear red only", [](ColorMatrix& m) { m.adjustBrightness(0.2)->clearChannels(true); },
         {0, 0, 0, 0, 0, 0, 1, 0, 0, 51, 0, 0, 1, 0, 51, 0, 0, 0, 1, 0}, 1e-12},
        {"invert", [](ColorMatrix& m) { m.invert(); },
         {-1, 0, 0, 0, 255, 0, -1, 0, 0, 255, 0, 0, -1, 0, 255, 0, 0, 0, 1, 0}, 0},
    };
    for (const auto& c : cases) {
        auto m = fresh();
        c.op(*m);
        expectRows(rows(*m), c.want, c.what, c.eps);
    }
    // Saturation 1 and hue 0 change nothing.
    auto m = fresh();
    // Starts from a matrix with mixed channels, so a change is not hidden by an identity's zeros.
    m->adjustContrast(0.3)->adjustHue(33);
    auto before = rows(*m);
    m->adjustSaturation(1)->adjustHue(0);
    expectRows(rows(*m), before, "saturation 1, hue 0", 1e-12);
}

TEST(ColorMatrixTest, DeficienciesOnKnownColours) {
    struct Case {
        ColorDeficiencyTypes::Index type;
        uint32_t colour, expected;
    } cases[] = {
        {ColorDeficiencyTypes::Achromatopsia, 0xFFFF0000, 0xFF4C4C4C},
        {ColorDeficiencyTypes::Achromatopsia, 0xFFFFFFFF, 0xFFFFFFFF},
        {ColorDeficiencyTypes::Protanopia, 0xFFFF0000, 0xFF918E00},
        {ColorDeficiencyTypes::Deuteranopia, 0xFF00FF00, 0xFF604D4D},
        {ColorDeficiencyTypes::Tritanopia, 0xFF0000FF, 0xFF009186},
        {ColorDeficiencyTypes::Achromatomaly, 0x80102030, 0x80171E26},
    };
    for (const auto& c : cases) {
        auto m = fresh();
        m->applyColorDeficiency(ColorDeficiencyTypes::value(c.type));
        // Components are on the 0 to 255 scale here, not fractions. Red at 255 through
        // achromatopsia gives 255 * 0.299 = 76.2, so 76 (0x4C) in each colour channel.
        auto in = std::make_shared<ARGB>(c.colour >> 24, (c.colour >> 16) & 255, (c.colour >> 8) & 255, c.colour & 255);
        // Source and target are one object, so the inputs have to be read before a result is
        // written over them.
        m->applyMatrix(in, in);
        uint32_t got = (uint32_t(in->a) << 24) | (uint32_t(in->r) << 16) | (uint32_t(in->g) << 8) | uint32_t(in->b);
        EXPECT_EQ(got, c.expected) << std::hex << c.colour << " type " << c.type;
    }
    auto m = fresh();
    m->applyColorDeficiency(ColorDeficiencyTypes::value(ColorDeficiencyTypes::Achromatopsia));
    expectRows(rows(*m), {0.299, 0.587, 0.114, 0, 0, 0.299, 0.587, 0.114, 0, 0, 0.299, 0.587, 0.114, 0, 0, 0, 0, 0, 1, 0},
               "achromatopsia rows", 0);
    EXPECT_EQ(ColorDeficiencyTypes::value(ColorDeficiencyTypes::Tritanomaly)->toString(),
              "ColorDeficiencyTypes.Tritanomaly");
    // create hands back the shared value for a name; an unknown name, or an argument to a value
    // that takes none, throws.
    EXPECT_EQ(ColorDeficiencyTypes::type().create("Protanopia"), ColorDeficiencyTypes::value(ColorDeficiencyTypes::Protanopia));
    EXPECT_THROW(ColorDeficiencyTypes::type().create("Nope"), rt::TextError);
    EXPECT_THROW(ColorDeficiencyTypes::type().create("Protanopia", {1}), rt::TextError);
}

TEST(ColorMatrixTest, EvaluationProductsAndBlends) {
    auto m = fresh();
    auto c = std::make_shared<ARGB>(255, 0, 0, 0);
    struct Case {
        double offset;
        int expected;
    } cases[] = {{-3.7, 0}, {254.6, 255}, {254.4, 254}, {300, 255}};
    for (const auto& k : cases) {
        // identity clears the previous round's offset. Dividing by 255 cancels the scaling in the
        // adjustment, so the red offset is the tabled number, which applyMatrix rounds and limits:
        // 254.6 and 300 give 255, -3.7 gives 0.
        m->identity()->adjustBrightnessRGB(k.offset / 255, 0, 0);
        m->applyMatrix(c, c);
        EXPECT_EQ(c->r, k.expected) << k.offset;
        // c was overwritten in place, and the next round needs a red input of 0.
        c->r = 0;
    }

    auto list = rt::Array::make();
    fresh()->toArray(list);
    ASSERT_EQ(list->length(), 20);
    EXPECT_EQ(list->get(0), rt::Dynamic(1.0));
    EXPECT_EQ(list->get(6), rt::Dynamic(1.0));
    EXPECT_EQ(list->get(5), rt::Dynamic(0.0));

    auto v = rt::Array::make({10.0, 20.0});
    auto b = fresh();
    b->adjustBrightness(0.2);
    // Absent components count as 0 and the list grows to four: 10 + 51 = 61, 0 + 51 = 51, and
    // alpha has no offset and stays 0.
    b->transformVector(v);
    ASSERT_EQ(v->length(), 4);
    EXPECT_DOUBLE_EQ(v->get(0).toNumber(), 61);
    EXPECT_DOUBLE_EQ(v->get(2).toNumber(), 51);
    EXPECT_DOUBLE_EQ(v->get(3).toNumber(), 0);

    auto a = fresh(), k = fresh(), out = fresh();
    a->adjustContrast(0.2);
    k->adjustBrightness(0.2);
    ColorMatrix::blendMatrixMatrix(a, k, out, 0);
    expectRows(rows(*out), rows(*a), "blend 0", 0);
    ColorMatrix::blendMatrixMatrix(a, k, out, 1);
    expectRows(rows(*out), rows(*k), "blend 1", 0);
    auto product = fresh();
    product->adjustContrast(0.2)->adjustBrightness(0.2);
    // The output is also the left input, so the product must not read entries it has already
    // replaced.
    ColorMatrix::mulMatrixMatrix(a, k, a);
    expectRows(rows(*a), rows(*product), "mulMatrixMatrix into a", 1e-12);

    // Turning hues a full circle comes back to where it started.
    auto h = fresh();
    // No initHue call comes first: rotateHue makes the hue matrices itself and sets the flag
    // checked below.
    h->rotateHue(360);
    expectRows(rows(*h), rows(*fresh()), "rotateHue 360", 1e-9);
    EXPECT_TRUE(h->hueInitialized);
}

// The hue matrices and the flag that says they are made are fields a script
// may write apart; turning the hue then gives what it gives on a new matrix.
TEST(ColorMatrixTest, HueTurnsWhateverItsFieldsWereWrittenWith) {
    rt::registerClass<ColorMatrix>();
    auto want = fresh();
    want->rotateHue(30);
    struct Row {
        const char* field;
        rt::Dynamic value;
    };
    const Row rows[] = {
        {"hueInitialized", true},
        {"preHue", rt::Dynamic()},
        {"postHue", rt::Dynamic()},
    };
    for (bool madeFirst : {false, true}) {
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(row.field) + (madeFirst ? " after the hue matrices were made" : ""));
            auto m = fresh();
            if (madeFirst) m->initHue();
            rt::setField(m, row.field, row.value);
            // The flag is forced to true for each row, so it may claim matrices that are null or
            // were not made; rotateHue cannot rely on it alone.
            rt::setField(m, "hueInitialized", true);
            EXPECT_NO_THROW(rt::callMethod(m, "rotateHue", {30.0}));
            // The local table hides the helper function of the same name, hence the leading ::.
            expectRows(::rows(*m), ::rows(*want), "rotateHue 30");
        }
    }
    // A matrix field given another class's object stores null; rotating the hue then makes the matrices again.
    const rt::Dynamic otherClass(rt::Ref<rt::Object>(std::make_shared<com::brevant::utils::ARGB>()));
    for (const char* field : {"preHue", "postHue"}) {
        auto m = fresh();
        m->initHue();
        EXPECT_EQ(rt::setField(m, field, otherClass), otherClass) << field;
        EXPECT_TRUE(rt::getField(m, field).isNull()) << field;
        EXPECT_NO_THROW(rt::callMethod(m, "rotateHue", {30.0}));
        expectRows(::rows(*m), ::rows(*want), "rotateHue 30");
    }
}

}  // namespace
