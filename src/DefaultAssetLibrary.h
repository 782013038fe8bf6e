#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/system/AssetLibrary.h"
#include "platform/system/MessageQueue.h"
#include "runtime/Function.h"
#include "runtime/Object.h"
#include "runtime/StringMap.h"

namespace platform::system {
class Thread;
class Timer;
}  // namespace platform::system

// The game's asset library: every asset by id from the asset list "manifest"
// (id, path and kind per record), read synchronously on the calling thread or
// through one worker whose results the main thread collects every frame. The
// worker only reads and decodes files; every getter a script gave, and every
// handler, runs on the main thread.
// With "-livereload" it reads the list again whenever the file changes.
class DefaultAssetLibrary : public rt::Object, public platform::system::AssetLibrary {
public:
    static void describe(rt::ClassBuilder<DefaultAssetLibrary>& c);

    static constexpr const char* MANIFEST = "manifest";
    static constexpr double WATCH_PERIOD_MS = 2000;

    // folder: where "manifest" and the asset paths are found (the working directory by default).
    explicit DefaultAssetLibrary(std::string folder = ".");
    ~DefaultAssetLibrary() override;

    // Registers a library as "default" unless one is there already.
    static void install();

    rt::Ref<rt::StringMap> className;
    rt::Ref<rt::StringMap> path;
    // Asset id to the kind's name ("IMAGE", "TEXT", ...).
    rt::Ref<rt::StringMap> type;
    double lastModified = 0;
    std::shared_ptr<platform::system::Timer> timer;

    static int loaded;
    static int loading;
    static platform::system::MessageQueue workerIncomingQueue;
    static platform::system::MessageQueue workerResult;
    static std::shared_ptr<platform::system::Thread> workerThread;

    bool exists(const std::string& id, Kind kind) const override;
    bool isLocal(const std::string& id, Kind kind) const override;
    std::vector<std::string> list(Kind kind) const override;
    std::optional<std::string> getPath(const std::string& id) const override;
    std::shared_ptr<platform::media::BitmapData> getBitmapData(const std::string& id) override;
    std::shared_ptr<platform::system::ByteArray> getBytes(const std::string& id) override;
    std::optional<std::string> getText(const std::string& id) override;
    std::shared_ptr<platform::media::Sound> getSound(const std::string& id) override;
    std::shared_ptr<platform::media::Sound> getMusic(const std::string& id) override;
    // A glyph-map font from the font description at the id's path and the
    // page image it names beside it. Throws rt::TextError naming the file.
    rt::Ref<rt::Object> getFont(const std::string& id) override;

    void loadBitmapData(const std::string& id, Handler<std::shared_ptr<platform::media::BitmapData>> handler) override;
    void loadBytes(const std::string& id, Handler<std::shared_ptr<platform::system::ByteArray>> handler) override;
    void loadText(const std::string& id, Handler<std::optional<std::string>> handler) override;
    void loadSound(const std::string& id, Handler<std::shared_ptr<platform::media::Sound>> handler) override;
    void loadMusic(const std::string& id, Handler<std::shared_ptr<platform::media::Sound>> handler) override;
    void loadFont(const std::string& id, Handler<rt::Ref<rt::Object>> handler) override;
    void poll() override { __poll(); }
    void finishPending() override;

    // The file work of the getters, over the file the tables name now: made on the main thread
    // (they throw as the getter would for an id that is not listed), run on any thread.
    std::function<std::shared_ptr<platform::media::BitmapData>()> bitmapReader(const std::string& id) const;
    std::function<std::shared_ptr<platform::system::ByteArray>()> bytesReader(const std::string& id) const;
    std::function<std::shared_ptr<platform::media::Sound>()> soundReader(const std::string& id, bool music) const;
    std::function<rt::Ref<rt::Object>()> fontReader(const std::string& id) const;

    // Adds the records of the asset list to path and type.
    void loadManifest();
    // One tick of the watcher: reloads the list when the file is newer.
    void checkManifest();
    // Queues getter(id); getter and handler(result) run later on the main thread, in the order
    // of the requests, the worker passing the getter back.
    void __load(const rt::Function& getter, const std::string& id, const rt::Function& handler);

    static void __poll();
    static void __doWork();

    // What went wrong with the asset list, for errors that follow from it ("" when nothing).
    const std::string& manifestProblem() const { return manifestProblem_; }
    // Whether a kind name (or null) accepts an asset stored as the kind t.
    static bool accepts(const std::string& t, Kind kind);

private:
    static void startWorker();
    // Runs the handlers of the results the worker has written; with wait, also
    // waits for the results of every request still outstanding.
    static void handOverResults(bool wait);

    // The asset built from the class className names for the id (created by
    // name with no arguments), or null when it names none.
    rt::Ref<rt::Object> classAsset(const std::string& id) const;
    std::string resolve(const std::string& assetPath) const;
    static std::string resolveIn(const std::string& folder, const std::string& assetPath);
    std::string fileOf(const std::string& id) const;
    void addRecord(const rt::Dynamic& record);

    std::string folder_;
    std::string manifestProblem_;
};
