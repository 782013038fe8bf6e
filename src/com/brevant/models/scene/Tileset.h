#pragma once

#include <memory>
#include <vector>

#include "com/brevant/models/Resource.h"
#include "platform/geom/Rectangle.h"
#include "runtime/IntMap.h"

namespace platform::display {
class Tilesheet;
}

namespace com::brevant::models::scene {

class Tile;

// A tileset resource: one image cut into equal tiles, drawn from a padded
// sheet whose one-pixel borders repeat each tile's edges.
class Tileset : public Resource {
public:
    static void describe(rt::ClassBuilder<Tileset>& c);

    // Written by getImageSourceForTile; every construction starts a fresh one.
    static platform::geom::Rectangle temp;

    Tileset(int ID, int atlasID, std::string name, int framesAcross, int framesDown, int tileWidth, int tileHeight,
            std::vector<std::shared_ptr<Tile>> tiles);

    void loadGraphics() override;
    void unloadGraphics() override;
    virtual void setupTilesheet();
    virtual platform::geom::Rectangle getImageSourceForTile(int tileID, int width, int height);
    // The padded copy of an image; null when the tile size does not fit it.
    virtual std::shared_ptr<platform::media::BitmapData> convertPixels(const platform::media::BitmapData& image);

    // The tile under an id, or null for an id outside the list or a gap.
    std::shared_ptr<Tile> tileAt(int tileID) const;
    std::string imageKey() const { return std::to_string(ID) + ".png"; }

    int framesAcross = 0;
    int framesDown = 0;
    int tileWidth = 0;
    int tileHeight = 0;
    std::vector<std::shared_ptr<Tile>> tiles;
    std::shared_ptr<platform::media::BitmapData> pixels;
    std::shared_ptr<platform::display::Tilesheet> tilesheet;
    // x, y, sheet index of the tile being drawn; the tile layers fill it.
    std::vector<double> data{0, 0, 0};
    // tile id -> rectangle index in tilesheet
    rt::Ref<rt::IntMap> sheetMap = rt::IntMap::make();
};

}  // namespace com::brevant::models::scene
