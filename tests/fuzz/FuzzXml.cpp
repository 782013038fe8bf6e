#include <cstdint>
#include <string>

#include "runtime/TextError.h"
#include "runtime/Xml.h"

// Every data file of the game goes through this wrapper first.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        rt::Xml root = rt::Xml::parse(std::string(reinterpret_cast<const char*>(data), size), "fuzz.xml").firstElement();
        if (root) {
            for (const auto& e : root.elements()) e.name();
        }
    } catch (const rt::TextError&) {
    }
    return 0;
}
