/*
 * Uncovers the scene by fading out a full-screen colour. start puts up an opaque shape and tweens
 * its opacity to 0, which ends in stop; cleanup removes the shape.
 */
#include "com/brevant/graphics/transitions/FadeInTransition.h"

#include "com/brevant/graphics/DisplayField.h"

#include "platform/display/Shape.h"
#include "runtime/ClassBuilder.h"

namespace com::brevant::graphics::transitions {

FadeInTransition::FadeInTransition(double duration_, int color_) : Transition(duration_), color(color_) {
    direction = IN;
}

void FadeInTransition::start() {
    active = true;
    rect = coverScreen(color, 1);
    show(rect);
    fadeShape(rect, 0);
}

// Does nothing if start never ran or cleanup already did.
void FadeInTransition::cleanup() {
    if (!rect) return;
    hide(rect);
    rect = nullptr;
}

void FadeInTransition::describe(rt::ClassBuilder<FadeInTransition>& c) {
    c.name("com.brevant.graphics.transitions.FadeInTransition")
        .base<Transition>()
        .factory([](const rt::Args& a) {
            double duration = a.size() > 0 ? a[0].toNumber() : 0;
            // A missing or null colour becomes 0xFF000000, whose low 24 bits are 0, so the cover
            // is black.
            bool hasColor = a.size() > 1 && !a[1].isNull();
            return std::make_shared<FadeInTransition>(duration, hasColor ? a[1].toInt() : static_cast<int>(0xFF000000u));
        })
        .field("color", &FadeInTransition::color);
    displayField(c, "rect", &FadeInTransition::rect);
}

}  // namespace com::brevant::graphics::transitions
