/*
 * Paints a two-colour vertical gradient over the whole view. Each draw builds the gradient box
 * from the current width and height, so a change of view size needs no other step. The camera
 * position is ignored, so the gradient stays fixed to the view.
 */
#include "com/brevant/models/background/GradientBackground.h"

#include <numbers>

#include "platform/display/Graphics.h"
#include "platform/geom/Matrix.h"
#include "com/brevant/models/actor/ByNameValues.h"
#include "runtime/ClassBuilder.h"

namespace com::brevant::models::background {

GradientBackground::GradientBackground(std::int32_t top, std::int32_t bottom)
    : Resource(0, "Gradient Background", -1), topColor(top), bottomColor(bottom) {}

void GradientBackground::draw(platform::display::Graphics& g, int, int, int w, int h) {
    platform::geom::Matrix m;
    m.identity();
    // A quarter turn makes the gradient run downwards instead of from left to right.
    m.createGradientBox(w, h, std::numbers::pi / 2, 0, 0);
    // The data's stop alphas of 100 are meant as fully opaque.
    g.clear();
    // Ratios 0 and 255 put the top colour at the start of the box and the bottom colour at its
    // end. The masks drop all bits above the 24 colour bits.
    g.beginGradientFill(platform::display::Graphics::LINEAR,
                        {static_cast<std::uint32_t>(topColor) & 0xFFFFFF, static_cast<std::uint32_t>(bottomColor) & 0xFFFFFF},
                        {1, 1}, {0, 255}, &m, platform::display::Graphics::PAD);
    g.drawRect(0, 0, w, h);
    g.endFill();
}

void GradientBackground::describe(rt::ClassBuilder<GradientBackground>& c) {
    c.name("com.brevant.models.background.GradientBackground")
        .base<Resource>()
        .factory([](const rt::Args& a) {
            return std::make_shared<GradientBackground>(rt::detail::argAt(a, 0).toInt(), rt::detail::argAt(a, 1).toInt());
        })
        .field("topColor", &GradientBackground::topColor)
        .field("bottomColor", &GradientBackground::bottomColor)
        .method("update", &GradientBackground::update);
    actor::backgroundDraw(c);
}

}  // namespace com::brevant::models::background
