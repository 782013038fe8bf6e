#include <cstdint>
#include <string>

#include "FuzzClasses.h"
#include "runtime/Serializer.h"
#include "runtime/TextError.h"
#include "runtime/Unserializer.h"

// Serialised text with every record kind the format has, and class records
// of every class the game registers. What was read is written back, as a
// game that keeps what it read does: a field left pointing at a record that
// is gone shows there.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    registerGameClassesOnce();
    try {
        rt::Dynamic value = rt::Unserializer::run(std::string(reinterpret_cast<const char*>(data), size));
        rt::Serializer::run(value);
    } catch (const rt::TextError&) {
    }
    return 0;
}
