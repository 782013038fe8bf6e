/*
 * Stores tile rectangles and centres in two parallel lists, where a tile's id is its index in
 * both, and hands batches to Graphics.
 */
#include "platform/display/Tilesheet.h"

#include <utility>

#include "platform/display/Graphics.h"
#include "platform/media/BitmapData.h"

namespace platform::display {

Tilesheet::Tilesheet(std::shared_ptr<media::BitmapData> image) : image_(std::move(image)) {}

int Tilesheet::addTileRect(const geom::Rectangle& rect, const geom::Point* centerPoint) {
    rects_.push_back(rect);
    centers_.push_back(centerPoint ? *centerPoint : geom::Point());
    return numTiles() - 1;
}

void Tilesheet::drawTiles(Graphics& graphics, const std::vector<double>& data, bool smooth, int flags, int count) {
    // lock() yields null instead of throwing when no shared_ptr owns the sheet.
    graphics.drawTiles(weak_from_this().lock(), data, smooth, flags, count);
}

int Tilesheet::stride(int flags) {
    // Scale plus alpha gives 3 + 1 + 1 = 5 numbers per tile.
    int n = 3;
    if (flags & TILE_SCALE) n += 1;
    if (flags & TILE_ROTATION) n += 1;
    if (flags & TILE_RGB) n += 3;
    if (flags & TILE_ALPHA) n += 1;
    return n;
}

}  // namespace platform::display
