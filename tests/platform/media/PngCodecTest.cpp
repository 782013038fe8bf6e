/*
 * Tests PngCodec, and the BitmapData calls for PNG, in three ways: round trips through the
 * encoder, files written by libpng in other pixel formats, and damaged or missing input. Round
 * trips compare whole pixel buffers, so one changed bit fails them. Errors arrive as
 * std::runtime_error and must contain the name or path given to the decoder.
 */
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>

#include "platform/media/BitmapData.h"
#include "platform/media/PngCodec.h"
#include "platform/media/LibpngWriter.h"
#include "TestTempDir.h"

using platform::media::BitmapData;
using platform::media::PngCodec;

namespace {

// Returns an empty string when decoding succeeds, so input that is wrongly accepted fails the
// caller's search for the file name. Exceptions of other types pass through and fail the test.
std::string errorOf(const std::vector<uint8_t>& bytes, const std::string& name) {
    try {
        PngCodec::decode(bytes.data(), bytes.size(), name);
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "";
}

// Writes a PNG with libpng directly, in formats our encoder never makes.
std::vector<uint8_t> writeRaw(int w, int h, int depth, int colorType, const std::vector<uint8_t>& raw,
                              const std::vector<png_color>& palette = {}, const std::vector<uint8_t>& trns = {}) {
    return libpng_writer::write(w, h, depth, colorType, false, raw, [&](png_structp png, png_infop info) {
        if (!palette.empty()) png_set_PLTE(png, info, palette.data(), int(palette.size()));
        // For palette images tRNS lists alpha by palette index and may be shorter than the
        // palette; entries beyond it are opaque. The last argument is null because a single
        // transparent colour applies only to grey and RGB images.
        if (!trns.empty()) png_set_tRNS(png, info, trns.data(), int(trns.size()), nullptr);
        png_set_gAMA(png, info, 1.0);  // a gamma that must not change the values read
    });
}

}  // namespace

TEST(PngCodecTest, RoundTripIsBitIdentical) {
    BitmapData img(37, 19, true, 0);
    std::mt19937 rng(7);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) img.setPixel32(x, y, rng());
    // Storing premultiplied colour would reduce this pixel to 0 and lose the white.
    img.setPixel32(0, 0, 0x00FFFFFF);  // colour under zero alpha survives too
    auto bytes = PngCodec::encode(img);
    auto back = PngCodec::decode(bytes.data(), bytes.size(), "mem");
    ASSERT_EQ(back->width(), 37);
    ASSERT_EQ(back->height(), 19);
    EXPECT_EQ(back->getPixels(back->rect()), img.getPixels(img.rect()));
}

// Runs of rows, the last one shorter, hold the whole decode's pixels; a file
// cut short fails naming it after the runs that were whole.
TEST(PngCodecTest, RowsInRunsMatchTheWholeImage) {
    BitmapData img(7, 10, true, 0);
    std::mt19937 rng(11);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) img.setPixel32(x, y, rng());
    auto bytes = PngCodec::encode(img);
    std::vector<int> tops;
    PngCodec::decodeRows(bytes.data(), bytes.size(), "mem", 4, [&](const std::shared_ptr<BitmapData>& rows, int top) {
        tops.push_back(top);
        // A failed ASSERT here leaves only this callback; decodeRows itself carries on with the
        // next run.
        ASSERT_EQ(rows->width(), 7);
        ASSERT_EQ(rows->height(), top == 8 ? 2 : 4);
        // Each run is a bitmap whose own rows start at 0, so it is compared with the area `top`
        // rows down in the full image.
        platform::geom::Rectangle area(0, top, 7, rows->height());
        EXPECT_EQ(rows->getPixels(rows->rect()), img.getPixels(area)) << top;
    });
    // Ten rows in runs of four start at 0, 4 and 8, leaving two rows for the last run.
    EXPECT_EQ(tops, (std::vector<int>{0, 4, 8}));
    // The closing IEND chunk takes just 12 bytes, so removing 40 also cuts into what comes before
    // it.
    std::vector<uint8_t> cut(bytes.begin(), bytes.end() - 40);
    try {
        PngCodec::decodeRows(cut.data(), cut.size(), "assets/x.png", 4, [](const auto&, int) {});
        ADD_FAILURE() << "a cut file decoded";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()).rfind("assets/x.png: cannot read PNG: ", 0), 0u) << e.what();
    }
}

// Goes through the BitmapData wrappers instead of calling the codec, with a bitmap that has no
// transparency.
TEST(PngCodecTest, OpaqueBitmapRoundTrips) {
    BitmapData img(3, 3, false, 0xFF102030);
    img.setPixel32(1, 1, 0xFFFEDCBA);
    auto bytes = img.encodePng();
    auto back = BitmapData::fromPngBytes(bytes.data(), bytes.size(), "mem");
    EXPECT_EQ(back->getPixels(back->rect()), img.getPixels(img.rect()));
}

TEST(PngCodecTest, PaletteGreyAndSixteenBitExpandWithoutGamma) {
    std::vector<png_color> palette = {{10, 20, 30}, {200, 100, 50}};
    // The single tRNS entry gives index 0 alpha 0x40, so (10, 20, 30) reads as 0x400A141E. Index 1
    // has no entry and gets 0xFF.
    auto pal = writeRaw(2, 1, 8, PNG_COLOR_TYPE_PALETTE, {0, 1}, palette, {0x40});
    auto img = PngCodec::decode(pal.data(), pal.size(), "pal.png");
    EXPECT_EQ(img->getPixel32(0, 0), 0x400A141Eu);
    EXPECT_EQ(img->getPixel32(1, 0), 0xFFC86432u);

    auto grey = writeRaw(2, 1, 8, PNG_COLOR_TYPE_GRAY, {0x7F, 0x01});
    img = PngCodec::decode(grey.data(), grey.size(), "grey.png");
    // Grey is copied to all three channels with full alpha. A middle value is used because gamma
    // correction leaves 0 and 255 unchanged and would go unnoticed there.
    EXPECT_EQ(img->getPixel32(0, 0), 0xFF7F7F7Fu);
    EXPECT_EQ(img->getPixel32(1, 0), 0xFF010101u);

    // 16-bit grey + alpha, big-endian samples.
    auto deep = writeRaw(1, 1, 16, PNG_COLOR_TYPE_GRAY_ALPHA, {0xFF, 0xFF, 0x80, 0x80});
    // Each 16-bit sample comes down to 8 bits: grey 0xFFFF to 0xFF and alpha 0x8080 to 0x80.
    img = PngCodec::decode(deep.data(), deep.size(), "deep.png");
    EXPECT_EQ(img->getPixel32(0, 0), 0x80FFFFFFu);
}

TEST(PngCodecTest, BadInputGivesErrorNamingTheFile) {
    BitmapData img(16, 16, true, 0x80808080);
    auto bytes = PngCodec::encode(img);
    struct Case {
        const char* what;
        std::vector<uint8_t> data;
    };
    std::vector<uint8_t> corrupt = bytes;
    // The signature takes 8 bytes and the chunk's length and type 8 more, so width is at 16 to 19
    // and byte 20 is the high byte of the height.
    corrupt[20] ^= 0xFF;  // inside IHDR: the CRC no longer matches
    // The checks after the loop pick "text" and "cut in data" by index, 1 and 4, so keep the order
    // or change those indices too.
    const Case cases[] = {
        {"empty", {}},
        {"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}},
        {"signature only", std::vector<uint8_t>(bytes.begin(), bytes.begin() + 8)},
        {"cut in header", std::vector<uint8_t>(bytes.begin(), bytes.begin() + 20)},
        {"cut in data", std::vector<uint8_t>(bytes.begin(), bytes.end() - 30)},
        {"corrupt header", corrupt},
    };
    for (const Case& c : cases) {
        std::string msg = errorOf(c.data, "assets/x.png");
        EXPECT_NE(msg.find("assets/x.png"), std::string::npos) << c.what << ": " << msg;
    }
    EXPECT_NE(errorOf(cases[1].data, "a.png").find("not a PNG"), std::string::npos);
    EXPECT_NE(errorOf(cases[4].data, "a.png").find("truncated"), std::string::npos);
}

TEST(PngCodecTest, FilesReadAndWrite) {
    namespace fs = std::filesystem;
    TestTempDir tmp("png-codec-test");
    const fs::path& dir = tmp.path();
    std::string path = (dir / "a.png").string();
    BitmapData img(4, 2, true, 0x12345678);
    PngCodec::encodeFile(img, path);
    auto back = BitmapData::fromPngFile(path);
    // The last pixel of the 4 by 2 image, so the file must have been read through to its final
    // row.
    EXPECT_EQ(back->getPixel32(3, 1), 0x12345678u);
    std::string missing = (dir / "missing.png").string();
    try {
        PngCodec::decodeFile(missing);
        FAIL() << "no error for a missing file";
    } catch (const std::runtime_error& e) {
        // decodeFile is given no separate name, so the message has to carry the path itself.
        EXPECT_NE(std::string(e.what()).find(missing), std::string::npos);
    }
}
