#pragma once

#include "DataWriter.h"

namespace sampledata {

// Pictures of the settings screen and its yes/no prompt, laid out around
// the rows, values and marker the screen draws over them.
class MenuArt {
public:
    static void write(DataWriter& out);
};

}  // namespace sampledata
