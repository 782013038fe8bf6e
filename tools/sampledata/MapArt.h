#pragma once

#include <string>
#include <vector>

#include "DataWriter.h"
#include "Image.h"

namespace sampledata {

// One 100 x 60 map: cell kind, level, rail piece, gap zone and scenery mask
// per cell, built from rectangles; drawn in the isometric view.
struct MapTables {
    static constexpr int COLUMNS = 100;
    static constexpr int ROWS = 60;
    std::vector<int> kind, level, rail, gap, mask, anchor;
    struct Mask {
        int type;
        int anchorColumn, anchorRow;
        std::vector<std::pair<int, int>> cells;  // cells whose scenery the mask shows
    };
    std::vector<Mask> masks;  // mask 0 is a dummy

    MapTables();
    int at(int c, int r) const { return r * COLUMNS + c; }
    void rect(int c0, int c1, int r0, int r1, int kind, int level);
    void rails(int c0, int c1, int r0, int r1, int piece);
    void gaps(int c0, int c1, int r0, int r1, int zone);
    // A scenery mask showing the block c0-c1, r0-r1, laid over the skater on
    // the cells up to `reach` behind it (north and west), where it stands in front of him.
    void blockMask(int c0, int c1, int r0, int r1, int reach);
};

class MapArt {
public:
    static MapTables map0();
    static MapTables map1();
    static void write(DataWriter& out);
    // The whole map as seen in play: 6144 x 3520, the 30 pictures side by side.
    static Image render(const MapTables& m);
};

}  // namespace sampledata
