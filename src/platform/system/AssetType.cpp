/*
 * Converts asset kinds to and from their names through one table whose index is the enum value.
 */
#include "platform/system/AssetType.h"

#include "runtime/TextError.h"

namespace platform::system {

namespace {

// Order must match AssetType: "IMAGE" at index 2 becomes value 2.
constexpr const char* NAMES[] = {"BINARY", "FONT", "IMAGE", "MOVIE_CLIP", "MUSIC", "SOUND", "TEMPLATE", "TEXT"};

}  // namespace

AssetType assetTypeFromName(const std::string& name) {
    for (int i = 0; i < 8; ++i) {
        if (name == NAMES[i]) return static_cast<AssetType>(i);
    }
    throw rt::TextError("Unknown asset type \"" + name + "\"");
}

const char* assetTypeName(AssetType type) { return NAMES[static_cast<int>(type)]; }

}  // namespace platform::system
