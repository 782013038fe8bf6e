/*
 * Supplies the common state of scene layers and exposes it by name. Both the static create and the
 * registered factory go through makeDisplayed, so a layer made by either way can safely own
 * children. Subclasses override updatePosition to react to the camera.
 */
#include "com/brevant/models/scene/layers/RegularLayer.h"

#include "com/brevant/models/scene/layers/MakeDisplayed.h"
#include "runtime/ClassBuilder.h"

namespace com::brevant::models::scene::layers {

// Use this instead of std::make_shared, which would leave the display list's self-reference unset
// and children without a parent.
std::shared_ptr<RegularLayer> RegularLayer::create(int ID, std::string layerName, int order, double scrollFactorX,
                                                   double scrollFactorY, double opacity, std::string blendMode) {
    return makeDisplayed<RegularLayer>(ID, std::move(layerName), order, scrollFactorX, scrollFactorY, opacity,
                                       std::move(blendMode));
}

RegularLayer::RegularLayer(int ID_, std::string layerName_, int order_, double scrollFactorX_, double scrollFactorY_,
                           double opacity_, std::string blendMode_)
    : ID(ID_), layerName(std::move(layerName_)), order(order_), scrollFactorX(scrollFactorX_),
      scrollFactorY(scrollFactorY_), blendMode(std::move(blendMode_)) {
    // Alpha belongs to the sprite base, so it cannot go in the initialiser list.
    alpha = opacity_;
}

// Empty on purpose for the blank layer; BackgroundLayer overrides it to apply the scroll factors.
void RegularLayer::updatePosition(double, double, double) {}

void RegularLayer::describe(rt::ClassBuilder<RegularLayer>& c) {
    // The alpha, x and y entries are properties with a getter and setter because they live in the
    // display base; writes are converted to numbers first.
    c.name("com.brevant.models.scene.layers.RegularLayer")
        .factory([](const rt::Args& a) {
            auto at = [&](std::size_t i) { return rt::detail::argAt(a, i); };
            // Argument positions match create's parameters one for one, so a change to that order
            // must be made here too.
            return create(at(0).toInt(), rt::fromDynamic<std::string>(at(1)), at(2).toInt(), at(3).toNumber(),
                          at(4).toNumber(), at(5).toNumber(), rt::fromDynamic<std::string>(at(6)));
        })
        .field("ID", &RegularLayer::ID)
        .field("layerName", &RegularLayer::layerName)
        .field("order", &RegularLayer::order)
        .field("scrollFactorX", &RegularLayer::scrollFactorX)
        .field("scrollFactorY", &RegularLayer::scrollFactorY)
        .field("opacity", &RegularLayer::opacity)
        .property("alpha", [](RegularLayer& l) { return rt::Dynamic(l.alpha); },
                  [](RegularLayer& l, const rt::Dynamic& v) { l.alpha = v.toNumber(); })
        .property("x", [](RegularLayer& l) { return rt::Dynamic(l.x); },
                  [](RegularLayer& l, const rt::Dynamic& v) { l.x = v.toNumber(); })
        .property("y", [](RegularLayer& l) { return rt::Dynamic(l.y); },
                  [](RegularLayer& l, const rt::Dynamic& v) { l.y = v.toNumber(); })
        .method("updatePosition", &RegularLayer::updatePosition);
}

}  // namespace com::brevant::models::scene::layers
