#include <cstdint>
#include <string>

#include "DataUtils.h"
#include "FuzzFiles.h"
#include "runtime/Convert.h"
#include "runtime/Dynamic.h"
#include "scripts/TextLines.h"
#include "scripts/scoring/MapTable.h"

// A text table of the game's data folder (prices, gap names, tuning names and
// defaults, gamepad picture offsets): read as the game reads it, cut into
// lines, and each line taken as a number by the runtime's rules, as the
// screens that show and use the tables take them.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    putFuzzFile("assets/data/table.txt", data, size);
    for (const std::string& line : scripts::TextLines::split(DataUtils::getTextData("table.txt"))) {
        rt::Dynamic value(line);
        double number = value.toNumber();
        rt::intPart(number);
        rt::intPart(rt::parseFloat(line));
        rt::parseInt(line);
        rt::Dynamic(number).toText();
    }
    return 0;
}
