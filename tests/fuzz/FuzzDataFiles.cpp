#include <cstdint>

#include "DataUtils.h"
#include "FuzzFiles.h"
#include "platform/media/BitmapData.h"

// A file of the game's own data folder, read as the game reads its tables
// (text, line ends made one "\r") and its pictures (never null). The first
// byte says which; the rest is the file.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    bool picture = data[0] & 1;
    putFuzzFile(picture ? "assets/data/fuzz.png" : "assets/data/fuzz.txt", data + 1, size - 1);
    if (picture)
        DataUtils::getImageData("fuzz.png")->width();
    else
        DataUtils::getTextData("fuzz.txt").size();
    return 0;
}
