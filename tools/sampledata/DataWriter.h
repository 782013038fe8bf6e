#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "Image.h"

namespace sampledata {

// Writes the data set under one folder and remembers what the asset list must name.
// Writing files is safe from several threads; encoding happens outside the lock.
class DataWriter {
public:
    explicit DataWriter(std::string root);

    const std::string& root() const { return root_; }
    // `path` is relative to the root, with forward slashes.
    void text(const std::string& path, const std::string& content);
    void bytes(const std::string& path, const std::vector<uint8_t>& content);
    void png(const std::string& path, const Image& image);
    // Lines joined by "\n" with no line break after the last one: the game
    // splits lists at line breaks, so a final one would add an empty entry.
    void lines(const std::string& path, const std::vector<std::string>& lines);
    // Names a written file in the asset list under the given type.
    void list(const std::string& path, const std::string& type);
    // The one-line asset list, "manifest", of every listed file.
    void manifest();
    int filesWritten() const { return files_; }

private:
    void ensureFolder(const std::string& path);

    std::string root_;
    std::vector<std::pair<std::string, std::string>> listed_;
    int files_ = 0;
    std::mutex mutex_;
};

}  // namespace sampledata
