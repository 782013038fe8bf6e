// Plain 8-bit RGBA images are read without libpng; these check that reader
// against the pixels written, for every row filter and chunk layout, and
// that anything it does not take still reads, or fails, as libpng says.
#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/media/BitmapData.h"
#include "platform/media/LibpngWriter.h"
#include "platform/media/PngCodec.h"

using platform::media::BitmapData;
using platform::media::PngCodec;

namespace {

constexpr int kPlainW = 9;
constexpr int kPlainH = 7;

// Random RGBA rows, with runs so that every filter has something to do.
std::vector<uint8_t> sampleRgba() {
    std::vector<uint8_t> raw(size_t(kPlainW) * kPlainH * 4);
    std::mt19937 rng(5);
    for (size_t i = 0; i < raw.size(); ++i) raw[i] = (i / 4) % 3 == 0 ? uint8_t(rng()) : uint8_t(i / 37);
    return raw;
}

uint32_t argbAt(const std::vector<uint8_t>& raw, int x, int y) {
    const uint8_t* p = &raw[(size_t(y) * kPlainW + x) * 4];
    return uint32_t(p[3]) << 24 | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
}

void expectPixels(const BitmapData& img, const std::vector<uint8_t>& raw, const std::string& what) {
    ASSERT_EQ(img.width(), kPlainW) << what;
    ASSERT_EQ(img.height(), kPlainH) << what;
    for (int y = 0; y < kPlainH; ++y)
        for (int x = 0; x < kPlainW; ++x) ASSERT_EQ(img.getPixel32(x, y), argbAt(raw, x, y)) << what << " at " << x << "," << y;
}

void putBigEndian(std::vector<uint8_t>& out, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out.push_back(uint8_t(v >> s));
}

void putChunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
    putBigEndian(out, uint32_t(data.size()));
    size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    putBigEndian(out, uint32_t(crc32(0, &out[start], uInt(out.size() - start))));
}

// A kPlainW x kPlainH RGBA file around `stream`, the zlib data of the filtered rows.
std::vector<uint8_t> assemble(const std::vector<uint8_t>& stream) {
    std::vector<uint8_t> out = {137, 80, 78, 71, 13, 10, 26, 10};
    std::vector<uint8_t> header;
    putBigEndian(header, kPlainW);
    putBigEndian(header, kPlainH);
    header.insert(header.end(), {8, 6, 0, 0, 0});
    putChunk(out, "IHDR", header);
    putChunk(out, "IDAT", stream);
    putChunk(out, "IEND", {});
    return out;
}

std::vector<uint8_t> deflated(const std::vector<uint8_t>& filtered) {
    uLongf size = compressBound(uLong(filtered.size()));
    std::vector<uint8_t> out(size);
    compress(out.data(), &size, filtered.data(), uLong(filtered.size()));
    out.resize(size);
    return out;
}

// The rows unfiltered, each behind its filter byte `filter`.
std::vector<uint8_t> withFilterByte(const std::vector<uint8_t>& raw, uint8_t filter) {
    std::vector<uint8_t> out;
    for (int y = 0; y < kPlainH; ++y) {
        out.push_back(filter);
        out.insert(out.end(), raw.begin() + y * kPlainW * 4, raw.begin() + (y + 1) * kPlainW * 4);
    }
    return out;
}

std::string errorOf(const std::vector<uint8_t>& bytes) {
    try {
        PngCodec::decode(bytes.data(), bytes.size(), "assets/plain.png");
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "";
}

}  // namespace

TEST(PlainPngTest, EveryFilterAndChunkLayoutReadsThePixelsWritten) {
    const std::vector<uint8_t> raw = sampleRgba();
    struct Case {
        const char* what;
        int filters;
        size_t idatBytes;  // libpng splits its data into chunks of this size
    };
    const Case cases[] = {
        {"none", PNG_FILTER_NONE, 8192}, {"sub", PNG_FILTER_SUB, 8192},     {"up", PNG_FILTER_UP, 8192},
        {"average", PNG_FILTER_AVG, 8192}, {"paeth", PNG_FILTER_PAETH, 8192}, {"mixed, many chunks", PNG_ALL_FILTERS, 7},
    };
    for (const Case& c : cases) {
        auto bytes = libpng_writer::write(kPlainW, kPlainH, 8, PNG_COLOR_TYPE_RGB_ALPHA, false, raw, [&](png_structp png, png_infop info) {
            png_set_filter(png, PNG_FILTER_TYPE_BASE, c.filters);
            png_set_compression_buffer_size(png, c.idatBytes);
            png_color suggested[2] = {{1, 2, 3}, {4, 5, 6}};
            png_set_PLTE(png, info, suggested, 2);  // allowed and unused
            png_set_gAMA(png, info, 0.5);
        });
        ASSERT_FALSE(bytes.empty()) << c.what;
        expectPixels(*PngCodec::decode(bytes.data(), bytes.size(), "mem"), raw, c.what);
        // In runs of rows, each unfiltered after the one above it.
        auto whole = BitmapData::createUnfilled(kPlainW, kPlainH, true);
        PngCodec::decodeRows(bytes.data(), bytes.size(), "mem", 2, [&](const std::shared_ptr<BitmapData>& rows, int top) {
            whole->copyPixels(*rows, rows->rect(), {0, double(top)});
        });
        expectPixels(*whole, raw, std::string(c.what) + " in runs");
    }
}

// What the fast reader refuses goes to libpng: a stream whose checksum is
// wrong still reads (libpng skips that check), and damaged data is an error
// naming the file.
TEST(PlainPngTest, WhatItRefusesIsLeftToLibpng) {
    const std::vector<uint8_t> raw = sampleRgba();
    std::vector<uint8_t> stream = deflated(withFilterByte(raw, 0));
    stream.back() ^= 0x5A;  // the stream's own checksum
    std::vector<uint8_t> file = assemble(stream);
    expectPixels(*PngCodec::decode(file.data(), file.size(), "mem"), raw, "bad checksum");

    std::vector<uint8_t> unknownFilter = withFilterByte(raw, 0);
    unknownFilter[size_t(kPlainW * 4 + 1) * 3] = 5;
    std::vector<uint8_t> shortData = withFilterByte(raw, 0);
    shortData.resize(shortData.size() - 10);
    std::vector<uint8_t> longData = withFilterByte(raw, 0);
    longData.resize(longData.size() + 2 * (kPlainW * 4 + 1));
    for (const auto& [what, filtered] : {std::pair{"unknown filter", unknownFilter}, std::pair{"short data", shortData}}) {
        std::string msg = errorOf(assemble(deflated(filtered)));
        EXPECT_EQ(msg.rfind("assets/plain.png: cannot read PNG: ", 0), 0u) << what << ": " << msg;
    }
    // Data past the last row is ignored, as libpng does.
    file = assemble(deflated(longData));
    expectPixels(*PngCodec::decode(file.data(), file.size(), "mem"), raw, "long data");
}
