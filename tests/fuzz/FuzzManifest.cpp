#include <cstdint>

#include "DefaultAssetLibrary.h"
#include "FuzzFiles.h"

// The asset list beside the program, as the asset library reads it at start.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    putFuzzFile(DefaultAssetLibrary::MANIFEST, data, size);
    DefaultAssetLibrary library(fuzzFolder());
    for (const auto& id : library.list(std::nullopt)) {
        library.exists(id, std::nullopt);
        library.getPath(id);
    }
    return 0;
}
