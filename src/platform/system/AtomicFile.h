#pragma once

#include <string>
#include <string_view>

namespace platform::system {

// Replaces a file's content all at once: the bytes go to a temporary file in
// the same folder, are synced to disk, and the temporary file is renamed over
// the target. A reader (or a crash) sees either the old file or the new one,
// never a half-written one.
class AtomicFile {
public:
    // Throws rt::TextError naming the path and the system's reason on failure;
    // the target is then left as it was and no temporary file remains.
    static void write(const std::string& path, std::string_view bytes);

    // Deletes the temporary files an interrupted write of this path left
    // behind (a killed process, a power cut). Each write holds a lock on its
    // temporary file until the rename, so the file of a write in progress in
    // another process is never taken. write() does this first by itself.
    static void removeStaleTemporaries(const std::string& path);

    // The folder part of a path ("." when it has none).
    static std::string folderOf(const std::string& path);
};

} // namespace platform::system
