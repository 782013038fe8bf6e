// Runs a fuzz target over saved inputs, so the corpus and the damaged files
// found so far are replayed by every build, with any compiler.
//   replay_<target> FILE_OR_FOLDER...   (a missing path is skipped with a note)
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace fs = std::filesystem;

namespace {

int replayFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    int replayed = 0;
    // Targets may make a folder of their own the working directory.
    std::vector<fs::path> paths;
    for (int i = 1; i < argc; ++i) paths.push_back(fs::absolute(argv[i]));
    for (const auto& path : paths) {
        std::error_code ec;
        if (fs::is_regular_file(path, ec)) {
            replayed += replayFile(path);
        } else if (fs::is_directory(path, ec)) {
            std::vector<fs::path> files;
            for (const auto& e : fs::recursive_directory_iterator(path, ec))
                if (e.is_regular_file()) files.push_back(e.path());
            std::sort(files.begin(), files.end());
            for (const auto& f : files) replayed += replayFile(f);
        } else {
            std::printf("skipped %s: not there\n", path.c_str());
        }
    }
    std::printf("replayed %d inputs\n", replayed);
    return 0;
}
