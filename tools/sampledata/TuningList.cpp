#include "TuningList.h"

#include <map>

namespace sampledata {

namespace {

struct Entry {
    const char* value;
    const char* label;
};

// Checked against the jump, landing and trick formulas: a tap clears 16 px
// ledges, a half crouch 32 px rails and boxes, a full crouch 48 px rails; one
// flip and a half-turn shove-it are caught near the middle of their windows.
const std::map<int, Entry>& named() {
    static const std::map<int, Entry> m = {
        {0, {"0.12", "gravity per step"}},
        {1, {"0.02", "rolling friction"}},
        {2, {"0.5", "fall time growth"}},
        {3, {"0.02", "air friction"}},
        {4, {"0.03", "grind friction"}},
        {5, {"0", "landing friction"}},
        {6, {"600", "trick timer length"}},
        {7, {"100", "skater scale %"}},
        {8, {"60", "music volume %"}},
        {9, {"0", "goofy stance (1)"}},
        {10, {"30", "top push speed"}},
        {11, {"0.3", "push gain"}},
        {12, {"40", "speed limit"}},
        {16, {"80", "sound volume %"}},
        {20, {"1.5", "ramp pull to downhill"}},
        {21, {"0.2", "ramp acceleration"}},
        {22, {"0.05", "ramp climb slowdown"}},
        {23, {"1", "ramp take-off boost"}},
        {25, {"0.7", "zoom preset 1"}},
        {26, {"1", "zoom preset 2"}},
        {27, {"1.3", "zoom preset 3"}},
        {28, {"0", "fixed challenges (1)"}},
        {30, {"15", "rise steps"}},
        {31, {"10", "hang steps"}},
        {33, {"0.5", "hang height gain"}},
        {40, {"0.05", "turn slowdown"}},
        {41, {"4", "turn rate standing"}},
        {42, {"2", "turn rate at speed"}},
        {43, {"40", "landing window by speed"}},
        {44, {"6", "air rotation"}},
        {45, {"1", "air rotation (live)"}},
        {46, {"3", "target tier 1"}},
        {47, {"5", "target tier 2"}},
        {48, {"7", "target tier 3"}},
        {49, {"10", "target tier 4"}},
        {50, {"0.3", "board pitch speed"}},
        {51, {"1.5", "ramp board lift"}},
        {52, {"2", "turn boost factor"}},
        {53, {"1.5", "jump height gain"}},
    };
    return m;
}

// Drop growth above about 20 makes the board fall faster than the skater, so
// no trick could ever be caught before the landing.
const char* const TRICK_VALUES[10] = {"0.8", "40", "3", "20", "1", "25", "0.8", "25", "0", "0"};
const char* const TRICK_LABELS[10] = {"board lift",  "lift decay", "board drop", "drop growth", "flip roll",
                                      "roll decay",  "spin",       "spin decay", "unused",      "unused"};

}  // namespace

std::vector<std::string> TuningList::values() {
    std::vector<std::string> v(SIZE, "0");
    for (const auto& [i, e] : named()) v[static_cast<std::size_t>(i)] = e.value;
    for (int i = 60; i < SIZE; ++i) v[static_cast<std::size_t>(i)] = TRICK_VALUES[i % 10];
    return v;
}

std::vector<std::string> TuningList::labels() {
    std::vector<std::string> v(SIZE, "unused");
    for (const auto& [i, e] : named()) v[static_cast<std::size_t>(i)] = e.label;
    for (int i = 60; i < SIZE; ++i) v[static_cast<std::size_t>(i)] = TRICK_LABELS[i % 10];
    return v;
}

}  // namespace sampledata
