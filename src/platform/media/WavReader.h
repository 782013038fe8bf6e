#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/media/SoundData.h"

namespace platform::media {

// Reads RIFF/WAVE files: integer PCM of 8, 16, 24 or 32 bits and 32- or
// 64-bit float, plain or extensible format. Channels beyond the first two are
// dropped. Every failure throws std::runtime_error naming the file.
class WavReader {
public:
    static SoundData read(const std::string& path);
    // name is only used in error messages.
    static SoundData parse(const std::vector<std::uint8_t>& bytes, const std::string& name);
};

}  // namespace platform::media
