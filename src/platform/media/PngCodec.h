#pragma once

#include <cstdint>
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
    // 8-bit RGBA (RGB for a bitmap without transparency).
    static std::vector<uint8_t> encode(const BitmapData& image);
    // Writes through a temporary file renamed over the target.
    static void encodeFile(const BitmapData& image, const std::string& path);
};

}  // namespace platform::media
