/*
 * Shows an animation by painting one tile of a sheet at a time into the sprite's own vector
 * graphics. The inherited frame state picks the tile, with frame n being tile n. updateBitmap
 * repaints the sprite and clears needsUpdate, while draw puts the same frame on another canvas and
 * leaves the sprite alone. Both fill the shared data list, but with different layouts, so each
 * rewrites the values it passes on.
 */
#include "com/brevant/graphics/SheetAnimation.h"
#include "com/brevant/graphics/DisplayField.h"

#include "com/brevant/Engine.h"
#include "com/brevant/graphics/G.h"
#include "com/brevant/graphics/fonts/BitmapFont.h"
#include "com/brevant/models/actor/Animation.h"
#include "com/brevant/models/scene/layers/MakeDisplayed.h"
#include "platform/media/BitmapData.h"
#include "runtime/ClassBuilder.h"

namespace com::brevant::graphics {

using platform::display::Tilesheet;

// An empty vector gives an empty list, which the constructor turns into an animation of 0 frames.
rt::Ref<rt::Array> SheetAnimation::durationList(const std::vector<int>& durations) {
    auto list = rt::Array::make();
    for (int d : durations) list->push(d);
    return list;
}

std::shared_ptr<SheetAnimation> SheetAnimation::create(platform::display::TilesheetPtr tilesheet,
                                                       rt::Ref<rt::Array> durations, int frameWidth, int frameHeight,
                                                       bool looping, std::shared_ptr<models::actor::Animation> model) {
    return models::scene::layers::makeDisplayed<SheetAnimation>(std::move(tilesheet), std::move(durations), frameWidth,
                                                                frameHeight, looping, std::move(model));
}

// The number of frames is the length of the duration list, or 0 without a list. durations_ is
// copied into the base, not moved: the same call also reads its length, and the order in which
// arguments are evaluated is not fixed.
SheetAnimation::SheetAnimation(platform::display::TilesheetPtr tilesheet_, rt::Ref<rt::Array> durations_,
                               int frameWidth_, int frameHeight_, bool looping_,
                               std::shared_ptr<models::actor::Animation> model_)
    : FramedAnimation(durations_, durations_ ? durations_->length() : 0, looping_, std::move(model_)),
      frameWidth(frameWidth_),
      frameHeight(frameHeight_),
      tilesheet(std::move(tilesheet_)) {
    // Centred on the parent's origin.
    x = -frameWidth * 0.5 * Engine::SCALE;
    // Half the frame height in scaled pixels: a frame 48 high at scale 2 gives y = -48.
    y = -frameHeight * 0.5 * Engine::SCALE;
    // The layout is x, y, tile, red, green, blue; colour factors of 1 leave the tile unchanged.
    data = {0, 0, 0, 1, 1, 1};
    // Paints frame 0 at once, so the sprite is not blank before the first update.
    updateBitmap();
    needsUpdate = false;
}

// Position 0, 0 is the sprite's own origin; the constructor's x and y do the centring.
void SheetAnimation::updateBitmap() {
    // The list is reachable by name and may have been shortened, so it is grown again before the
    // fixed positions are written.
    data.resize(std::max<size_t>(data.size(), 6));
    data[0] = 0;
    data[1] = 0;
    data[2] = frameIndex;
    // Announces the three colour values that follow the tile number, so it is needed even when
    // they are all 1.
    int flags = Tilesheet::TILE_RGB;
    // Tint and blend mode exclude each other: while tint is on, blendName is not looked at. A name
    // other than the three tested draws normally.
    if (tint) {
        data[3] = redValue;
        data[4] = greenValue;
        data[5] = blueValue;
    } else {
        data[3] = data[4] = data[5] = 1;
        if (blendName == "ADD") flags |= Tilesheet::TILE_BLEND_ADD;
        else if (blendName == "MULTIPLY") flags |= Tilesheet::TILE_BLEND_MULTIPLY;
        else if (blendName == "SCREEN") flags |= Tilesheet::TILE_BLEND_SCREEN;
    }
    // Without this, each new frame would be painted over the earlier ones. It also means that a
    // frame without a tile leaves the sprite empty.
    graphics()->clear();
    // A frame the sheet lacks draws nothing rather than failing the whole pass.
    if (tilesheet && tilesheet->hasTile(frameIndex))
        tilesheet->drawTiles(*graphics(), std::vector<double>(data.begin(), data.begin() + 6),
                             fonts::BitmapFont::antialias(), flags);
    needsUpdate = false;
}

// Here positions 3 and 4 hold rotation and alpha rather than red and green; tint and blend mode
// play no part. The list is filled even when the checks below stop the drawing.
void SheetAnimation::draw(const std::shared_ptr<G>& g, double px, double py, double angle, double alpha) {
    data.resize(std::max<size_t>(data.size(), 6));
    data[0] = px;
    data[1] = py;
    data[2] = frameIndex;
    data[3] = angle;
    data[4] = alpha;
    if (!g || !g->graphics || !tilesheet || !tilesheet->hasTile(frameIndex)) return;
    // Exactly five values go out, matching the two flags; a sixth would be read as the start of
    // another tile.
    tilesheet->drawTiles(*g->graphics, std::vector<double>(data.begin(), data.begin() + 5),
                         fonts::BitmapFont::antialias(), Tilesheet::TILE_ROTATION | Tilesheet::TILE_ALPHA);
}

// Cuts the current frame out of the sheet by its column and row. With cells of 32 by 32 and
// framesAcross 4, frame 5 is column 1, row 1, so the copy starts at (32, 32).
std::shared_ptr<platform::media::BitmapData> SheetAnimation::getCurrentImage() {
    int w = rt::intPart(width()), h = rt::intPart(height());
    // Starts fully transparent, and is returned that way when there is no sheet image or the size
    // is not positive.
    auto out = platform::media::BitmapData::create(std::max(w, 0), std::max(h, 0), true, 0x00FFFFFF);
    auto source = getBitmap();
    if (!source || w <= 0 || h <= 0) return out;
    // framesAcross can be set by name; a value below 1 would otherwise lead to a division by zero.
    int across = std::max(framesAcross, 1);
    platform::geom::Rectangle r(double(w) * (frameIndex % across), double(h) * (frameIndex / across), w, h);
    out->copyPixels(*source, r, platform::geom::Point(0, 0));
    return out;
}

// Returns the image of the whole sheet, not of the current frame.
std::shared_ptr<platform::media::BitmapData> SheetAnimation::getBitmap() {
    return tilesheet ? tilesheet->image() : nullptr;
}

std::shared_ptr<platform::display::DisplayObject> SheetAnimation::display() {
    return sharedDisplay();
}

// The inherited frame fields are listed by hand, while the methods common to both animation kinds
// come from describeMethods. A new shared field is therefore not reachable by name until it gets a
// line here.
void SheetAnimation::describe(rt::ClassBuilder<SheetAnimation>& c) {
    using A = SheetAnimation;
    c.name("com.brevant.graphics.SheetAnimation")
        .base<AbstractAnimation>()
        .field("tint", &A::tint)
        .field("redValue", &A::redValue)
        .field("greenValue", &A::greenValue)
        .field("blueValue", &A::blueValue)
        .field("blendName", &A::blendName)
        .field("frameIndex", &A::frameIndex)
        .field("looping", &A::looping)
        .field("timer", &A::timer)
        .field("finished", &A::finished)
        .field("needsUpdate", &A::needsUpdate)
        .field("framesAcross", &A::framesAcross)
        .field("frameWidth", &A::frameWidth)
        .field("frameHeight", &A::frameHeight);
    displayField(c, "tilesheet", &A::tilesheet);
    c.field("durations", &A::durations)
        .field("individualDurations", &A::individualDurations)
        .field("numFrames", &A::numFrames)
        .field("data", &A::data)
        .field("model", &A::model);
    describeMethods(c).method("getBitmap", &A::getBitmap);
}

}  // namespace com::brevant::graphics
