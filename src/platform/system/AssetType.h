#pragma once

#include <optional>
#include <string>

namespace platform::system {

// The kinds of asset a library can list, in the framework's order.
enum class AssetType { BINARY, FONT, IMAGE, MOVIE_CLIP, MUSIC, SOUND, TEMPLATE, TEXT };

// "IMAGE" -> AssetType::IMAGE; an unknown name throws rt::TextError.
AssetType assetTypeFromName(const std::string& name);
const char* assetTypeName(AssetType type);

}  // namespace platform::system
