/*
 * Shows an animation whose frames lie in a grid on one sheet image. The constructor derives the
 * frame size from the grid and allocates a bitmap of one frame; updateBitmap copies the current
 * frame from the sheet into it, and draw paints that bitmap onto a graphics context. Frame
 * position, timing and looping state come from the FramedAnimation base. After frameIndex changes,
 * updateBitmap has to run before draw, or the earlier frame is painted.
 */
#include "com/brevant/graphics/BitmapAnimation.h"
#include "platform/geom/GeomValues.h"

#include <cmath>

#include "com/brevant/Engine.h"
#include "com/brevant/graphics/G.h"
#include "com/brevant/graphics/fonts/BitmapFont.h"
#include "com/brevant/models/actor/Animation.h"
#include "com/brevant/models/scene/layers/MakeDisplayed.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/display/Tilesheet.h"
#include "platform/media/BitmapData.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Reflect.h"

namespace com::brevant::graphics {

using platform::display::Tilesheet;

// The script factory below builds its objects through this function too, so both routes share the
// same makeDisplayed step.
std::shared_ptr<BitmapAnimation> BitmapAnimation::create(std::shared_ptr<platform::media::BitmapData> sheet,
                                                         int numFrames, int across, int down,
                                                         rt::Ref<rt::Array> durations, bool looping,
                                                         std::shared_ptr<models::actor::Animation> model) {
    return models::scene::layers::makeDisplayed<BitmapAnimation>(std::move(sheet), numFrames, across, down,
                                                                 std::move(durations), looping, std::move(model));
}

BitmapAnimation::BitmapAnimation(std::shared_ptr<platform::media::BitmapData> sheet_, int numFrames_, int across_,
                                 int down_, rt::Ref<rt::Array> durations_, bool looping_,
                                 std::shared_ptr<models::actor::Animation> model_)
    : FramedAnimation(std::move(durations_), numFrames_, looping_, std::move(model_)),
      sheet(std::move(sheet_)),
      // A sheet without rows or columns is one frame of the whole image.
      across(across_ > 0 ? across_ : 1),
      down(down_ > 0 ? down_ : 1) {
    // From here on across and down are the members, already raised to at least 1, so the divisions
    // cannot hit zero. A missing sheet counts as 0 by 0.
    int sw = sheet ? sheet->width() : 0, sh = sheet ? sheet->height() : 0;
    // Integer division: a sheet 100 wide with 3 columns gives frames 33 wide, and the last pixel
    // column is never part of a frame.
    frameWidth = sw / across;
    frameHeight = sh / down;
    bitmapData = platform::media::BitmapData::create(frameWidth, frameHeight);
    // Moves the bitmap back by half a frame so that the frame's centre sits on the origin. The
    // division is done in doubles: 256 pixels over 4 columns gives -256 / 8 = -32, times SCALE.
    x = -double(sw) / (across * 2.0) * Engine::SCALE;
    y = -double(sh) / (down * 2.0) * Engine::SCALE;
    smoothing = fonts::BitmapFont::antialias();
    region = platform::geom::Rectangle(0, 0, frameWidth * Engine::SCALE, frameHeight * Engine::SCALE);
    pt = platform::geom::Point(0, 0);
    // An animation with one frame or none has nothing to play and counts as finished from the
    // start.
    finished = numFrames < 2;
    updateBitmap();
    needsUpdate = false;
}

void BitmapAnimation::updateBitmap() {
    // A sheet without columns, as one written by name may be, is one column wide.
    const int columns = across > 0 ? across : 1;
    // Frames are numbered row by row. With 4 columns and frames of 64 by 32, frame 5 lies in
    // column 1 of row 1, so the region starts at 64, 32. Only the origin moves; the region's size
    // stays as the constructor set it.
    region.x = double(frameIndex % columns) * frameWidth;
    region.y = std::floor(double(frameIndex) / columns) * frameHeight;
    // Cleared first so that nothing of the previous frame remains, also when there is no sheet to
    // copy from.
    bitmapData->fillRect(bitmapData->rect(), 0);
    if (sheet) bitmapData->copyPixels(*sheet, region, pt);
    needsUpdate = false;
}

namespace {

// Sprite and Shape each have their own graphics, so both are tried; other display objects give
// null and draw then paints nothing. The pointer is borrowed and is used only while the caller's
// canvas reference exists.
platform::display::Graphics* vectorGraphicsOf(const std::shared_ptr<platform::display::DisplayObject>& d) {
    if (auto s = std::dynamic_pointer_cast<platform::display::Sprite>(d)) return s->graphics().get();
    if (auto s = std::dynamic_pointer_cast<platform::display::Shape>(d)) return s->graphics().get();
    return nullptr;
}

}  // namespace

void BitmapAnimation::draw(const std::shared_ptr<G>& g, double px, double py, double angle, double) {
    if (!g) return;
    // Only the offset is scaled, not the context's own position. With g->x 10, px 5, scaleX 2 and
    // cameraX -100, an actor outside the HUD lands at 10 + 10 - 100 = -80, while anything else
    // lands at 20.
    double dx = g->scaleX * px, dy = g->scaleY * py;
    g->rect = platform::geom::Rectangle(0, 0, bitmapData->width(), bitmapData->height());
    bool onHud = g->actor && rt::getField(g->actor, "isHUD").toFlag();
    if (g->drawActor && !onHud)
        g->point = platform::geom::Point(g->x + dx + Engine::cameraX, g->y + dy + Engine::cameraY);
    else
        g->point = platform::geom::Point(g->x + dx, g->y + dy);
    // The frame bitmap becomes a sheet with a single tile, which is why the tile index in the data
    // is 0.
    auto tiles = std::make_shared<Tilesheet>(bitmapData);
    tiles->addTileRect(g->rect, g->point2);
    g->data.assign({g->point.x, g->point.y, 0});
    // The values must match the flags: x, y and tile, then the angle only if TILE_ROTATION is set,
    // then alpha. That makes four values without rotation and five with it; a mismatch would make
    // drawTiles misread the list. The opacity used is g->alpha.
    if (angle != 0) g->data.push_back(angle);
    g->data.push_back(g->alpha);
    int flags = angle != 0 ? Tilesheet::TILE_ROTATION | Tilesheet::TILE_ALPHA : Tilesheet::TILE_ALPHA;
    if (auto target = vectorGraphicsOf(g->canvas)) tiles->drawTiles(*target, g->data, fonts::BitmapFont::antialias(), flags);
}

std::shared_ptr<platform::display::DisplayObject> BitmapAnimation::display() {
    return sharedDisplay();
}

void BitmapAnimation::describe(rt::ClassBuilder<BitmapAnimation>& c) {
    using A = BitmapAnimation;
    c.name("com.brevant.graphics.BitmapAnimation")
        .base<AbstractAnimation>()
        .factory([](const rt::Args& a) {
            // Missing arguments become null values, so a script may leave out trailing ones.
            auto at = [&](size_t i) { return i < a.size() ? a[i] : rt::Dynamic(); };
            return create(at(0).objectAs<platform::media::BitmapData>(), at(1).toInt(), at(2).toInt(), at(3).toInt(),
                          at(4).array(), at(5).toFlag(), at(6).objectAs<models::actor::Animation>());
        })
        .field("model", &A::model)
        .field("frameIndex", &A::frameIndex)
        .field("looping", &A::looping)
        .field("timer", &A::timer)
        .field("sheet", &A::sheet)
        .field("durations", &A::durations)
        .field("individualDurations", &A::individualDurations)
        .field("numFrames", &A::numFrames)
        .field("across", &A::across)
        .field("down", &A::down)
        .field("frameWidth", &A::frameWidth)
        .field("frameHeight", &A::frameHeight)
        .field("region", &A::region)
        .field("pt", &A::pt)
        .field("finished", &A::finished)
        .field("needsUpdate", &A::needsUpdate);
    describeMethods(c);
}

}  // namespace com::brevant::graphics
