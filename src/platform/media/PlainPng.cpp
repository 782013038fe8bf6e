#include "platform/media/PlainPng.h"

#include <libdeflate.h>

#include <bit>
#include <cstdlib>
#include <cstring>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace platform::media {

namespace {

constexpr uint8_t kPlainSignature[8] = {137, 80, 78, 71, 13, 10, 26, 10};
// Longer chunks are unusual enough to leave to libpng and its limits.
constexpr uint32_t kPlainMaxChunk = 8u << 20;
// Deflate expands its input at most about 1032 times: a header promising
// more than its stream can hold is refused before the pixels are allocated.
constexpr size_t kMaxInflateRatio = 1032;

uint32_t bigEndian32(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

bool chunkTypeIs(const uint8_t* type, const char* name) { return std::memcmp(type, name, 4) == 0; }

bool chunkTypeIsValid(const uint8_t* type) {
    for (int i = 0; i < 4; ++i) {
        uint8_t c = type[i] | 0x20;
        if (c < 'a' || c > 'z') return false;
    }
    return true;
}

// `type` is followed by `length` bytes of data and the chunk's CRC.
bool chunkCrcMatches(const uint8_t* type, uint32_t length) {
    return libdeflate_crc32(0, type, size_t(length) + 4) == bigEndian32(type + 4 + length);
}

// 0xAARRGGBB from memory order R, G, B, A, read as little-endian words.
inline uint32_t argbOfRgba(uint32_t v) { return (v & 0xFF00FF00u) | ((v >> 16) & 0xFFu) | ((v & 0xFFu) << 16); }

uint8_t paeth(uint8_t a, uint8_t b, uint8_t c) {
    int p = int(a) + b - c;
    int pa = std::abs(p - a);
    int pb = std::abs(p - b);
    int pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return a;
    return pb <= pc ? b : c;
}

}  // namespace

bool PlainPng::open(const uint8_t* bytes, size_t size, uint32_t maxSide, size_t maxPixels) {
    if constexpr (std::endian::native != std::endian::little) return false;
    if (size < 8 + 25 || std::memcmp(bytes, kPlainSignature, 8) != 0) return false;
    const uint8_t* header = bytes + 8;
    if (bigEndian32(header) != 13 || !chunkTypeIs(header + 4, "IHDR") || !chunkCrcMatches(header + 4, 13)) return false;
    const uint8_t* h = header + 8;
    width_ = bigEndian32(h);
    height_ = bigEndian32(h + 4);
    if (width_ == 0 || height_ == 0 || width_ > maxSide || height_ > maxSide || size_t(width_) * height_ > maxPixels)
        return false;
    // 8-bit RGBA, deflate, the adaptive filters, no interlacing.
    if (h[8] != 8 || h[9] != 6 || h[10] != 0 || h[11] != 0 || h[12] != 0) return false;

    // The image data: one IDAT chunk or a run of them, after which nothing is read.
    std::vector<uint8_t> joined;
    const uint8_t* stream = nullptr;
    size_t streamSize = 0;
    int idats = 0;
    for (size_t pos = 8 + 25;;) {
        if (size - pos < 12) {
            if (idats == 0) return false;
            break;
        }
        uint32_t length = bigEndian32(bytes + pos);
        const uint8_t* type = bytes + pos + 4;
        bool idat = chunkTypeIs(type, "IDAT");
        if (idats > 0 && !idat) break;
        if (length > kPlainMaxChunk || length > size - pos - 12 || !chunkTypeIsValid(type)) return false;
        bool critical = (type[0] & 0x20) == 0;
        if (critical) {
            // A palette is allowed and unused; any other critical chunk before the data is libpng's to judge.
            if (!idat && !chunkTypeIs(type, "PLTE")) return false;
            if (!chunkCrcMatches(type, length)) return false;
        }
        if (idat) {
            if (++idats == 1) {
                stream = type + 4;
                streamSize = length;
            } else {
                if (idats == 2) joined.assign(stream, stream + streamSize);
                joined.insert(joined.end(), type + 4, type + 4 + length);
            }
        }
        pos += size_t(length) + 12;
    }
    if (idats > 1) {
        stream = joined.data();
        streamSize = joined.size();
    }
    if (!inflate(stream, streamSize) || !filtersAreKnown()) {
        raw_.reset();
        return false;
    }
    return true;
}

bool PlainPng::inflate(const uint8_t* stream, size_t size) {
    size_t rawSize = rowBytes() * height_;
    if (rawSize / kMaxInflateRatio > size) return false;
    libdeflate_decompressor* inflater = libdeflate_alloc_decompressor();
    if (!inflater) return false;
    // Every byte is written by the inflater or the call fails.
    raw_ = std::make_unique_for_overwrite<uint8_t[]>(rawSize);
    // No length out: anything but exactly the image's bytes is a failure.
    libdeflate_result result = libdeflate_zlib_decompress(inflater, stream, size, raw_.get(), rawSize, nullptr);
    libdeflate_free_decompressor(inflater);
    return result == LIBDEFLATE_SUCCESS;
}

// Checked before any row is handed on, so that reading rows cannot fail.
bool PlainPng::filtersAreKnown() const {
    for (uint32_t y = 0; y < height_; ++y)
        if (raw_[y * rowBytes()] > 4) return false;
    return true;
}

void PlainPng::unfilter(int y) {
    uint8_t* row = raw_.get() + size_t(y) * rowBytes();
    uint8_t filter = row[0];
    if (filter == 0) return;
    row[0] = 0;
    uint8_t* x = row + 1;
    const uint8_t* up = y > 0 ? x - rowBytes() : nullptr;
    const size_t n = size_t(width_) * 4;
    constexpr size_t bpp = 4;
    switch (filter) {
        case 1:
            for (size_t i = bpp; i < n; ++i) x[i] = uint8_t(x[i] + x[i - bpp]);
            break;
        case 2:
            if (up)
                for (size_t i = 0; i < n; ++i) x[i] = uint8_t(x[i] + up[i]);
            break;
        case 3:
            for (size_t i = 0; i < n; ++i) {
                unsigned left = i >= bpp ? x[i - bpp] : 0;
                unsigned above = up ? up[i] : 0;
                x[i] = uint8_t(x[i] + ((left + above) >> 1));
            }
            break;
        case 4:
            for (size_t i = 0; i < n; ++i) {
                uint8_t left = i >= bpp ? x[i - bpp] : 0;
                uint8_t above = up ? up[i] : 0;
                uint8_t corner = up && i >= bpp ? up[i - bpp] : 0;
                x[i] = uint8_t(x[i] + paeth(left, above, corner));
            }
            break;
        default:
            break;
    }
}

void PlainPng::rgbaToArgb(const uint8_t* in, uint32_t* out, size_t pixels) {
    size_t i = 0;
#ifdef __SSE2__
    const __m128i greenAlpha = _mm_set1_epi32(int(0xFF00FF00u));
    const __m128i low = _mm_set1_epi32(0xFF);
    for (; i + 4 <= pixels; i += 4) {
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i * 4));
        __m128i red = _mm_and_si128(_mm_srli_epi32(v, 16), low);
        __m128i blue = _mm_slli_epi32(_mm_and_si128(v, low), 16);
        v = _mm_or_si128(_mm_and_si128(v, greenAlpha), _mm_or_si128(red, blue));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), v);
    }
#endif
    for (; i < pixels; ++i) {
        uint32_t v;
        std::memcpy(&v, in + i * 4, 4);
        out[i] = argbOfRgba(v);
    }
}

void PlainPng::readRows(uint32_t* out, int top, int count) {
    for (int y = top; y < top + count; ++y) {
        unfilter(y);
        rgbaToArgb(raw_.get() + size_t(y) * rowBytes() + 1, out + size_t(y - top) * width_, width_);
    }
}

}  // namespace platform::media
