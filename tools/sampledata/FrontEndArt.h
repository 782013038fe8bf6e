#pragma once

#include "DataWriter.h"

namespace sampledata {

// Pictures of the front-end screens and the play HUD, the fonts and the
// screens' text tables.
class FrontEndArt {
public:
    // Pixel size of the menu pictures' lettering: no text a player reads is smaller.
    static constexpr int MENU_TEXT_SCALE = 2;

    static void write(DataWriter& out);
};

}  // namespace sampledata
