#pragma once

#include <string>
#include <vector>

namespace scripts {

// One table of a map, kept in its data folder as two files of lines: the run
// values and, line for line, how many cells each run covers. A table that does
// not describe exactly the map's cells is refused with what is wrong, since a
// cell read past its end would count as rail, take-off zone and mask alike.
class MapTable {
public:
    // Expands the runs into cells; returns the empty text when the table fits
    // the map, else what is wrong, naming the file it is wrong in.
    static std::string expand(const std::vector<std::string>& values, const std::vector<std::string>& counts,
                              long long cells, const std::string& valueFile, const std::string& countFile,
                              std::vector<std::string>& out);

    // Reads both files of one table of map M through the data folder ("maptext/M/M" + suffix)
    // and expands them; the empty text when fine, else what is wrong.
    static std::string read(const std::string& map, const std::string& valueSuffix, const std::string& countSuffix,
                            long long cells, std::vector<std::string>& out);

    // The path of one of the map's files under the data folder.
    static std::string path(const std::string& map, const std::string& suffix);
};

}  // namespace scripts
