#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform::media {

class BitmapData;

// PNG reading and writing with exact pixel values: no gamma or colour-profile
// change, palettes, grey and 16-bit samples expanded to 8-bit ARGB.
class PngCodec {
public:
    // Throws std::runtime_error naming `name` and the fault for anything that
    // is not a complete, valid PNG.
    static std::shared_ptr<BitmapData> decode(const uint8_t* bytes, size_t size, const std::string& name);
    static std::shared_ptr<BitmapData> decodeFile(const std::string& path);
    // Gets `top` and a bitmap of the image's width holding the rows from there on.
    using RowSink = std::function<void(const std::shared_ptr<BitmapData>& rows, int top)>;
    // Decodes `bandRows` rows at a time (the last run may be shorter), each run
    // handed to `onRows` in one bitmap reused between runs. The plain form
    // (8-bit RGBA, not interlaced) is inflated whole and checked before the
    // first run: its whole inflated image is held while the runs are made
    // from it, and a fault throws before any run. Any other PNG is inflated a
    // run at a time, so no whole image is kept, and throws as decode does,
    // possibly after some runs; an interlaced one comes whole, in one run.
    static void decodeRows(const uint8_t* bytes, size_t size, const std::string& name, int bandRows,
                           const RowSink& onRows);
    static void decodeFileRows(const std::string& path, int bandRows, const RowSink& onRows);
    // 8-bit RGBA (RGB for a bitmap without transparency).
    static std::vector<uint8_t> encode(const BitmapData& image);
    // Writes through a temporary file renamed over the target.
    static void encodeFile(const BitmapData& image, const std::string& path);
};

}  // namespace platform::media
