/*
 * Builds the display tree of a scene layer and moves it with the camera. The constructor stacks
 * the optional tiles first and then the sprite containers; updatePosition later shifts the layer
 * itself, and gives the tiles and both overlays offsets of opposite sign. It also records in which
 * tile cell the scrolled position lies and raises cameraMoved when that cell changes. The scene's
 * tile size and the pixel snap setting come from Engine on each update.
 */
#include "com/brevant/models/scene/Layer.h"

#include <cctype>
#include <cmath>

#include "com/brevant/Engine.h"
#include "com/brevant/models/Scene.h"
#include "com/brevant/models/scene/TileLayer.h"
#include "com/brevant/models/scene/layers/MakeDisplayed.h"
#include "platform/media/BlendMode.h"
#include "com/brevant/models/actor/ByNameValues.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Convert.h"
#include "runtime/Reflect.h"

namespace com::brevant::models::scene {

namespace {

bool pixelSnap() { return Engine::projectSetting("pixelsnap").toFlag(); }

}  // namespace

std::shared_ptr<Layer> Layer::create(int ID, std::string name, int order, double scrollFactorX, double scrollFactorY,
                                     double opacity, std::string blendMode, std::shared_ptr<TileLayer> tileLayer) {
    return layers::makeDisplayed<Layer>(ID, std::move(name), order, scrollFactorX, scrollFactorY, opacity,
                                        std::move(blendMode), std::move(tileLayer));
}

// The check ignores case: the name is lowered for the lookup and raised again for the result. An
// empty or unknown name gives the text "null", not an empty string.
std::string Layer::blendNameOf(const std::string& blendMode) {
    std::string lower;
    // The cast to unsigned char is needed because std::tolower is undefined for negative values
    // other than EOF.
    for (char ch : blendMode) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    if (lower.empty() || !platform::media::blendModeFromName(lower)) return "null";
    std::string upper;
    for (char ch : lower) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return upper;
}

Layer::Layer(int ID_, std::string name_, int order_, double scrollFactorX_, double scrollFactorY_, double opacity_,
             std::string blendMode_, std::shared_ptr<TileLayer> tileLayer)
    : RegularLayer(ID_, std::move(name_), order_, scrollFactorX_, scrollFactorY_, opacity_, std::move(blendMode_)),
      tiles(std::move(tileLayer)) {
    cameraOldY = 1;
    cameraOldX = 1;
    cameraMoved = true;
    underActors = std::make_shared<platform::display::Sprite>();
    actorContainer = std::make_shared<platform::display::Sprite>();
    overActors = std::make_shared<platform::display::Sprite>();
    overlay = std::make_shared<platform::display::Sprite>();
    bitmapOverlay = std::make_shared<platform::display::Sprite>();
    if (tiles) {
        tiles->reset();
        // Reads the inherited member, as the parameter blendMode_ has already been moved from.
        tiles->blendName = blendNameOf(blendMode);
        addChild(tiles);
    }
    // The order of this list is the stacking order, from below the actors up to the bitmap
    // overlay.
    for (const auto& child : {underActors, actorContainer, overActors, overlay, bitmapOverlay}) addChild(child);
    drawnOn = true;
}

void Layer::updatePosition(double x, double y, double) {
    // The tiles use the camera position scaled first and truncated afterwards, whereas the layer
    // below scales the already whole rx and ry.
    const double xs = std::trunc(x * scrollFactorX), ys = std::trunc(y * scrollFactorY);
    double rx = std::trunc(x), ry = std::trunc(y);
    if (pixelSnap()) {
        // Rounds to the nearest pixel instead of towards zero: 10.7 becomes 11 here and 10 without
        // snapping.
        rx = std::floor(x + 0.5);
        ry = std::floor(y + 0.5);
    }
    overlay->x = bitmapOverlay->x = -rx;
    overlay->y = bitmapOverlay->y = -ry;
    if (tiles) tiles->setPosition(-xs, -ys);
    // With x = -100.6, factor 0.5 and no snapping, rx is -100 and the layer goes to -50, while the
    // tiles receive 50 and the overlays sit at 100 inside it. At factor 1 layer and overlay
    // offsets cancel out.
    this->x = std::trunc(rx * scrollFactorX);
    this->y = std::trunc(ry * scrollFactorY);
    auto scene = Engine::engine ? Engine::engine->scene : nullptr;
    const double cw = scene ? scene->tileWidth * Engine::SCALE : 0, ch = scene ? scene->tileHeight * Engine::SCALE : 0;
    // Without a tile size every position is one cell.
    // Positions come by name too: NaN or one beyond the integers is a defined cell.
    const int column = cw > 0 ? rt::intPart(xs / cw) : 0;
    const int row = ch > 0 ? rt::intPart(ys / ch) : 0;
    // The flag is only ever raised here, so a change survives further updates until other code
    // clears it. With cells 32 wide, moving xs from 60 to 70 changes the column from 1 to 2 and
    // raises it; moving from 70 to 80 does not.
    cameraMoved = cameraMoved || column != cameraOldX || row != cameraOldY;
    cameraOldX = column;
    cameraOldY = row;
}

void Layer::describe(rt::ClassBuilder<Layer>& c) {
    c.name("com.brevant.models.scene.Layer")
        .base<layers::RegularLayer>()
        .field("tiles", &Layer::tiles);
    actor::displayContainer(c, "underActors", &Layer::underActors);
    actor::displayContainer(c, "overActors", &Layer::overActors);
    actor::displayContainer(c, "actorContainer", &Layer::actorContainer);
    actor::displayContainer(c, "overlay", &Layer::overlay);
    actor::displayContainer(c, "bitmapOverlay", &Layer::bitmapOverlay);
    c
        .field("color", &Layer::color)
        .field("drawnOn", &Layer::drawnOn)
        .field("cameraMoved", &Layer::cameraMoved)
        .field("cameraOldX", &Layer::cameraOldX)
        .field("cameraOldY", &Layer::cameraOldY)
        .method("updatePosition", &Layer::updatePosition);
}

}  // namespace com::brevant::models::scene
