#pragma once

#include "runtime/Dynamic.h"
#include "runtime/Object.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/display/Sprite.h"
#include "platform/geom/Point.h"
#include "platform/geom/Rectangle.h"

namespace com::brevant::models {
class Scene;
}
namespace com::brevant::models::collision {
class Grid;
}
namespace platform::media {
class BitmapData;
}

namespace com::brevant::models::scene {

class Tile;

// The tile grid of one scene layer: which tile lies in each cell, which look
// each autotile cell shows, and the layer's collision grid. It draws the
// visible cells into its own graphics when the engine asks.
class TileLayer : public platform::display::Sprite {
public:
    static void describe(rt::ClassBuilder<TileLayer>& c);

    // A layer beyond this many cells is refused rather than allocated.
    static constexpr long long MAX_CELLS = 1LL << 24;
    static constexpr int TILESET_CACHE_MULTIPLIER = 1000000;
    // Source rectangle of each drawn tile; the key is 64-bit because tileset
    // ids times the multiplier overflow 32 bits.
    static std::unordered_map<std::int64_t, platform::geom::Rectangle> cacheSource;
    // Autotile flag -> offset (column, row) of the neighbour it describes.
    static const std::map<int, platform::geom::Point>& autotileFlagPointMap();

    static std::shared_ptr<TileLayer> create(int layerID, int zOrder, Scene* scene, int numCols, int numRows);
    TileLayer(int layerID, int zOrder, Scene* scene, int numCols, int numRows);

    void reset() { alpha = 1; }
    void clearBitmap() {}
    void setPosition(double, double) {}
    void mountGrid();
    // Places a tile (null empties the cell); with updateAutotiles the looks of
    // the cell and its neighbours follow when an autotile comes or goes.
    void setTileAt(int row, int col, const std::shared_ptr<Tile>& tile, bool updateAutotiles = true);
    std::shared_ptr<Tile> getTileAt(int row, int col) const;
    void updateAutotilesNear(int row, int col);
    void updateAutotile(int row, int col);
    // Redraws the cells visible from the view position (screen pixels).
    void draw(int viewX, int viewY);

    bool inside(int row, int col) const { return row >= 0 && row < numRows && col >= 0 && col < numCols; }
    int autotileAt(int row, int col) const;
    // Stores a look index read from the layer file; one the cell's tile does not
    // have becomes its format's default look.
    void setAutotileAt(int row, int col, int index);
    // Cells drawn by the last draw (for checks and statistics).
    int drawnCells() const { return drawnCells_; }

    // The cells by name: one list per row, one entry per column. Writing places
    // the given tiles (and autotile indices) cell by cell; cells outside the
    // layer are ignored, and cells the lists do not reach keep their value.
    rt::Dynamic rowsValue() const;
    void setRowsValue(const rt::Dynamic& value);
    rt::Dynamic autotileRowsValue() const;
    void setAutotileRowsValue(const rt::Dynamic& value);
    // The shared source-rectangle cache as an integer-keyed map of rectangles.
    static rt::Dynamic cacheSourceValue();
    static void setCacheSourceValue(const rt::Dynamic& value);

    int layerID = 0;
    int zOrder = 0;
    std::vector<int> autotileData;  // row by row, as cells_
    std::shared_ptr<collision::Grid> grid;
    Scene* scene = nullptr;
    int numRows = 0;
    int numCols = 0;
    std::string blendName = "NORMAL";
    std::shared_ptr<platform::media::BitmapData> bitmapData;
    std::shared_ptr<platform::media::BitmapData> pixels;
    platform::geom::Point flashPoint;
    bool noTiles = true;

private:
    std::vector<std::shared_ptr<Tile>> cells_;
    int drawnCells_ = 0;
    bool autotileWarned_ = false;
};

}  // namespace com::brevant::models::scene
