#pragma once

#include <string>
#include <vector>

#include "DataWriter.h"
#include "Image.h"

namespace sampledata {

// The skater's frame lists and sprite sheets: riding rows in 32 directions for
// both stances, landing rows of the switch stance, grinds, bails and the board
// in its flip phases. Each recolourable part is one flat palette colour.
class SkaterArt {
public:
    // The six parts in the order the creator counts them, position-0 colours.
    static constexpr uint32_t SKIN = 0xFFE1A989;
    static constexpr uint32_t HAIR = 0xFF583806;
    static constexpr uint32_t SHIRT = 0xFFE1E6E3;
    static constexpr uint32_t PANTS = 0xFF6BA4E6;
    static constexpr uint32_t SHOES = 0xFF252525;
    static constexpr uint32_t DECK = 0xFFD5AD2F;

    static void write(DataWriter& out);
    // The master rows of one stance sheet set, as key prefixes (without "dir").
    static std::vector<std::vector<std::string>> masterLists();
    // A skater standing on the board, for menu pictures: `scale` times the frame size.
    static Image portrait(int direction, int scale);

    // One 75 x 75 frame of a key prefix, in direction 0-31.
    static Image frame(const std::string& row, int direction, bool switchStance);
};

}  // namespace sampledata
