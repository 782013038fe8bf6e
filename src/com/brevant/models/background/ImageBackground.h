#pragma once

#include <memory>
#include <vector>

#include "com/brevant/models/Background.h"
#include "com/brevant/models/Resource.h"

namespace platform::display {
class Graphics;
}

namespace com::brevant::models::background {

// An image (or an animated series of images) behind the scene, with parallax
// factors and an option to repeat it over the screen.
class ImageBackground : public Resource, public Background {
public:
    static void describe(rt::ClassBuilder<ImageBackground>& c);

    using Image = std::shared_ptr<platform::media::BitmapData>;

    ImageBackground(int ID, int atlasID, std::string name, std::vector<int> durations, double parallaxX,
                    double parallaxY, bool repeats);

    void loadGraphics() override;
    void unloadGraphics() override;
    void update() override {}
    void draw(platform::display::Graphics&, int, int, int, int) override {}
    // Tiles img until it covers width x height pixels. The layer is not used.
    virtual void drawRepeated(const rt::Ref<rt::Object>& layer, int width, int height);

    std::string frameKey(int frame) const;

    int currFrame = 0;
    double currTime = 0;
    Image img;
    std::vector<Image> frames;
    std::vector<int> durations;
    double parallaxX = 0;
    double parallaxY = 0;
    bool repeats = false;
    bool repeated = false;
};

}  // namespace com::brevant::models::background
