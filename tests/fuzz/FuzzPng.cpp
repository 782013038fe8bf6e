/*
 * Decodes the input as a PNG straight from memory, taking a std::runtime_error as an ordinary
 * refusal.
 */
#include <cstdint>
#include <stdexcept>

#include "platform/media/PngCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        platform::media::PngCodec::decode(data, size, "fuzz.png");
    } catch (const std::runtime_error&) {
    }
    return 0;
}
