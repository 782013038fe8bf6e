#pragma once

#include <png.h>

#include <cstdint>
#include <functional>
#include <vector>

// PNG files written by libpng itself, in forms our encoder never makes.
namespace libpng_writer {

inline void collect(png_structp png, png_bytep data, png_size_t n) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + n);
}

// `raw` holds `h` rows of equal length; `chunks` adds what the test needs before the header is written.
inline std::vector<uint8_t> write(int w, int h, int depth, int colorType, bool interlaced,
                                  const std::vector<uint8_t>& raw,
                                  const std::function<void(png_structp, png_infop)>& chunks = {}) {
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, collect, nullptr);
    png_set_IHDR(png, info, w, h, depth, colorType, interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (chunks) chunks(png, info);
    png_write_info(png, info);
    const size_t rowBytes = raw.size() / h;
    std::vector<png_bytep> rows(h);
    for (int y = 0; y < h; ++y) rows[y] = const_cast<uint8_t*>(raw.data()) + size_t(y) * rowBytes;
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

}  // namespace libpng_writer
