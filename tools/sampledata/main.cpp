// Writes the game's sample data set: description files, pictures drawn here,
// maps, text tables, sounds and music. The same output on every run.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <string>
#include <thread>

#include "DataWriter.h"
#include "FrontEndArt.h"
#include "GameDescription.h"
#include "MapArt.h"
#include "MapSelectArt.h"
#include "MenuArt.h"
#include "SkaterArt.h"
#include "SoundArt.h"
#include "SpriteArt.h"

namespace {

// The caller picks the stream: stdout when help was asked for, stderr after a mistake.
void usage(std::FILE* to) {
    std::fputs("Usage: sampledata --out DIR\n"
               "Writes the game's sample data set (manifest and assets/...) into DIR.\n"
               "  --out DIR   folder to write; it is emptied first\n"
               "  --help      print this help\n",
               to);
}

}  // namespace

// Returns 0 on success or help, 1 when an exception ends the run and 2 for a bad command line.
int main(int argc, char** argv) {
    std::string outDir;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0) {
            usage(stdout);
            return 0;
        }
        // Without a folder after it, --out falls through to the unknown-option error. If it is
        // given twice, the last one counts.
        if (std::strcmp(argv[i], "--out") == 0 && i + 1 < argc) {
            outDir = argv[++i];
            continue;
        }
        std::fprintf(stderr, "sampledata: unknown option %s\n", argv[i]);
        usage(stderr);
        return 2;
    }
    // Has to come before the try block, whose first real act is to delete the folder.
    if (outDir.empty()) {
        usage(stderr);
        return 2;
    }
    try {
        auto start = std::chrono::steady_clock::now();
        // Deletes everything in the folder, whatever put it there, so nothing from an earlier run
        // is left among the new files.
        std::filesystem::remove_all(outDir);
        std::filesystem::create_directories(outDir);
        sampledata::DataWriter out(outDir);
        // Both threads call this with the same writer, so DataWriter has to cope with concurrent
        // calls. Timings print as steps finish, so the order of lines can differ between runs.
        auto step = [&](const char* what, void (*write)(sampledata::DataWriter&)) {
            auto t0 = std::chrono::steady_clock::now();
            write(out);
            std::printf("sampledata: %s %.1f s\n", what,
                        std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        };
        step("descriptions", sampledata::GameDescription::write);
        step("sprites", sampledata::SpriteArt::write);
        // The skater's sheets take longest; the rest is drawn beside them.
        std::exception_ptr failed;
        std::thread rest([&] {
            try {
                step("screens", sampledata::FrontEndArt::write);
                step("menus", sampledata::MenuArt::write);
                step("maps", sampledata::MapArt::write);
                step("map select", sampledata::MapSelectArt::write);
                step("sounds", sampledata::SoundArt::write);
            } catch (...) {
                // An exception that leaves a thread's function ends the whole program, so it is
                // stored here and the thread's remaining steps are skipped.
                failed = std::current_exception();
            }
        });
        step("skater", sampledata::SkaterArt::write);
        // Joining comes before reading failed, which the other thread may still be setting until
        // then.
        rest.join();
        if (failed) std::rethrow_exception(failed);
        // Runs after both threads are done, so no step is still adding files.
        out.manifest();
        double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("sampledata: %d files in %s (%.1f s)\n", out.filesWritten(), outDir.c_str(), s);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "sampledata: %s\n", e.what());
        return 1;
    }
    return 0;
}
