#pragma once

#include <memory>

#include "com/brevant/graphics/FramedAnimation.h"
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
class BitmapAnimation : public platform::display::Bitmap, public FramedAnimation {
public:
    static void describe(rt::ClassBuilder<BitmapAnimation>& c);

    static std::shared_ptr<BitmapAnimation> create(std::shared_ptr<platform::media::BitmapData> sheet, int numFrames,
                                                   int across, int down, rt::Ref<rt::Array> durations, bool looping,
                                                   std::shared_ptr<models::actor::Animation> model);

    BitmapAnimation(std::shared_ptr<platform::media::BitmapData> sheet, int numFrames, int across, int down,
                    rt::Ref<rt::Array> durations, bool looping, std::shared_ptr<models::actor::Animation> model);

    void updateBitmap() override;
    void draw(const std::shared_ptr<G>& g, double x, double y, double angle, double alpha) override;
    // The live one-frame picture, the same object on every call.
    std::shared_ptr<platform::media::BitmapData> getCurrentImage() override { return bitmapData; }
    std::shared_ptr<platform::display::DisplayObject> display() override;

    std::shared_ptr<platform::media::BitmapData> sheet;
    int across = 1;
    int down = 1;
    int frameWidth = 0;
    int frameHeight = 0;
    platform::geom::Rectangle region;
    platform::geom::Point pt;
};

}  // namespace com::brevant::graphics
