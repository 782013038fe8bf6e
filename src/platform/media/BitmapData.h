#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/geom/ColorTransform.h"
#include "platform/geom/Matrix.h"
#include "platform/geom/Point.h"
#include "platform/geom/Rectangle.h"
#include "platform/media/BitmapDataChannel.h"
#include "platform/media/BlendMode.h"
#include "platform/media/PixelStore.h"
#include "runtime/Object.h"

namespace platform::display {
class DisplayObject;
}

namespace platform::system {
class ByteArray;
}

namespace platform::media {

// A bitmap image of straight (not premultiplied) 0xAARRGGBB pixels, row by row
// with no padding. A bitmap made without transparency keeps every alpha at 0xFF.
// Rectangles given in pixels are truncated toward zero and clipped to the
// bitmap; pixels outside it read as 0 and ignore writes. An rt::Object so that
// images can travel in dynamic values and maps like any other object.
class BitmapData : public rt::Object {
public:
    BitmapData(int width, int height, bool transparent = true, uint32_t fillColor = 0xFFFFFFFF);

    static std::shared_ptr<BitmapData> create(int width, int height, bool transparent = true,
                                              uint32_t fillColor = 0xFFFFFFFF);
    // A bitmap whose pixels are left unset, for a decoder that writes every
    // one of them before the bitmap is used.
    static std::shared_ptr<BitmapData> createUnfilled(int width, int height, bool transparent = true);
    // Decodes a PNG file; throws std::runtime_error naming the file on failure.
    static std::shared_ptr<BitmapData> fromPngFile(const std::string& path);
    // Decodes PNG bytes; `name` names the source in error messages.
    static std::shared_ptr<BitmapData> fromPngBytes(const uint8_t* bytes, size_t size, const std::string& name);

    int width() const { return width_; }
    int height() const { return height_; }
    bool transparent() const { return transparent_; }
    geom::Rectangle rect() const;

    // Direct pixel access for the renderer and codecs: width * height words.
    // Taking the writable pointer marks the pixels changed; call it again
    // after drawing this bitmap elsewhere before writing through it once more.
    uint32_t* data() {
        ++version_;
        return writable();
    }
    const uint32_t* data() const { return pixels_.data(); }
    // The pixels with colour premultiplied by alpha, for the renderer's
    // samplers; rebuilt on first use after any change.
    const uint32_t* premultiplied() const;

    std::shared_ptr<BitmapData> clone() const;
    // A new transparent bitmap the size of `area` holding this bitmap's pixels
    // there, as if `outsideColor` were filled first and the pixels copied over:
    // the part of `area` outside this bitmap keeps `outsideColor`.
    std::shared_ptr<BitmapData> section(const geom::Rectangle& area, uint32_t outsideColor = 0xFFFFFFFF) const;
    // Remembers sections: a section identical to one cut before through the
    // same index, and not written since, holds the same pixels until either
    // bitmap is written. Sheets cut into many repeated frames keep one copy.
    class SectionIndex;
    static std::shared_ptr<SectionIndex> sectionIndex();
    // The index this bitmap's sections go through from now on; none by default.
    void indexSections(std::shared_ptr<SectionIndex> index) { sections_ = std::move(index); }
    // Frees the pixels; the bitmap becomes 0 x 0.
    void dispose();
    void lock() {}
    void unlock() {}

    uint32_t getPixel(int x, int y) const;    // 0xRRGGBB
    uint32_t getPixel32(int x, int y) const;  // 0xAARRGGBB
    // Sets red, green and blue; the pixel keeps its alpha.
    void setPixel(int x, int y, uint32_t rgb);
    void setPixel32(int x, int y, uint32_t argb);

    void fillRect(const geom::Rectangle& r, uint32_t argb);
    // Copies a rectangle of `source` to `destPoint`, clipped to both bitmaps.
    // With an alpha bitmap, the copied alpha is multiplied by its alpha at
    // alphaPoint + offset; with mergeAlpha, source pixels go over the
    // destination instead of replacing it.
    void copyPixels(const BitmapData& source, const geom::Rectangle& sourceRect, const geom::Point& destPoint,
                    const BitmapData* alphaBitmap = nullptr, const geom::Point* alphaPoint = nullptr,
                    bool mergeAlpha = false);
    // Copies one channel (a BitmapDataChannel bit) of `source` into one of this bitmap.
    void copyChannel(const BitmapData& source, const geom::Rectangle& sourceRect, const geom::Point& destPoint,
                     uint32_t sourceChannel, uint32_t destChannel);
    // Tests (pixel & mask) against (threshold & mask) with "<", "<=", ">",
    // ">=", "==" or "!="; passing pixels become `color`, failing ones the source
    // pixel when copySource is set. Returns how many pixels passed. An unknown
    // operation throws std::invalid_argument.
    int threshold(const BitmapData& source, const geom::Rectangle& sourceRect, const geom::Point& destPoint,
                  std::string_view operation, uint32_t threshold, uint32_t color = 0, uint32_t mask = 0xFFFFFFFF,
                  bool copySource = false);
    void colorTransform(const geom::Rectangle& r, const geom::ColorTransform& ct);

    // Four bytes a pixel in the order alpha, red, green, blue.
    std::vector<uint8_t> getPixels(const geom::Rectangle& r) const;
    // Writes pixels from `bytes` (same order) row by row into the clipped
    // rectangle. Throws std::out_of_range when the bytes run out; the whole
    // pixels before that point are written.
    void setPixels(const geom::Rectangle& r, const std::vector<uint8_t>& bytes);
    // The same, reading from the byte array's position onwards and moving it.
    void setPixels(const geom::Rectangle& r, system::ByteArray& bytes);

    void draw(const BitmapData& source, const geom::Matrix* matrix = nullptr, const geom::ColorTransform* ct = nullptr,
              BlendMode blend = BlendMode::NORMAL, const geom::Rectangle* clip = nullptr, bool smoothing = false);
    void draw(const display::DisplayObject& source, const geom::Matrix* matrix = nullptr,
              const geom::ColorTransform* ct = nullptr, BlendMode blend = BlendMode::NORMAL,
              const geom::Rectangle* clip = nullptr, bool smoothing = false);

    // PNG bytes of the whole image.
    std::vector<uint8_t> encodePng() const;

private:
    // The pixels for writing: from then on no section shares them.
    uint32_t* writable() {
        shareable_ = false;
        return pixels_.write();
    }
    // An indexed section, not written since, equal to the w x h area at `first`.
    std::shared_ptr<const BitmapData> twinOf(const uint32_t* first, int w, int h, uint64_t key) const;

    struct Unfilled {
        size_t words;
    };
    BitmapData(int width, int height, bool transparent, Unfilled);
    static void checkSize(int width, int height);

    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
    uint32_t stored(uint32_t argb) const { return transparent_ ? argb : (argb | 0xFF000000u); }

    int width_;
    int height_;
    bool transparent_;
    PixelStore pixels_;
    // Still as cut: another section may share these pixels.
    bool shareable_ = false;
    std::shared_ptr<SectionIndex> sections_;
    uint64_t version_ = 1;
    mutable uint64_t premultipliedVersion_ = 0;
    mutable PixelStore premultiplied_;
};

}  // namespace platform::media
