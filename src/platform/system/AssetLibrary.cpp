/*
 * Supplies the answers of a library that holds nothing, so a derived class overrides just what it
 * can provide. The getters return null or no value, while text is derived from bytes and most load
 * calls are derived from the matching getter. Those inner calls are virtual, so overriding a
 * getter also changes its load form. Everything here completes before the call returns.
 */
#include "platform/system/AssetLibrary.h"

namespace platform::system {

bool AssetLibrary::exists(const std::string&, Kind) const { return false; }

// True for any id, even one that exists() denies, so it says nothing about presence.
bool AssetLibrary::isLocal(const std::string&, Kind) const { return true; }

std::vector<std::string> AssetLibrary::list(Kind) const { return {}; }

std::optional<std::string> AssetLibrary::getPath(const std::string&) const { return std::nullopt; }

std::shared_ptr<media::BitmapData> AssetLibrary::getBitmapData(const std::string&) { return nullptr; }

std::shared_ptr<ByteArray> AssetLibrary::getBytes(const std::string&) { return nullptr; }

// A library that overrides only getBytes() gets text from it; missing bytes give nullopt, not an
// empty string.
std::optional<std::string> AssetLibrary::getText(const std::string& id) {
    auto bytes = getBytes(id);
    if (!bytes) return std::nullopt;
    return bytes->toString();
}

std::shared_ptr<media::Sound> AssetLibrary::getSound(const std::string&) { return nullptr; }

std::shared_ptr<media::Sound> AssetLibrary::getMusic(const std::string&) { return nullptr; }

rt::Ref<rt::Object> AssetLibrary::getFont(const std::string&) { return nullptr; }

rt::Ref<rt::Object> AssetLibrary::getMovieClip(const std::string&) { return nullptr; }

// The handler runs inside this call, before it returns. The getter runs even when the handler is
// empty, and if it throws, the handler is not called.
void AssetLibrary::loadBitmapData(const std::string& id, Handler<std::shared_ptr<media::BitmapData>> handler) {
    auto result = getBitmapData(id);
    if (handler) handler(result);
}

void AssetLibrary::loadBytes(const std::string& id, Handler<std::shared_ptr<ByteArray>> handler) {
    auto result = getBytes(id);
    if (handler) handler(result);
}

void AssetLibrary::loadText(const std::string& id, Handler<std::optional<std::string>> handler) {
    auto result = getText(id);
    if (handler) handler(result);
}

void AssetLibrary::loadSound(const std::string& id, Handler<std::shared_ptr<media::Sound>> handler) {
    auto result = getSound(id);
    if (handler) handler(result);
}

void AssetLibrary::loadMusic(const std::string& id, Handler<std::shared_ptr<media::Sound>> handler) {
    auto result = getMusic(id);
    if (handler) handler(result);
}

void AssetLibrary::loadFont(const std::string& id, Handler<rt::Ref<rt::Object>> handler) {
    auto result = getFont(id);
    if (handler) handler(result);
}

// Unlike the other loads this bypasses its getter, so overriding getMovieClip() does not affect
// it.
void AssetLibrary::loadMovieClip(const std::string&, Handler<rt::Ref<rt::Object>> handler) {
    if (handler) handler(nullptr);
}

void AssetLibrary::load(Handler<AssetLibrary*> handler) {
    if (handler) handler(this);
}

}  // namespace platform::system
