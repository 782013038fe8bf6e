/*
 * Puts one image background on a layer and keeps it moving and animated. The constructor only
 * looks the model up; load then chooses between a plain bitmap and a ScrollingBitmap, and stores
 * the choice in bgChild. The later calls test the type of bgChild: a scroller receives the camera
 * offset and speeds itself, while for a plain bitmap the whole layer is moved. Frame stepping runs
 * at the end of updatePosition and swaps image data inside the existing child, so the child is not
 * rebuilt for each frame.
 */
#include "com/brevant/models/scene/layers/BackgroundLayer.h"

#include <cmath>

#include "com/brevant/Engine.h"
#include "com/brevant/models/background/ImageBackground.h"
#include "com/brevant/models/background/ScrollingBackground.h"
#include "com/brevant/models/scene/ScrollingBitmap.h"
#include "com/brevant/models/scene/layers/MakeDisplayed.h"
#include "platform/display/Bitmap.h"
#include "platform/media/BitmapData.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Convert.h"
#include "runtime/Reflect.h"
#include "runtime/Trace.h"

namespace com::brevant::models::scene::layers {

namespace {

// The project's smoothing setting; on when the settings class does not say.
bool antialias() {
    // Only a missing setting counts as on; a value that is present decides by its own flag.
    rt::Dynamic v = Engine::projectSetting("antialias");
    return v.isNull() || v.toFlag();
}

// Brings screen and scene sizes to the scale at which load compares them with image widths and
// heights.
int screenPixels(int size) { return rt::intPart(size * Engine::SCALE); }

}  // namespace

// Built through makeDisplayed because load calls addChild, and the container must have its
// self-reference bound before it can hand itself to a child.
std::shared_ptr<BackgroundLayer> BackgroundLayer::create(int ID, std::string name, int order, double scrollFactorX,
                                                         double scrollFactorY, double opacity, std::string blendMode,
                                                         int resourceID, bool customScroll) {
    return makeDisplayed<BackgroundLayer>(ID, std::move(name), order, scrollFactorX, scrollFactorY, opacity,
                                          std::move(blendMode), resourceID, customScroll);
}

BackgroundLayer::BackgroundLayer(int ID_, std::string name_, int order_, double scrollFactorX_, double scrollFactorY_,
                                 double opacity_, std::string blendMode_, int resourceID_, bool customScroll_)
    : RegularLayer(ID_, std::move(name_), order_, scrollFactorX_, scrollFactorY_, opacity_, std::move(blendMode_)),
      resourceID(resourceID_), customScroll(customScroll_) {
    // No child is added yet, so the layer stays empty until load runs.
    model = findModel(resourceID);
}

std::shared_ptr<background::ImageBackground> BackgroundLayer::findModel(int id) const {
    // A null resource passes through the cast as null and is not traced here; only a resource of
    // the wrong kind is reported.
    auto resource = Resource::getResource(id);
    auto image = std::dynamic_pointer_cast<background::ImageBackground>(resource);
    // Another kind of resource would end the process elsewhere; here the layer just stays empty.
    if (resource && !image)
        rt::traceHere("Background layer " + std::to_string(ID) + ": resource " + std::to_string(id) +
                      " is not an image background");
    return image;
}

void BackgroundLayer::load() {
    // Returns before any playback field is touched, so isAnimated may still hold the value of an
    // earlier load; updateAnimation therefore checks the model again.
    if (!model || !model->img) {
        rt::traceHere("Warning: Could not load a background. Ignoring...");
        return;
    }
    // Made in every case, but it becomes the visible child only in the last branch below, for a
    // background that neither repeats nor scrolls.
    bitmap = std::make_shared<platform::display::Bitmap>(model->img, platform::display::Bitmap::SNAP_AUTO, true);
    bitmap->smoothing = antialias();
    currTime = 0;
    currIndex = 0;
    frameCount = static_cast<int>(model->frames.size());
    // A single frame needs no timer, so updatePosition skips the animation for it.
    isAnimated = frameCount > 1;
    const int sw = screenPixels(Engine::screenWidth), sh = screenPixels(Engine::screenHeight);
    if (model->repeats && !model->repeated) model->drawRepeated(nullptr, sw, sh);
    double sx = 0, sy = 0;
    // The factors come from the first source that applies: the layer's own when customScroll is
    // set, then the model's parallax when it repeats, and otherwise a fit worked out from the
    // image size.
    if (customScroll) {
        sx = scrollFactorX;
        sy = scrollFactorY;
    } else if (model->repeats) {
        sx = model->parallaxX;
        sy = model->parallaxY;
    } else {
        const double iw = model->img->width(), ih = model->img->height();
        const int scw = screenPixels(Engine::sceneWidth), sch = screenPixels(Engine::sceneHeight);
        // Makes an image larger than the screen but smaller than the scene reach its far edge just
        // as the camera reaches the scene's. With a screen of 640, a scene of 1640 and an image of
        // 1140 the factor is 1 - 500/1000 = 0.5, so 1000 pixels of camera travel move the picture
        // 500, exactly its excess over the screen. The strict bounds also keep the divisor above
        // zero. Outside them the factor stays 0 and the picture stands still on that axis.
        if (iw > sw && iw < scw) sx = 1 - (scw - iw) / (scw - sw);
        if (ih > sh && ih < sch) sy = 1 - (sch - ih) / (sch - sh);
    }
    // Tested before repeats, so a scrolling background that also repeats keeps its velocities and
    // passes its repeat flag on.
    if (auto scrolling = std::dynamic_pointer_cast<background::ScrollingBackground>(model)) {
        bgChild = ScrollingBitmap::create(model->img, scrolling->xVelocity, scrolling->yVelocity, sx, sy, resourceID,
                                          model->repeats);
    } else if (model->repeats) {
        bgChild = ScrollingBitmap::create(model->img, 0, 0, sx, sy, resourceID, true);
    } else {
        cacheWidth = model->img->width();
        cacheHeight = model->img->height();
        // A plain bitmap has no parallax of its own: updatePosition moves the layer by these
        // fields, so the computed factors replace the ones given at construction.
        scrollFactorX = sx;
        scrollFactorY = sy;
        bgChild = bitmap;
    }
    addChild(bgChild);
}

void BackgroundLayer::loadFromImg(const Image& image, bool tiled) {
    // Wraps a bare image in a stand-alone model with zero velocity and one frame. Being a
    // ScrollingBackground, it makes load choose a ScrollingBitmap even when tiled is false, so
    // setScrollSpeed works on it afterwards.
    auto made = std::make_shared<background::ScrollingBackground>(-1, -1, "", std::vector<int>{100}, 0, 0, tiled, 0, 0);
    made->img = image;
    made->frames = {image};
    model = made;
    load();
}

void BackgroundLayer::setScrollFactor(double x, double y) {
    scrollFactorX = x;
    scrollFactorY = y;
    // The scroller keeps its own copy of the factors, so both places are written; the parallax
    // flag goes off only when both factors are zero.
    if (auto scroller = std::dynamic_pointer_cast<ScrollingBitmap>(bgChild)) {
        scroller->parallaxX = x;
        scroller->parallaxY = y;
        scroller->parallax = x != 0 || y != 0;
    }
}

void BackgroundLayer::setScrollSpeed(double x, double y) {
    auto scroller = std::dynamic_pointer_cast<ScrollingBitmap>(bgChild);
    // A plain bitmap cannot scroll by itself, so the call has no effect on it.
    if (!scroller) return;
    scroller->xVelocity = x;
    scroller->yVelocity = y;
    scroller->scrolling = x != 0 || y != 0;
}

void BackgroundLayer::reload(int id) {
    if (bgChild) {
        // A script may have moved the picture (getBitmap) into another container or removed it.
        if (bgChild->parent().get() == this) removeChild(bgChild);
        // Cleared even when the picture now lives elsewhere, so that a failed load leaves the
        // layer without a child instead of holding the old one.
        bgChild = nullptr;
    }
    resourceID = id;
    // The model must be replaced before load, which reads everything from it.
    model = findModel(id);
    load();
}

void BackgroundLayer::setImage(const Image& image) {
    if (bitmap) bitmap->bitmapData = image;
    // Playback restarts from the first index, but the model's frames are untouched: on an animated
    // plain background the given image lasts until the next frame change.
    currTime = 0;
    currIndex = 0;
    frameCount = model ? static_cast<int>(model->frames.size()) : 0;
    isAnimated = frameCount > 1;
}

void BackgroundLayer::updatePosition(double x, double y, double elapsedTime) {
    if (auto scroller = std::dynamic_pointer_cast<ScrollingBitmap>(bgChild)) {
        scroller->update(x, y, elapsedTime);
    } else {
        // Truncation keeps the layer on whole pixels and rounds toward zero: a factor of 0.5 with
        // x = -33 gives -16.5, stored as -16.
        this->x = std::trunc(scrollFactorX * x);
        this->y = std::trunc(scrollFactorY * y);
    }
    if (isAnimated) updateAnimation(elapsedTime);
}

void BackgroundLayer::updateAnimation(double elapsedTime) {
    currTime += elapsedTime;
    if (!model) return;
    // An index without a duration counts as 0, so that frame is left on the next call.
    const double d = currIndex >= 0 && currIndex < static_cast<int>(model->durations.size())
                         ? model->durations[static_cast<std::size_t>(currIndex)]
                         : 0;
    if (currTime < d) return;
    // Time beyond the duration is dropped, not carried over: with a duration of 100 and steps of
    // 30 the frame changes at 120 and the extra 20 is lost. One call also advances by one frame at
    // most, however long the step.
    currTime = 0;
    // Wide: the index and the count are fields a script may write to the ends of the integers.
    currIndex = static_cast<long long>(currIndex) + 1 >= frameCount ? 0 : currIndex + 1;
    // Wrapping by frameCount is not enough, since that field can differ from the real number of
    // frames.
    if (currIndex < 0 || currIndex >= static_cast<int>(model->frames.size())) return;
    if (auto scroller = std::dynamic_pointer_cast<ScrollingBitmap>(bgChild)) {
        // The index is parked here and restored after the redraw, so the frame fetched below is
        // the one just chosen.
        cacheIndex = currIndex;
        if (model->repeats)
            model->drawRepeated(nullptr, screenPixels(Engine::screenWidth), screenPixels(Engine::screenHeight));
        currIndex = cacheIndex;
        const Image& frame = model->frames[static_cast<std::size_t>(currIndex)];
        // A repeating background is made of image1 and copies 2 to 9, which must all switch
        // together or the pattern would show mixed frames; copies that are null are skipped.
        scroller->image1->bitmapData = frame;
        if (model->repeats)
            for (int n = 2; n <= 9; ++n)
                if (auto copy = scroller->copy(n)) copy->bitmapData = frame;
    } else if (bitmap) {
        bitmap->bitmapData = model->frames[static_cast<std::size_t>(currIndex)];
    }
}

void BackgroundLayer::describe(rt::ClassBuilder<BackgroundLayer>& c) {
    // The bgChild property is read-only and yields null for a plain bitmap, whereas getBitmap
    // returns whichever child is in use.
    c.name("com.brevant.models.scene.layers.BackgroundLayer")
        .base<RegularLayer>()
        .field("model", &BackgroundLayer::model)
        // The plain bitmap reads as its image, and a written image goes into it.
        .property("bitmap", [](BackgroundLayer& l) { return l.bitmap ? rt::toDynamic(l.bitmap->bitmapData) : rt::Dynamic(); },
                  [](BackgroundLayer& l, const rt::Dynamic& v) {
                      // Without a bitmap, before a successful load, the write is ignored.
                      if (l.bitmap) l.bitmap->bitmapData = v.objectAs<platform::media::BitmapData>();
                  })
        .field("resourceID", &BackgroundLayer::resourceID)
        .field("customScroll", &BackgroundLayer::customScroll)
        .field("isAnimated", &BackgroundLayer::isAnimated)
        .field("frameCount", &BackgroundLayer::frameCount)
        .field("currIndex", &BackgroundLayer::currIndex)
        .field("currTime", &BackgroundLayer::currTime)
        .field("cacheIndex", &BackgroundLayer::cacheIndex)
        .field("cacheWidth", &BackgroundLayer::cacheWidth)
        .field("cacheHeight", &BackgroundLayer::cacheHeight)
        .property("bgChild",
                  [](BackgroundLayer& l) {
                      auto scroller = std::dynamic_pointer_cast<ScrollingBitmap>(l.bgChild);
                      return scroller ? rt::toDynamic(scroller) : rt::Dynamic();
                  })
        .method("updatePosition", &BackgroundLayer::updatePosition)
        .method("load", &BackgroundLayer::load)
        .method("loadFromImg", &BackgroundLayer::loadFromImg)
        .method("setScrollFactor", &BackgroundLayer::setScrollFactor)
        .method("setScrollSpeed", &BackgroundLayer::setScrollSpeed)
        .method("reload", &BackgroundLayer::reload)
        .method("setImage", &BackgroundLayer::setImage)
        .method("updateAnimation", &BackgroundLayer::updateAnimation)
        .rawMethod("getBitmap", [](BackgroundLayer& l, const rt::Args&) {
            return rt::toDynamic(rt::Ref<rt::Object>(l.getBitmap()));
        });
}

}  // namespace com::brevant::models::scene::layers
