#pragma once

#include <memory>
#include <string>
#include <vector>

#include "com/brevant/graphics/FramedAnimation.h"
#include "platform/display/Sprite.h"
#include "platform/display/Tilesheet.h"
#include "runtime/Array.h"
#include "runtime/Object.h"

namespace com::brevant::models::actor {
class Animation;
}

namespace com::brevant::graphics {

// An animation drawn from a tile sheet, one tile a frame, into its own
// vector graphics.
class SheetAnimation : public platform::display::Sprite, public FramedAnimation {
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

    void updateBitmap() override;
    void draw(const std::shared_ptr<G>& g, double x, double y, double angle, double alpha) override;
    std::shared_ptr<platform::media::BitmapData> getCurrentImage() override;
    std::shared_ptr<platform::media::BitmapData> getBitmap();
    std::shared_ptr<platform::display::DisplayObject> display() override;

    bool tint = false;
    double redValue = 0;
    double greenValue = 0;
    double blueValue = 0;
    std::string blendName = "NORMAL";
    int framesAcross = 1;
    int frameWidth = 0;
    int frameHeight = 0;
    platform::display::TilesheetPtr tilesheet;
    std::vector<double> data;
};

}  // namespace com::brevant::graphics
