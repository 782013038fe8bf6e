#pragma once

#include "runtime/Object.h"

#include <memory>
#include <string>

#include "platform/display/Sprite.h"

namespace com::brevant::models::scene::layers {

// The base of every scene layer: identity, drawing order, scroll (parallax)
// factors. On its own it is the blank default layer of a scene without tiles.
class RegularLayer : public platform::display::Sprite {
public:
    static void describe(rt::ClassBuilder<RegularLayer>& c);

    static std::shared_ptr<RegularLayer> create(int ID, std::string layerName, int order, double scrollFactorX,
                                                double scrollFactorY, double opacity, std::string blendMode);
    // The opacity becomes the container's alpha; the blend mode is kept as written.
    RegularLayer(int ID, std::string layerName, int order, double scrollFactorX, double scrollFactorY, double opacity,
                 std::string blendMode);

    // Follows the camera offset once per fixed step; a plain layer stays put.
    virtual void updatePosition(double x, double y, double elapsedTime);

    int ID = 0;
    std::string layerName;
    int order = 0;
    double scrollFactorX = 1;
    double scrollFactorY = 1;
    double opacity = 0;
    // The blend mode's name as the scene record gives it.
    std::string blendMode;
};

}  // namespace com::brevant::models::scene::layers
