#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "FuzzClasses.h"
#include "platform/system/SharedObject.h"
#include "runtime/AnonObject.h"
#include "runtime/TextError.h"

using platform::system::SharedObject;

// A store file as the next start finds it, every class the game registers
// known: read, and when it was readable, written back the way the game saves. The folder is kept in memory where
// the system offers it: every save is synced, which on a disk would cost
// more than all the rest of an input.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    registerGameClassesOnce();
    static const std::string dir = [] {
        std::error_code ec;
        bool memory = std::filesystem::is_directory("/dev/shm", ec) && ::access("/dev/shm", W_OK) == 0;
        // TMPDIR first: tools/fuzz gives each session its own (in memory where it can).
        const char* tmp = std::getenv("TMPDIR");
        std::string base = tmp && *tmp ? tmp : memory ? "/dev/shm" : "/tmp";
        std::string pattern = base + "/wg-fuzz-store-XXXXXX";
        if (!::mkdtemp(pattern.data())) std::abort();
        return pattern;
    }();
    static const bool removedAtExit = std::atexit([] { std::filesystem::remove_all(dir); }) == 0;
    (void)removedAtExit;
    SharedObject::setStorageDirectory(dir);
    std::filesystem::remove_all(dir + "/");
    std::filesystem::create_directories(dir);
    std::ofstream(SharedObject::getFilePath("fuzz"), std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    auto so = SharedObject::getLocal("fuzz");
    if (!so->loadFailed()) {
        try {
            so->setProperty("touched", true);
            so->flush();
        } catch (const rt::TextError&) {
        }
    }
    return 0;
}
