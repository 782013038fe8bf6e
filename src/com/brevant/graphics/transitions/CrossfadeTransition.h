#pragma once

#include <memory>

#include "com/brevant/graphics/transitions/Transition.h"

namespace platform::display {
class DisplayObject;
}
namespace platform::media {
class BitmapData;
}

namespace com::brevant::graphics::transitions {

// Captures a display object in start and fades that picture out over what lies beneath.
class CrossfadeTransition : public Transition {
public:
    using DisplayPtr = std::shared_ptr<platform::display::DisplayObject>;

    static void describe(rt::ClassBuilder<CrossfadeTransition>& c);

    CrossfadeTransition(DisplayPtr oldImg, double duration);

    void start() override;
    // The picture is drawn once, in start.
    void draw(const rt::Dynamic&) override {}
    void cleanup() override;

    DisplayPtr oldImg;
    std::shared_ptr<platform::media::BitmapData> bitmap;
    std::shared_ptr<platform::display::Shape> rect;
};

}  // namespace com::brevant::graphics::transitions
