/*
 * Loads the frames of an image background and, if it repeats, tiles each into a bitmap that covers
 * the screen. The member img doubles as a work slot: loadGraphics puts a frame there, drawRepeated
 * may replace it with a tiled one, and the result goes into frames. Unloading swaps in a tiny
 * placeholder and removes the assets under the same keys.
 */
#include "com/brevant/models/background/ImageBackground.h"

#include <algorithm>

#include "com/brevant/Engine.h"
#include "platform/media/BitmapData.h"
#include "com/brevant/models/actor/ByNameValues.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Convert.h"
#include "runtime/Trace.h"

namespace com::brevant::models::background {

ImageBackground::ImageBackground(int ID_, int atlasID_, std::string name_, std::vector<int> durations_,
                                 double parallaxX_, double parallaxY_, bool repeats_)
    : Resource(ID_, std::move(name_), atlasID_), durations(std::move(durations_)), parallaxX(parallaxX_),
      parallaxY(parallaxY_), repeats(repeats_) {
    // During construction this runs ImageBackground's own loadGraphics, even for a derived object.
    // It relies on durations and repeats having been set in the initializer list.
    if (isAtlasActive()) loadGraphics();
    repeated = false;
}

std::string ImageBackground::frameKey(int frame) const {
    // ID 12, frame 0 gives "12-0.png". Loading and removal must agree on this key.
    return std::to_string(ID) + "-" + std::to_string(frame) + ".png";
}

void ImageBackground::loadGraphics() {
    // Without durations there is still one frame to load.
    const int n = std::max(1, static_cast<int>(durations.size()));
    const int sw = rt::intPart(Engine::screenWidth * Engine::SCALE);
    const int sh = rt::intPart(Engine::screenHeight * Engine::SCALE);
    frames.clear();
    for (int i = 0; i < n; ++i) {
        Image loaded = getGraphicAsset(frameKey(i), imageFolder() + "background-" + std::to_string(ID) + "-" +
                                                        std::to_string(i) + ".png");
        // A missing frame of a repeating background stays missing; the others still tile.
        if (repeats && loaded) {
            img = loaded;
            drawRepeated(nullptr, sw, sh);
            loaded = img;
        }
        frames.push_back(loaded);
    }
    // The loop leaves the last tiled frame in img, so the first one is put back.
    img = frames.empty() ? nullptr : frames.front();
}

void ImageBackground::unloadGraphics() {
    // One 1 x 1 bitmap stands in for img and is shared by the frame entries, one per duration.
    img = platform::media::BitmapData::create(1, 1);
    currFrame = 0;
    repeated = false;
    frames.assign(durations.size(), img);
    // Same count as in loadGraphics, so the single asset of a background without durations is
    // removed too.
    const int n = std::max(1, static_cast<int>(durations.size()));
    for (int i = 0; i < n; ++i) removeGraphicAsset(frameKey(i));
}

void ImageBackground::drawRepeated(const rt::Ref<rt::Object>&, int width, int height) {
    if (!img) return;
    const int iw = img->width(), ih = img->height();
    // An image that covers the area both ways is kept without a copy.
    if (iw >= width && ih >= height) {
        repeated = true;
        return;
    }
    // The remainders and divisions below need sizes of at least 1.
    if (iw < 1 || ih < 1) {
        rt::traceHere("Background " + sID + " has an image of " + std::to_string(iw) + " x " + std::to_string(ih) +
                      " pixels; it is not repeated");
        return;
    }
    // Rounds up to whole tiles: width 640 with a 200 pixel image becomes 640 + 200 - 40 = 800. An
    // exact multiple gains one more tile, so 600 also becomes 800.
    if (width > iw) width += iw - (width % iw);
    if (height > ih) height += ih - (height % ih);
    // If the image is already larger in one direction, its full size is kept there.
    auto tiled = platform::media::BitmapData::create(std::max(width, iw), std::max(height, ih));
    const platform::geom::Rectangle whole(0, 0, iw, ih);
    for (int r = 0; r <= height / ih; ++r)
        for (int c = 0; c <= width / iw; ++c) tiled->copyPixels(*img, whole, {double(c * iw), double(r * ih)});
    img = tiled;
    repeated = true;
}

void ImageBackground::describe(rt::ClassBuilder<ImageBackground>& c) {
    c.name("com.brevant.models.background.ImageBackground")
        .base<Resource>()
        .field("currFrame", &ImageBackground::currFrame)
        .field("currTime", &ImageBackground::currTime)
        .field("img", &ImageBackground::img)
        .field("frames", &ImageBackground::frames)
        .field("durations", &ImageBackground::durations)
        .field("parallaxX", &ImageBackground::parallaxX)
        .field("parallaxY", &ImageBackground::parallaxY)
        .field("repeats", &ImageBackground::repeats)
        .field("repeated", &ImageBackground::repeated)
        .method("loadGraphics", &ImageBackground::loadGraphics)
        .method("unloadGraphics", &ImageBackground::unloadGraphics)
        .method("update", &ImageBackground::update)
        .method("drawRepeated", &ImageBackground::drawRepeated);
    actor::backgroundDraw(c);
}

}  // namespace com::brevant::models::background
