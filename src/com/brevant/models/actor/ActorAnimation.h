/*
 * Declares a player that keeps one actor's place in an animation and redraws its node when the
 * frame changes. Timing comes from the model while looping, or from the player's own timer and
 * durations.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/display/Sprite.h"
#include "platform/display/Tilesheet.h"
#include "runtime/Object.h"

namespace platform::media {
class BitmapData;
}

namespace com::brevant::models::actor {

class Animation;

// One animation of an actor: the frames of a tile sheet shown one at a time
// on a display node centred on the actor.
class ActorAnimation : public rt::Object {
public:
    static void describe(rt::ClassBuilder<ActorAnimation>& c);

    ActorAnimation(platform::display::TilesheetPtr sheet, std::vector<int> durations, int frameWidth, int frameHeight,
                   bool looping, std::shared_ptr<Animation> model);

    std::shared_ptr<platform::display::Sprite> view;
    platform::display::TilesheetPtr tilesheet;
    // Time per frame, by frame index; the list may be shorter than the sheet.
    std::vector<int> durations;
    // Source of the shared clock; when null, the animation keeps its own time even if looping.
    std::shared_ptr<Animation> model;
    bool looping = true;
    bool tint = false;
    double redValue = 1, greenValue = 1, blueValue = 1;
    std::string blendName = "NORMAL";
    int frameIndex = 0;
    int framesAcross = 1;
    int frameWidth = 0;
    int frameHeight = 0;
    int numFrames = 0;
    // Time spent in the current frame, not since the start.
    double timer = 0;
    bool finished = false;
    // Starts true so that the first frame counts as undrawn; a successful updateBitmap clears it.
    bool needsUpdate = true;
    std::vector<double> data;

    void update(double elapsed);
    int getCurrentFrame() const { return frameIndex; }
    int getNumFrames() const { return numFrames; }
    void setFrame(int frame);
    bool isFinished() const { return finished; }
    void reset();
    bool needsBitmapUpdate() const { return needsUpdate; }
    void updateBitmap();
    // A copy of the current frame's pixels.
    std::shared_ptr<platform::media::BitmapData> getCurrentImage() const;
    // Unscaled frame size, whereas the view's offset is multiplied by Engine::SCALE.
    double width() const { return frameWidth; }
    double height() const { return frameHeight; }
    void setVisible(bool v) { view->visible = v; }
};

}  // namespace com::brevant::models::actor
