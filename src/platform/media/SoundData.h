#pragma once

#include <cstddef>
#include <vector>

namespace platform::media {

// Decoded audio as the mixer reads it: interleaved float samples in [-1, 1],
// one or two channels, at the file's own rate (the mixer resamples).
struct SoundData {
    int rate = 44100;
    int channels = 2;
    std::vector<float> samples;

    std::size_t frames() const { return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0; }
};

}  // namespace platform::media
