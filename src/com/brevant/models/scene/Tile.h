#pragma once

#include "runtime/Object.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/geom/Point.h"
#include "platform/geom/Rectangle.h"

namespace platform::display {
class Tilesheet;
}
namespace platform::media {
class BitmapData;
}

namespace com::brevant::models::scene {

class AutotileFormat;
class Tileset;

// One tile of a tileset. Every cell that shows this tile refers to this object,
// so all of them show the same frame.
class Tile : public rt::Object {
public:
    static void describe(rt::ClassBuilder<Tile>& c);

    using Image = std::shared_ptr<platform::media::BitmapData>;

    // The quarter rectangle shared by the strip builders.
    static platform::geom::Rectangle rect;

    Tile(int tileID, int collisionID, std::string metadata, int frameIndex, std::vector<int> durations,
         std::shared_ptr<AutotileFormat> autotileFormat, std::optional<std::map<int, int>> autotileMergeSet,
         const std::shared_ptr<Tileset>& parent);

    bool isAnimated() const { return durations.size() > 1; }
    bool hasAutotiles() const { return !autotiles.empty(); }
    std::string imageKey() const;

    // Advances an animated tile by the elapsed milliseconds, at most one frame a call.
    virtual void update(double elapsed);
    virtual platform::geom::Rectangle getSource(int w, int h);
    virtual void loadGraphics();
    virtual void unloadGraphics();
    virtual void loadAnimationPixels(const Image& image);
    // One strip per look of the format, each holding every frame side by side.
    virtual std::vector<Image> createAutotileAnimations(const Image& image, const AutotileFormat& format);
    virtual platform::geom::Rectangle& sourceRect(const platform::geom::Point& point, int xOffset);

    int tileID = 0;
    int collisionID = -1;
    std::string metadata;
    int frameIndex = 0;
    // Held weakly: the tileset owns its tiles.
    std::weak_ptr<Tileset> parent;
    std::shared_ptr<AutotileFormat> autotileFormat;
    std::vector<std::shared_ptr<Tile>> autotiles;
    std::optional<std::map<int, int>> autotileMergeSet;
    Image pixels;
    std::vector<int> durations;
    rt::Dynamic frames;
    int currFrame = 0;
    int currTime = 0;
    bool updateSource = false;
    std::shared_ptr<platform::display::Tilesheet> data;
};

}  // namespace com::brevant::models::scene
