/*
 * Parses a copy of the input as a WAV file, taking a std::runtime_error as an ordinary refusal.
 */
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "platform/media/WavReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        platform::media::WavReader::parse(std::vector<std::uint8_t>(data, data + size), "fuzz.wav");
    } catch (const std::runtime_error&) {
    }
    return 0;
}
