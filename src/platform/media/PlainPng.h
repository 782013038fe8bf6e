#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace platform::media {

// The common form of PNG, 8-bit RGBA and not interlaced, read without libpng:
// its compressed stream is inflated in one call, which is several times as
// fast as libpng's inflating a row at a time. Anything else, and any fault,
// is left to libpng, which reads it or names the fault.
class PlainPng {
public:
    // `maxSide` and `maxPixels` bound the image as libpng's limits do. False if
    // the file is not in this form or not whole and sound; nothing was read then.
    bool open(const uint8_t* bytes, size_t size, uint32_t maxSide, size_t maxPixels);
    int width() const { return int(width_); }
    int height() const { return int(height_); }
    // Rows `top` to `top + count`, in order, as 0xAARRGGBB words one row after
    // another from `out`. Rows are unfiltered in place, so each row is read
    // once, after the rows above it.
    void readRows(uint32_t* out, int top, int count);
    // RGBA bytes as 0xAARRGGBB words, on a little-endian host; `out` may be `in`.
    static void rgbaToArgb(const uint8_t* in, uint32_t* out, size_t pixels);

private:
    size_t rowBytes() const { return size_t(width_) * 4 + 1; }
    bool inflate(const uint8_t* stream, size_t size);
    bool filtersAreKnown() const;
    void unfilter(int y);

    uint32_t width_ = 0;
    uint32_t height_ = 0;
    // Each row's filter byte, then its filtered RGBA bytes.
    std::unique_ptr<uint8_t[]> raw_;
};

}  // namespace platform::media
