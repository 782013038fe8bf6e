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

// The nine trick sets, one page each from 60: the rotation choice picks a
// group of three (fast, slow, none; flips and heelflips always take the last),
// the flip-speed choice a page in it (fast, slow, none). Each row is board
// lift, lift decay, board drop, drop growth, flip roll, roll decay, spin, spin
// decay. Worked out against the jump and catch rules from a tap to a full
// crouch, on flat ground and up a ramp: every spin and roll comes to rest (or
// nearly) inside its catch window before the catch. Drop growth above about 20
// would make the board fall faster than the skater, so no trick could ever be
// caught before the landing.
//   fast rotation: a full turn (360) where the others make a half turn;
//   slow rotation: a half turn at a little over half the spin, with a board that floats longer;
//   fast flip: a double flip; slow flip: one flip at 60 % of the roll, floating longer.
constexpr int TRICK_SETS = 9;
constexpr int TRICK_ROWS = 10;
const char* const TRICK_VALUES[TRICK_SETS][TRICK_ROWS] = {
    {"0.8", "40", "3", "20", "1.8", "22", "1.6", "25", "0", "0"},   // 60: 360, double flip
    {"0.5", "40", "4", "20", "0.6", "13", "1.6", "25", "0", "0"},   // 70: 360, slow flip
    {"0.8", "40", "3", "20", "1", "25", "1.6", "25", "0", "0"},     // 80: 360
    {"0.5", "40", "4", "20", "1.8", "22", "0.45", "12", "0", "0"},  // 90: slow half turn, double flip
    {"0.5", "40", "4", "20", "0.6", "13", "0.45", "12", "0", "0"},  // 100: slow half turn, slow flip
    {"0.5", "40", "4", "20", "1", "25", "0.45", "12", "0", "0"},    // 110: slow half turn
    {"0.8", "40", "3", "20", "1.8", "22", "0.8", "25", "0", "0"},   // 120: double flip
    {"0.5", "40", "4", "20", "0.6", "13", "0.8", "25", "0", "0"},   // 130: slow flip
    {"0.8", "40", "3", "20", "1", "25", "0.8", "25", "0", "0"},     // 140: the plain set
};
const char* const TRICK_LABELS[TRICK_ROWS] = {"board lift",  "lift decay", "board drop", "drop growth", "flip roll",
                                              "roll decay",  "spin",       "spin decay", "unused",      "unused"};

}  // namespace

std::vector<std::string> TuningList::values() {
    std::vector<std::string> v(SIZE, "0");
    for (const auto& [i, e] : named()) v[static_cast<std::size_t>(i)] = e.value;
    for (int i = 60; i < SIZE; ++i) v[static_cast<std::size_t>(i)] = TRICK_VALUES[(i - 60) / TRICK_ROWS][i % TRICK_ROWS];
    return v;
}

std::vector<std::string> TuningList::labels() {
    std::vector<std::string> v(SIZE, "unused");
    for (const auto& [i, e] : named()) v[static_cast<std::size_t>(i)] = e.label;
    for (int i = 60; i < SIZE; ++i) v[static_cast<std::size_t>(i)] = TRICK_LABELS[i % TRICK_ROWS];
    return v;
}

}  // namespace sampledata
