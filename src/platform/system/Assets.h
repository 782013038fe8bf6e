#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/system/AssetLibrary.h"

namespace platform::system {

// The framework's asset access: libraries registered by name, and getters by
// asset id. An id "lib:name" asks the library "lib"; a plain id asks
// "default". A request the library cannot serve is traced and answered with
// null; an asset whose file is bad is traced with the library's error text.
class Assets {
public:
    static void registerLibrary(const std::string& name, const std::shared_ptr<AssetLibrary>& library);
    static std::shared_ptr<AssetLibrary> getLibrary(const std::string& name);
    static bool hasLibrary(const std::string& name);
    static void unregisterAll();
    // The stage's once-per-frame call: every registered library's poll, after
    // its finishPending when finishPending is true (headless runs).
    static void pollLibraries(bool finishPending = false);

    static bool exists(const std::string& id, AssetLibrary::Kind kind = std::nullopt);
    static std::vector<std::string> list(AssetLibrary::Kind kind = std::nullopt);
    static std::optional<std::string> getPath(const std::string& id);

    static std::shared_ptr<media::BitmapData> getBitmapData(const std::string& id, bool useCache = true);
    static std::shared_ptr<ByteArray> getBytes(const std::string& id);
    static std::optional<std::string> getText(const std::string& id);
    static std::shared_ptr<media::Sound> getSound(const std::string& id, bool useCache = true);
    static std::shared_ptr<media::Sound> getMusic(const std::string& id, bool useCache = true);

    // Forgets cached images and sounds (all, or those whose id starts with prefix).
    static void clearCache(const std::string& prefix = "");
};

}  // namespace platform::system
