#pragma once

#include <string>
#include <vector>

#include "runtime/Object.h"

namespace rt {
class AnonObject;
class Class;
template <class T>
class ClassBuilder;
}

namespace platform::system {

// A named local store: one file "<storage>/<localPath>/<name>.sol" holding the
// store's data object in the one-line text format.
//
//   auto so = SharedObject::getLocal("settings");   // throws rt::TextError for a bad name
//   so->data->set("goofy", true);
//   so->flush();                                     // FLUSHED, or throws rt::TextError
//
// A file that cannot be read is set aside as "<name>.sol.corrupt" (the data
// is kept for a person to look at) and the store starts empty with
// loadFailed() true. If it cannot be set aside, the store refuses to flush so
// the old file is never overwritten unseen.
class SharedObject : public rt::Object {
public:
    static constexpr int FLUSHED = 0;

    // Fields in the framework's order.
    rt::Ref<rt::AnonObject> data;
    int size = 0;
    std::string localPath;
    std::string name;

    // A new store read from its file on every call; nothing is cached.
    static rt::Ref<SharedObject> getLocal(const std::string& name, const std::string& localPath = "");
    // storage + "/" + localPath + "/" + name + ".sol" (the separator doubles
    // for the empty local path, as it always has).
    static std::string getFilePath(const std::string& name, const std::string& localPath = "");
    // Creates a folder and its missing parents; throws rt::TextError.
    static void mkdir(const std::string& folder);

    // Where stores live. The backend sets it from "--storage DIR"; an empty
    // value goes back to the default ($XDG_DATA_HOME or ~/.local/share, then
    // "Brevant/WheelgustDEMO").
    static void setStorageDirectory(const std::string& folder);
    static std::string storageDirectory();

    // Letters, digits, "_", "-" and "." only, at most 200 bytes.
    static bool isValidName(const std::string& name);
    // Empty, or such names joined by "/".
    static bool isValidLocalPath(const std::string& localPath);

    // Writes the data object to the file now, through a temporary file
    // renamed over the old one. Throws rt::TextError naming the file, also
    // for data the next getLocal could not read back (an instance of a class
    // not registered by name, too large, too deep, too sparse); the old file
    // then stays as it was.
    int flush();
    // Deletes the file if there is one; the data in memory stays.
    void clear();
    void close() {}
    void setProperty(const std::string& field, const rt::Dynamic& value);
    // Length of the text the data object would be written as.
    int get_size();

    // Whether the file existed but could not be read, and why.
    bool loadFailed() const { return !loadError_.empty(); }
    const std::string& loadError() const { return loadError_; }
    // Where an unreadable file was moved to ("" when it was not).
    const std::string& setAsidePath() const { return setAside_; }

    static void describe(rt::ClassBuilder<SharedObject>& c);

    // The framework's current package, and the one its legacy classes live in.
    static constexpr const char* FRAMEWORK_PREFIX = "platform.";
    static constexpr const char* LEGACY_PREFIX = "platform.legacy.";
    // Packages of earlier generations of the framework, rewritten in this
    // order (every occurrence) to the current one before a class is looked up.
    static const std::vector<std::string> OLD_PREFIXES;

    // The stores' class lookup: old package prefixes rewritten, then the
    // registered class of that name, else its legacy-package name; null when
    // neither is registered.
    static const rt::Class* resolveClass(const std::string& name);
    // What a store file holds, read back: class instances by the lookup above,
    // enum values by the object model's. Throws rt::TextError.
    static rt::Dynamic readStoreText(const std::string& text);

private:
    void load();
    void recoverFromBadFile(const std::string& path, const std::string& reason);

    std::string loadError_;
    std::string setAside_;
    bool flushBlocked_ = false;
};

} // namespace platform::system
