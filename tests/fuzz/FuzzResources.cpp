#include <cstdint>

#include "FuzzFiles.h"
#include "com/brevant/io/GameDataFolder.h"
#include "runtime/TextError.h"

using com::brevant::io::GameDataFolder;

// The resource list (resources.xml): tilesets, backgrounds, sounds, sprites,
// actor types and fonts, each through its reader.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    putFuzzFile(GameDataFolder::RESOURCES_FILE, data, size);
    try {
        GameDataFolder(fuzzFolder(), size % 2 == 0).loadResources();
    } catch (const rt::TextError&) {
    }
    return 0;
}
