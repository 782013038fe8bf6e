#include "DefaultAssetLibrary.h"

#include <chrono>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <utility>

#include "com/brevant/graphics/fonts/BitmapFont.h"
#include "platform/media/BitmapData.h"
#include "platform/media/Sound.h"
#include "platform/system/Assets.h"
#include "platform/system/AssetType.h"
#include "platform/system/ByteArray.h"
#include "platform/system/FileSystem.h"
#include "platform/system/System.h"
#include "platform/system/Thread.h"
#include "platform/system/Timer.h"
#include "runtime/AnonObject.h"
#include "runtime/Array.h"
#include "runtime/ByNameError.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Reflect.h"
#include "runtime/TextError.h"
#include "runtime/Trace.h"
#include "runtime/Unserializer.h"
#include "runtime/Xml.h"

using platform::system::AssetType;
using platform::system::FileSystem;

int DefaultAssetLibrary::loaded = 0;
int DefaultAssetLibrary::loading = 0;
platform::system::MessageQueue DefaultAssetLibrary::workerIncomingQueue;
platform::system::MessageQueue DefaultAssetLibrary::workerResult;
std::shared_ptr<platform::system::Thread> DefaultAssetLibrary::workerThread;

namespace {

const char* FILE_NAME = "DefaultAssetLibrary";

// Set on the worker's own thread: the by-name queues ask it before they wait.
thread_local bool onAssetWorker = false;

// A worker told to stop, kept until it is gone so a new one never shares its queue. At exit it
// is joined: left running, it would still be waiting on the queues as they are destroyed.
struct RetiringWorker {
    std::shared_ptr<platform::system::Thread> thread;
    ~RetiringWorker() {
        if (thread) thread->join();
    }
};

std::shared_ptr<platform::system::Thread>& retiringWorker() {
    static RetiringWorker worker;
    return worker.thread;
}

// What only the library's own code passes between the threads, beside the queues a script can
// reach: the requests the worker may run itself, and what it took and must not let go of.
// A worker calls no function a script gave (a getter, a constructor, a table's entry); it runs only
// the file work of the library's own requests, over what the main thread read from the tables, and
// hands every other getter back for the main thread to call. Nothing from a script dies on the
// worker either: a value it cannot use goes back too.
class WorkerExchange {
public:
    struct Job {
        rt::Function getter;  // kept so its identity names no other function while the job waits
        std::string id;
        std::function<void()> read;
    };

    void addJob(const rt::Function& getter, const std::string& id, std::function<void()> read) {
        std::lock_guard<std::mutex> lock(mutex_);
        jobs_[getter.identity()] = Job{getter, id, std::move(read)};
    }
    // The job a request names, taken: only for the library's own getter asked for its own id.
    std::optional<Job> takeJob(const rt::Dynamic& getter, const rt::Dynamic& id) {
        rt::Function f = getter.function();
        if (!f || !id.isString()) return std::nullopt;
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = jobs_.find(f.identity());
        if (it == jobs_.end() || it->second.getter != f) return std::nullopt;
        Job job = std::move(it->second);
        jobs_.erase(it);
        if (job.id != id.stringValue()) return std::nullopt;
        return job;
    }
    // Main thread, nothing outstanding: a job whose request a script took from the queue is let
    // go here; given to the worker again, its getter runs on the main thread.
    void dropJobs() {
        std::unordered_map<const void*, Job> dropped;
        std::lock_guard<std::mutex> lock(mutex_);
        dropped.swap(jobs_);
    }
    // Worker: a value to be let go of on the main thread.
    void handBack(rt::Dynamic&& value) { handedBack_.add(std::move(value)); }
    // Main thread: lets go of what the worker handed back.
    void release() {
        while (handedBack_.tryPop()) {
        }
    }

private:
    std::mutex mutex_;
    std::unordered_map<const void*, Job> jobs_;
    platform::system::MessageQueue handedBack_;
} workerExchange;

// Defined after the queues and the worker, so it runs first at exit: a worker still at work is
// told to stop and joined before the queues it waits on go.
struct WorkerShutdown {
    ~WorkerShutdown() {
        if (!DefaultAssetLibrary::workerThread) return;
        DefaultAssetLibrary::workerIncomingQueue.add("EXIT");
        DefaultAssetLibrary::workerThread->join();
    }
} workerShutdown;

void manifestWarning(int line, const std::string& why) {
    rt::trace(FILE_NAME, line, "Warning: Could not load asset manifest (" + why + ")");
}

std::string recordText(const rt::Dynamic& record, const char* field) {
    rt::Dynamic v = rt::getProperty(record, field);
    if (!v.isString()) throw rt::TextError(std::string("a record has no text field \"") + field + "\"");
    return v.stringValue();
}

// An asset built from a class must be of the kind its getter gives.
template <class T>
std::shared_ptr<T> builtAssetAs(const rt::Ref<rt::Object>& made, const std::string& id, const char* kind) {
    auto asset = std::dynamic_pointer_cast<T>(made);
    if (!asset)
        throw rt::TextError("The asset \"" + id + "\" is built from the class " + made->className() + ", which is not " +
                            kind);
    return asset;
}

// A typed result crosses to its handler in a slot the request fills, on whichever thread runs it.
template <class T>
class ResultSlot {
public:
    void set(T value) {
        std::lock_guard<std::mutex> lock(mutex_);
        value_ = std::move(value);
    }
    T take() {
        std::lock_guard<std::mutex> lock(mutex_);
        return std::exchange(value_, T{});
    }

private:
    std::mutex mutex_;
    T value_{};
};

// The worker's part of a request: reading and decoding the file, or, when the id is not listed,
// the error its getter would raise.
template <class T>
std::function<T()> fileWork(const std::function<std::function<T()>()>& prepare) {
    try {
        return prepare();
    } catch (const std::exception& e) {
        std::string why = e.what();
        return [why]() -> T { throw rt::TextError(why); };
    }
}

// The library's own requests: their getter, called on the main thread, asks the tables as a
// synchronous get does; the worker does only the file work of one whose asset is a file.
// The worker's queue is shared by every library: a library dropped while its requests wait
// loads nothing for them (an owner of this library keeps it until the getter is done).
template <class T>
void queueTyped(DefaultAssetLibrary& library, const std::string& id,
                std::function<T(DefaultAssetLibrary&, const std::string&)> get,
                std::function<std::function<T()>(DefaultAssetLibrary&, const std::string&)> reader,
                std::function<void(T)> handler) {
    auto slot = std::make_shared<ResultSlot<T>>();
    std::weak_ptr<rt::Object> owner = library.weak_from_this();
    const bool shared = !owner.expired();
    DefaultAssetLibrary* raw = &library;
    rt::Function getter([slot, get, owner, shared, raw](const rt::Args& a) {
        rt::Ref<rt::Object> keep = owner.lock();
        if (shared && !keep) return rt::Dynamic();
        slot->set(get(*raw, a.empty() ? std::string() : a[0].toText()));
        return rt::Dynamic();
    });
    if (library.className->get(id).isNull()) {
        std::function<T()> read = fileWork<T>([&] { return reader(library, id); });
        // The worker only asks whether the library is gone, never holds it: its last holder
        // would let it go there.
        workerExchange.addJob(getter, id, [slot, read, owner, shared] {
            if (shared && owner.expired()) return;
            slot->set(read());
        });
    }
    rt::Function done;
    if (handler)
        done = rt::Function([slot, handler](const rt::Args&) {
            handler(slot->take());
            return rt::Dynamic();
        });
    library.__load(getter, id, done);
}

}  // namespace

DefaultAssetLibrary::DefaultAssetLibrary(std::string folder)
    : className(rt::StringMap::make()), path(rt::StringMap::make()), type(rt::StringMap::make()),
      folder_(std::move(folder)) {
    loadManifest();
    if (!platform::system::System::hasArg("-livereload")) return;
    try {
        lastModified = FileSystem::modificationTime(FileSystem::fullPath(resolve(MANIFEST)));
    } catch (const rt::TextError&) {
        lastModified = 0;
    }
    // The timer dies with this library, so it may call back into it.
    timer = platform::system::Timer::create(WATCH_PERIOD_MS, [this] { checkManifest(); });
}

DefaultAssetLibrary::~DefaultAssetLibrary() {
    if (timer) timer->stop();
}

void DefaultAssetLibrary::install() {
    using platform::system::Assets;
    if (Assets::hasLibrary("default")) return;
    Assets::registerLibrary("default", std::make_shared<DefaultAssetLibrary>());
}

std::string DefaultAssetLibrary::resolve(const std::string& assetPath) const { return resolveIn(folder_, assetPath); }

std::string DefaultAssetLibrary::resolveIn(const std::string& folder, const std::string& assetPath) {
    return folder.empty() || folder == "." ? assetPath : folder + "/" + assetPath;
}

std::string DefaultAssetLibrary::fileOf(const std::string& id) const {
    rt::Dynamic p = path->get(id);
    if (!p.isString()) throw rt::TextError("\"" + id + "\" is not in the asset list");
    return resolve(p.stringValue());
}

void DefaultAssetLibrary::loadManifest() {
    try {
        auto bytes = FileSystem::readBytesOrNull(resolve(MANIFEST));
        if (!bytes) {
            manifestProblem_ = std::string(MANIFEST) + ": the file is missing or cannot be read";
            rt::trace(FILE_NAME, 1290, "Warning: Could not load asset manifest (bytes was null)");
            return;
        }
        bytes->setPosition(0);
        if (bytes->length() == 0) return;
        std::string text = bytes->readUTFBytes(bytes->length());
        if (text.empty()) return;
        // Plain values only: the list must never create objects by name.
        auto records = rt::Unserializer::runPlain(text).array();
        if (!records) throw rt::TextError("the asset list is not a list of records");
        for (int i = 0; i < records->length(); ++i) addRecord(records->get(i));
        manifestProblem_.clear();
    } catch (const rt::TextError& e) {
        manifestProblem_ = std::string(MANIFEST) + ": " + e.message();
        manifestWarning(1296, e.message());
    }
}

void DefaultAssetLibrary::addRecord(const rt::Dynamic& record) {
    std::string id = recordText(record, "id");
    if (className->exists(id)) return;
    std::string file = recordText(record, "path");
    // Assets stay inside the game's folder.
    if (!FileSystem::isSafeRelativePath(file)) {
        rt::traceHere("Warning: the asset \"" + id + "\" has a path outside the game folder: " + file);
        return;
    }
    path->set(id, file);
    std::string kind = recordText(record, "type");
    type->set(id, std::string(platform::system::assetTypeName(platform::system::assetTypeFromName(kind))));
}

void DefaultAssetLibrary::checkManifest() {
    double modified = 0;
    try {
        modified = FileSystem::modificationTime(FileSystem::fullPath(resolve(MANIFEST)));
    } catch (const rt::TextError&) {
        return;
    }
    if (modified <= lastModified) return;
    lastModified = modified;
    loadManifest();
    if (eventCallback) eventCallback(*this, "change");
}

bool DefaultAssetLibrary::accepts(const std::string& t, Kind kind) {
    if (!kind) return true;
    std::string k = platform::system::assetTypeName(*kind);
    if (t == k) return true;
    bool sound = t == "SOUND" || t == "MUSIC";
    if ((k == "SOUND" || k == "MUSIC") && sound) return true;
    if (k == "BINARY") return true;
    return t == "BINARY" && k == "TEXT";
}

bool DefaultAssetLibrary::exists(const std::string& id, Kind kind) const {
    rt::Dynamic t = type->get(id);
    return t.isString() && accepts(t.stringValue(), kind);
}

bool DefaultAssetLibrary::isLocal(const std::string&, Kind) const { return true; }

std::vector<std::string> DefaultAssetLibrary::list(Kind kind) const {
    std::vector<std::string> ids;
    for (const auto& id : type->keys())
        if (exists(id, kind)) ids.push_back(id);
    return ids;
}

std::optional<std::string> DefaultAssetLibrary::getPath(const std::string& id) const {
    rt::Dynamic p = path->get(id);
    if (!p.isString()) return std::nullopt;
    return p.stringValue();
}

rt::Ref<rt::Object> DefaultAssetLibrary::classAsset(const std::string& id) const {
    rt::Dynamic name = className->get(id);
    if (name.isNull()) return nullptr;
    auto made = rt::createInstance(name.toText());
    if (!made) throw rt::TextError("The asset \"" + id + "\" names the class " + name.toText() + ", which cannot be made");
    return made;
}

std::shared_ptr<platform::media::BitmapData> DefaultAssetLibrary::getBitmapData(const std::string& id) {
    if (auto made = classAsset(id)) return builtAssetAs<platform::media::BitmapData>(made, id, "an image");
    return bitmapReader(id)();
}

std::function<std::shared_ptr<platform::media::BitmapData>()> DefaultAssetLibrary::bitmapReader(
    const std::string& id) const {
    return [file = fileOf(id)] { return platform::media::BitmapData::fromPngFile(file); };
}

std::shared_ptr<platform::system::ByteArray> DefaultAssetLibrary::getBytes(const std::string& id) {
    if (auto made = classAsset(id)) return builtAssetAs<platform::system::ByteArray>(made, id, "a byte block");
    return bytesReader(id)();
}

std::function<std::shared_ptr<platform::system::ByteArray>()> DefaultAssetLibrary::bytesReader(
    const std::string& id) const {
    return [file = fileOf(id)] { return FileSystem::readBytesOrNull(file); };
}

rt::Ref<rt::Object> DefaultAssetLibrary::getFont(const std::string& id) {
    using com::brevant::graphics::fonts::BitmapFont;
    if (auto made = classAsset(id)) return builtAssetAs<BitmapFont>(made, id, "a font");
    return fontReader(id)();
}

std::function<rt::Ref<rt::Object>()> DefaultAssetLibrary::fontReader(const std::string& id) const {
    std::string descriptionPath = path->get(id).toText();
    std::string file = fileOf(id);
    return [descriptionPath, file, folder = folder_]() -> rt::Ref<rt::Object> {
        using com::brevant::graphics::fonts::BitmapFont;
        auto text = FileSystem::readTextOrNull(file);
        if (!text) throw rt::TextError("Missing font file: " + file);
        rt::Xml description = rt::Xml::parse(*text, file);
        std::string page;
        for (const rt::Xml& font : description.elementsNamed("font"))
            for (const rt::Xml& pages : font.elementsNamed("pages"))
                for (const rt::Xml& p : pages.elementsNamed("page"))
                    if (page.empty() && p.attOr("id", "0") == "0") page = p.att("file");
        if (page.empty()) throw rt::TextError("Font file names no page image: " + file);
        // The page image lies beside the description, inside the game's folder.
        std::string pageFolder = FileSystem::directory(descriptionPath);
        std::string imagePath = pageFolder.empty() || pageFolder == "." ? page : pageFolder + "/" + page;
        if (!FileSystem::isSafeRelativePath(imagePath))
            throw rt::TextError("Font file names a page image outside the game folder: " + file + " (" + page + ")");
        std::shared_ptr<platform::media::BitmapData> image;
        try {
            image = platform::media::BitmapData::fromPngFile(resolveIn(folder, imagePath));
        } catch (const std::exception& e) {
            throw rt::TextError("Bad font image of " + file + ": " + e.what());
        }
        auto font = std::make_shared<BitmapFont>();
        font->loadAngelCode(image, description, file);
        if (font->_glyphs.empty()) throw rt::TextError("Font file has no glyphs: " + file);
        return font;
    };
}

std::optional<std::string> DefaultAssetLibrary::getText(const std::string& id) {
    auto bytes = getBytes(id);
    if (!bytes) return std::nullopt;
    bytes->setPosition(0);
    return bytes->readUTFBytes(bytes->length());
}

std::shared_ptr<platform::media::Sound> DefaultAssetLibrary::getSound(const std::string& id) {
    if (auto made = classAsset(id)) return builtAssetAs<platform::media::Sound>(made, id, "a sound");
    return soundReader(id, type->get(id).toText() == "MUSIC")();
}

std::shared_ptr<platform::media::Sound> DefaultAssetLibrary::getMusic(const std::string& id) {
    if (auto made = classAsset(id)) return builtAssetAs<platform::media::Sound>(made, id, "a sound");
    return soundReader(id, true)();
}

std::function<std::shared_ptr<platform::media::Sound>()> DefaultAssetLibrary::soundReader(const std::string& id,
                                                                                        bool music) const {
    return [file = fileOf(id), music] { return platform::media::Sound::load(file, music); };
}

void DefaultAssetLibrary::loadBitmapData(const std::string& id,
                                         Handler<std::shared_ptr<platform::media::BitmapData>> handler) {
    queueTyped<std::shared_ptr<platform::media::BitmapData>>(
        *this, id, [](DefaultAssetLibrary& l, const std::string& i) { return l.getBitmapData(i); },
        [](DefaultAssetLibrary& l, const std::string& i) { return l.bitmapReader(i); }, std::move(handler));
}

void DefaultAssetLibrary::loadBytes(const std::string& id,
                                    Handler<std::shared_ptr<platform::system::ByteArray>> handler) {
    queueTyped<std::shared_ptr<platform::system::ByteArray>>(
        *this, id, [](DefaultAssetLibrary& l, const std::string& i) { return l.getBytes(i); },
        [](DefaultAssetLibrary& l, const std::string& i) { return l.bytesReader(i); }, std::move(handler));
}

void DefaultAssetLibrary::loadText(const std::string& id, Handler<std::optional<std::string>> handler) {
    Handler<std::shared_ptr<platform::system::ByteArray>> asText;
    if (handler)
        asText = [handler = std::move(handler)](std::shared_ptr<platform::system::ByteArray> bytes) {
            if (!bytes) return handler(std::nullopt);
            bytes->setPosition(0);
            handler(bytes->readUTFBytes(bytes->length()));
        };
    loadBytes(id, std::move(asText));
}

void DefaultAssetLibrary::loadSound(const std::string& id, Handler<std::shared_ptr<platform::media::Sound>> handler) {
    queueTyped<std::shared_ptr<platform::media::Sound>>(
        *this, id, [](DefaultAssetLibrary& l, const std::string& i) { return l.getSound(i); },
        [](DefaultAssetLibrary& l, const std::string& i) { return l.soundReader(i, l.type->get(i).toText() == "MUSIC"); },
        std::move(handler));
}

void DefaultAssetLibrary::loadMusic(const std::string& id, Handler<std::shared_ptr<platform::media::Sound>> handler) {
    queueTyped<std::shared_ptr<platform::media::Sound>>(
        *this, id, [](DefaultAssetLibrary& l, const std::string& i) { return l.getMusic(i); },
        [](DefaultAssetLibrary& l, const std::string& i) { return l.soundReader(i, true); }, std::move(handler));
}

void DefaultAssetLibrary::loadFont(const std::string& id, Handler<rt::Ref<rt::Object>> handler) {
    queueTyped<rt::Ref<rt::Object>>(
        *this, id, [](DefaultAssetLibrary& l, const std::string& i) { return l.getFont(i); },
        [](DefaultAssetLibrary& l, const std::string& i) { return l.fontReader(i); }, std::move(handler));
}

void DefaultAssetLibrary::__load(const rt::Function& getter, const std::string& id, const rt::Function& handler) {
    workerIncomingQueue.add("WORK");
    workerIncomingQueue.add(getter);
    workerIncomingQueue.add(id);
    workerIncomingQueue.add(handler ? rt::Dynamic(handler) : rt::Dynamic());
    ++loading;
}

void DefaultAssetLibrary::startWorker() {
    // The queue can be reached by name: a script may have taken a worker's stop from it (then
    // the retiring worker waits for ever, and so would the join) or given a running one a stop
    // (then it has ended, and a new one takes over its requests).
    if (workerThread && !workerThread->finished()) return;
    workerThread = nullptr;
    if (auto& old = retiringWorker()) {
        if (!old->finished()) workerIncomingQueue.push("EXIT");
        old->join();
        old = nullptr;
    }
    workerThread = platform::system::Thread::create(&DefaultAssetLibrary::__doWork);
}

namespace {

// The worker's next result, waiting while the worker may still send one. The
// counts and both queues can be reached by name, so a script may have left the
// count of requests above what the worker was given, or taken a request from
// its queue: then the worker waits for a request (or the rest of one) while
// nothing comes, and so does this, for ever, unless it stops there.
std::optional<rt::Dynamic> awaitResult() {
    using platform::system::MessageQueue;
    MessageQueue& results = DefaultAssetLibrary::workerResult;
    for (;;) {
        if (auto m = results.tryPop()) return m;
        const auto& worker = DefaultAssetLibrary::workerThread;
        if (!worker || worker->finished() || DefaultAssetLibrary::workerIncomingQueue.starved()) return results.tryPop();
        if (auto m = results.popFor(std::chrono::milliseconds(20))) return m;
    }
}

rt::Dynamic nextResult(bool wait) {
    if (!wait) return DefaultAssetLibrary::workerResult.pop(false);
    std::optional<rt::Dynamic> m = awaitResult();
    return m ? *m : rt::Dynamic();
}

} // namespace

namespace {

// A getter the worker handed back, called here on the main thread; a bad file or a getter's error
// completes its request all the same, with nothing.
rt::Dynamic callGetter(const rt::Dynamic& getter, const rt::Dynamic& id) {
    rt::Function f = getter.function();
    if (!f) return rt::Dynamic();
    try {
        return f({id});
    } catch (const std::exception& e) {
        rt::traceHere("Could not load the asset \"" + id.toText() + "\": " + e.what());
        return rt::Dynamic();
    }
}

}  // namespace

void DefaultAssetLibrary::handOverResults(bool wait) {
    workerExchange.release();
    // Handlers may queue further requests; a waiting hand-over finishes those too.
    for (rt::Dynamic m = nextResult(wait && loaded < loading);
         m.isString() && (m.stringValue() == "RESULT" || m.stringValue() == "CALL");
         m = nextResult(wait && loaded < loading)) {
        ++loaded;
        // The worker adds a message's values one after another. All of them are taken before
        // anything is called: a getter or handler may hand results over itself (a poll), and must
        // find the next message whole, not the rest of this one.
        const bool call = m.stringValue() == "CALL";
        rt::Dynamic getter = call ? nextResult(true) : rt::Dynamic();
        rt::Dynamic result = nextResult(true);
        rt::Function handler = nextResult(true).function();
        if (call) result = callGetter(getter, result);
        if (handler) handler({result});
    }
    workerExchange.release();
}

void DefaultAssetLibrary::finishPending() {
    if (loaded >= loading) return;
    startWorker();
    handOverResults(true);
}

void DefaultAssetLibrary::__poll() {
    if (loaded < loading) {
        startWorker();
        handOverResults(false);
        return;
    }
    workerExchange.release();
    workerExchange.dropJobs();
    if (workerThread) {
        // One that has ended (a script gave it a stop) takes no more.
        if (!workerThread->finished()) workerIncomingQueue.add("EXIT");
        retiringWorker() = workerThread;
        workerThread = nullptr;
    }
}

void DefaultAssetLibrary::__doWork() {
    onAssetWorker = true;
    for (;;) {
        rt::Dynamic m = workerIncomingQueue.pop(true);
        if (!m.isString()) {
            workerExchange.handBack(std::move(m));
            continue;
        }
        if (m.stringValue() == "EXIT") return;
        if (m.stringValue() != "WORK") continue;
        rt::Dynamic getter = workerIncomingQueue.pop(true);
        rt::Dynamic id = workerIncomingQueue.pop(true);
        rt::Dynamic handler = workerIncomingQueue.pop(true);
        if (auto job = workerExchange.takeJob(getter, id)) {
            try {
                job->read();
            } catch (const std::exception& e) {
                // A bad file must not end the worker; its request still completes, with nothing.
                rt::traceHere("Could not load the asset \"" + job->id + "\": " + e.what());
            }
            workerResult.add("RESULT");
            workerResult.add(rt::Dynamic());
            workerResult.add(std::move(handler));
            continue;
        }
        // Any other getter is the main thread's to call, when it hands the result over.
        workerResult.add("CALL");
        workerResult.add(std::move(getter));
        workerResult.add(std::move(id));
        workerResult.add(std::move(handler));
    }
}

namespace {

DefaultAssetLibrary::Kind kindOf(const rt::Dynamic& v) {
    if (v.isNull()) return std::nullopt;
    return platform::system::assetTypeFromName(v.toText());
}

std::string libraryIdArg(const rt::Args& a) { return rt::detail::argAt(a, 0).toText(); }

// By name a byte block is the text of its raw bytes, as the text format reads one.
rt::Dynamic libraryValue(const std::shared_ptr<platform::system::ByteArray>& bytes) {
    if (!bytes) return rt::Dynamic();
    return rt::Dynamic(std::string(bytes->bytes().begin(), bytes->bytes().end()));
}
rt::Dynamic libraryValue(const std::optional<std::string>& text) { return text ? rt::Dynamic(*text) : rt::Dynamic(); }
template <class T>
rt::Dynamic libraryValue(const std::shared_ptr<T>& object) {
    return object ? rt::Dynamic(std::static_pointer_cast<rt::Object>(object)) : rt::Dynamic();
}

// The handler of an asynchronous call by name, given the result as a dynamic value.
template <class T>
std::function<void(T)> libraryHandler(const rt::Args& a) {
    rt::Function handler = rt::detail::argAt(a, 1).function();
    if (!handler) return nullptr;
    return [handler](T result) { handler({libraryValue(result)}); };
}

// A blocking pop by name waits only where another thread will answer it: the worker on its
// requests, the main thread on results while a worker runs with requests outstanding. Anywhere
// else the wait would never end.
bool requestsAnswer() { return onAssetWorker; }
bool resultsAnswer() {
    return !onAssetWorker && DefaultAssetLibrary::workerThread && !DefaultAssetLibrary::workerThread->finished() &&
           DefaultAssetLibrary::loaded < DefaultAssetLibrary::loading;
}

// The queues by name: their add and pop.
rt::Dynamic libraryQueue(platform::system::MessageQueue& queue, const char* name, bool (*answered)()) {
    auto q = rt::AnonObject::make();
    q->set("add", rt::Function([&queue](const rt::Args& a) {
               queue.add(rt::detail::argAt(a, 0));
               return rt::Dynamic();
           }));
    q->set("pop", rt::Function([&queue, name, answered](const rt::Args& a) {
               if (auto value = queue.tryPop()) return *value;
               if (!rt::detail::argAt(a, 0).toFlag()) return rt::Dynamic();
               const std::string member = std::string("DefaultAssetLibrary.") + name + ".pop";
               if (!answered()) rt::memberError(member, "the queue is empty and nothing fills it while this thread waits");
               if (&queue != &DefaultAssetLibrary::workerResult) return queue.pop(true);
               if (auto value = awaitResult()) return *value;
               rt::memberError(member, "the worker waits for a request and has no result to give");
           }));
    return rt::Dynamic(q);
}

}  // namespace

namespace {

// The asset tables are looked up on every load: by name they may be replaced, never emptied.
rt::Ref<rt::StringMap> assetTable(const rt::Dynamic& v, const char* field) {
    auto table = v.stringMap();
    if (!table) throw rt::TextError(std::string("DefaultAssetLibrary.") + field + ": a table of asset names is needed");
    return table;
}

} // namespace

void DefaultAssetLibrary::describe(rt::ClassBuilder<DefaultAssetLibrary>& c) {
    using L = DefaultAssetLibrary;
    c.name("DefaultAssetLibrary")
        .property("eventCallback",
                  [](L& l) {
                      if (!l.eventCallback) return rt::Dynamic();
                      // The callback may outlive the library it was read from.
                      std::weak_ptr<rt::Object> owner = l.weak_from_this();
                      return rt::Dynamic(rt::Function([owner](const rt::Args& a) {
                          auto live = std::dynamic_pointer_cast<L>(owner.lock());
                          if (!live)
                              throw rt::TextError("DefaultAssetLibrary.eventCallback: the library is gone");
                          if (live->eventCallback) live->eventCallback(*live, rt::detail::argAt(a, 1).toText());
                          return rt::Dynamic();
                      }));
                  },
                  [](L& l, const rt::Dynamic& v) {
                      rt::Function f = v.function();
                      if (!f) {
                          l.eventCallback = nullptr;
                          return;
                      }
                      l.eventCallback = [f](platform::system::AssetLibrary& lib, const std::string& event) {
                          auto* self = dynamic_cast<L*>(&lib);
                          f({self ? rt::Dynamic(self->selfRef<rt::Object>()) : rt::Dynamic(), event});
                      };
                  })
        .property("className", [](L& l) { return rt::toDynamic(l.className); },
                  [](L& l, const rt::Dynamic& v) { l.className = assetTable(v, "className"); })
        .property("path", [](L& l) { return rt::toDynamic(l.path); },
                  [](L& l, const rt::Dynamic& v) { l.path = assetTable(v, "path"); })
        .property("type", [](L& l) { return rt::toDynamic(l.type); },
                  [](L& l, const rt::Dynamic& v) { l.type = assetTable(v, "type"); })
        .field("lastModified", &L::lastModified)
        .property("timer",
                  [](L& l) {
                      if (!l.timer) return rt::Dynamic();
                      auto t = rt::AnonObject::make();
                      std::weak_ptr<platform::system::Timer> timer = l.timer;
                      t->set("stop", rt::Function([timer](const rt::Args&) {
                                 if (auto live = timer.lock()) live->stop();
                                 return rt::Dynamic();
                             }));
                      return rt::Dynamic(t);
                  })
        .staticField("loaded", &loaded)
        .staticField("loading", &loading)
        .staticProperty("workerIncomingQueue",
                        [] { return libraryQueue(workerIncomingQueue, "workerIncomingQueue", requestsAnswer); })
        .staticProperty("workerResult", [] { return libraryQueue(workerResult, "workerResult", resultsAnswer); })
        // The worker itself stays the library's own; by name it shows only whether one runs.
        .staticProperty("workerThread",
                        [] { return workerThread ? rt::Dynamic(rt::AnonObject::make()) : rt::Dynamic(); })
        .rawMethod("exists",
                   [](L& l, const rt::Args& a) {
                       return rt::Dynamic(l.exists(libraryIdArg(a), kindOf(rt::detail::argAt(a, 1))));
                   })
        .rawMethod("getBitmapData", [](L& l, const rt::Args& a) { return libraryValue(l.getBitmapData(libraryIdArg(a))); })
        .rawMethod("getBytes", [](L& l, const rt::Args& a) { return libraryValue(l.getBytes(libraryIdArg(a))); })
        .rawMethod("getFont", [](L& l, const rt::Args& a) { return libraryValue(l.getFont(libraryIdArg(a))); })
        .rawMethod("getMovieClip", [](L& l, const rt::Args& a) { return libraryValue(l.getMovieClip(libraryIdArg(a))); })
        .rawMethod("getMusic", [](L& l, const rt::Args& a) { return libraryValue(l.getMusic(libraryIdArg(a))); })
        .rawMethod("getPath", [](L& l, const rt::Args& a) { return libraryValue(l.getPath(libraryIdArg(a))); })
        .rawMethod("getSound", [](L& l, const rt::Args& a) { return libraryValue(l.getSound(libraryIdArg(a))); })
        .rawMethod("getText", [](L& l, const rt::Args& a) { return libraryValue(l.getText(libraryIdArg(a))); })
        .rawMethod("isLocal", [](L&, const rt::Args&) { return rt::Dynamic(true); })
        .rawMethod("list",
                   [](L& l, const rt::Args& a) {
                       auto ids = rt::Array::make();
                       for (const auto& id : l.list(kindOf(rt::detail::argAt(a, 0)))) ids->push(id);
                       return rt::Dynamic(ids);
                   })
        .rawMethod("load",
                   [](L& l, const rt::Args& a) {
                       if (rt::Function handler = rt::detail::argAt(a, 0).function())
                           handler({rt::Dynamic(l.selfRef<rt::Object>())});
                       return rt::Dynamic();
                   })
        .rawMethod("loadBitmapData",
                   [](L& l, const rt::Args& a) {
                       l.loadBitmapData(libraryIdArg(a), libraryHandler<std::shared_ptr<platform::media::BitmapData>>(a));
                       return rt::Dynamic();
                   })
        .rawMethod("loadBytes",
                   [](L& l, const rt::Args& a) {
                       l.loadBytes(libraryIdArg(a), libraryHandler<std::shared_ptr<platform::system::ByteArray>>(a));
                       return rt::Dynamic();
                   })
        .rawMethod("loadFont",
                   [](L& l, const rt::Args& a) {
                       l.loadFont(libraryIdArg(a), libraryHandler<rt::Ref<rt::Object>>(a));
                       return rt::Dynamic();
                   })
        .rawMethod("loadMovieClip",
                   [](L& l, const rt::Args& a) {
                       l.loadMovieClip(libraryIdArg(a), libraryHandler<rt::Ref<rt::Object>>(a));
                       return rt::Dynamic();
                   })
        .rawMethod("loadMusic",
                   [](L& l, const rt::Args& a) {
                       l.loadMusic(libraryIdArg(a), libraryHandler<std::shared_ptr<platform::media::Sound>>(a));
                       return rt::Dynamic();
                   })
        .rawMethod("loadSound",
                   [](L& l, const rt::Args& a) {
                       l.loadSound(libraryIdArg(a), libraryHandler<std::shared_ptr<platform::media::Sound>>(a));
                       return rt::Dynamic();
                   })
        .rawMethod("loadText",
                   [](L& l, const rt::Args& a) {
                       l.loadText(libraryIdArg(a), libraryHandler<std::optional<std::string>>(a));
                       return rt::Dynamic();
                   })
        .rawMethod("unload", [](L&, const rt::Args&) { return rt::Dynamic(); })
        .method("loadManifest", &L::loadManifest)
        .rawMethod("__load",
                   [](L& l, const rt::Args& a) {
                       l.__load(rt::detail::argAt(a, 0).function(), rt::detail::argAt(a, 1).toText(),
                                rt::detail::argAt(a, 2).function());
                       return rt::Dynamic();
                   })
        .rawStaticMethod("__poll",
                         [](const rt::Args&) {
                             __poll();
                             return rt::Dynamic();
                         })
        // The worker's loop waits for work until told to end: called by name it would never return.
        .rawStaticMethod("__doWork", [](const rt::Args&) -> rt::Dynamic {
            throw rt::TextError("DefaultAssetLibrary.__doWork: the asset worker's loop runs on its own thread only");
        });
}
