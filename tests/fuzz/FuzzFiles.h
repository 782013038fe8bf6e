#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

// Readers that find their files from the working directory ("manifest",
// "assets/data/...") get a private folder of their own as working directory,
// made once per process and removed at its end. The replay driver and
// tools/fuzz pass absolute paths, so leaving the starting folder is safe.
inline const std::string& fuzzFolder() {
    static const std::string dir = [] {
        // Under TMPDIR when set: tools/fuzz gives each session its own.
        std::string pattern = (std::filesystem::temp_directory_path() / "wg-fuzz-files-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        const std::string made = pattern;
        std::filesystem::create_directories(made + "/assets/data");
        if (::chdir(made.c_str()) != 0) std::abort();
        return made;
    }();
    // Registered once the name is made, so it runs while the name still lives.
    static const bool removedAtExit = std::atexit([] { std::filesystem::remove_all(fuzzFolder()); }) == 0;
    (void)removedAtExit;
    return dir;
}

// Writes one input as the file at path, relative to the private folder.
inline void putFuzzFile(const std::string& path, const std::uint8_t* data, std::size_t size) {
    std::filesystem::path file = fuzzFolder() + "/" + path;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}
