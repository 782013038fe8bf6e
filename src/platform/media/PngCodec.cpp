#include "platform/media/PngCodec.h"

#include <png.h>

#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "platform/media/BitmapData.h"
#include "platform/system/AtomicFile.h"

namespace platform::media {

namespace {

// Larger images are refused before any allocation; the game's sheets are far smaller.
constexpr png_uint_32 kMaxSide = 16384;
constexpr size_t kMaxPixels = size_t(1) << 26;
// No single allocation of the library may be larger: its rows of the largest
// image take far less, and a length field alone must never decide how much
// is allocated. The pixels themselves are ours, bounded by kMaxPixels.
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

// Sets the transforms that turn any PNG into 8-bit RGBA, values untouched.
void requestRgba(png_structp png, png_infop info) {
    int colorType = png_get_color_type(png, info);
    int depth = png_get_bit_depth(png, info);
    if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (colorType == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    if (depth == 16) png_set_scale_16(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    if (!(colorType & PNG_COLOR_MASK_ALPHA) && !png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
}

// Runs libpng's read; returns false with ctx.message set on any fault. Holds
// no C++ objects across the setjmp, so the long jump skips no destructor.
bool readRgba(ReadContext& ctx, std::vector<uint8_t>& rgba, std::vector<png_bytep>& rows, png_uint_32& w,
              png_uint_32& h) {
    png_structp png = png_create_read_struct_2(PNG_LIBPNG_VER_STRING, &ctx, onReadError, onWarning, nullptr,
                                               boundedAlloc, boundedFree);
    if (!png) {
        std::snprintf(ctx.message, sizeof ctx.message, "out of memory");
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
        if (!ctx.message[0]) std::snprintf(ctx.message, sizeof ctx.message, "invalid PNG data");
        return false;
    }
    png_set_read_fn(png, &ctx, readBytes);
    png_set_user_limits(png, kMaxSide, kMaxSide);
    png_set_chunk_malloc_max(png, kMaxChunkBytes);
    png_set_chunk_cache_max(png, kMaxStoredChunks);
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, 0);
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, kIgnoredChunks, int(sizeof kIgnoredChunks / 5));
    png_read_info(png, info);
    w = png_get_image_width(png, info);
    h = png_get_image_height(png, info);
    if (size_t(w) * h > kMaxPixels) png_error(png, "image is too large");
    requestRgba(png, info);
    if (png_get_rowbytes(png, info) != size_t(w) * 4) png_error(png, "unsupported pixel format");
    rgba.resize(size_t(w) * h * 4);
    rows.resize(h);
    for (png_uint_32 y = 0; y < h; ++y) rows[y] = rgba.data() + size_t(y) * w * 4;
    png_read_image(png, rows.data());
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

bool writeRgba(WriteContext& ctx, std::vector<png_bytep>& rows, png_uint_32 w, png_uint_32 h, bool alpha) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &ctx, onWriteError, onWarning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        return false;
    }
    png_set_write_fn(png, &ctx, writeBytes, flushNothing);
    png_set_IHDR(png, info, w, h, 8, alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

std::shared_ptr<BitmapData> PngCodec::decode(const uint8_t* bytes, size_t size, const std::string& name) {
    if (size < 8 || png_sig_cmp(bytes, 0, 8) != 0)
        throw std::runtime_error(name + ": not a PNG image (bad signature)");
    ReadContext ctx;
    ctx.bytes = bytes;
    ctx.size = size;
    std::vector<uint8_t> rgba;
    std::vector<png_bytep> rows;
    png_uint_32 w = 0;
    png_uint_32 h = 0;
    if (!readRgba(ctx, rgba, rows, w, h)) throw std::runtime_error(name + ": cannot read PNG: " + ctx.message);
    auto image = BitmapData::create(int(w), int(h), true, 0);
    uint32_t* out = image->data();
    const uint8_t* p = rgba.data();
    for (size_t i = 0, n = size_t(w) * h; i < n; ++i, p += 4)
        out[i] = (uint32_t(p[3]) << 24) | (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
    return image;
}

std::shared_ptr<BitmapData> PngCodec::decodeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error(path + ": cannot open image file");
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw std::runtime_error(path + ": cannot read image file");
    return decode(bytes.data(), bytes.size(), path);
}

std::vector<uint8_t> PngCodec::encode(const BitmapData& image) {
    if (image.width() <= 0 || image.height() <= 0) throw std::runtime_error("cannot encode an empty image as PNG");
    bool alpha = image.transparent();
    size_t channels = alpha ? 4 : 3;
    auto w = png_uint_32(image.width());
    auto h = png_uint_32(image.height());
    std::vector<uint8_t> raw(size_t(w) * h * channels);
    const uint32_t* src = image.data();
    uint8_t* q = raw.data();
    for (size_t i = 0, n = size_t(w) * h; i < n; ++i) {
        uint32_t c = src[i];
        *q++ = uint8_t(c >> 16);
        *q++ = uint8_t(c >> 8);
        *q++ = uint8_t(c);
        if (alpha) *q++ = uint8_t(c >> 24);
    }
    std::vector<png_bytep> rows(h);
    for (png_uint_32 y = 0; y < h; ++y) rows[y] = raw.data() + size_t(y) * w * channels;
    std::vector<uint8_t> out;
    WriteContext ctx;
    ctx.out = &out;
    if (!writeRgba(ctx, rows, w, h, alpha)) throw std::runtime_error(std::string("PNG encoding failed: ") + ctx.message);
    return out;
}

void PngCodec::encodeFile(const BitmapData& image, const std::string& path) {
    std::vector<uint8_t> bytes = encode(image);
    system::AtomicFile::write(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

}  // namespace platform::media
