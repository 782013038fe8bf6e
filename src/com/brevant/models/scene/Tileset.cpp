/*
 * Loads a tileset's image and turns it into the sheet from which still tiles are drawn. The image
 * is first copied with a border of one pixel around each tile, and a rectangle per tile is then
 * registered on that copy, so convertPixels and getImageSourceForTile have to agree on the
 * spacing. sheetMap leads from a tile ID to its rectangle's number, which the layer looks up while
 * drawing. Tiles with frames or looks of their own load their pictures in the same pass.
 */
#include "com/brevant/models/scene/Tileset.h"

#include <cmath>

#include "com/brevant/Engine.h"
#include "com/brevant/models/scene/Tile.h"
#include "platform/display/Tilesheet.h"
#include "platform/media/BitmapData.h"
#include "com/brevant/models/actor/ByNameValues.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Convert.h"
#include "runtime/Trace.h"

namespace com::brevant::models::scene {

platform::geom::Rectangle Tileset::temp;

Tileset::Tileset(int ID_, int atlasID_, std::string name_, int framesAcross_, int framesDown_, int tileWidth_,
                 int tileHeight_, std::vector<std::shared_ptr<Tile>> tiles_)
    : Resource(ID_, std::move(name_), atlasID_), framesAcross(framesAcross_), framesDown(framesDown_),
      tileWidth(tileWidth_), tileHeight(tileHeight_), tiles(std::move(tiles_)) {
    // Needs the size and tiles set by the initializers above. It uses temp as working space, which
    // is why temp is cleared only afterwards.
    if (isAtlasActive()) loadGraphics();
    temp = platform::geom::Rectangle();
}

// A tile's ID is its position in the list. The result is null outside the list and for a gap in
// it.
std::shared_ptr<Tile> Tileset::tileAt(int tileID) const {
    if (tileID < 0 || static_cast<size_t>(tileID) >= tiles.size()) return nullptr;
    return tiles[static_cast<size_t>(tileID)];
}

void Tileset::loadGraphics() {
    pixels = getGraphicAsset(imageKey(), imageFolder() + "tileset-" + std::to_string(ID) + ".png");
    // A tile makes its own sheet only while its parent link is alive, since it takes the frame
    // size from the tileset.
    for (auto& tile : tiles)
        if (tile) tile->loadGraphics();
    // Has to follow the loading of pixels, from which the sheet is made.
    if (!tiles.empty()) setupTilesheet();
}

void Tileset::unloadGraphics() {
    pixels = nullptr;
    // Without a sheet the layer skips the still tiles, so the numbers left in sheetMap do no harm.
    tilesheet = nullptr;
    for (auto& tile : tiles)
        if (tile) tile->unloadGraphics();
    removeGraphicAsset(imageKey());
}

// The border repeats each tile's edge pixels, so smoothing at an edge blends with the tile's own
// colour rather than its neighbour's. An image of 64 x 32 with tiles of 32 becomes 68 x 34, and
// its second tile starts at x = 1 x 34 + 1 = 35.
std::shared_ptr<platform::media::BitmapData> Tileset::convertPixels(const platform::media::BitmapData& image) {
    const int tw = rt::intPart(tileWidth * Engine::SCALE);
    const int th = rt::intPart(tileHeight * Engine::SCALE);
    if (tw < 1 || th < 1) {
        rt::traceHere("Tileset " + sID + " has a tile size of " + std::to_string(tileWidth) + " x " +
                      std::to_string(tileHeight) + "; its still tiles are not drawn");
        return nullptr;
    }
    // Whole tiles only: a remainder at the right or bottom edge is not copied.
    const int across = image.width() / tw, down = image.height() / th;
    auto out = platform::media::BitmapData::create(image.width() + 2 * across, image.height() + 2 * down, true, 0);
    for (int row = 0; row < down; ++row)
        for (int col = 0; col < across; ++col)
            out->copyPixels(image, {double(col * tw), double(row * th), double(tw), double(th)},
                            {double(col * (tw + 2) + 1), double(row * (th + 2) + 1)});
    // Runs after the copy because it reads the edge pixels from the new image. The four corner
    // pixels of each border keep the transparent fill.
    for (int row = 0; row < down; ++row) {
        for (int col = 0; col < across; ++col) {
            const int x0 = col * (tw + 2) + 1, y0 = row * (th + 2) + 1;
            for (int k = 0; k < tw; ++k) {
                out->setPixel32(x0 + k, y0 - 1, out->getPixel32(x0 + k, y0));
                out->setPixel32(x0 + k, y0 + th, out->getPixel32(x0 + k, y0 + th - 1));
            }
            for (int k = 0; k < th; ++k) {
                out->setPixel32(x0 - 1, y0 + k, out->getPixel32(x0, y0 + k));
                out->setPixel32(x0 + tw, y0 + k, out->getPixel32(x0 + tw - 1, y0 + k));
            }
        }
    }
    return out;
}

platform::geom::Rectangle Tileset::getImageSourceForTile(int tileID, int width, int height) {
    double x = 0, y = 0;
    auto tile = tileAt(tileID);
    // An unknown tile, or a tileset without columns, gets the origin 0, 0 instead of a division by
    // zero.
    if (tile && framesAcross > 0) {
        const int fi = tile->frameIndex;
        // With four frames across, frame index 5 is row 1, column 1. At width 32 and scale 1 its x
        // is 32 + 2 + 1 = 35, the place convertPixels gave it.
        const int row = rt::intPart(std::floor(double(fi) / framesAcross));
        const int col = fi % framesAcross;
        // In doubles: frame indices and tile sizes may come from a script at any size.
        x = double(col) * width * Engine::SCALE + 2.0 * col + 1;
        y = double(row) * height * Engine::SCALE + 2.0 * row + 1;
    }
    // The shared rectangle is overwritten by each call, but the caller receives a copy.
    temp.setTo(x, y, width * Engine::SCALE, height * Engine::SCALE);
    return temp;
}

void Tileset::setupTilesheet() {
    // Made anew before the early returns, so a failed setup leaves no numbers of an earlier sheet.
    sheetMap = rt::IntMap::make();
    data = {0, 0, 0};
    if (!pixels) return;
    auto padded = convertPixels(*pixels);
    if (!padded) return;
    tilesheet = std::make_shared<platform::display::Tilesheet>(padded);
    int n = 0;
    for (auto& tile : tiles) {
        if (!tile) continue;
        tilesheet->addTileRect(getImageSourceForTile(tile->tileID, tileWidth, tileHeight));
        // The number rises only with an added rectangle, so it can differ from the ID: with tiles
        // 0 and 2 and a gap between them, tile 2 gets number 1.
        sheetMap->set(tile->tileID, n++);
    }
}

void Tileset::describe(rt::ClassBuilder<Tileset>& c) {
    c.name("com.brevant.models.scene.Tileset")
        .base<Resource>()
        .field("framesAcross", &Tileset::framesAcross)
        .field("framesDown", &Tileset::framesDown)
        .field("tileWidth", &Tileset::tileWidth)
        .field("tileHeight", &Tileset::tileHeight)
        .field("tiles", &Tileset::tiles)
        .field("pixels", &Tileset::pixels);
    actor::sheetProperty(c, "tilesheet", &Tileset::tilesheet);
    c
        .field("data", &Tileset::data)
        .field("sheetMap", &Tileset::sheetMap)
        .method("loadGraphics", &Tileset::loadGraphics)
        .method("unloadGraphics", &Tileset::unloadGraphics)
        .method("setupTilesheet", &Tileset::setupTilesheet)
        .rawMethod("getImageSourceForTile",
                   [](Tileset& t, const rt::Args& a) {
                       return actor::rectToDynamic(t.getImageSourceForTile(rt::detail::argAt(a, 0).toInt(),
                                                                           rt::detail::argAt(a, 1).toInt(),
                                                                           rt::detail::argAt(a, 2).toInt()));
                   })
        .rawMethod("convertPixels",
                   [](Tileset& t, const rt::Args& a) {
                       auto image = rt::detail::argAt(a, 0).objectAs<platform::media::BitmapData>();
                       // Without an image a script gets null, as convertPixels takes a reference
                       // and needs a real one.
                       return image ? rt::toDynamic(t.convertPixels(*image)) : rt::Dynamic();
                   })
        .staticProperty("temp", [] { return actor::rectToDynamic(temp); },
                        [](const rt::Dynamic& v) { actor::rectFromDynamic(v, temp); });
}

}  // namespace com::brevant::models::scene
