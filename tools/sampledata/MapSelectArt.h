#pragma once

#include "DataWriter.h"

namespace sampledata {

// Pictures of the map select, laid out around the points, selector marks,
// price, gap texts and task marks the screen draws over them.
class MapSelectArt {
public:
    static void write(DataWriter& out);
};

}  // namespace sampledata
