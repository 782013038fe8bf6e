/*
 * Checks two picture effects, a filter that sums weighted samples around a pixel and a colour
 * matrix. Each exists as a vector loop and a plain loop, chosen by the vectors flag, and both must
 * give identical words. Fixed noise serves the comparison of the two, a three-pixel row with
 * hand-worked results the sampling rules, and a last test in-place use and targets of the wrong
 * size.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/media/BitmapData.h"
#include "platform/media/FrameEffects.h"

using platform::media::BitmapData;
using platform::media::FrameEffects;

namespace {

std::shared_ptr<BitmapData> noise(int w, int h, uint32_t seed) {
    auto b = BitmapData::create(w, h, false, 0xFF000000u);
    uint32_t* p = b->data();
    for (int i = 0; i < w * h; ++i) {
        // A linear congruential step in wrapping unsigned arithmetic, so one seed gives the same
        // picture on every run. The shift drops the low eight bits, which vary least in such a
        // generator.
        seed = seed * 1664525u + 1013904223u;
        p[i] = 0xFF000000u | (seed >> 8);
    }
    return b;
}

// Compares over the area of a, so both bitmaps need the same size.
bool samePixels(const BitmapData& a, const BitmapData& b) {
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.getPixel32(x, y) != b.getPixel32(x, y)) return false;
    return true;
}

constexpr double NOT_A_NUMBER = std::numeric_limits<double>::quiet_NaN();
constexpr double INFINITE = std::numeric_limits<double>::infinity();

// The vector loops against the plain ones, over widths around the vector
// widths, for ordinary taps and for taps far past the picture or not numbers.
TEST(FrameEffects, VectorLoopsGiveThePlainLoopsWords) {
    // A tap is an x offset, a y offset and a weight. The third filter has offsets far too large
    // for an int, infinities and NaN, where vector and scalar conversions to integers can easily
    // differ; the last has no taps at all.
    const std::vector<std::vector<FrameEffects::Tap>> filters = {
        {{0, 0, 0.2}, {2, 1.375, 0.3}, {-2, -1.375, 0.3}, {-0.4, 0.7, 0.2}},
        {{-3.5, 0, 0.5}, {3.5, 0, 0.5}},
        {{1e9, -1e9, 0.5}, {INFINITE, NOT_A_NUMBER, 0.25}, {0, 0, NOT_A_NUMBER}, {0, 0, -1}},
        {},
    };
    // Three rows, one per output channel, each with factors for red, green and blue and then an
    // added constant. The second matrix drives channels below 0 and above full, so clamping is
    // compared too.
    const std::vector<FrameEffects::ColourMatrix> matrices = {
        {0.299f, 0.587f, 0.114f, 0, 0.299f, 0.587f, 0.114f, 0, 0.299f, 0.587f, 0.114f, 0},
        {1.5f, -0.3f, 0.2f, -0.1f, 0, 2, 0, 0.5f, -1, 0, 0, 1},
        {std::numeric_limits<float>::quiet_NaN(), 0, 0, 0, 0, std::numeric_limits<float>::infinity(), 0, 0, 0, 0, 1, 0},
    };
    FrameEffects vectors, plain;
    plain.vectors = false;
    // Widths that are no multiple of a vector leave pixels for the tail of the loop: with steps of
    // eight, 9 and 17 leave one over, and 3 does not fill a single step.
    for (int w : {1, 3, 4, 7, 8, 9, 17, 33}) {
        auto source = noise(w, 5, uint32_t(w));
        for (std::size_t f = 0; f < filters.size(); ++f) {
            auto a = BitmapData::create(w, 5, false), b = BitmapData::create(w, 5, false);
            vectors.filter(*source, *a, filters[f]);
            plain.filter(*source, *b, filters[f]);
            EXPECT_TRUE(samePixels(*a, *b)) << "filter " << f << ", width " << w;
        }
        for (std::size_t m = 0; m < matrices.size(); ++m) {
            auto a = BitmapData::create(w, 5, false), b = BitmapData::create(w, 5, false);
            vectors.colourMatrix(*source, *a, matrices[m]);
            plain.colourMatrix(*source, *b, matrices[m]);
            EXPECT_TRUE(samePixels(*a, *b)) << "matrix " << m << ", width " << w;
        }
    }
}

TEST(FrameEffects, FilterSamplesBetweenCentresAndRepeatsTheEdges) {
    // One row: 0, 100, 200 in every channel.
    auto source = BitmapData::create(3, 1, false, 0xFF000000u);
    // Multiplying by 0x010101 copies the value into the three colour bytes; as 200 is below 256,
    // nothing carries into the next byte.
    for (int x = 0; x < 3; ++x) source->setPixel32(x, 0, 0xFF000000u | 0x010101u * uint32_t(x * 100));
    struct Case {
        const char* name;
        std::vector<FrameEffects::Tap> taps;
        int want[3];
    } cases[] = {
        {"the pixel itself", {{0, 0, 1}}, {0, 100, 200}},
        {"halfway to the right", {{0.5, 0, 1}}, {50, 150, 200}},
        {"past the left edge", {{-3, 0, 1}}, {0, 0, 0}},
        {"past the bottom edge", {{0, 2.5, 1}}, {0, 100, 200}},
        {"two halves", {{-1, 0, 0.5}, {1, 0, 0.5}}, {50, 100, 150}},
        {"weights over 1 scaled down", {{0, 0, 3}, {0, 0, 1}}, {0, 100, 200}},
        {"weights under 1 darken", {{0, 0, 0.5}}, {0, 50, 100}},
    };
    FrameEffects effects;
    for (const Case& c : cases) {
        auto out = BitmapData::create(3, 1, false);
        effects.filter(*source, *out, c.taps);
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(out->getPixel32(x, 0), 0xFF000000u | 0x010101u * uint32_t(c.want[x])) << c.name << " at " << x;
    }
}

TEST(FrameEffects, WorksInPlaceAndLeavesMismatchedTargetsAlone) {
    auto source = noise(9, 4, 7);
    auto copy = source->clone();
    FrameEffects effects;
    // Factor -1 with constant 1 gives 1 - c for a channel, so the constants count full brightness
    // as 1 and the matrix inverts the picture.
    effects.colourMatrix(*source, *source, {-1, 0, 0, 1, 0, -1, 0, 1, 0, 0, -1, 1});
    // Taking the left neighbour while writing to the same bitmap works only if that neighbour is
    // read before it is overwritten; otherwise the first column would spread along the row.
    effects.filter(*source, *source, {{-1, 0, 1}});
    // Inverted, then shifted one to the right, the first column repeated.
    EXPECT_EQ(source->getPixel32(0, 2), 0xFF000000u | (~copy->getPixel32(0, 2) & 0xFFFFFFu));
    EXPECT_EQ(source->getPixel32(5, 2), 0xFF000000u | (~copy->getPixel32(4, 2) & 0xFFFFFFu));
    // The target is one column narrower than the source. Both calls must return without writing,
    // not even the part that would fit.
    auto other = BitmapData::create(8, 4, false, 0xFF123456u);
    effects.filter(*source, *other, {{0, 0, 1}});
    effects.colourMatrix(*source, *other, {});
    EXPECT_EQ(other->getPixel32(3, 3), 0xFF123456u);
}

}  // namespace
