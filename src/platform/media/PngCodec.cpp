#include "platform/media/PngCodec.h"

#include <png.h>

#include <algorithm>
#include <bit>
#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "platform/media/BitmapData.h"
#include "platform/media/PlainPng.h"
#include "platform/system/AtomicFile.h"
#include "platform/system/FileSystem.h"

namespace platform::media {

namespace {

// Larger images are refused before any allocation; the game's sheets are far smaller.
constexpr png_uint_32 kPngMaxSide = 16384;
constexpr size_t kPngMaxPixels = size_t(1) << 26;
// No single allocation of the library may be larger: its rows of the largest
// image take far less, and a length field alone must never decide how much
// is allocated. The pixels themselves are ours, bounded by kPngMaxPixels.
constexpr png_alloc_size_t kMaxChunkBytes = 8u << 20;
constexpr png_uint_32 kMaxStoredChunks = 64;
// Text, profiles and the like are never used; skipping them keeps any number
// of them from piling up in memory.
constexpr png_byte kIgnoredChunks[] = {'t', 'E', 'X', 't', '\0', 'z', 'T', 'X', 't', '\0', 'i', 'T', 'X', 't', '\0',
                                       'i', 'C', 'C', 'P', '\0', 's', 'P', 'L', 'T', '\0', 'e', 'X', 'I', 'f', '\0',
                                       'p', 'C', 'A', 'L', '\0', 's', 'C', 'A', 'L', '\0', 'h', 'I', 'S', 'T', '\0'};

struct ReadContext {
    const uint8_t* bytes = nullptr;
    size_t size = 0;
    size_t pos = 0;
    char message[256] = {0};
};

struct WriteContext {
    std::vector<uint8_t>* out = nullptr;
    char message[256] = {0};
};

void onReadError(png_structp png, png_const_charp msg) {
    auto* ctx = static_cast<ReadContext*>(png_get_error_ptr(png));
    std::snprintf(ctx->message, sizeof ctx->message, "%s", msg ? msg : "invalid PNG data");
    png_longjmp(png, 1);
}

void onWriteError(png_structp png, png_const_charp msg) {
    auto* ctx = static_cast<WriteContext*>(png_get_error_ptr(png));
    std::snprintf(ctx->message, sizeof ctx->message, "%s", msg ? msg : "PNG encoding failed");
    png_longjmp(png, 1);
}

// Ancillary-chunk complaints (such as odd colour profiles) change nothing we read.
void onWarning(png_structp, png_const_charp) {}

void readBytes(png_structp png, png_bytep out, png_size_t n) {
    auto* ctx = static_cast<ReadContext*>(png_get_io_ptr(png));
    if (n > ctx->size - ctx->pos) png_error(png, "file is truncated");
    std::memcpy(out, ctx->bytes + ctx->pos, n);
    ctx->pos += n;
}

void writeBytes(png_structp png, png_bytep data, png_size_t n) {
    auto* ctx = static_cast<WriteContext*>(png_get_io_ptr(png));
    ctx->out->insert(ctx->out->end(), data, data + n);
}

void flushNothing(png_structp) {}

png_voidp boundedAlloc(png_structp, png_alloc_size_t size) {
    return size > kMaxChunkBytes ? nullptr : std::malloc(size);
}

void boundedFree(png_structp, png_voidp p) { std::free(p); }

// Memory order of a 0xAARRGGBB word, which libpng reads and writes as bytes.
constexpr bool kLittleEndian = std::endian::native == std::endian::little;
static_assert(kLittleEndian || std::endian::native == std::endian::big, "mixed-endian hosts are not supported");

// Rows of a plain (not interlaced) image come as red, green, blue, alpha and
// are turned into words here, a whole word at a time, rather than by the
// library's byte-by-byte swap.
bool swapsRows(png_structp png, png_infop info) {
    return kLittleEndian && png_get_interlace_type(png, info) == PNG_INTERLACE_NONE;
}

// Sets the transforms that turn any PNG into 8-bit ARGB words, values untouched.
void requestArgb(png_structp png, png_infop info) {
    int colorType = png_get_color_type(png, info);
    int depth = png_get_bit_depth(png, info);
    if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (colorType == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    if (depth == 16) png_set_scale_16(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    bool alpha = (colorType & PNG_COLOR_MASK_ALPHA) || png_get_valid(png, info, PNG_INFO_tRNS);
    if (kLittleEndian) {
        if (!swapsRows(png, info)) png_set_bgr(png);
        if (!alpha) png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    } else {
        png_set_swap_alpha(png);
        if (!alpha) png_set_filler(png, 0xFF, PNG_FILLER_BEFORE);
    }
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
}

// Owns libpng's read state, so that every way out of decode frees it.
struct ReadState {
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~ReadState() {
        if (png) png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    }
};

// The two steps below run libpng and return false with ctx.message set on any
// fault. They hold no C++ objects across the setjmp, so the long jump skips no
// destructor.
bool readHeader(ReadContext& ctx, ReadState& state, png_uint_32& w, png_uint_32& h) {
    state.png = png_create_read_struct_2(PNG_LIBPNG_VER_STRING, &ctx, onReadError, onWarning, nullptr, boundedAlloc,
                                         boundedFree);
    if (!state.png) {
        std::snprintf(ctx.message, sizeof ctx.message, "out of memory");
        return false;
    }
    png_structp png = state.png;
    state.info = png_create_info_struct(png);
    if (!state.info || setjmp(png_jmpbuf(png))) {
        if (!ctx.message[0]) std::snprintf(ctx.message, sizeof ctx.message, "invalid PNG data");
        return false;
    }
    png_set_read_fn(png, &ctx, readBytes);
    png_set_user_limits(png, kPngMaxSide, kPngMaxSide);
    png_set_chunk_malloc_max(png, kMaxChunkBytes);
    png_set_chunk_cache_max(png, kMaxStoredChunks);
    // Every chunk's CRC already guards the compressed data; a second checksum
    // over the far larger decoded stream only costs time.
    png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, 0);
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, kIgnoredChunks, int(sizeof kIgnoredChunks / 5));
    png_read_info(png, state.info);
    w = png_get_image_width(png, state.info);
    h = png_get_image_height(png, state.info);
    if (size_t(w) * h > kPngMaxPixels) png_error(png, "image is too large");
    requestArgb(png, state.info);
    if (png_get_rowbytes(png, state.info) != size_t(w) * 4) png_error(png, "unsupported pixel format");
    return true;
}

// The next `count` rows of a plain image into consecutive rows from `first`.
bool readNextRows(ReadContext& ctx, ReadState& state, png_bytep first, png_uint_32 w, png_uint_32 count) {
    if (setjmp(png_jmpbuf(state.png))) {
        if (!ctx.message[0]) std::snprintf(ctx.message, sizeof ctx.message, "invalid PNG data");
        return false;
    }
    // Each row is swapped while it is still in the cache.
    for (png_uint_32 y = 0; y < count; ++y) {
        png_bytep row = first + size_t(y) * w * 4;
        png_read_row(state.png, row, nullptr);
        PlainPng::rgbaToArgb(row, reinterpret_cast<uint32_t*>(row), w);
    }
    return true;
}

// The whole of an image whose rows libpng turns into words itself.
bool readPixels(ReadContext& ctx, ReadState& state, png_bytepp rows) {
    if (setjmp(png_jmpbuf(state.png))) {
        if (!ctx.message[0]) std::snprintf(ctx.message, sizeof ctx.message, "invalid PNG data");
        return false;
    }
    png_read_image(state.png, rows);
    return true;
}

// Checks the signature and reads the header; throws naming `name`.
void openPng(ReadContext& ctx, ReadState& state, const std::string& name, png_uint_32& w, png_uint_32& h) {
    if (ctx.size < 8 || png_sig_cmp(ctx.bytes, 0, 8) != 0)
        throw std::runtime_error(name + ": not a PNG image (bad signature)");
    if (!readHeader(ctx, state, w, h)) throw std::runtime_error(name + ": cannot read PNG: " + ctx.message);
}

// Sprite sheets are written often and read back by this codec alone: a light
// compression keeps writing fast. No row filter: sheets of flat colour and
// empty cells deflate as small without one, and undoing it on reading is a
// byte-by-byte pass over every decoded row.
constexpr int kWriteLevel = 2;
constexpr int kWriteFilter = PNG_FILTER_NONE;

bool writeArgb(WriteContext& ctx, png_bytepp rows, png_uint_32 w, png_uint_32 h, bool alpha) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &ctx, onWriteError, onWarning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        return false;
    }
    png_set_write_fn(png, &ctx, writeBytes, flushNothing);
    png_set_compression_level(png, kWriteLevel);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, kWriteFilter);
    png_set_IHDR(png, info, w, h, 8, alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // The words' bytes in file order; an opaque bitmap's alpha byte is dropped.
    if (kLittleEndian) {
        png_set_bgr(png);
        if (!alpha) png_set_filler(png, 0, PNG_FILLER_AFTER);
    } else {
        png_set_swap_alpha(png);
        if (!alpha) png_set_filler(png, 0, PNG_FILLER_BEFORE);
    }
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

// Row pointers into a bitmap's words, as libpng takes them.
std::vector<png_bytep> rowsOf(const uint32_t* pixels, png_uint_32 w, png_uint_32 h) {
    std::vector<png_bytep> rows(h);
    // libpng copies each row before changing it, so the pixels stay untouched.
    auto* base = reinterpret_cast<png_bytep>(const_cast<uint32_t*>(pixels));
    for (png_uint_32 y = 0; y < h; ++y) rows[y] = base + size_t(y) * w * 4;
    return rows;
}

// The whole image in a new bitmap, decoded straight into its rows.
std::shared_ptr<BitmapData> decodeWhole(ReadContext& ctx, ReadState& state, const std::string& name, png_uint_32 w,
                                      png_uint_32 h) {
    auto image = BitmapData::createUnfilled(int(w), int(h), true);
    std::vector<png_bytep> rows = rowsOf(image->data(), w, h);
    if (!readPixels(ctx, state, rows.data())) throw std::runtime_error(name + ": cannot read PNG: " + ctx.message);
    return image;
}

// Reads rows `bandRows` at a time into one bitmap reused between runs, or the
// whole image at once; `read(first, top, count)` fills rows in order.
template <typename ReadRows>
void handRowsOn(int w, int h, int bandRows, const PngCodec::RowSink& onRows, ReadRows read) {
    if (bandRows <= 0 || bandRows >= h) {
        auto image = BitmapData::createUnfilled(w, h, true);
        read(image->data(), 0, h);
        onRows(image, 0);
        return;
    }
    auto band = BitmapData::createUnfilled(w, bandRows, true);
    for (int top = 0; top < h; top += bandRows) {
        int count = std::min(bandRows, h - top);
        // The last run is a bitmap of its own height: its frames see the image's edge.
        if (count < bandRows) band = BitmapData::createUnfilled(w, count, true);
        read(band->data(), top, count);
        onRows(band, top);
    }
}

std::shared_ptr<system::ByteArray> pngFileBytes(const std::string& path) {
    try {
        return system::FileSystem::readBytes(path);
    } catch (const std::exception& e) {
        throw std::runtime_error(path + ": cannot read image file (" + e.what() + ")");
    }
}

}  // namespace

std::shared_ptr<BitmapData> PngCodec::decode(const uint8_t* bytes, size_t size, const std::string& name) {
    std::shared_ptr<BitmapData> image;
    decodeRows(bytes, size, name, 0, [&](const std::shared_ptr<BitmapData>& rows, int) { image = rows; });
    return image;
}

void PngCodec::decodeRows(const uint8_t* bytes, size_t size, const std::string& name, int bandRows,
                          const RowSink& onRows) {
    PlainPng plain;
    if (plain.open(bytes, size, kPngMaxSide, kPngMaxPixels)) {
        handRowsOn(plain.width(), plain.height(), bandRows, onRows,
                   [&](uint32_t* first, int top, int count) { plain.readRows(first, top, count); });
        return;
    }
    ReadContext ctx;
    ctx.bytes = bytes;
    ctx.size = size;
    ReadState state;
    png_uint_32 w = 0;
    png_uint_32 h = 0;
    openPng(ctx, state, name, w, h);
    // Rows of an interlaced image are only whole after the last pass.
    if (!swapsRows(state.png, state.info)) {
        onRows(decodeWhole(ctx, state, name, w, h), 0);
        return;
    }
    handRowsOn(int(w), int(h), bandRows, onRows, [&](uint32_t* first, int, int count) {
        if (!readNextRows(ctx, state, reinterpret_cast<png_bytep>(first), w, png_uint_32(count)))
            throw std::runtime_error(name + ": cannot read PNG: " + ctx.message);
    });
}

std::shared_ptr<BitmapData> PngCodec::decodeFile(const std::string& path) {
    auto file = pngFileBytes(path);
    return decode(file->bytes().data(), file->bytes().size(), path);
}

void PngCodec::decodeFileRows(const std::string& path, int bandRows, const RowSink& onRows) {
    auto file = pngFileBytes(path);
    decodeRows(file->bytes().data(), file->bytes().size(), path, bandRows, onRows);
}

std::vector<uint8_t> PngCodec::encode(const BitmapData& image) {
    if (image.width() <= 0 || image.height() <= 0) throw std::runtime_error("cannot encode an empty image as PNG");
    auto w = png_uint_32(image.width());
    auto h = png_uint_32(image.height());
    std::vector<png_bytep> rows = rowsOf(image.data(), w, h);
    std::vector<uint8_t> out;
    WriteContext ctx;
    ctx.out = &out;
    if (!writeArgb(ctx, rows.data(), w, h, image.transparent()))
        throw std::runtime_error(std::string("PNG encoding failed: ") + ctx.message);
    return out;
}

void PngCodec::encodeFile(const BitmapData& image, const std::string& path) {
    std::vector<uint8_t> bytes = encode(image);
    system::AtomicFile::write(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

}  // namespace platform::media
