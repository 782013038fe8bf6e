/*
 * Stores a layer's cells row by row, with a parallel list of look indices, and draws the ones in
 * view. Placing a tile can recompute the looks of the cells around it, each chosen from which
 * neighbours hold a different tile. Drawing walks the visible cells, swaps an autotile for the
 * sub-tile of its look, and groups neighbouring cells of one sheet into batches. The
 * source-rectangle cache is static, so it serves every layer. Scripts see the flat lists as lists
 * of rows.
 */
#include "com/brevant/models/scene/TileLayer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "com/brevant/Engine.h"
#include "com/brevant/models/Actor.h"
#include "com/brevant/models/GameModel.h"
#include "com/brevant/models/Scene.h"
#include "com/brevant/models/collision/Grid.h"
#include "com/brevant/models/scene/AutotileFormat.h"
#include "com/brevant/models/scene/Autotile.h"
#include "com/brevant/models/scene/Tile.h"
#include "com/brevant/models/scene/Tileset.h"
#include "com/brevant/models/scene/layers/MakeDisplayed.h"
#include "platform/display/Tilesheet.h"
#include "platform/media/BitmapData.h"
#include "com/brevant/models/actor/ByNameValues.h"
#include "runtime/Array.h"
#include "runtime/ByNameError.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Convert.h"
#include "runtime/IntMap.h"
#include "runtime/Reflect.h"
#include "runtime/StringMap.h"
#include "runtime/TextError.h"
#include "runtime/Trace.h"

namespace com::brevant::models::scene {

using models::Actor;

std::unordered_map<std::int64_t, platform::geom::Rectangle> TileLayer::cacheSource;

namespace {

// Goes to the terrain actor as its second argument in mountGrid. It is well below the largest int.
constexpr int INTEGER_MAX = 100000000;

// Names are matched exactly. Others, the default "NORMAL" included, add no blend flag.
int blendFlag(const std::string& name) {
    if (name == "ADD") return platform::display::Tilesheet::TILE_BLEND_ADD;
    if (name == "MULTIPLY") return platform::display::Tilesheet::TILE_BLEND_MULTIPLY;
    if (name == "SCREEN") return platform::display::Tilesheet::TILE_BLEND_SCREEN;
    return 0;
}

// The project's smoothing setting; on when the settings class does not say.
bool antialias() {
    rt::Dynamic v = Engine::projectSetting("antialias");
    return v.isNull() || v.toFlag();
}

}  // namespace

// updateAutotile combines the keys with a bitwise or. Rows grow downwards, so the top side is row
// -1. The table is built on the first call and is constant afterwards.
const std::map<int, platform::geom::Point>& TileLayer::autotileFlagPointMap() {
    static const std::map<int, platform::geom::Point> table = {
        {Autotile::CORNER_TL, {-1, -1}}, {Autotile::CORNER_TR, {1, -1}}, {Autotile::CORNER_BL, {-1, 1}},
        {Autotile::CORNER_BR, {1, 1}},   {Autotile::SIDE_T, {0, -1}},    {Autotile::SIDE_B, {0, 1}},
        {Autotile::SIDE_L, {-1, 0}},     {Autotile::SIDE_R, {1, 0}}};
    return table;
}

std::shared_ptr<TileLayer> TileLayer::create(int layerID, int zOrder, Scene* scene, int numCols, int numRows) {
    return layers::makeDisplayed<TileLayer>(layerID, zOrder, scene, numCols, numRows);
}

// Negative sizes become 0, which gives a layer without cells for which inside is always false.
TileLayer::TileLayer(int layerID_, int zOrder_, Scene* scene_, int numCols_, int numRows_)
    : layerID(layerID_), zOrder(zOrder_), scene(scene_), numRows(numRows_ > 0 ? numRows_ : 0),
      numCols(numCols_ > 0 ? numCols_ : 0) {
    // The product is taken in 64 bits, since 100000 x 100000 overflows an int, and it is tested
    // before any cell is allocated. A layer of 4096 x 4096 has exactly MAX_CELLS and is still
    // accepted.
    if (static_cast<long long>(numCols) * numRows > MAX_CELLS)
        throw rt::TextError("Tile layer " + std::to_string(layerID) + " is too large: " + std::to_string(numCols) +
                            " x " + std::to_string(numRows) + " cells");
    cells_.resize(static_cast<size_t>(numCols) * numRows);
    // Flat, as the cells are: a layer of no columns and millions of rows costs nothing.
    autotileData.assign(cells_.size(), 0);
}

// In a layer 10 columns wide, row 2, column 3 is entry 23. A position outside gives null, just as
// an empty cell does.
std::shared_ptr<Tile> TileLayer::getTileAt(int row, int col) const {
    if (!inside(row, col)) return nullptr;
    return cells_[static_cast<size_t>(row) * numCols + col];
}

void TileLayer::setTileAt(int row, int col, const std::shared_ptr<Tile>& tile, bool updateAutotiles) {
    if (!inside(row, col)) return;
    // The first tile placed lets draw go past its early return. Emptying cells does not set the
    // flag again.
    if (noTiles && tile) noTiles = false;
    auto& cell = cells_[static_cast<size_t>(row) * numCols + col];
    // Has to be settled before the cell is overwritten: removing an autotile changes its
    // neighbours' looks just as placing one does.
    if (updateAutotiles) updateAutotiles = (cell && cell->hasAutotiles()) || (tile && tile->hasAutotiles());
    cell = tile;
    // The old index belonged to the old tile. The new one starts at look 0 until it is recomputed
    // or set by setAutotileAt.
    autotileData[static_cast<size_t>(row) * numCols + col] = 0;
    // Comes after the write, because the neighbours read this cell to choose their looks.
    if (updateAutotiles) updateAutotilesNear(row, col);
}

void TileLayer::updateAutotilesNear(int row, int col) {
    // Wide, so a cell named by a script at either end of the integers has neighbours too.
    for (std::int64_t r = std::int64_t(row) - 1; r <= std::int64_t(row) + 1; ++r)
        for (std::int64_t c = std::int64_t(col) - 1; c <= std::int64_t(col) + 1; ++c)
            if (r >= 0 && r < numRows && c >= 0 && c < numCols) updateAutotile(int(r), int(c));
}

void TileLayer::updateAutotile(int row, int col) {
    auto t = getTileAt(row, col);
    // Only autotiles have a look to choose; other cells keep their stored index.
    if (!t || !t->hasAutotiles() || !t->autotileFormat) return;
    int flags = 0;
    for (const auto& [flag, offset] : autotileFlagPointMap()) {
        const int nc = rt::intPart(offset.x) + col, nr = rt::intPart(offset.y) + row;
        // A neighbour beyond the layer's edge sets no flag, so it counts as the same tile and the
        // terrain seems to run on past the edge.
        if (!inside(nr, nc)) continue;
        // The same tile means the same object. An empty cell differs from it, so a lone autotile
        // away from the edges gets all eight flags.
        if (getTileAt(nr, nc) == t) continue;
        flags |= flag;
    }
    autotileData[static_cast<size_t>(row) * numCols + col] = t->autotileFormat->lookFor(flags);
}

// The lists are made anew on each read, so a script that changes one has to write it back to alter
// the layer.
rt::Dynamic TileLayer::rowsValue() const {
    auto out = rt::Array::make();
    for (int r = 0; r < numRows; ++r) {
        auto row = rt::Array::make();
        for (int c = 0; c < numCols; ++c) row->push(rt::toDynamic(getTileAt(r, c)));
        out->push(row);
    }
    return out;
}

// A value that is not a list changes nothing. The looks are not recomputed here, and each cell
// written goes back to look 0, so autotileData has to be written after rows, not before.
void TileLayer::setRowsValue(const rt::Dynamic& value) {
    auto list = value.array();
    if (!list) return;
    for (int r = 0; r < std::min(numRows, list->length()); ++r)
        if (auto row = list->get(r).array())
            for (int c = 0; c < std::min(numCols, row->length()); ++c)
                setTileAt(r, c, row->get(c).objectAs<Tile>(), false);
}

rt::Dynamic TileLayer::autotileRowsValue() const {
    auto out = rt::Array::make();
    for (int r = 0; r < numRows; ++r) {
        auto row = rt::Array::make();
        for (int c = 0; c < numCols; ++c) row->push(autotileAt(r, c));
        out->push(row);
    }
    return out;
}

// Goes through setAutotileAt, which checks each index against the tile already in the cell; the
// tiles therefore have to be in place first.
void TileLayer::setAutotileRowsValue(const rt::Dynamic& value) {
    auto list = value.array();
    if (!list) return;
    for (int r = 0; r < std::min(numRows, list->length()); ++r)
        if (auto row = list->get(r).array())
            for (int c = 0; c < std::min(numCols, row->length()); ++c) setAutotileAt(r, c, row->get(c).toInt());
}

// Keys above the 32-bit range (tileset ids past 2147) have no place in a
// by-name map and are left out of it; the cache itself keeps them.
rt::Dynamic TileLayer::cacheSourceValue() {
    auto map = rt::IntMap::make();
    for (const auto& [key, rect] : cacheSource)
        if (key >= INT32_MIN && key <= INT32_MAX) map->set(static_cast<std::int32_t>(key), actor::rectToDynamic(rect));
    return map;
}

// The old entries go in any case, so a value that is not an integer map just empties the cache.
// draw adds the missing entries again as it meets their tiles.
void TileLayer::setCacheSourceValue(const rt::Dynamic& value) {
    cacheSource.clear();
    if (auto map = value.intMap())
        for (std::int32_t key : map->keys()) actor::rectFromDynamic(map->get(key), cacheSource[key]);
}

int TileLayer::autotileAt(int row, int col) const {
    if (!inside(row, col)) return 0;
    return autotileData[static_cast<size_t>(row) * numCols + col];
}

void TileLayer::setAutotileAt(int row, int col, int index) {
    if (!inside(row, col)) return;
    auto t = getTileAt(row, col);
    // Only an autotile's index is checked: with 47 sub-tiles, 0 to 46 pass and 47 is replaced. For
    // other cells the number is stored as given, and draw does not use it.
    if (t && t->hasAutotiles() && (index < 0 || index >= static_cast<int>(t->autotiles.size()))) {
        int fallback = t->autotileFormat ? t->autotileFormat->defaultAnimationIndex : 0;
        // Once per layer: a file written with flags instead of looks would repeat it for every cell.
        if (!autotileWarned_)
            rt::traceHere("Tile layer " + std::to_string(layerID) + ": autotile index " + std::to_string(index) +
                          " at row " + std::to_string(row) + ", column " + std::to_string(col) +
                          " is not a look of its format; using look " + std::to_string(fallback));
        autotileWarned_ = true;
        index = fallback;
    }
    autotileData[static_cast<size_t>(row) * numCols + col] = index;
}

void TileLayer::draw(int viewX, int viewY) {
    // Reset before the early returns, so that a call that draws nothing reports 0.
    drawnCells_ = 0;
    if (noTiles) return;
    // Clearing comes before the scene is checked, so a layer whose scene is gone does not keep
    // showing its old picture.
    graphics()->clear();
    // A layer a script holds may outlive its scene: the link is followed only
    // while the table of live objects vouches for it.
    const Scene* held = rt::liveAs<Scene>(scene);
    if (!held) return;
    const int tw = held->tileWidth, th = held->tileHeight;
    const double scale = Engine::SCALE;
    // The scale and the screen's size are statics a script may write.
    if (tw < 1 || th < 1 || !(scale > 0)) return;
    // The sign of the view position is ignored: -700 and 700 show the same cells. The absolute
    // value is taken in doubles because the lowest int has no positive counterpart.
    const double vx = std::floor(std::abs(double(viewX))), vy = std::floor(std::abs(double(viewY)));
    // At scale 2 with tiles of 32, a view at 700 starts in column 10, since 700 / 2 / 32 is 10.9.
    const int startCol = rt::intPart(vx / scale / tw), startRow = rt::intPart(vy / scale / th);
    // The two extra columns cover the partly visible ones at both ends. With a screen width of 640
    // and a start at column 10, the end is 10 + 20 + 2 = 32, so columns 10 to 31 are visited. The
    // sum is 64-bit, so a far view cannot overflow it.
    const int endCol = int(std::min<long long>(numCols, (long long)startCol + Engine::screenWidth / tw + 2));
    const int endRow = int(std::min<long long>(numRows, (long long)startRow + Engine::screenHeight / th + 2));
    if (startRow >= endRow) return;
    const bool smooth = antialias();
    const int flags = blendFlag(blendName);
    // Consecutive cells of one sheet go out in one batch; the picture is the same
    // as one call per cell.
    std::shared_ptr<platform::display::Tilesheet> batchSheet;
    // Three numbers per cell: x, y and the rectangle's number in the sheet.
    std::vector<double> batch;
    // A batch ends when the sheet changes, and cells are never reordered to make longer ones, so
    // what is drawn later still lies on top.
    auto flush = [&] {
        if (batchSheet && !batch.empty()) batchSheet->drawTiles(*graphics(), batch, smooth, flags);
        batch.clear();
    };
    for (int row = startRow; row < endRow; ++row) {
        for (int col = startCol; col < endCol; ++col) {
            auto t = getTileAt(row, col);
            if (!t) continue;
            auto tileset = t->parent.lock();
            if (!tileset) continue;
            // Tile 17 of tileset 3 has key 3000017. Tile IDs have to stay below the multiplier, or
            // keys of two tilesets would meet.
            const std::int64_t key = std::int64_t(tileset->ID) * TILESET_CACHE_MULTIPLIER + t->tileID;
            auto cached = cacheSource.find(key);
            // The entry is made at first sight of a tile and renewed after its frame moves on.
            // Clearing updateSource lets the tile's other cells, in this layer and others, reuse
            // it. The batch itself picks rectangles by their number in the sheet, not from this
            // cache.
            if (cached == cacheSource.end() || t->updateSource) {
                // A tile without a picture of its own lies in the tileset's padded image; the
                // others lie in a strip of frames.
                if (!t->pixels && !t->hasAutotiles()) {
                    cacheSource[key] = tileset->getImageSourceForTile(t->tileID, tw, th);
                } else {
                    cacheSource[key] = t->getSource(tw, th);
                    t->updateSource = false;
                }
            }
            // The swap comes after the cache step, which needs the tile that carries updateSource.
            // From here on t is the sub-tile, so its own sheet and currFrame are used.
            if (t->hasAutotiles()) {
                int index = autotileData[static_cast<size_t>(row) * numCols + col];
                // autotileData can be written directly, so the index is checked again. Look 0
                // exists, as hasAutotiles means the list is not empty.
                if (index < 0 || index >= static_cast<int>(t->autotiles.size())) index = 0;
                t = t->autotiles[static_cast<size_t>(index)];
            }
            pixels = t->pixels ? t->pixels : tileset->pixels;
            // Positions are in the layer's own coordinates, without the view position: column 3
            // with tiles of 32 at scale 2 lies at x = 192.
            flashPoint.setTo(double(col) * tw * scale, double(row) * th * scale);
            std::shared_ptr<platform::display::Tilesheet> sheet;
            double index = 0;
            // A tile's own sheet numbers its rectangles by frame. The tileset's sheet numbers them
            // in the order the tiles were added, so the tile ID goes through sheetMap.
            if (t->data) {
                sheet = t->data;
                index = t->currFrame;
            } else {
                sheet = tileset->tilesheet;
                index = tileset->sheetMap ? tileset->sheetMap->get(t->tileID).toInt() : 0;
            }
            // Skips a cell whose graphics are not loaded, or whose frame has no rectangle because
            // a script moved it out of range.
            if (!sheet || !sheet->hasTile(static_cast<int>(index))) continue;
            tileset->data = {flashPoint.x, flashPoint.y, index};
            if (sheet != batchSheet) {
                flush();
                batchSheet = sheet;
            }
            batch.insert(batch.end(), tileset->data.begin(), tileset->data.end());
            ++drawnCells_;
        }
    }
    // No change of sheet follows the last batch, so it has to be sent here.
    flush();
}

// Makes an actor that carries the layer's collision grid and adds it to the terrain group. Without
// a grid, a registered actor class or a running engine it does nothing.
void TileLayer::mountGrid() {
    if (!grid) return;
    const char* actorClass = "com.brevant.models.Actor";
    if (!rt::findClass(actorClass) || !Engine::engine) return;
    auto engine = Engine::engine;
    // The arguments are matched by position, so their order and number have to follow the actor's
    // constructor. The size comes from the grid, not from the layer's rows and columns.
    rt::Args args = {rt::Dynamic(rt::Ref<rt::Object>(engine)),
                     INTEGER_MAX,
                     GameModel::TERRAIN_ID,
                     0,
                     0,
                     engine->getTopLayer(),
                     grid->get_width(),
                     grid->get_height(),
                     rt::Dynamic(),
                     rt::Dynamic(rt::StringMap::make()),
                     rt::Dynamic(),
                     rt::Dynamic(),
                     false,
                     true,
                     false,
                     false,
                     rt::toDynamic(grid),
                     -1,
                     Engine::NO_PHYSICS};
    auto actor = rt::createInstance(actorClass, args);
    if (!actor) return;
    // These settings need the concrete type. The actor is there for its grid, so its view, if it
    // has one, is hidden and gravity is ignored.
    if (auto terrain = std::dynamic_pointer_cast<Actor>(actor)) {
        terrain->setName("Terrain");
        if (terrain->view) terrain->view->visible = false;
        terrain->typeID = -1;
        terrain->setIgnoreGravity(true);
    }
    // The group is reached by name, and an object without addChild is left alone.
    rt::Dynamic group = engine->getGroup(GameModel::TERRAIN_ID, nullptr);
    if (auto g = group.object(); g && rt::hasMethod(g, "addChild")) rt::callMethod(g, "addChild", {rt::Dynamic(actor)});
}

void TileLayer::describe(rt::ClassBuilder<TileLayer>& c) {
    c.name("com.brevant.models.scene.TileLayer")
        .field("layerID", &TileLayer::layerID)
        .field("zOrder", &TileLayer::zOrder)
        .property("rows", [](TileLayer& l) { return l.rowsValue(); },
                  [](TileLayer& l, const rt::Dynamic& v) { l.setRowsValue(v); })
        .property("autotileData", [](TileLayer& l) { return l.autotileRowsValue(); },
                  [](TileLayer& l, const rt::Dynamic& v) { l.setAutotileRowsValue(v); })
        .field("grid", &TileLayer::grid)
        .field("scene", &TileLayer::scene)
        // The cells are made for the layer's size: a size written later would index past them.
        .property("numRows", [](TileLayer& l) { return rt::Dynamic(l.numRows); },
                  [](TileLayer&, const rt::Dynamic&) {
                      rt::readOnlyError("TileLayer.numRows", "it is the size the layer was made with");
                  })
        .property("numCols", [](TileLayer& l) { return rt::Dynamic(l.numCols); },
                  [](TileLayer&, const rt::Dynamic&) {
                      rt::readOnlyError("TileLayer.numCols", "it is the size the layer was made with");
                  })
        .field("blendName", &TileLayer::blendName)
        .field("bitmapData", &TileLayer::bitmapData)
        .field("pixels", &TileLayer::pixels);
    actor::pointProperty(c, "flashPoint", &TileLayer::flashPoint);
    c.field("noTiles", &TileLayer::noTiles)
        .staticProperty("cacheSource", [] { return cacheSourceValue(); },
                        [](const rt::Dynamic& v) { setCacheSourceValue(v); })
        .staticProperty("autotileFlagPointMap",
                        [] {
                            // A new map on each read, so changes a script makes to it do not reach
                            // the table that updateAutotile uses.
                            auto map = rt::IntMap::make();
                            for (const auto& [flag, point] : autotileFlagPointMap())
                                map->set(flag, actor::pointToDynamic(point));
                            return rt::Dynamic(map);
                        })
        .staticProperty("TILESET_CACHE_MULTIPLIER", [] { return rt::Dynamic(TILESET_CACHE_MULTIPLIER); })
        .method("reset", &TileLayer::reset)
        .method("clearBitmap", &TileLayer::clearBitmap)
        .method("setPosition", &TileLayer::setPosition)
        .method("mountGrid", &TileLayer::mountGrid)
        .method("setTileAt", &TileLayer::setTileAt, {true})
        .method("getTileAt", &TileLayer::getTileAt)
        .method("updateAutotilesNear", &TileLayer::updateAutotilesNear)
        .method("updateAutotile", &TileLayer::updateAutotile)
        .method("draw", &TileLayer::draw);
}

}  // namespace com::brevant::models::scene
