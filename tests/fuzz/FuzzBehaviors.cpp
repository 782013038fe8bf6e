#include <cstdint>

#include "FuzzFiles.h"
#include "com/brevant/io/GameDataFolder.h"
#include "runtime/TextError.h"

using com::brevant::io::GameDataFolder;

// The behaviour list (behaviors.xml): definitions and their attributes.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    putFuzzFile(GameDataFolder::BEHAVIORS_FILE, data, size);
    try {
        GameDataFolder(fuzzFolder()).loadBehaviors();
    } catch (const rt::TextError&) {
    }
    return 0;
}
