#pragma once

#include <string>
#include <vector>

namespace sampledata {

// The game's tuning list: 150 numbers, read by index by the skater's
// behaviours, with the tuning editor's label of each entry.
class TuningList {
public:
    static constexpr int SIZE = 150;
    static std::vector<std::string> values();
    static std::vector<std::string> labels();
};

}  // namespace sampledata
