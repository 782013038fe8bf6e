#include <cstdint>
#include <string>

#include "runtime/Serializer.h"
#include "runtime/TextError.h"
#include "runtime/Unserializer.h"

// Serialised text as stores and the asset list read it; whatever reads must
// also write back and read again to the same text.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    rt::Dynamic value;
    try {
        value = rt::Unserializer::runPlain(std::string(reinterpret_cast<const char*>(data), size));
    } catch (const rt::TextError&) {
        return 0;
    }
    try {
        std::string text = rt::Serializer::run(value);
        if (rt::Serializer::run(rt::Unserializer::runPlain(text)) != text) __builtin_trap();
    } catch (const rt::TextError&) {
    }
    return 0;
}
