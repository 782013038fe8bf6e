// Writes stores, a sprite sheet and a text file as fast as it can, for tools/kill-stores,
// which kills it at random moments and then checks what it left.
//   store_churn DIR            write until killed
//   store_churn DIR --check    open everything once, as the next start would;
//                              exit 1 unless every file is whole
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>

#include "platform/media/BitmapData.h"
#include "platform/media/PngCodec.h"
#include "platform/system/AtomicFile.h"
#include "platform/system/FileSystem.h"
#include "platform/system/SharedObject.h"
#include "runtime/AnonObject.h"

using namespace platform;

namespace {

const char* const kStores[] = {"settings", "scores", "progress"};

// A file is whole when its two copies of the generation agree.
std::string body(int generation) { return std::string(100 + generation % 5000, static_cast<char>('a' + generation % 26)); }

bool checkAll(const std::string& dir) {
    bool whole = true;
    for (const char* name : kStores) {
        auto so = system::SharedObject::getLocal(name);
        if (so->loadFailed()) {
            std::printf("store %s unreadable: %s\n", name, so->loadError().c_str());
            whole = false;
            continue;
        }
        if (so->data->size() == 0) continue;  // never written yet
        int n = so->data->get("n").toInt();
        if (so->data->get("body").toText() != body(n)) {
            std::printf("store %s is not one generation\n", name);
            whole = false;
        }
    }
    std::string sheet = dir + "/sheet.png";
    system::AtomicFile::removeStaleTemporaries(sheet);
    if (std::FILE* f = std::fopen(sheet.c_str(), "rb")) {
        std::fclose(f);
        try {
            auto image = media::PngCodec::decodeFile(sheet);
            uint32_t first = image->data()[0];
            for (int i = 0; i < image->width() * image->height(); ++i)
                if (image->data()[i] != first) throw std::runtime_error("mixed pixels");
        } catch (const std::exception& e) {
            std::printf("sheet broken: %s\n", e.what());
            whole = false;
        }
    }
    // A text file of the game's data, written the way the game saves its tables.
    std::string table = dir + "/table.txt";
    system::AtomicFile::removeStaleTemporaries(table);
    if (auto text = system::FileSystem::readTextOrNull(table)) {
        std::size_t bar = text->find_first_not_of("0123456789");
        bool numbered = bar > 0 && bar < 9 && bar != std::string::npos && (*text)[bar] == '|';
        if (!numbered || text->substr(bar + 1) != body(std::stoi(text->substr(0, bar)))) {
            std::printf("text file is not one generation\n");
            whole = false;
        }
    }
    return whole;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    std::string dir = argv[1];
    system::SharedObject::setStorageDirectory(dir);
    if (argc > 2 && std::strcmp(argv[2], "--check") == 0) return checkAll(dir) ? 0 : 1;
    auto sheet = media::BitmapData::create(64, 64, true, 0);
    for (int generation = 0;; ++generation) {
        for (const char* name : kStores) {
            auto so = system::SharedObject::getLocal(name);
            so->setProperty("n", generation);
            so->setProperty("body", body(generation));
            so->flush();
        }
        sheet->fillRect(sheet->rect(), 0xFF000000u | static_cast<uint32_t>(generation * 2654435761u >> 8));
        media::PngCodec::encodeFile(*sheet, dir + "/sheet.png");
        system::FileSystem::writeText(dir + "/table.txt", std::to_string(generation) + "|" + body(generation));
    }
}
