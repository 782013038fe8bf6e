#pragma once

#include <cstdint>

#include "com/brevant/models/Background.h"
#include "com/brevant/models/Resource.h"

namespace platform::display {
class Graphics;
}

namespace com::brevant::models::background {

// A plain colour filling the view, or nothing at all. "No background" is a flag
// of its own: the value TRANSPARENT is also the colour (255, 255, 254).
class ColorBackground : public Resource, public Background {
public:
    static void describe(rt::ClassBuilder<ColorBackground>& c);

    static constexpr std::int32_t WHITE = -1;
    static constexpr std::int32_t TRANSPARENT = -2;

    explicit ColorBackground(std::int32_t bgColor, bool transparent = false);
    // The background of a colour record with a missing component.
    static std::shared_ptr<ColorBackground> none();

    void update() override {}
    void draw(platform::display::Graphics& g, int cameraX, int cameraY, int w, int h) override;

    std::int32_t bgColor = 0;
    bool transparent = false;
};

}  // namespace com::brevant::models::background
