#pragma once

#include "com/brevant/models/background/ImageBackground.h"

namespace com::brevant::models::background {

// An image background that also scrolls by itself at a fixed velocity.
class ScrollingBackground : public ImageBackground {
public:
    static void describe(rt::ClassBuilder<ScrollingBackground>& c);

    ScrollingBackground(int ID, int atlasID, std::string name, std::vector<int> durations, double parallaxX,
                        double parallaxY, bool repeats, double xVelocity, double yVelocity);

    double xVelocity = 0;
    double yVelocity = 0;
};

}  // namespace com::brevant::models::background
