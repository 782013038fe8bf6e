#include <cstdint>
#include <string>

#include "runtime/TextError.h"
#include "runtime/Unserializer.h"

// Serialised text with every record kind the format has.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        rt::Unserializer::run(std::string(reinterpret_cast<const char*>(data), size));
    } catch (const rt::TextError&) {
    }
    return 0;
}
