#pragma once

#include <memory>

#include "com/brevant/graphics/transitions/Transition.h"
#include "platform/geom/Rectangle.h"

namespace platform::display {
class Graphics;
}

namespace com::brevant::graphics::transitions {

// Vertical stripes of a colour, one per equal slot across the screen, that
// narrow until the scene shows (in) or widen until they cover it (out).
class BlindsTransition : public Transition {
public:
    static void describe(rt::ClassBuilder<BlindsTransition>& c);

    // Each blind is a rectangle drawn every frame; one narrower than a pixel of
    // the widest screen shows nothing, so a count past that is refused. A count
    // of 0 or less is taken and draws no blinds.
    static constexpr int MAX_BLINDS = 8192;
    // Refuses a count past MAX_BLINDS, naming member.
    static void checkBlinds(const char* member, int count);

    BlindsTransition(const rt::Dynamic& direction, double duration, int numBlinds, int color);

    void start() override;
    void draw(const rt::Dynamic&) override;
    void cleanup() override;

    int color = 0;
    int numBlinds = 10;
    double blindWidth = 0;
    double beginBlindWidth = 0;
    double endBlindWidth = 0;
    platform::geom::Rectangle blindRect;
    std::shared_ptr<platform::display::Shape> rect;
    std::shared_ptr<platform::display::Graphics> graphics;
};

}  // namespace com::brevant::graphics::transitions
