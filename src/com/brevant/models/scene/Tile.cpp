/*
 * Keeps one tile's animation clock and builds its own picture when it is animated or an autotile.
 * Loading an animated tile gives it a sheet with one rectangle per duration; loading an autotile
 * cuts its image into strips, one per look, and hands them to sub-tiles that then act as animated
 * tiles. Updating moves the frame on and raises updateSource, which the layer's draw clears. The
 * quarter rectangle is static state: createAutotileAnimations sets its size before sourceRect
 * moves it about.
 */
#include "com/brevant/models/scene/Tile.h"

#include <cmath>

#include "com/brevant/Engine.h"
#include "com/brevant/models/Atlas.h"
#include "com/brevant/models/GameModel.h"
#include "com/brevant/models/Resource.h"
#include "com/brevant/models/scene/AutotileFormat.h"
#include "com/brevant/models/scene/Tileset.h"
#include "platform/display/Tilesheet.h"
#include "platform/media/BitmapData.h"
#include "com/brevant/models/actor/ByNameValues.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Convert.h"
#include "runtime/Trace.h"

namespace com::brevant::models::scene {

platform::geom::Rectangle Tile::rect;

Tile::Tile(int tileID_, int collisionID_, std::string metadata_, int frameIndex_, std::vector<int> durations_,
           std::shared_ptr<AutotileFormat> autotileFormat_, std::optional<std::map<int, int>> autotileMergeSet_,
           const std::shared_ptr<Tileset>& parent_)
    : tileID(tileID_), collisionID(collisionID_), metadata(std::move(metadata_)), frameIndex(frameIndex_),
      parent(parent_), durations(std::move(durations_)) {
    const bool active = parent_ && parent_->isAtlasActive();
    if (autotileFormat_) {
        autotileFormat = std::move(autotileFormat_);
        autotileMergeSet = std::move(autotileMergeSet_);
        // The sub-tiles get no format, so their constructors make no sub-tiles in turn. They share
        // this tile's ID and durations, and therefore its image key and frame count.
        for (int i = 0; i < autotileFormat->autotileArrayLength; ++i)
            autotiles.push_back(std::make_shared<Tile>(tileID, collisionID, metadata, frameIndex, durations, nullptr,
                                                       std::nullopt, parent_));
    }
    if (active) loadGraphics();
    // Must follow loadGraphics, because loadAnimationPixels leaves currFrame at the last frame:
    // with four durations it would start at 3.
    currFrame = 0;
    currTime = 0;
    updateSource = false;
}

// Tile 17 of tileset 3 gives "3-17.png". Loading and unloading both build the key here, so they
// name the same asset; a tile whose tileset is gone counts as tileset 0.
std::string Tile::imageKey() const {
    auto owner = parent.lock();
    return std::to_string(owner ? owner->ID : 0) + "-" + std::to_string(tileID) + ".png";
}

void Tile::update(double elapsed) {
    // A tile without durations (bad data) stays still like a tile of one frame.
    if (durations.size() <= 1 || Engine::paused) return;
    // The sum is made in doubles so that it cannot overflow an int before the conversion. Only
    // whole milliseconds count: 16.7 adds 16.
    if (std::isfinite(elapsed)) currTime = rt::intPart(double(currTime) + std::floor(elapsed));
    const bool inside = currFrame >= 0 && currFrame < static_cast<int>(durations.size());
    const int d = inside ? durations[static_cast<std::size_t>(currFrame)] : 0;
    // A frame lasts until the time exceeds its duration, and the excess carries over. With
    // durations of 100, a time of 90 plus 16 gives 106, so the next frame starts at 6; at exactly
    // 100 the frame stays.
    if (currTime <= d) return;
    currTime -= d;
    // The frame is a field a script may write anywhere: outside the strip it starts again.
    currFrame = inside && currFrame + 1 < static_cast<int>(durations.size()) ? currFrame + 1 : 0;
    updateSource = true;
}

// The frames lie side by side in one row, so only x depends on the frame. Frame 2 of a 32 x 32
// tile at scale 2 starts at x = 128 and measures 64 x 64.
platform::geom::Rectangle Tile::getSource(int w, int h) {
    // In doubles: the frame and the width may both come by name, and their product need not fit an int.
    return {double(currFrame) * w * Engine::SCALE, 0, w * Engine::SCALE, h * Engine::SCALE};
}

void Tile::loadGraphics() {
    Image image;
    // A still, plain tile leaves the image null. loadAnimationPixels then changes nothing, and the
    // layer draws the tile from its tileset's sheet.
    if (isAnimated() || autotileFormat) {
        auto owner = parent.lock();
        std::string folder = Resource::imageFolder();
        image = Resource::getGraphicAsset(
            imageKey(), folder + "tileset-" + std::to_string(owner ? owner->ID : 0) + "-" + std::to_string(tileID) +
                            ".png");
    }
    if (!autotileFormat) {
        loadAnimationPixels(image);
        return;
    }
    if (!image) return;
    auto strips = createAutotileAnimations(image, *autotileFormat);
    // Strip i belongs to look i. When the strips could not be built the list is empty, and the
    // sub-tiles keep what they had.
    for (std::size_t i = 0; i < strips.size() && i < autotiles.size(); ++i) autotiles[i]->loadAnimationPixels(strips[i]);
}

void Tile::loadAnimationPixels(const Image& image) {
    auto owner = parent.lock();
    if (!image || !owner) return;
    pixels = image;
    data = std::make_shared<platform::display::Tilesheet>(image);
    // getSource reads currFrame, so the loop moves it to get each frame's rectangle. Adding them
    // in this order makes the rectangle's number in the sheet equal to the frame number, which
    // TileLayer::draw relies on.
    for (int i = 0; i < static_cast<int>(durations.size()); ++i) {
        currFrame = i;
        data->addTileRect(getSource(owner->tileWidth, owner->tileHeight));
    }
}

void Tile::unloadGraphics() {
    pixels = nullptr;
    data = nullptr;
    for (auto& sub : autotiles) sub->unloadGraphics();
    if (isAnimated() || hasAutotiles()) Resource::removeGraphicAsset(imageKey());
}

// The point counts in quarter pieces, not pixels. With a 16 x 16 quarter, point (3, 1) and offset
// 128 give x = 176 and y = 16. The result is a reference to the shared rectangle, so it holds only
// until the next call.
platform::geom::Rectangle& Tile::sourceRect(const platform::geom::Point& point, int xOffset) {
    rect.x = rect.width * point.x + xOffset;
    rect.y = rect.height * point.y;
    return rect;
}

std::vector<Tile::Image> Tile::createAutotileAnimations(const Image& image, const AutotileFormat& format) {
    std::vector<Image> strips;
    // A tile without durations counts as one frame, which also keeps the division below from being
    // by zero.
    int n = static_cast<int>(durations.size());
    if (n < 1) n = 1;
    if (!image || format.tilesAcross < 1 || format.tilesDown < 1) {
        rt::traceHere("Autotile " + imageKey() + ": format " + std::to_string(format.id) + " has a template of " +
                      std::to_string(format.tilesAcross) + " x " + std::to_string(format.tilesDown) + " tiles");
        return strips;
    }
    // The image holds one whole template per frame, side by side. An image of 256 x 128 with two
    // frames and a 4 x 4 template gives tiles of 32 x 32, quarters of 16 x 16 and strips of 64 x
    // 32.
    const int tileW = image->width() / n / format.tilesAcross;
    const int tileH = image->height() / format.tilesDown;
    if (tileW < 1 || tileH < 1) {
        rt::traceHere("Autotile " + imageKey() + ": image too small for its template");
        return strips;
    }
    const int halfW = rt::intPart(tileW * 0.5), halfH = rt::intPart(tileH * 0.5);
    rect.width = halfW;
    rect.height = halfH;
    for (const auto& corners : format.animCorners) {
        auto strip = platform::media::BitmapData::create(tileW * n, tileH);
        // A look without quarter positions keeps the strip's fill.
        for (int k = 0; corners && k < n; ++k) {
            // Frame k reads from its own template and writes to its own cell of the strip: with
            // four tiles of 32 across, frame 1 reads from x = 128 on and writes from x = 32 on.
            const int offset = format.tilesAcross * tileW * k, dx = k * tileW;
            auto copy = [&](const platform::geom::Point& from, int x, int y) {
                strip->copyPixels(*image, sourceRect(from, offset), {double(x), double(y)});
            };
            copy(corners->tl, dx, 0);
            copy(corners->tr, dx + halfW, 0);
            copy(corners->br, dx + halfW, halfH);
            copy(corners->bl, dx, halfH);
        }
        // A strip is added even for a look without corners; skipping it would shift the later
        // looks onto the wrong sub-tiles.
        strips.push_back(strip);
    }
    return strips;
}

void Tile::describe(rt::ClassBuilder<Tile>& c) {
    c.name("com.brevant.models.scene.Tile")
        .field("tileID", &Tile::tileID)
        .field("collisionID", &Tile::collisionID)
        .field("metadata", &Tile::metadata)
        .field("frameIndex", &Tile::frameIndex)
        .property("parent", [](Tile& t) { return rt::toDynamic(t.parent.lock()); })
        .field("autotileFormat", &Tile::autotileFormat)
        .field("autotiles", &Tile::autotiles)
        .property("autotileMergeSet",
                  [](Tile& t) { return t.autotileMergeSet ? actor::mapToDynamic(*t.autotileMergeSet) : rt::Dynamic(); },
                  [](Tile& t, const rt::Dynamic& v) {
                      // Writing anything but an integer map clears the merge set.
                      if (!v.intMap()) {
                          t.autotileMergeSet.reset();
                          return;
                      }
                      // Starts from an empty map, so no entry of the old set survives.
                      t.autotileMergeSet.emplace();
                      actor::mapFromDynamic(v, *t.autotileMergeSet);
                  })
        .field("pixels", &Tile::pixels)
        .field("durations", &Tile::durations)
        .field("frames", &Tile::frames)
        .field("currFrame", &Tile::currFrame)
        .field("currTime", &Tile::currTime)
        .field("updateSource", &Tile::updateSource);
    actor::sheetProperty(c, "data", &Tile::data);
    c.staticProperty("rect", [] { return actor::rectToDynamic(rect); },
                     [](const rt::Dynamic& v) { actor::rectFromDynamic(v, rect); })
        .method("update", &Tile::update)
        .rawMethod("getSource",
                   [](Tile& t, const rt::Args& a) {
                       return actor::rectToDynamic(
                           t.getSource(rt::detail::argAt(a, 0).toInt(), rt::detail::argAt(a, 1).toInt()));
                   })
        .method("loadGraphics", &Tile::loadGraphics)
        .method("unloadGraphics", &Tile::unloadGraphics)
        .method("loadAnimationPixels", &Tile::loadAnimationPixels)
        .rawMethod("createAutotileAnimations",
                   [](Tile& t, const rt::Args& a) {
                       auto image = rt::detail::argAt(a, 0).objectAs<platform::media::BitmapData>();
                       auto format = rt::detail::argAt(a, 1).objectAs<AutotileFormat>();
                       if (!image || !format) return rt::Dynamic();
                       return rt::toDynamic(t.createAutotileAnimations(image, *format));
                   })
        .rawMethod("sourceRect", [](Tile& t, const rt::Args& a) {
            platform::geom::Point point;
            actor::pointFromDynamic(rt::detail::argAt(a, 0), point);
            return actor::rectToDynamic(t.sourceRect(point, rt::detail::argAt(a, 1).toInt()));
        });
}

}  // namespace com::brevant::models::scene
