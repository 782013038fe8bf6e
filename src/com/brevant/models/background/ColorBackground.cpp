/*
 * Fills the view with one flat colour, or leaves it untouched when the transparent flag is set.
 * The flag alone decides this; the colour value is not consulted.
 */
#include "com/brevant/models/background/ColorBackground.h"

#include "platform/display/Graphics.h"
#include "com/brevant/models/actor/ByNameValues.h"
#include "runtime/ClassBuilder.h"

namespace com::brevant::models::background {

// Only -1 is translated, so bgColor then reads as 0xFFFFFF by name. A -2 is stored as it is.
ColorBackground::ColorBackground(std::int32_t bgColor_, bool transparent_)
    : Resource(0, "Color Background", -1), bgColor(bgColor_ == WHITE ? 0xFFFFFF : bgColor_),
      transparent(transparent_) {}

std::shared_ptr<ColorBackground> ColorBackground::none() { return std::make_shared<ColorBackground>(TRANSPARENT, true); }

void ColorBackground::draw(platform::display::Graphics& g, int, int, int w, int h) {
    // Returning before clear keeps whatever the graphics object already holds.
    if (transparent) return;
    g.clear();
    // The mask keeps the low 24 bits: -2 without the flag is drawn as 0xFFFFFE.
    g.beginFill(static_cast<std::uint32_t>(bgColor) & 0xFFFFFF, 1);
    g.drawRect(0, 0, w, h);
    g.endFill();
}

void ColorBackground::describe(rt::ClassBuilder<ColorBackground>& c) {
    c.name("com.brevant.models.background.ColorBackground")
        .base<Resource>()
        .factory([](const rt::Args& a) {
            return std::make_shared<ColorBackground>(rt::detail::argAt(a, 0).toInt(), rt::detail::argAt(a, 1).toFlag());
        })
        .field("bgColor", &ColorBackground::bgColor)
        .field("transparent", &ColorBackground::transparent)
        .staticProperty("WHITE", [] { return rt::Dynamic(WHITE); })
        .staticProperty("TRANSPARENT", [] { return rt::Dynamic(TRANSPARENT); })
        .method("update", &ColorBackground::update);
    actor::backgroundDraw(c);
}

}  // namespace com::brevant::models::background
