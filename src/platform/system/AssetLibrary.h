#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/system/AssetType.h"
#include "platform/system/ByteArray.h"
#include "runtime/Object.h"

namespace platform::media {
class BitmapData;
class Sound;
}  // namespace platform::media

namespace platform::system {

// A source of assets by id. This base knows no asset; a program's library
// derives from it and is registered by name with Assets. A kind given as
// nullopt means "any kind".
class AssetLibrary {
public:
    using Kind = std::optional<AssetType>;
    template <class T>
    using Handler = std::function<void(T)>;

    virtual ~AssetLibrary() = default;

    // Set by Assets when the library is registered: (library, event name).
    std::function<void(AssetLibrary&, const std::string&)> eventCallback;

    virtual bool exists(const std::string& id, Kind kind) const;
    virtual bool isLocal(const std::string& id, Kind kind) const;
    virtual std::vector<std::string> list(Kind kind) const;
    virtual std::optional<std::string> getPath(const std::string& id) const;

    virtual std::shared_ptr<media::BitmapData> getBitmapData(const std::string& id);
    virtual std::shared_ptr<ByteArray> getBytes(const std::string& id);
    virtual std::optional<std::string> getText(const std::string& id);
    virtual std::shared_ptr<media::Sound> getSound(const std::string& id);
    virtual std::shared_ptr<media::Sound> getMusic(const std::string& id);
    // A font object that labels and text drawing use; the base has none.
    virtual rt::Ref<rt::Object> getFont(const std::string& id);
    // Movie clips are not part of this framework: always null.
    virtual rt::Ref<rt::Object> getMovieClip(const std::string& id);

    // Asynchronous forms: the base answers at once with the getter's result.
    virtual void loadBitmapData(const std::string& id, Handler<std::shared_ptr<media::BitmapData>> handler);
    virtual void loadBytes(const std::string& id, Handler<std::shared_ptr<ByteArray>> handler);
    virtual void loadText(const std::string& id, Handler<std::optional<std::string>> handler);
    virtual void loadSound(const std::string& id, Handler<std::shared_ptr<media::Sound>> handler);
    virtual void loadMusic(const std::string& id, Handler<std::shared_ptr<media::Sound>> handler);
    virtual void loadFont(const std::string& id, Handler<rt::Ref<rt::Object>> handler);
    // Calls the handler at once with null.
    virtual void loadMovieClip(const std::string& id, Handler<rt::Ref<rt::Object>> handler);
    virtual void load(Handler<AssetLibrary*> handler);
    virtual void unload() {}

    // Called once per frame on the main thread, after the timers and before
    // the frame is rendered.
    virtual void poll() {}
    // Hands over every asynchronous request still outstanding, waiting for
    // those not done yet; a headless run calls it before each poll so that its
    // frames mean the same state however fast the machine loads.
    virtual void finishPending() {}
};

}  // namespace platform::system
