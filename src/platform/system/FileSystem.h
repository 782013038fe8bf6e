#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/system/ByteArray.h"

namespace platform::system {

// Files and folders. Failures that the caller must know about throw
// rt::TextError with the path and the reason; the *OrNull readers are for
// callers whose contract is "no data" for a missing file.
class FileSystem {
public:
    static bool exists(const std::string& path);
    static bool isDirectory(const std::string& path);

    static std::shared_ptr<ByteArray> readBytes(const std::string& path);
    static std::shared_ptr<ByteArray> readBytesOrNull(const std::string& path);
    static std::string readText(const std::string& path);
    static std::optional<std::string> readTextOrNull(const std::string& path);

    // Writes through a temporary file in the same folder renamed over the
    // target, so a failed write never leaves a half-written file behind.
    static void writeBytes(const std::string& path, const uint8_t* data, std::size_t size);
    static void writeBytes(const std::string& path, const ByteArray& bytes);
    static void writeText(const std::string& path, const std::string& text);

    static void deleteFile(const std::string& path);
    // Creates the folder and its missing parents; an existing folder is fine.
    static void createDirectory(const std::string& path);
    // Entry names of a folder, sorted, without "." and "..".
    static std::vector<std::string> readDirectory(const std::string& path);
    // Modification time in milliseconds since the epoch.
    static double modificationTime(const std::string& path);

    // Absolute, normalised form of a path relative to the working directory.
    static std::string fullPath(const std::string& path);
    // The folder part of a path ("" when it has none).
    static std::string directory(const std::string& path);
    static std::string executablePath();
    static std::string workingDirectory();
    static void setWorkingDirectory(const std::string& path);

    // True for a relative path that stays inside its folder: not empty, not
    // absolute, no ".." component, no NUL byte. Paths taken from data must pass.
    static bool isSafeRelativePath(const std::string& path);

    // $XDG_DATA_HOME/<company>/<file> (~/.local/share when XDG_DATA_HOME is unset or relative).
    static std::string defaultStorageDirectory(const std::string& company, const std::string& file);
};

}  // namespace platform::system
