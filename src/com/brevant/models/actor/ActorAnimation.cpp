/*
 * Shows an actor's animation by drawing the current tile of a sheet into a display node. A looping
 * animation with a model copies its frame and timer from the model's shared clock, so views of one
 * model stay in step; otherwise update runs a timer of its own. Both paths set needsUpdate when
 * the frame changes, and updateBitmap redraws and clears that flag.
 */
#include "com/brevant/models/actor/ActorAnimation.h"

#include "com/brevant/Engine.h"
#include "com/brevant/models/actor/Animation.h"
#include "platform/media/BitmapData.h"
#include "runtime/ClassBuilder.h"

namespace com::brevant::models::actor {

ActorAnimation::ActorAnimation(platform::display::TilesheetPtr sheet, std::vector<int> durations_, int frameWidth_,
                               int frameHeight_, bool looping_, std::shared_ptr<Animation> model_)
    : view(std::make_shared<platform::display::Sprite>()),
      tilesheet(std::move(sheet)),
      durations(std::move(durations_)),
      model(std::move(model_)),
      looping(looping_),
      frameWidth(frameWidth_),
      frameHeight(frameHeight_) {
    // Without a sheet there are zero frames, so setFrame refuses each index and updateBitmap draws
    // nothing.
    numFrames = tilesheet ? tilesheet->numTiles() : 0;
    // Centred on the actor: the frame's middle lies on the actor's origin.
    view->x = -frameWidth * 0.5 * Engine::SCALE;
    // At a SCALE of 2, a frame 32 high gives -32, half of its scaled height of 64.
    view->y = -frameHeight * 0.5 * Engine::SCALE;
    // Draws frame 0 now, so the node has content before the first update.
    updateBitmap();
}

void ActorAnimation::update(double elapsed) {
    if (model && looping) {
        int shared = model->sharedFrameIndex;
        timer = model->sharedTimer;
        // A shared index outside this sheet's frames is ignored and the current frame stays.
        if (shared != frameIndex && shared >= 0 && shared < numFrames) {
            frameIndex = shared;
            needsUpdate = true;
        }
        // Tested outside the branch above because needsUpdate can also be set by name, for example
        // after a tint change.
        if (needsUpdate) updateBitmap();
        return;
    }
    if (numFrames <= 0 || finished) return;
    timer += elapsed;
    // A frame with no listed duration counts as 0, so the next call with positive elapsed time
    // leaves it.
    double d = frameIndex < static_cast<int>(durations.size()) ? durations[static_cast<size_t>(frameIndex)] : 0;
    // With a duration of 100, a timer of 90 plus 20 elapsed gives 110: the frame advances and 10
    // carries over. One call moves at most one frame.
    if (timer > d) {
        timer -= d;
        if (frameIndex + 1 < numFrames) {
            ++frameIndex;
            needsUpdate = true;
        } else if (looping) {
            frameIndex = 0;
            needsUpdate = true;
        } else {
            // The last frame stays on view, and the own clock stands still until reset.
            finished = true;
        }
    }
    if (needsUpdate) updateBitmap();
}

// Restarts the frame's time. While the shared clock is followed, the next update puts its frame
// back.
void ActorAnimation::setFrame(int frame) {
    if (frame < 0 || frame >= numFrames) return;
    frameIndex = frame;
    timer = 0;
    needsUpdate = true;
    updateBitmap();
}

void ActorAnimation::reset() {
    timer = 0;
    frameIndex = 0;
    finished = false;
    needsUpdate = true;
    updateBitmap();
}

void ActorAnimation::updateBitmap() {
    if (!tilesheet || numFrames <= 0) return;
    double r = tint ? redValue : 1, g = tint ? greenValue : 1, b = tint ? blueValue : 1;
    // The order is x, y, tile index, then the three colour factors that TILE_RGB calls for;
    // untinted frame 3 gives 0, 0, 3, 1, 1, 1.
    data = {0, 0, static_cast<double>(frameIndex), r, g, b};
    int flags = platform::display::Tilesheet::TILE_RGB;
    // Tint takes precedence over blending, and an unlisted blend name draws normally.
    if (!tint) {
        if (blendName == "ADD") flags |= platform::display::Tilesheet::TILE_BLEND_ADD;
        else if (blendName == "MULTIPLY") flags |= platform::display::Tilesheet::TILE_BLEND_MULTIPLY;
        else if (blendName == "SCREEN") flags |= platform::display::Tilesheet::TILE_BLEND_SCREEN;
    }
    // Without this the new tile would be drawn over the earlier ones.
    view->graphics()->clear();
    bool smooth = Engine::projectSetting("antialias").toFlag();
    view->graphics()->drawTiles(tilesheet, data, smooth, flags);
    needsUpdate = false;
}

// The pixels come straight from the sheet, so tint and blend are not in them; null when there is
// no image or tile.
std::shared_ptr<platform::media::BitmapData> ActorAnimation::getCurrentImage() const {
    if (!tilesheet || !tilesheet->image() || !tilesheet->hasTile(frameIndex)) return nullptr;
    const auto& r = tilesheet->getTileRect(frameIndex);
    auto out = platform::media::BitmapData::create(static_cast<int>(r.width), static_cast<int>(r.height), true, 0);
    out->copyPixels(*tilesheet->image(), r, platform::geom::Point(0, 0));
    return out;
}

void ActorAnimation::describe(rt::ClassBuilder<ActorAnimation>& c) {
    using A = ActorAnimation;
    c.name("com.brevant.models.actor.ActorAnimation")
        .field("tint", &A::tint)
        .field("redValue", &A::redValue)
        .field("greenValue", &A::greenValue)
        .field("blueValue", &A::blueValue)
        .field("blendName", &A::blendName)
        .field("frameIndex", &A::frameIndex)
        .field("framesAcross", &A::framesAcross)
        .field("frameWidth", &A::frameWidth)
        .field("frameHeight", &A::frameHeight)
        .field("numFrames", &A::numFrames)
        .field("needsUpdate", &A::needsUpdate)
        .method("update", &A::update)
        .method("getCurrentFrame", &A::getCurrentFrame)
        .method("getNumFrames", &A::getNumFrames)
        .method("setFrame", &A::setFrame)
        .method("isFinished", &A::isFinished)
        .method("reset", &A::reset)
        .method("needsBitmapUpdate", &A::needsBitmapUpdate)
        .method("updateBitmap", &A::updateBitmap)
        .method("getCurrentImage", &A::getCurrentImage);
}

}  // namespace com::brevant::models::actor
