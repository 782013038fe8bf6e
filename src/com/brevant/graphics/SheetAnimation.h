#pragma once

#include <memory>
#include <string>
#include <vector>

#include "com/brevant/graphics/AbstractAnimation.h"
#include "platform/display/Sprite.h"
#include "platform/display/Tilesheet.h"
#include "runtime/Array.h"
#include "runtime/Object.h"

namespace com::brevant::models::actor {
class Animation;
}

namespace com::brevant::graphics {

// An animation drawn from a tile sheet, one tile a frame, into its own
// vector graphics. Frame n shows for durations[n] milliseconds; a shared
// model, when looping, drives the frame instead of the own clock.
class SheetAnimation : public rt::Object, public platform::display::Sprite, public AbstractAnimation {
public:
    static void describe(rt::ClassBuilder<SheetAnimation>& c);

    // The one way to make one: it is on the display list and reachable by name.
    static std::shared_ptr<SheetAnimation> create(platform::display::TilesheetPtr tilesheet,
                                                  rt::Ref<rt::Array> durations, int frameWidth, int frameHeight,
                                                  bool looping, std::shared_ptr<models::actor::Animation> model);
    // Durations as a plain list are copied into the animation's own list.
    static rt::Ref<rt::Array> durationList(const std::vector<int>& durations);

    SheetAnimation(platform::display::TilesheetPtr tilesheet, rt::Ref<rt::Array> durations, int frameWidth,
                   int frameHeight, bool looping, std::shared_ptr<models::actor::Animation> model);

    void update(double elapsed) override;
    int getCurrentFrame() override { return frameIndex; }
    int getNumFrames() override { return numFrames; }
    // A frame outside the animation shows frame 0; either way it plays again from the frame's start.
    void setFrame(int frame) override;
    bool isFinished() override { return finished; }
    bool needsBitmapUpdate() override { return needsUpdate; }
    void reset() override;
    void updateBitmap() override;
    void draw(const std::shared_ptr<G>& g, double x, double y, double angle, double alpha) override;
    rt::Ref<rt::Array> getFrameDurations() override { return durations; }
    void setFrameDurations(int duration) override;
    void setFrameDuration(int frame, int duration) override;
    std::shared_ptr<platform::media::BitmapData> getCurrentImage() override;
    std::shared_ptr<platform::media::BitmapData> getBitmap();
    std::shared_ptr<platform::display::DisplayObject> display() override;

    bool tint = false;
    double redValue = 0;
    double greenValue = 0;
    double blueValue = 0;
    std::string blendName = "NORMAL";
    int frameIndex = 0;
    bool looping = false;
    double timer = 0;
    bool finished = false;
    bool needsUpdate = false;
    int framesAcross = 1;
    int frameWidth = 0;
    int frameHeight = 0;
    platform::display::TilesheetPtr tilesheet;
    rt::Ref<rt::Array> durations;
    bool individualDurations = false;
    int numFrames = 0;
    std::vector<double> data;
    std::shared_ptr<models::actor::Animation> model;
};

// The frame rule both animation kinds share: one frame a call at most, the
// remainder kept; true when the frame changed.
bool advanceFrame(double elapsed, const rt::Ref<rt::Array>& durations, int numFrames, bool looping, double& timer,
                  int& frameIndex, bool& finished);

}  // namespace com::brevant::graphics
