/*
 * Routes asset requests to registered libraries and remembers the bitmaps and sounds they return.
 * An id is split into library name and symbol, the library is asked whether it has that kind, and
 * only then is the asset fetched, with text errors turned into a warning and an empty result. One
 * process-wide registry holds the libraries and both caches, so a library must be registered
 * before its ids can be fetched. Cache hits skip the library altogether.
 */
#include "platform/system/Assets.h"

#include <map>

#include "runtime/TextError.h"
#include "runtime/Trace.h"

namespace platform::system {

namespace {

// Caches are keyed by the full id as requested, so "logo" and "default:logo" reach the same asset
// but occupy separate entries.
struct Registry {
    std::map<std::string, std::shared_ptr<AssetLibrary>> libraries;
    std::map<std::string, std::shared_ptr<media::BitmapData>> bitmaps;
    std::map<std::string, std::shared_ptr<media::Sound>> sounds;
};

Registry& registry() {
    static Registry r;
    return r;
}

struct Target {
    std::shared_ptr<AssetLibrary> library;
    std::string symbol;
};

// Splits at the first colon only: "ui:a:b" is symbol "a:b" in library "ui", and "logo" is "logo"
// in "default". The library is null if none has that name.
Target resolve(const std::string& id) {
    auto colon = id.find(':');
    std::string name = colon == std::string::npos ? "default" : id.substr(0, colon);
    std::string symbol = colon == std::string::npos ? id : id.substr(colon + 1);
    return {Assets::getLibrary(name), symbol};
}

void warn(const std::string& text) { rt::traceHere(text); }

// The library that can serve id as kind, or none after a warning.
Target find(const std::string& id, AssetType kind) {
    Target t = resolve(id);
    // Both failures return an empty Target, so callers need to test only its library.
    if (!t.library) {
        warn("There is no asset library for the asset \"" + id + "\"");
        return {};
    }
    if (!t.library->exists(t.symbol, kind)) {
        warn(std::string("There is no ") + assetTypeName(kind) + " asset with an ID of \"" + id + "\"");
        return {};
    }
    return t;
}

// The empty braces become a null pointer or nullopt, depending on what get returns. Exceptions
// other than rt::TextError pass through to the caller.
template <class F>
auto guarded(const std::string& id, F&& get) -> decltype(get()) {
    try {
        return get();
    } catch (const rt::TextError& e) {
        warn("Could not load the asset \"" + id + "\": " + e.message());
        return {};
    }
}

// Sounds and music share one cache keyed by id alone, so kind matters only on a miss.
std::shared_ptr<media::Sound> cachedSound(const std::string& id, bool useCache, AssetType kind) {
    auto& cache = registry().sounds;
    if (useCache) {
        auto it = cache.find(id);
        if (it != cache.end()) return it->second;
    }
    Target t = find(id, kind);
    if (!t.library) return nullptr;
    auto sound = guarded(id, [&] {
        return kind == AssetType::MUSIC ? t.library->getMusic(t.symbol) : t.library->getSound(t.symbol);
    });
    // Failures are not stored, so the next request tries the library again.
    if (sound && useCache) cache[id] = sound;
    return sound;
}

}  // namespace

void Assets::registerLibrary(const std::string& name, const std::shared_ptr<AssetLibrary>& library) {
    auto& r = registry();
    // Registering null removes the name, which also keeps null pointers out of the map;
    // pollLibraries() relies on that when it calls each entry unchecked.
    if (!library) {
        r.libraries.erase(name);
        return;
    }
    // A change in one library empties the caches for all of them, not just its own entries.
    library->eventCallback = [](AssetLibrary&, const std::string& event) {
        // A changed library may hand out new files for the same ids.
        if (event == "change") clearCache();
    };
    r.libraries[name] = library;
}

std::shared_ptr<AssetLibrary> Assets::getLibrary(const std::string& name) {
    auto& libs = registry().libraries;
    auto it = libs.find(name);
    return it == libs.end() ? nullptr : it->second;
}

bool Assets::hasLibrary(const std::string& name) { return getLibrary(name) != nullptr; }

void Assets::unregisterAll() {
    registry().libraries.clear();
    // Needed because a cached asset would otherwise still be returned with no library registered.
    clearCache();
}

void Assets::pollLibraries(bool finishPending) {
    // A copy: a poll may register or drop libraries.
    auto libs = registry().libraries;
    // The copied pointers keep each library alive through the loop, even if a poll drops it; one
    // registered during the loop waits for the next call.
    for (auto& [name, library] : libs) {
        if (finishPending) library->finishPending();
        library->poll();
    }
}

bool Assets::exists(const std::string& id, AssetLibrary::Kind kind) {
    Target t = resolve(id);
    // Unlike the getters, this gives false for an unknown library without a warning.
    return t.library && t.library->exists(t.symbol, kind);
}

std::vector<std::string> Assets::list(AssetLibrary::Kind kind) {
    // Lists the "default" library only; assets of other named libraries do not appear.
    auto library = getLibrary("default");
    return library ? library->list(kind) : std::vector<std::string>{};
}

std::optional<std::string> Assets::getPath(const std::string& id) {
    Target t = resolve(id);
    if (!t.library) return std::nullopt;
    return t.library->getPath(t.symbol);
}

std::shared_ptr<media::BitmapData> Assets::getBitmapData(const std::string& id, bool useCache) {
    auto& cache = registry().bitmaps;
    // Without useCache the cache is neither read nor written, so an entry already there stays as
    // it was.
    if (useCache) {
        auto it = cache.find(id);
        if (it != cache.end()) return it->second;
    }
    Target t = find(id, AssetType::IMAGE);
    if (!t.library) return nullptr;
    auto image = guarded(id, [&] { return t.library->getBitmapData(t.symbol); });
    if (image && useCache) cache[id] = image;
    return image;
}

std::shared_ptr<ByteArray> Assets::getBytes(const std::string& id) {
    Target t = find(id, AssetType::BINARY);
    if (!t.library) return nullptr;
    return guarded(id, [&] { return t.library->getBytes(t.symbol); });
}

std::optional<std::string> Assets::getText(const std::string& id) {
    Target t = find(id, AssetType::TEXT);
    if (!t.library) return std::nullopt;
    return guarded(id, [&] { return t.library->getText(t.symbol); });
}

std::shared_ptr<media::Sound> Assets::getSound(const std::string& id, bool useCache) {
    return cachedSound(id, useCache, AssetType::SOUND);
}

std::shared_ptr<media::Sound> Assets::getMusic(const std::string& id, bool useCache) {
    return cachedSound(id, useCache, AssetType::MUSIC);
}

// The prefix is compared with the full id, library name included: "ui:" drops "ui:logo" but keeps
// "logo". Callers still holding a dropped asset keep it alive through their shared pointer.
void Assets::clearCache(const std::string& prefix) {
    auto& r = registry();
    std::erase_if(r.bitmaps, [&](const auto& entry) { return entry.first.starts_with(prefix); });
    std::erase_if(r.sounds, [&](const auto& entry) { return entry.first.starts_with(prefix); });
}

}  // namespace platform::system
