/*
 * Loads and saves named stores as text files. getLocal checks the name and path, then load reads
 * the file, parses it and replaces a fresh empty object with the result; a file that fails on the
 * way goes to recoverFromBadFile, which renames it or blocks later flushes. flush goes the other
 * way: it serializes the data, parses its own output as a check, and only then touches the disk.
 * Both directions use readStoreText, so the check follows the same rules as the next load.
 */
#include "platform/system/SharedObject.h"

#include "platform/system/AtomicFile.h"
#include "platform/system/FileSystem.h"
#include "runtime/AnonObject.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Enum.h"
#include "runtime/Reflect.h"
#include "runtime/Serializer.h"
#include "runtime/TextError.h"
#include "runtime/Trace.h"
#include "runtime/Unserializer.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::system {

namespace {

// With the longest suffix built here, ".sol.corrupt.999", a name comes to 216 bytes, within the
// 255 that common file systems allow.
constexpr size_t MAX_NAME = 200;
// A store is a few kilobytes; anything near this is not one of ours.
constexpr off_t MAX_FILE = off_t(64) << 20;

std::string& storageOverride() {
    static std::string folder;
    return folder;
}

bool isNameChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-' || c == '.';
}

enum class ReadResult { Ok, Missing, Failed };

// The content of out counts only when the result is Ok, and why is set only for Failed. Missing is
// kept apart because a store that was never saved is not an error.
ReadResult readWhole(const std::string& path, std::string& out, std::string& why) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return ReadResult::Missing;
        why = std::string("cannot open it (") + std::strerror(errno) + ")";
        return ReadResult::Failed;
    }
    struct stat st {};
    // st starts zeroed, so when fstat itself fails S_ISDIR is false and the second message is
    // used.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > MAX_FILE) {
        why = S_ISDIR(st.st_mode) ? "it is a folder" : "it is not a regular file of a sensible size";
        ::close(fd);
        return ReadResult::Failed;
    }
    out.clear();
    char chunk[65536];
    while (true) {
        ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            why = std::string("cannot read it (") + std::strerror(errno) + ")";
            ::close(fd);
            return ReadResult::Failed;
        }
        if (n == 0) break;
        out.append(chunk, static_cast<size_t>(n));
        // The size from fstat is only a snapshot; a file that grows while it is being read is
        // caught here.
        if (out.size() > static_cast<size_t>(MAX_FILE)) {
            why = "it is too large";
            ::close(fd);
            return ReadResult::Failed;
        }
    }
    ::close(fd);
    return ReadResult::Ok;
}

// "<file>.corrupt", or "<file>.corrupt.N" when an earlier one is already kept.
std::string asideName(const std::string& path) {
    // With "a.sol.corrupt" and "a.sol.corrupt.1" already present, the loop ends on
    // "a.sol.corrupt.2".
    std::string candidate = path + ".corrupt";
    for (int n = 1; n < 1000 && ::access(candidate.c_str(), F_OK) == 0; ++n)
        candidate = path + ".corrupt." + std::to_string(n);
    return candidate;
}

// Store files never use back-references, whatever the process-wide default
// says: the store reader refuses them.
std::string textOf(const rt::Ref<rt::AnonObject>& data) {
    rt::Serializer s;
    s.useCache = false;
    s.useEnumIndex = false;
    s.serialize(rt::Dynamic(data));
    return s.toString();
}

// What the next start could not read is not written: the old file stays,
// instead of the whole store being set aside then. Throws rt::TextError.
void refuseUnreadable(const std::string& text) {
    // The same limit as in readWhole, so a text of exactly 64 MiB passes both; testing it first
    // spares parsing an oversized text.
    if (text.size() > static_cast<size_t>(MAX_FILE))
        throw rt::TextError("the data would take " + std::to_string(text.size()) + " bytes, more than a store may");
    try {
        SharedObject::readStoreText(text);
    } catch (const rt::TextError& e) {
        throw rt::TextError("the data could not be read back (" + e.message() + ")");
    }
}

std::string storeReplaceEvery(std::string text, const std::string& from, const std::string& to) {
    // The search resumes after the inserted text because LEGACY_PREFIX itself contains
    // FRAMEWORK_PREFIX: "platform.A" becomes "platform.legacy.A" and the scan goes on at index 16,
    // where restarting at 0 would never end. from must not be empty.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

} // namespace

// The order counts: "engine.framework.A" turns into "engine.platform.A" by the first entry and
// into "platform.A" by the second.
const std::vector<std::string> SharedObject::OLD_PREFIXES = {"framework.", "engine.platform."};

const rt::Class* SharedObject::resolveClass(const std::string& className) {
    std::string current = className;
    for (const std::string& old : OLD_PREFIXES) current = storeReplaceEvery(current, old, FRAMEWORK_PREFIX);
    if (const rt::Class* cls = rt::findClass(current)) return cls;
    // Reached only when the current name is not registered: "framework.A" has by now been tried as
    // "platform.A" and is tried last as "platform.legacy.A".
    return rt::findClass(storeReplaceEvery(current, FRAMEWORK_PREFIX, LEGACY_PREFIX));
}

rt::Dynamic SharedObject::readStoreText(const std::string& text) {
    // The writer never shares values in a store, so a back-reference means a damaged file.
    rt::Unserializer reader(text, rt::Unserializer::Mode::NoReferences);
    reader.setResolver([](const std::string& n) { return resolveClass(n); },
                       [](const std::string& n) { return rt::findEnum(n); });
    return reader.unserialize();
}

// A slash is not an allowed character, so a valid name is a single path component. "." and ".." do
// pass here; isValidLocalPath refuses them itself, and a store name gets ".sol" appended.
bool SharedObject::isValidName(const std::string& n) {
    if (n.empty() || n.size() > MAX_NAME) return false;
    for (char c : n)
        if (!isNameChar(c)) return false;
    return true;
}

bool SharedObject::isValidLocalPath(const std::string& p) {
    if (p.empty()) return true;
    size_t start = 0;
    // The <= lets a trailing slash produce one last empty part, which isValidName refuses: "a/"
    // splits into "a" and "". A leading or doubled slash fails the same way.
    while (start <= p.size()) {
        size_t slash = p.find('/', start);
        std::string part = p.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (!isValidName(part) || part == "." || part == "..") return false;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return true;
}

void SharedObject::setStorageDirectory(const std::string& folder) { storageOverride() = folder; }

std::string SharedObject::storageDirectory() {
    if (!storageOverride().empty()) return storageOverride();
    return FileSystem::defaultStorageDirectory("Brevant", "WheelgustDEMO");
}

std::string SharedObject::getFilePath(const std::string& n, const std::string& lp) {
    // The folder is looked up on each call, so stores already loaded follow a later
    // setStorageDirectory when they flush or clear.
    return storageDirectory() + "/" + lp + "/" + n + ".sol";
}

void SharedObject::mkdir(const std::string& folder) { FileSystem::createDirectory(folder); }

rt::Ref<SharedObject> SharedObject::getLocal(const std::string& n, const std::string& lp) {
    if (!isValidName(n))
        throw rt::TextError("Invalid store name \"" + n + "\": use letters, digits, \"_\", \"-\" and \".\" only");
    if (!isValidLocalPath(lp)) throw rt::TextError("Invalid store path \"" + lp + "\" for store " + n);
    auto so = std::make_shared<SharedObject>();
    so->name = n;
    so->localPath = lp;
    so->load();
    return so;
}

void SharedObject::load() {
    // Created before the early returns, so a missing, empty or bad file leaves the store with a
    // fresh object.
    data = rt::AnonObject::make();
    std::string path = getFilePath(name, localPath);
    AtomicFile::removeStaleTemporaries(path);
    std::string text;
    std::string why;
    ReadResult r = readWhole(path, text, why);
    if (r == ReadResult::Missing) return;
    if (r == ReadResult::Failed) return recoverFromBadFile(path, why);
    if (text.empty()) return;
    try {
        rt::Dynamic value = readStoreText(text);
        if (!value.isAnon()) return recoverFromBadFile(path, "its content is not an object");
        data = value.anon();
    } catch (const rt::TextError& e) {
        recoverFromBadFile(path, e.message());
    }
}

// The bad file is moved out of the way rather than overwritten by the next
// flush: whatever it held may still be worth recovering by hand.
void SharedObject::recoverFromBadFile(const std::string& path, const std::string& reason) {
    rt::traceHere("Could not unserialize SharedObject: " + name);
    loadError_ = "Store file " + path + " is unreadable: " + reason;
    std::string aside = asideName(path);
    if (::rename(path.c_str(), aside.c_str()) == 0) {
        setAside_ = aside;
        rt::traceHere(loadError_ + "; it was moved to " + aside);
        return;
    }
    // Nothing resets this flag for this object, clear() included; a new getLocal reads the file
    // afresh.
    flushBlocked_ = true;
    rt::traceHere(loadError_ + "; it could not be moved aside (" + std::strerror(errno) +
                  "), so this store will not overwrite it");
}

int SharedObject::flush() {
    std::string path = getFilePath(name, localPath);
    if (flushBlocked_)
        throw rt::TextError("Could not write file " + path + ": it held unreadable data that could not be moved aside");
    std::string text;
    try {
        text = data ? textOf(data) : std::string("og");
        refuseUnreadable(text);
    } catch (const rt::TextError& e) {
        throw rt::TextError("Could not write file " + path + ": " + e.message());
    }
    // The data has passed its checks by now, so rejected data leaves neither a new folder nor a
    // changed file.
    mkdir(AtomicFile::folderOf(path));
    AtomicFile::write(path, text);
    return FLUSHED;
}

void SharedObject::clear() {
    std::string path = getFilePath(name, localPath);
    if (::unlink(path.c_str()) == 0 || errno == ENOENT) return;
    throw rt::TextError("Could not delete file:" + path);
}

void SharedObject::setProperty(const std::string& field, const rt::Dynamic& value) {
    if (data) data->set(field, value);
}

int SharedObject::get_size() {
    if (!data) return 0;
    try {
        // Serializes the whole store on each call; data the serializer refuses gives 0, as null
        // data does.
        return static_cast<int>(textOf(data).size());
    } catch (const rt::TextError&) {
        return 0;
    }
}

void SharedObject::describe(rt::ClassBuilder<SharedObject>& c) {
    c.name("platform.system.SharedObject")
        .field("data", &SharedObject::data)
        .field("size", &SharedObject::size)
        .field("localPath", &SharedObject::localPath)
        .field("name", &SharedObject::name)
        .method("clear", &SharedObject::clear)
        .method("close", &SharedObject::close)
        .method("flush", &SharedObject::flush)
        .method("setProperty", &SharedObject::setProperty)
        .method("get_size", &SharedObject::get_size)
        .staticMethod("getLocal", &SharedObject::getLocal)
        .staticMethod("getFilePath", &SharedObject::getFilePath)
        .staticMethod("mkdir", &SharedObject::mkdir)
        .rawStaticMethod("resolveClass", [](const rt::Args& a) {
            // Returns the registered class's name, so an old name comes back in its current form;
            // no argument, a null or an unknown class gives null.
            const rt::Class* cls = a.empty() || a[0].isNull() ? nullptr : resolveClass(a[0].toText());
            return cls ? rt::Dynamic(cls->name()) : rt::Dynamic();
        });
}

} // namespace platform::system
