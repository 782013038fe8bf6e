#pragma once

#include <cstdint>

#include "com/brevant/models/Background.h"
#include "com/brevant/models/Resource.h"

namespace platform::display {
class Graphics;
}

namespace com::brevant::models::background {

// A vertical gradient from the top colour to the bottom colour.
class GradientBackground : public Resource, public Background {
public:
    static void describe(rt::ClassBuilder<GradientBackground>& c);

    GradientBackground(std::int32_t topColor, std::int32_t bottomColor);

    void update() override {}
    void draw(platform::display::Graphics& g, int cameraX, int cameraY, int w, int h) override;

    std::int32_t topColor = 0;
    std::int32_t bottomColor = 0;
};

}  // namespace com::brevant::models::background
