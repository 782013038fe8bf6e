#include <stdlib.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/system/SharedObject.h"
#include "runtime/AnonObject.h"
#include "runtime/TextError.h"

using platform::system::SharedObject;

// A store file as the next start finds it: read, and when it was readable,
// written back the way the game saves.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string dir = [] {
        char pattern[] = "/tmp/wg-fuzz-store-XXXXXX";
        return std::string(::mkdtemp(pattern));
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
