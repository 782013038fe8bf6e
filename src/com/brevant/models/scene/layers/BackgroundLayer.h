#pragma once

#include <memory>

#include "com/brevant/models/scene/layers/RegularLayer.h"

namespace platform::display {
class Bitmap;
class DisplayObject;
}
namespace platform::media {
class BitmapData;
}
namespace com::brevant::models::background {
class ImageBackground;
}

namespace com::brevant::models::scene::layers {

// A scene layer that shows one image background: still or animated, following
// the camera by a parallax factor, repeating, or scrolling by itself.
class BackgroundLayer : public RegularLayer {
public:
    static void describe(rt::ClassBuilder<BackgroundLayer>& c);

    using Image = std::shared_ptr<platform::media::BitmapData>;

    static std::shared_ptr<BackgroundLayer> create(int ID, std::string name, int order, double scrollFactorX,
                                                   double scrollFactorY, double opacity, std::string blendMode,
                                                   int resourceID, bool customScroll);
    BackgroundLayer(int ID, std::string name, int order, double scrollFactorX, double scrollFactorY, double opacity,
                    std::string blendMode, int resourceID, bool customScroll);

    void updatePosition(double x, double y, double elapsedTime) override;
    virtual void load();
    virtual void loadFromImg(const Image& image, bool tiled);
    virtual void setScrollFactor(double x, double y);
    virtual void setScrollSpeed(double x, double y);
    virtual void reload(int resourceID);
    virtual void setImage(const Image& image);
    virtual void updateAnimation(double elapsedTime);
    std::shared_ptr<platform::display::DisplayObject> getBitmap() const { return bgChild; }

    std::shared_ptr<background::ImageBackground> model;
    std::shared_ptr<platform::display::Bitmap> bitmap;
    int resourceID = 0;
    bool customScroll = false;
    bool isAnimated = false;
    int frameCount = 0;
    int currIndex = 0;
    double currTime = 0;
    int cacheIndex = 0;
    double cacheWidth = 0;
    double cacheHeight = 0;
    std::shared_ptr<platform::display::DisplayObject> bgChild;

private:
    // The background under an id, or null (traced) when it is missing or not an image.
    std::shared_ptr<background::ImageBackground> findModel(int id) const;
};

}  // namespace com::brevant::models::scene::layers
