#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "DataUtils.h"
#include "FuzzFiles.h"
#include "scripts/scoring/MapTable.h"

using scripts::MapTable;

// One table of a map: the first byte picks the map's number of cells, the
// rest up to the first NUL byte is the file of run values, after it the file
// of run lengths. Both are read through the data folder as the map loader
// reads them.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    long long cells = 1 + data[0] * 37LL;
    ++data;
    --size;
    const auto* nul = static_cast<const std::uint8_t*>(std::memchr(data, 0, size));
    std::size_t valuesSize = nul ? static_cast<std::size_t>(nul - data) : size;
    putFuzzFile("assets/data/" + MapTable::path("fuzz", "_v.txt"), data, valuesSize);
    putFuzzFile("assets/data/" + MapTable::path("fuzz", "_n.txt"), nul ? nul + 1 : data + size,
                nul ? size - valuesSize - 1 : 0);
    std::vector<std::string> out;
    MapTable::read("fuzz", "_v.txt", "_n.txt", cells, out);
    return 0;
}
