// Decoding writes straight into the bitmap's rows and encoding reads from
// them; these check every pixel lands in place for the formats that take
// other paths through the reader and writer.
#include <gtest/gtest.h>
#include <png.h>

#include <random>
#include <vector>

#include "platform/media/BitmapData.h"
#include "platform/media/PngCodec.h"
#include "platform/media/LibpngWriter.h"

using platform::media::BitmapData;
using platform::media::PngCodec;

namespace {

// An 8-bit PNG written with libpng directly, optionally interlaced.
std::vector<uint8_t> writeRawRows(int w, int h, int colorType, bool interlaced, const std::vector<uint8_t>& raw,
                              const png_color_16* trns = nullptr) {
    return libpng_writer::write(w, h, 8, colorType, interlaced, raw, [trns](png_structp png, png_infop info) {
        if (trns) png_set_tRNS(png, info, nullptr, 0, const_cast<png_color_16*>(trns));
    });
}

}  // namespace

TEST(PngRowsTest, InterlacedAndPlainImagesReadIntoEveryPixel) {
    const int w = 13, h = 11;  // odd sizes leave some Adam7 passes short or empty
    std::mt19937 rng(3);
    std::vector<uint8_t> rgba(size_t(w) * h * 4), rgb(size_t(w) * h * 3);
    for (auto& b : rgba) b = uint8_t(rng());
    for (auto& b : rgb) b = uint8_t(rng());
    for (bool interlaced : {false, true}) {
        SCOPED_TRACE(interlaced ? "interlaced" : "plain");
        auto a = writeRawRows(w, h, PNG_COLOR_TYPE_RGB_ALPHA, interlaced, rgba);
        auto withAlpha = PngCodec::decode(a.data(), a.size(), "rgba");
        auto o = writeRawRows(w, h, PNG_COLOR_TYPE_RGB, interlaced, rgb);
        auto opaque = PngCodec::decode(o.data(), o.size(), "rgb");
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const uint8_t* p = &rgba[(size_t(y) * w + x) * 4];
                ASSERT_EQ(withAlpha->getPixel32(x, y), uint32_t(p[3]) << 24 | p[0] << 16 | p[1] << 8 | p[2]);
                const uint8_t* q = &rgb[(size_t(y) * w + x) * 3];
                ASSERT_EQ(opaque->getPixel32(x, y), 0xFF000000u | q[0] << 16 | q[1] << 8 | q[2]);
            }
    }
}

TEST(PngRowsTest, GreyWithTransparentKeyReadsAsArgb) {
    std::vector<uint8_t> grey = {0, 40, 200, 255, 40, 7};
    png_color_16 key{};
    key.gray = 40;
    auto bytes = writeRawRows(3, 2, PNG_COLOR_TYPE_GRAY, false, grey, &key);
    auto img = PngCodec::decode(bytes.data(), bytes.size(), "grey");
    const uint32_t want[] = {0xFF000000, 0x00282828, 0xFFC8C8C8, 0xFFFFFFFF, 0x00282828, 0xFF070707};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(img->getPixel32(i % 3, i / 3), want[i]) << i;
}

TEST(PngRowsTest, SheetSizedBitmapsRoundTripInBothModesAndStayUntouched) {
    std::mt19937 rng(11);
    for (bool transparent : {true, false}) {
        SCOPED_TRACE(transparent ? "transparent" : "opaque");
        BitmapData img(301, 97, transparent, 0);
        // Runs of one colour like a sprite sheet's, with noise between them.
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) img.setPixel32(x, y, (x / 16 + y) % 3 ? rng() : 0x80336699u);
        auto before = img.getPixels(img.rect());
        auto bytes = PngCodec::encode(img);
        EXPECT_EQ(img.getPixels(img.rect()), before);
        auto back = PngCodec::decode(bytes.data(), bytes.size(), "sheet");
        EXPECT_EQ(back->getPixels(back->rect()), before);
    }
}
