/*
 * Holds bitmaps as rows of 32-bit ARGB words and implements reading, writing, copying, cutting and
 * drawing on them. Area operations truncate their rectangles to whole pixels and clip them to the
 * bitmaps involved, so parts that lie outside are skipped, or filled with a given colour when a
 * section is cut. Operations whose source may be the destination work from a temporary copy where
 * overlap could spoil pixels still to be read. A version counter tells when the cached
 * premultiplied pixels are stale, and an optional index lets equal sections share one pixel store.
 */
#include "platform/media/BitmapData.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <unordered_map>

#include "platform/media/PngCodec.h"
#include "platform/media/Raster.h"
#include "platform/media/raster/PixelOps.h"
#include "platform/system/ByteArray.h"

#if __has_include("platform/display/Renderer.h")
#include "platform/display/Renderer.h"
// Set only when the renderer's header can be found; the display object overload of draw at the end
// of the file compiles either way.
#define WG_HAVE_RENDERER 1
#endif

namespace platform::media {

namespace {

// Larger bitmaps are refused: they could only come from a bad size.
constexpr int kMaxSide = 16384;
// Limits the area as well as the sides: 16384 x 4096 is exactly 2^26 pixels and passes, while
// 16384 x 16384 has legal sides but is refused.
constexpr int64_t kMaxPixels = int64_t(1) << 26;

// The right and bottom edges, x + w and y + h, are exclusive. Negative sizes can come straight
// from a caller's rectangle and count as empty.
struct IntRect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    bool empty() const { return w <= 0 || h <= 0; }
};

// Truncates toward zero; NaN becomes 0 and huge values are held in range.
int toInt(double v) {
    if (!(v == v)) return 0;
    return static_cast<int>(std::clamp(v, -1e9, 1e9));
}

// A hash of a w x h area whose rows lie `stride` words apart, four lanes at a
// time so that the multiplies overlap. Every fourth row is enough to tell
// frames apart; equal hashes are compared in full anyway.
uint64_t areaHash(const uint32_t* first, size_t stride, int w, int h) {
    constexpr uint64_t K = 0x9E3779B97F4A7C15ull;
    constexpr int ROW_STEP = 4;
    // The size goes into the seeds, so that areas of different shape but similar pixels tend to
    // hash apart.
    uint64_t lane[4] = {K ^ uint64_t(w), K ^ uint64_t(h), K + 1, K + 2};
    for (int y = 0; y < h; y += ROW_STEP, first += stride * ROW_STEP) {
        int x = 0;
        for (; x + 4 <= w; x += 4)
            for (int k = 0; k < 4; ++k) lane[k] = (lane[k] ^ first[x + k]) * K;
        // Pixels left over after the groups of four go into the first lane: a row of 10 is two
        // groups and 2 single pixels.
        for (; x < w; ++x) lane[0] = (lane[0] ^ first[x]) * K;
    }
    // Different factors keep lanes with equal values from cancelling each other out in the XOR, as
    // can happen in a bitmap of one colour.
    uint64_t hash = lane[0] ^ (lane[1] * 3) ^ (lane[2] * 5) ^ (lane[3] * 7);
    // The table buckets by the low bits, which the multiplies alone leave weak.
    hash ^= hash >> 32;
    hash *= K;
    return hash ^ (hash >> 29);
}

IntRect toIntRect(const geom::Rectangle& r) { return {toInt(r.x), toInt(r.y), toInt(r.width), toInt(r.height)}; }

// Edges are added in 64 bits, so a large x plus a large width cannot overflow. Areas that only
// touch or lie apart give the all-zero rectangle, whose position means nothing; check empty()
// before using it.
IntRect intersect(const IntRect& a, const IntRect& b) {
    int64_t x0 = std::max(a.x, b.x);
    int64_t y0 = std::max(a.y, b.y);
    int64_t x1 = std::min(int64_t(a.x) + a.w, int64_t(b.x) + b.w);
    int64_t y1 = std::min(int64_t(a.y) + a.h, int64_t(b.y) + b.h);
    if (x1 <= x0 || y1 <= y0) return {};
    return {int(x0), int(y0), int(x1 - x0), int(y1 - y0)};
}

// A source rectangle placed at a destination point, clipped to the source and
// the destination: gives the source area and where it lands.
struct CopyArea {
    IntRect src;
    int dx = 0;
    int dy = 0;
};

// Clips twice, moving the other side along each time so pixels stay paired. Take a 10 x 10 source,
// a rectangle at x -2 that is 5 wide, and destination x 0: clipping to the source leaves columns 0
// to 2 and moves the landing point to 2. A destination 4 wide then cuts this to source columns 0
// and 1, landing at 2 and 3.
CopyArea clipCopy(const BitmapData& source, const geom::Rectangle& sourceRect, const geom::Point& destPoint,
                  int destW, int destH) {
    IntRect s = toIntRect(sourceRect);
    int dx = toInt(destPoint.x);
    int dy = toInt(destPoint.y);
    IntRect clipped = intersect(s, {0, 0, source.width(), source.height()});
    dx += clipped.x - s.x;
    dy += clipped.y - s.y;
    IntRect d = intersect({dx, dy, clipped.w, clipped.h}, {0, 0, destW, destH});
    CopyArea area;
    area.src = {clipped.x + (d.x - dx), clipped.y + (d.y - dy), d.w, d.h};
    area.dx = d.x;
    area.dy = d.y;
    return area;
}

// Gives the bit position of one channel in an ARGB word. Anything but exactly one channel, such as
// two combined, gives -1.
int channelShift(uint32_t channel) {
    switch (channel) {
        case BitmapDataChannel::RED: return 16;
        case BitmapDataChannel::GREEN: return 8;
        case BitmapDataChannel::BLUE: return 0;
        case BitmapDataChannel::ALPHA: return 24;
        default: return -1;
    }
}

// Compares as unsigned numbers, so with alpha in the mask the alpha byte weighs most. The result
// means nothing when known comes back false.
bool compare(std::string_view op, uint32_t a, uint32_t b, bool& known) {
    known = true;
    if (op == "<") return a < b;
    if (op == "<=") return a <= b;
    if (op == ">") return a > b;
    if (op == ">=") return a >= b;
    if (op == "==") return a == b;
    if (op == "!=") return a != b;
    known = false;
    return false;
}

}  // namespace

// Zero sides are allowed and give an empty bitmap. The product is taken in 64 bits.
void BitmapData::checkSize(int width, int height) {
    if (width < 0 || height < 0 || width > kMaxSide || height > kMaxSide || int64_t(width) * height > kMaxPixels)
        throw std::invalid_argument("invalid bitmap size " + std::to_string(width) + " x " + std::to_string(height));
}

BitmapData::BitmapData(int width, int height, bool transparent, uint32_t fillColor)
    : width_(width), height_(height), transparent_(transparent) {
    // Checked before the store is sized, so a negative side never turns into a huge size_t.
    checkSize(width, height);
    pixels_ = PixelStore(size_t(width) * height);
    std::fill(pixels_.write(), pixels_.write() + pixels_.size(), stored(fillColor));
}

// The number of words is given apart from the size because section passes 0 when it is about to
// put a shared store in place. Whoever uses this constructor must see to it that the store ends up
// with width * height words.
BitmapData::BitmapData(int width, int height, bool transparent, Unfilled unfilled)
    : width_(width), height_(height), transparent_(transparent) {
    checkSize(width, height);
    pixels_ = PixelStore(unfilled.words);
}

std::shared_ptr<BitmapData> BitmapData::create(int width, int height, bool transparent, uint32_t fillColor) {
    return std::make_shared<BitmapData>(width, height, transparent, fillColor);
}

std::shared_ptr<BitmapData> BitmapData::createUnfilled(int width, int height, bool transparent) {
    // The constructor checks too, but its word count is worked out first, so a bad size has to be
    // stopped here.
    checkSize(width, height);
    return std::shared_ptr<BitmapData>(new BitmapData(width, height, transparent, Unfilled{size_t(width) * height}));
}

std::shared_ptr<BitmapData> BitmapData::fromPngFile(const std::string& path) { return PngCodec::decodeFile(path); }

std::shared_ptr<BitmapData> BitmapData::fromPngBytes(const uint8_t* bytes, size_t size, const std::string& name) {
    return PngCodec::decode(bytes, size, name);
}

geom::Rectangle BitmapData::rect() const { return {0, 0, double(width_), double(height_)}; }

std::shared_ptr<BitmapData> BitmapData::clone() const { return std::make_shared<BitmapData>(*this); }

// Weak pointers keep the index from holding sections in memory after their last user lets go.
// Different pixels may share a hash, hence a multimap.
class BitmapData::SectionIndex {
public:
    // Sections by a hash of their pixels; a gone one is dropped when met.
    std::unordered_multimap<uint64_t, std::weak_ptr<const BitmapData>> cut;
};

std::shared_ptr<BitmapData::SectionIndex> BitmapData::sectionIndex() { return std::make_shared<SectionIndex>(); }

// Looks for a living section with the same pixels as the w x h area starting at first, which must
// lie wholly inside this bitmap. Needs sections_ to be set. The key only narrows the search; size
// and pixels are compared before a twin is accepted.
std::shared_ptr<const BitmapData> BitmapData::twinOf(const uint32_t* first, int w, int h, uint64_t key) const {
    auto range = sections_->cut.equal_range(key);
    for (auto it = range.first; it != range.second;) {
        auto twin = it->second.lock();
        if (!twin) {
            // erase gives the next entry, so the walk goes on without touching the removed one.
            it = sections_->cut.erase(it);
            continue;
        }
        if (twin->shareable_ && twin->width_ == w && twin->height_ == h) {
            const uint32_t* s = first;
            const uint32_t* t = twin->pixels_.data();
            bool same = true;
            // The two sides step differently: the area's rows lie a full bitmap width apart, while
            // the twin's rows are packed w apart.
            for (int y = 0; y < h && same; ++y, s += width_, t += w) same = std::equal(t, t + w, s);
            if (same) return twin;
        }
        ++it;
    }
    return nullptr;
}

// Cuts out an area as a new transparent bitmap of the size asked for, with outsideColor where it
// reaches past this bitmap. When an index is set and an earlier cut has the same pixels, the
// result shares that cut's store instead of copying.
std::shared_ptr<BitmapData> BitmapData::section(const geom::Rectangle& area, uint32_t outsideColor) const {
    IntRect want = toIntRect(area);
    // A negative size becomes 0 and gives an empty bitmap, where checkSize would throw.
    int w = std::max(want.w, 0);
    int h = std::max(want.h, 0);
    checkSize(w, h);
    IntRect have = intersect(want, {0, 0, width_, height_});
    // Only a section wholly inside is indexed: the rest are few and partly fill.
    bool indexed = sections_ && !have.empty() && have.w == w && have.h == h;
    uint64_t key = 0;
    if (indexed) {
        const uint32_t* first = pixels_.data() + size_t(have.y) * width_ + have.x;
        key = areaHash(first, width_, w, h);
        if (auto twin = twinOf(first, w, h, key)) {
            // No words are allocated, as the twin's store takes their place on the next line.
            auto out = std::shared_ptr<BitmapData>(new BitmapData(w, h, true, Unfilled{0}));
            out->pixels_ = twin->pixels_.share();
            out->shareable_ = true;
            return out;
        }
    }
    auto out = std::shared_ptr<BitmapData>(new BitmapData(w, h, true, Unfilled{size_t(w) * h}));
    uint32_t* d = out->pixels_.write();
    for (int y = 0; y < h; ++y, d += w) {
        int sy = want.y + y;
        if (have.empty() || sy < have.y || sy >= have.y + have.h) {
            std::fill(d, d + w, outsideColor);
            continue;
        }
        // A row is filled in three parts: outside, copied, outside. An area at x -2 and 5 wide on
        // a bitmap 10 wide has left = 2 and have.w = 3, so two filled pixels come before three
        // copied ones and none after.
        int left = have.x - want.x;
        std::fill(d, d + left, outsideColor);
        const uint32_t* s = pixels_.data() + size_t(sy) * width_ + have.x;
        std::copy(s, s + have.w, d + left);
        std::fill(d + left + have.w, d + w, outsideColor);
    }
    if (indexed) {
        out->shareable_ = true;
        // From here on, later cuts with the same pixels can find this one while it lives and stays
        // shareable.
        sections_->cut.emplace(key, out);
    }
    return out;
}

// Rebuilds the cached copy only when version_ has moved or the pixel count differs. A change to
// the pixels that leaves version_ alone would therefore go on showing the old picture. The pointer
// leads into the cache, which dispose replaces.
const uint32_t* BitmapData::premultiplied() const {
    if (premultipliedVersion_ == version_ && premultiplied_.size() == pixels_.size()) return premultiplied_.data();
    if (premultiplied_.size() != pixels_.size()) premultiplied_ = PixelStore(pixels_.size());
    uint32_t* out = premultiplied_.write();
    raster::premultiplyRow(pixels_.data(), out, pixels_.size());
    premultipliedVersion_ = version_;
    return out;
}

void BitmapData::dispose() {
    width_ = height_ = 0;
    // Marks the cached premultiplied pixels as stale.
    ++version_;
    pixels_ = PixelStore();
    // Others may still hold this object, so the index can still reach it; the cleared flag makes
    // twinOf pass it over.
    shareable_ = false;
    premultiplied_ = PixelStore();
}

uint32_t BitmapData::getPixel(int x, int y) const { return getPixel32(x, y) & 0xFFFFFF; }

// Outside the bitmap the answer is 0, which cannot be told from a transparent black pixel.
uint32_t BitmapData::getPixel32(int x, int y) const {
    if (!inside(x, y)) return 0;
    return pixels_.data()[size_t(y) * width_ + x];
}

void BitmapData::setPixel(int x, int y, uint32_t rgb) {
    if (!inside(x, y)) return;
    ++version_;
    uint32_t& p = writable()[size_t(y) * width_ + x];
    // Only the colour changes: 0x80112233 set to 0xFF445566 becomes 0x80445566.
    p = (p & 0xFF000000u) | (rgb & 0xFFFFFF);
}

void BitmapData::setPixel32(int x, int y, uint32_t argb) {
    if (!inside(x, y)) return;
    ++version_;
    writable()[size_t(y) * width_ + x] = stored(argb);
}

// Replaces pixels without blending. Position and size are truncated separately: x 1.9 and width
// 2.9 become 1 and 2, so columns 1 and 2 are filled.
void BitmapData::fillRect(const geom::Rectangle& r, uint32_t argb) {
    IntRect a = intersect(toIntRect(r), {0, 0, width_, height_});
    if (a.empty()) return;
    uint32_t v = stored(argb);
    for (int y = a.y; y < a.y + a.h; ++y) {
        uint32_t* row = data() + size_t(y) * width_ + a.x;
        std::fill(row, row + a.w, v);
    }
}

void BitmapData::copyPixels(const BitmapData& source, const geom::Rectangle& sourceRect, const geom::Point& destPoint,
                            const BitmapData* alphaBitmap, const geom::Point* alphaPoint, bool mergeAlpha) {
    // Copying within one bitmap could overwrite rows before they are read, so the pixels come from
    // a copy. An alpha bitmap that is this same bitmap is switched to the copy for the same
    // reason.
    if (&source == this) {
        BitmapData copy(*this);
        copyPixels(copy, sourceRect, destPoint, alphaBitmap == this ? &copy : alphaBitmap, alphaPoint, mergeAlpha);
        return;
    }
    CopyArea area = clipCopy(source, sourceRect, destPoint, width_, height_);
    if (area.src.empty()) return;
    // The alpha bitmap lines up with the source rectangle's corner at alphaPoint.
    int ax = 0;
    int ay = 0;
    if (alphaBitmap) {
        IntRect s = toIntRect(sourceRect);
        // After this, alpha column = source column + ax. With the source rectangle at x 10 and
        // alphaPoint at 3, ax is -7 and source column 12 uses alpha column 5. The unclipped
        // rectangle is used, so clipping does not shift the pairing.
        ax = (alphaPoint ? toInt(alphaPoint->x) : 0) - s.x;
        ay = (alphaPoint ? toInt(alphaPoint->y) : 0) - s.y;
        IntRect inAlpha = intersect({area.src.x + ax, area.src.y + ay, area.src.w, area.src.h},
                                    {0, 0, alphaBitmap->width(), alphaBitmap->height()});
        // Pixels with no counterpart in the alpha bitmap are not copied; the destination keeps
        // what it had there.
        if (inAlpha.empty()) return;
        // If the alpha bitmap cuts off two columns on the left, the landing point moves right by
        // two as well.
        area.dx += inAlpha.x - (area.src.x + ax);
        area.dy += inAlpha.y - (area.src.y + ay);
        area.src = {inAlpha.x - ax, inAlpha.y - ay, inAlpha.w, inAlpha.h};
    }
    // An opaque source has nothing to blend by itself; with an alpha bitmap it can still be
    // blended below.
    bool merge = mergeAlpha && source.transparent();
    for (int row = 0; row < area.src.h; ++row) {
        const uint32_t* s = source.data() + size_t(area.src.y + row) * source.width() + area.src.x;
        uint32_t* d = data() + size_t(area.dy + row) * width_ + area.dx;
        const uint32_t* m =
            alphaBitmap ? alphaBitmap->data() + size_t(area.src.y + row + ay) * alphaBitmap->width() + area.src.x + ax
                        : nullptr;
        if (!m && !merge) {
            // Words can be copied as they are unless transparent pixels go into an opaque bitmap,
            // where the alpha byte has to be forced to 255.
            if (transparent_ || !source.transparent()) {
                std::copy(s, s + area.src.w, d);
            } else {
                for (int i = 0; i < area.src.w; ++i) d[i] = s[i] | 0xFF000000u;
            }
            continue;
        }
        for (int i = 0; i < area.src.w; ++i) {
            uint32_t p = s[i];
            // The new alpha combines the source's and the mask's; the colour bits stay the
            // source's.
            if (m) p = (raster::mul255(p >> 24, m[i] >> 24) << 24) | (p & 0xFFFFFF);
            // Blending needs mergeAlpha and either a transparent source or a mask. Otherwise the
            // pixel replaces the old one, along with its alpha.
            d[i] = stored(merge || (m && mergeAlpha) ? raster::over(p, d[i]) : p);
        }
    }
}

void BitmapData::copyChannel(const BitmapData& source, const geom::Rectangle& sourceRect,
                             const geom::Point& destPoint, uint32_t sourceChannel, uint32_t destChannel) {
    int from = channelShift(sourceChannel);
    int to = channelShift(destChannel);
    if (from < 0 || to < 0) throw std::invalid_argument("copyChannel: unknown channel");
    // An opaque bitmap keeps its alpha at 255, so there is nothing to write. Unknown channels have
    // already thrown by now.
    if (to == 24 && !transparent_) return;
    if (&source == this) {
        BitmapData copy(*this);
        copyChannel(copy, sourceRect, destPoint, sourceChannel, destChannel);
        return;
    }
    CopyArea area = clipCopy(source, sourceRect, destPoint, width_, height_);
    for (int row = 0; row < area.src.h; ++row) {
        const uint32_t* s = source.data() + size_t(area.src.y + row) * source.width() + area.src.x;
        uint32_t* d = data() + size_t(area.dy + row) * width_ + area.dx;
        for (int i = 0; i < area.src.w; ++i) {
            uint32_t v = (s[i] >> from) & 0xFF;
            // Clears the target byte and puts the new one in. Red to green takes 0x80 from
            // 0xFF804020 and turns 0xFF000000 into 0xFF008000.
            d[i] = (d[i] & ~(0xFFu << to)) | (v << to);
        }
    }
}

int BitmapData::threshold(const BitmapData& source, const geom::Rectangle& sourceRect, const geom::Point& destPoint,
                          std::string_view operation, uint32_t thresholdValue, uint32_t color, uint32_t mask,
                          bool copySource) {
    bool known = false;
    // A trial comparison finds an unknown operation before a pixel is touched, even when the
    // clipped area is empty.
    compare(operation, 0, 0, known);
    if (!known) throw std::invalid_argument("threshold: unknown operation \"" + std::string(operation) + "\"");
    // When source and destination positions match, each pixel is read before it is overwritten, so
    // no copy is needed. Any shift could read pixels already changed.
    if (&source == this && (toInt(destPoint.x) != toInt(sourceRect.x) || toInt(destPoint.y) != toInt(sourceRect.y))) {
        BitmapData copy(*this);
        return threshold(copy, sourceRect, destPoint, operation, thresholdValue, color, mask, copySource);
    }
    CopyArea area = clipCopy(source, sourceRect, destPoint, width_, height_);
    // The mask applies to both sides. With mask 0x00FF0000, threshold 0x00800000 and ">=", pixel
    // 0xFF902010 is compared as 0x00900000 and matches.
    uint32_t ref = thresholdValue & mask;
    uint32_t fill = stored(color);
    int count = 0;
    for (int row = 0; row < area.src.h; ++row) {
        const uint32_t* s = source.data() + size_t(area.src.y + row) * source.width() + area.src.x;
        uint32_t* d = data() + size_t(area.dy + row) * width_ + area.dx;
        for (int i = 0; i < area.src.w; ++i) {
            uint32_t p = s[i];
            if (compare(operation, p & mask, ref, known)) {
                d[i] = fill;
                ++count;
            } else if (copySource) {
                // Pixels that fail the test are carried over only with copySource and are not
                // counted; without it the destination stays as it was.
                d[i] = stored(p);
            }
        }
    }
    return count;
}

// Each pixel is transformed in place from its own old value alone, so order does not matter.
void BitmapData::colorTransform(const geom::Rectangle& r, const geom::ColorTransform& ct) {
    IntRect a = intersect(toIntRect(r), {0, 0, width_, height_});
    for (int y = a.y; y < a.y + a.h; ++y) {
        uint32_t* row = data() + size_t(y) * width_;
        for (int x = a.x; x < a.x + a.w; ++x) row[x] = stored(ct.apply(row[x]));
    }
}

// Gives four bytes a pixel in the order alpha, red, green, blue, row by row. Only the part inside
// the bitmap is returned, so the length can be less than the rectangle suggests: one at x -1, 3
// wide and 1 high, yields 8 bytes on a larger bitmap.
std::vector<uint8_t> BitmapData::getPixels(const geom::Rectangle& r) const {
    IntRect a = intersect(toIntRect(r), {0, 0, width_, height_});
    std::vector<uint8_t> out;
    if (a.empty()) return out;
    out.reserve(size_t(a.w) * a.h * 4);
    for (int y = a.y; y < a.y + a.h; ++y) {
        const uint32_t* row = pixels_.data() + size_t(y) * width_;
        for (int x = a.x; x < a.x + a.w; ++x) {
            uint32_t p = row[x];
            out.push_back(uint8_t(p >> 24));
            out.push_back(uint8_t(p >> 16));
            out.push_back(uint8_t(p >> 8));
            out.push_back(uint8_t(p));
        }
    }
    return out;
}

// Reads the byte order that getPixels writes, for the clipped area. Surplus bytes are ignored. If
// they run out it throws, but the pixels set before that point stay changed.
void BitmapData::setPixels(const geom::Rectangle& r, const std::vector<uint8_t>& bytes) {
    IntRect a = intersect(toIntRect(r), {0, 0, width_, height_});
    if (a.empty()) return;
    size_t pos = 0;
    for (int y = a.y; y < a.y + a.h; ++y) {
        uint32_t* row = data() + size_t(y) * width_;
        for (int x = a.x; x < a.x + a.w; ++x, pos += 4) {
            if (pos + 4 > bytes.size())
                throw std::out_of_range("setPixels: " + std::to_string(bytes.size()) + " bytes given, " +
                                        std::to_string(size_t(a.w) * a.h * 4) + " needed");
            const uint8_t* b = bytes.data() + pos;
            row[x] = stored((uint32_t(b[0]) << 24) | (uint32_t(b[1]) << 16) | (uint32_t(b[2]) << 8) | b[3]);
        }
    }
}

// Reads from the array's current position and moves it past the whole pixels taken. With 10 bytes
// available and 16 needed, 8 are taken, two pixels are set, and then it throws.
void BitmapData::setPixels(const geom::Rectangle& r, system::ByteArray& bytes) {
    IntRect a = intersect(toIntRect(r), {0, 0, width_, height_});
    if (a.empty()) return;
    size_t start = bytes.position();
    size_t available = bytes.bytesAvailable();
    size_t needed = size_t(a.w) * a.h * 4;
    size_t whole = std::min(needed, available - available % 4);
    std::vector<uint8_t> block(whole);
    for (size_t i = 0; i < whole; ++i) block[i] = bytes[start + i];
    bytes.setPosition(start + whole);
    if (whole == needed) {
        setPixels(r, block);
        return;
    }
    // Sets the pixels there are bytes for. The exception this raises would count only the bytes in
    // block, so it is dropped and one with the true number available is thrown instead.
    try {
        setPixels(r, block);
    } catch (const std::out_of_range&) {
    }
    throw std::out_of_range("setPixels: " + std::to_string(available) + " bytes available, " +
                            std::to_string(needed) + " needed");
}

// A null matrix draws with a default Matrix. The colour transform and clip are handed on as
// pointers, so they must last until the call returns.
void BitmapData::draw(const BitmapData& source, const geom::Matrix* matrix, const geom::ColorTransform* ct,
                      BlendMode blend, const geom::Rectangle* clip, bool smoothing) {
    if (&source == this) {
        BitmapData copy(*this);
        draw(copy, matrix, ct, blend, clip, smoothing);
        return;
    }
    RasterOptions options;
    options.colorTransform = ct;
    options.blend = blend;
    options.clip = clip;
    Raster raster(*this);
    raster.drawBitmap(source, nullptr, matrix ? *matrix : geom::Matrix(), smoothing, options);
}

// In a build without the renderer this still links and throws std::logic_error when called.
void BitmapData::draw(const display::DisplayObject& source, const geom::Matrix* matrix,
                      const geom::ColorTransform* ct, BlendMode blend, const geom::Rectangle* clip, bool smoothing) {
#ifdef WG_HAVE_RENDERER
    display::Renderer::render(source, *this, matrix ? *matrix : geom::Matrix(), ct, blend, clip, smoothing);
#else
    (void)source, (void)matrix, (void)ct, (void)blend, (void)clip, (void)smoothing;
    throw std::logic_error("BitmapData::draw: no display renderer is built in");
#endif
}

std::vector<uint8_t> BitmapData::encodePng() const { return PngCodec::encode(*this); }

}  // namespace platform::media
