#pragma once

#include "DataWriter.h"

namespace sampledata {

// Pictures of the front-end screens and the play HUD, the fonts and the
// screens' text tables.
class FrontEndArt {
public:
    static void write(DataWriter& out);
};

}  // namespace sampledata
