// Runs a fuzz target over saved inputs, so the corpus and the damaged files
// found so far are replayed by every build, with any compiler.
//   fuzz_replay TARGET FILE_OR_FOLDER...   (a missing path is skipped with a note)
#include "fuzz/ReplayTargets.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace fs = std::filesystem;

namespace {

int replayFile(const ReplayTarget& target, const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    target.run(bytes.data(), bytes.size());
    return 1;
}

const ReplayTarget* findTarget(std::string_view name) {
    for (std::size_t i = 0; i < replayTargetCount; ++i)
        if (name == replayTargets[i].name) return &replayTargets[i];
    return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    const ReplayTarget* target = argc > 1 ? findTarget(argv[1]) : nullptr;
    if (!target) {
        std::fprintf(stderr, "usage: fuzz_replay TARGET FILE_OR_FOLDER...; targets:");
        for (std::size_t i = 0; i < replayTargetCount; ++i) std::fprintf(stderr, " %s", replayTargets[i].name);
        std::fprintf(stderr, "\n");
        return 2;
    }
    int replayed = 0;
    // Targets may make a folder of their own the working directory.
    std::vector<fs::path> paths;
    for (int i = 2; i < argc; ++i) paths.push_back(fs::absolute(argv[i]));
    for (const auto& path : paths) {
        std::error_code ec;
        if (fs::is_regular_file(path, ec)) {
            replayed += replayFile(*target, path);
        } else if (fs::is_directory(path, ec)) {
            std::vector<fs::path> files;
            for (const auto& e : fs::recursive_directory_iterator(path, ec))
                if (e.is_regular_file()) files.push_back(e.path());
            std::sort(files.begin(), files.end());
            for (const auto& f : files) replayed += replayFile(*target, f);
        } else {
            std::printf("skipped %s: not there\n", path.c_str());
        }
    }
    std::printf("replayed %d inputs\n", replayed);
    return 0;
}
