#pragma once

#include <memory>

#include "com/brevant/graphics/transitions/Transition.h"

namespace platform::display {
class Graphics;
}

namespace com::brevant::graphics::transitions {

// A centred window onto the live scene in a screen covered by a colour:
// growing from nothing (in) or shrinking to nothing (out).
class RectangleTransition : public Transition {
public:
    static void describe(rt::ClassBuilder<RectangleTransition>& c);

    RectangleTransition(const rt::Dynamic& direction, double duration, int color);

    void start() override;
    void draw(const rt::Dynamic&) override;
    void cleanup() override;

    std::shared_ptr<platform::media::BitmapData> rectangleImg;
    std::shared_ptr<platform::display::Graphics> graphics;
    int color = 0;
    int width = 0;
    int height = 0;
    int beginWidth = 0;
    int endWidth = 0;
    int beginHeight = 0;
    int endHeight = 0;
    std::shared_ptr<platform::display::Shape> rect;
};

}  // namespace com::brevant::graphics::transitions
