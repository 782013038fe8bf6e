#pragma once

#include <memory>

#include "com/brevant/graphics/transitions/Transition.h"
#include "platform/geom/Rectangle.h"

namespace platform::display {
class Graphics;
}

namespace com::brevant::graphics::transitions {

// Redraws the live scene as square blocks of one sampled colour each, the
// grid centred on the screen; the block size is tweened.
class PixelizeTransition : public Transition {
public:
    static void describe(rt::ClassBuilder<PixelizeTransition>& c);

    PixelizeTransition(double duration, int beginPixelSize, int endPixelSize);

    void start() override;
    void draw(const rt::Dynamic&) override;
    void cleanup() override;

    int pixelSize = 1;
    int beginPixelSize = 1;
    int endPixelSize = 1;
    std::shared_ptr<platform::display::Shape> rect;
    std::shared_ptr<platform::display::Graphics> graphics;
    std::shared_ptr<platform::media::BitmapData> srcImg;
    int c = 0;
    int r = 0;
    int xOverflow = 0;
    int yOverflow = 0;
    platform::geom::Rectangle pixelRect;
    int halfSize = 0;
};

}  // namespace com::brevant::graphics::transitions
