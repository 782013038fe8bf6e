#pragma once

#include <memory>
#include <vector>

#include "platform/geom/Point.h"
#include "platform/geom/Rectangle.h"

namespace platform::media {
class BitmapData;
}

namespace platform::display {

class Graphics;

// Numbered rectangles of one image, drawn in batches by Graphics::drawTiles.
// Per tile the draw data holds x, y, tile id, then the values the flags ask
// for in this order: scale, rotation (radians, clockwise on screen), red,
// green, blue (multipliers 0..1), alpha (0..1). The tile's centre point (in
// pixels from its rectangle's corner) lands on (x, y) and is the pivot of
// scale and rotation.
class Tilesheet : public std::enable_shared_from_this<Tilesheet> {
public:
    static constexpr int TILE_SCALE = 0x0001;
    static constexpr int TILE_ROTATION = 0x0002;
    static constexpr int TILE_RGB = 0x0004;
    static constexpr int TILE_ALPHA = 0x0008;
    static constexpr int TILE_BLEND_NORMAL = 0x00000000;
    static constexpr int TILE_BLEND_ADD = 0x00010000;
    static constexpr int TILE_BLEND_MULTIPLY = 0x00020000;
    static constexpr int TILE_BLEND_SCREEN = 0x00040000;

    explicit Tilesheet(std::shared_ptr<media::BitmapData> image);

    const std::shared_ptr<media::BitmapData>& image() const { return image_; }
    int numTiles() const { return static_cast<int>(rects_.size()); }

    // Returns the new tile's id: the number of tiles added before it.
    int addTileRect(const geom::Rectangle& rect, const geom::Point* centerPoint = nullptr);
    int addTileRect(const geom::Rectangle& rect, const geom::Point& centerPoint) { return addTileRect(rect, &centerPoint); }
    bool hasTile(int id) const { return id >= 0 && id < numTiles(); }
    const geom::Rectangle& getTileRect(int id) const { return rects_.at(id); }
    const geom::Point& getTileCenter(int id) const { return centers_.at(id); }

    // Same as graphics.drawTiles(this sheet, ...); the sheet must be held by a
    // shared_ptr, as the graphics keep it until cleared.
    void drawTiles(Graphics& graphics, const std::vector<double>& data, bool smooth = false, int flags = 0,
                   int count = -1);

    // Numbers per tile for the given flags.
    static int stride(int flags);

private:
    std::shared_ptr<media::BitmapData> image_;
    std::vector<geom::Rectangle> rects_;
    std::vector<geom::Point> centers_;
};

using TilesheetPtr = std::shared_ptr<Tilesheet>;

}  // namespace platform::display
