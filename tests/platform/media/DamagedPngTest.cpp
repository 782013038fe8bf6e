/*
 * Decodes PNG data with false chunk sizes and checks that it ends in an error without a large
 * allocation, then that intact images with text chunks still decode exactly. Damaged input comes
 * from fixture files, or from one of them with its chunk type replaced. Intact input is written by
 * libpng in memory. Memory use is judged by how far the peak of the process rises during a decode.
 */
#include <gtest/gtest.h>
#include <png.h>
#include <sys/resource.h>

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/media/BitmapData.h"
#include "platform/media/PngCodec.h"
#include "platform/media/LibpngWriter.h"

using platform::media::PngCodec;

namespace {

const std::string kDamaged = std::string(WG_TEST_DIR) + "/platform/media/fixtures/damaged/";

std::vector<uint8_t> fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// On Linux ru_maxrss is in kilobytes. It is a high-water mark that does not fall when memory is
// freed, so callers compare two readings.
long peakKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Decodes and gives the error; the peak memory of the process may not grow by
// more than a few megabytes on the way.
std::string boundedError(const std::vector<uint8_t>& bytes, const std::string& name) {
    long before = peakKilobytes();
    // Stays empty when decoding succeeds, so callers can tell a refusal from a success. An
    // exception of another type is not caught and fails the test.
    std::string error;
    try {
        PngCodec::decode(bytes.data(), bytes.size(), name);
    } catch (const std::runtime_error& e) {
        error = e.what();
    }
    // The limit is 32 * 1024 kilobytes, that is 32 megabytes.
    EXPECT_LT(peakKilobytes() - before, 32 * 1024) << name;
    return error;
}

// A 2 x 1 RGBA image carrying a long text chunk.
std::vector<uint8_t> withText(size_t textBytes) {
    // The text chunk points into this string, so it has to live until the writer is done.
    std::string body(textBytes, 'x');
    return libpng_writer::write(2, 1, 8, PNG_COLOR_TYPE_RGB_ALPHA, false, {10, 20, 30, 40, 250, 251, 252, 253},
                                [&](png_structp png, png_infop info) {
                                    png_text text{};
                                    text.compression = PNG_TEXT_COMPRESSION_NONE;
                                    text.key = const_cast<char*>("Comment");
                                    text.text = body.data();
                                    png_set_text(png, info, &text, 1);
                                });
}

TEST(DamagedPngTest, HugeChunkClaimsAreRefusedWithinBoundedMemory) {
    for (const char* name : {"png-huge-text-chunk-1.png", "png-huge-text-chunk-2.png"}) {
        std::string error = boundedError(fileBytes(kDamaged + name), name);
        // Searching backwards from position 0 can match only at the start, so this checks a
        // prefix: the file name, then the reason.
        EXPECT_EQ(error.rfind(std::string(name) + ": cannot read PNG: ", 0), 0u) << error;
    }
    // The same claim under every chunk type whose reader sizes a buffer by it.
    auto reproducer = fileBytes(kDamaged + "png-huge-text-chunk-1.png");
    // In a PNG chunk the type follows the four-byte length, so bytes 53 to 56 are the type and the
    // claimed size before them stays as it is. The assertion stops the test if the fixture's
    // layout changes, before other bytes get overwritten.
    ASSERT_EQ(std::string(reproducer.begin() + 53, reproducer.begin() + 57), "tEXt");
    for (const char* type : {"zTXt", "iTXt", "iCCP", "sPLT", "eXIf", "pCAL", "sCAL", "prIv"}) {
        auto bytes = reproducer;
        std::copy(type, type + 4, bytes.begin() + 53);
        EXPECT_NE(boundedError(bytes, type), "") << type;
    }
}

TEST(DamagedPngTest, ImagesWithTextChunksStillReadExactly) {
    // The second text is one megabyte long: the bound on chunk sizes must not refuse honest large
    // chunks.
    for (size_t textBytes : {size_t(10), size_t(1) << 20}) {
        auto bytes = withText(textBytes);
        ASSERT_FALSE(bytes.empty());
        auto image = PngCodec::decode(bytes.data(), bytes.size(), "text.png");
        ASSERT_EQ(image->width(), 2);
        // The file stores red, green, blue, alpha: 10, 20, 30, 40 becomes the word 0x280A141E with
        // alpha 40 on top.
        EXPECT_EQ(image->data()[0], 0x280A141Eu);
        EXPECT_EQ(image->data()[1], 0xFDFAFBFCu);
    }
}

}  // namespace
