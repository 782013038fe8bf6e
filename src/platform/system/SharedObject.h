#pragma once

#include <string>

#include "runtime/Object.h"

namespace rt {
class AnonObject;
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
    // for data the next getLocal could not read back (not plain values, too
    // large, too deep, too sparse); the old file then stays as it was.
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

private:
    void load();
    void recoverFromBadFile(const std::string& path, const std::string& reason);

    std::string loadError_;
    std::string setAside_;
    bool flushBlocked_ = false;
};

} // namespace platform::system
