#pragma once

#include <memory>
#include <vector>

#include "com/brevant/graphics/transitions/Transition.h"
#include "platform/geom/Point.h"

namespace platform::display {
class Graphics;
}

namespace com::brevant::graphics::transitions {

// One circle per cell of a grid laid over the screen, each at a random spot
// in its cell, all growing together: in shows the scene through them in a
// coloured screen, out paints them in the colour over the scene.
class BubblesTransition : public Transition {
public:
    static void describe(rt::ClassBuilder<BubblesTransition>& c);

    BubblesTransition(const rt::Dynamic& direction, double duration, int numBubbles = 50,
                      int color = static_cast<int>(0xFF000000u));

    void start() override;
    void draw(const rt::Dynamic&) override;
    void cleanup() override;

    int color = 0;
    int numBubbles = 50;
    // Pixels of screen a bubble covers at the least.
    static constexpr double MIN_BUBBLE_AREA = 16;
    double radius = 0;
    double beginRadius = 0;
    double endRadius = 0;
    std::shared_ptr<platform::display::Shape> rect;
    std::shared_ptr<platform::display::Graphics> graphics;
    std::shared_ptr<platform::media::BitmapData> drawBitmap;
    std::vector<platform::geom::Point> bubblePositions;
    // Declared and reachable by name; nothing sets it.
    rt::Dynamic bubbleRect;
    int screenWidth = 0;
    int screenHeight = 0;
};

}  // namespace com::brevant::graphics::transitions
