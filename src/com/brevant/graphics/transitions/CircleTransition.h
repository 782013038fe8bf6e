#pragma once

#include <memory>

#include "com/brevant/graphics/transitions/Transition.h"

namespace com::brevant::graphics::transitions {

// A centred circular window onto the live scene in a screen covered by a
// colour: growing to the corners (in) or shrinking to nothing (out).
class CircleTransition : public Transition {
public:
    static void describe(rt::ClassBuilder<CircleTransition>& c);

    CircleTransition(const rt::Dynamic& direction, double duration, int color = static_cast<int>(0xFF000000u));

    void start() override;
    void draw(const rt::Dynamic&) override;
    void cleanup() override;

    int color = 0;
    int radius = 0;
    int beginRadius = 0;
    int endRadius = 0;
    std::shared_ptr<platform::media::BitmapData> circleImg;
    std::shared_ptr<platform::display::Shape> s;
};

}  // namespace com::brevant::graphics::transitions
