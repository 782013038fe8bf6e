#pragma once

#include <memory>

#include "com/brevant/models/scene/layers/RegularLayer.h"

namespace com::brevant::models::scene {

class TileLayer;

// An interactive scene layer: its tiles, the containers below, with and above
// its actors, and the two overlays that receive custom drawing.
class Layer : public layers::RegularLayer {
public:
    static void describe(rt::ClassBuilder<Layer>& c);

    using SpritePtr = std::shared_ptr<platform::display::Sprite>;

    static std::shared_ptr<Layer> create(int ID, std::string name, int order, double scrollFactorX,
                                         double scrollFactorY, double opacity, std::string blendMode,
                                         std::shared_ptr<TileLayer> tileLayer);
    Layer(int ID, std::string name, int order, double scrollFactorX, double scrollFactorY, double opacity,
          std::string blendMode, std::shared_ptr<TileLayer> tileLayer);

    void updatePosition(double x, double y, double elapsedTime) override;
    // Upper-case name of a blend mode for the tiles; "null" for an unknown one.
    static std::string blendNameOf(const std::string& blendMode);

    std::shared_ptr<TileLayer> tiles;
    SpritePtr underActors;
    SpritePtr overActors;
    SpritePtr actorContainer;
    SpritePtr overlay;
    SpritePtr bitmapOverlay;
    int color = 0;
    bool drawnOn = false;
    bool cameraMoved = true;
    int cameraOldX = 1;
    int cameraOldY = 1;
};

}  // namespace com::brevant::models::scene
