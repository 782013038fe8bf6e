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
        int partA = 0, partB = 0;  // a composite (types 2, 6 and 8): the masks of its two parts
        bool railsOnly = false;    // shows the rails of its cells, not their ground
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
    // A mask anchored at its own cell, showing only the rail there; its number.
    int railMask(int c, int r, int type);
    // A mask of two other masks' pictures, each at its own anchor; its number.
    int compositeMask(int type, int partA, int partB);
    // A mask that follows the skater (types 3 and 4): the scenery of `cells`
    // as seen from the cell (c, r), laid over him on each cell of `on`.
    void followingMask(int type, int c, int r, const std::vector<std::pair<int, int>>& cells,
                       const std::vector<std::pair<int, int>>& on);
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
