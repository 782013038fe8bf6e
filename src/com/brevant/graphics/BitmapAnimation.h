#pragma once

#include <memory>

#include "com/brevant/graphics/AbstractAnimation.h"
#include "platform/display/Bitmap.h"
#include "platform/geom/Point.h"
#include "platform/geom/Rectangle.h"
#include "runtime/Array.h"
#include "runtime/Object.h"

namespace com::brevant::models::actor {
class Animation;
}

namespace com::brevant::graphics {

// An animation that copies the current frame out of a sheet image (frames in
// rows of `across`) into its own one-frame picture. Timing and frame control
// are those of SheetAnimation.
class BitmapAnimation : public rt::Object, public platform::display::Bitmap, public AbstractAnimation {
public:
    static void describe(rt::ClassBuilder<BitmapAnimation>& c);

    static std::shared_ptr<BitmapAnimation> create(std::shared_ptr<platform::media::BitmapData> sheet, int numFrames,
                                                   int across, int down, rt::Ref<rt::Array> durations, bool looping,
                                                   std::shared_ptr<models::actor::Animation> model);

    BitmapAnimation(std::shared_ptr<platform::media::BitmapData> sheet, int numFrames, int across, int down,
                    rt::Ref<rt::Array> durations, bool looping, std::shared_ptr<models::actor::Animation> model);

    void update(double elapsed) override;
    int getCurrentFrame() override { return frameIndex; }
    int getNumFrames() override { return numFrames; }
    void setFrame(int frame) override;
    bool isFinished() override { return finished; }
    bool needsBitmapUpdate() override { return needsUpdate; }
    void reset() override;
    void updateBitmap() override;
    void draw(const std::shared_ptr<G>& g, double x, double y, double angle, double alpha) override;
    rt::Ref<rt::Array> getFrameDurations() override { return durations; }
    void setFrameDurations(int duration) override;
    void setFrameDuration(int frame, int duration) override;
    // The live one-frame picture, the same object on every call.
    std::shared_ptr<platform::media::BitmapData> getCurrentImage() override { return bitmapData; }
    std::shared_ptr<platform::display::DisplayObject> display() override;

    std::shared_ptr<models::actor::Animation> model;
    int frameIndex = 0;
    bool looping = false;
    double timer = 0;
    std::shared_ptr<platform::media::BitmapData> sheet;
    rt::Ref<rt::Array> durations;
    bool individualDurations = false;
    int numFrames = 0;
    int across = 1;
    int down = 1;
    int frameWidth = 0;
    int frameHeight = 0;
    platform::geom::Rectangle region;
    platform::geom::Point pt;
    bool finished = false;
    bool needsUpdate = false;
};

}  // namespace com::brevant::graphics
