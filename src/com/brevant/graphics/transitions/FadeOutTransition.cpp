/*
 * Covers the scene by fading in a full-screen colour. start puts up a fully transparent shape and
 * tweens its opacity to 1, which ends in stop; the cover then stays up until cleanup removes it.
 */
#include "com/brevant/graphics/transitions/FadeOutTransition.h"

#include "com/brevant/graphics/DisplayField.h"

#include "platform/display/Shape.h"
#include "runtime/ClassBuilder.h"

namespace com::brevant::graphics::transitions {

FadeOutTransition::FadeOutTransition(double duration_, int color_) : Transition(duration_), color(color_) {
    direction = IN;
}

void FadeOutTransition::start() {
    active = true;
    rect = coverScreen(color, 0);
    show(rect);
    fadeShape(rect, 1);
}

void FadeOutTransition::cleanup() {
    if (!rect) return;
    hide(rect);
    rect = nullptr;
}

void FadeOutTransition::describe(rt::ClassBuilder<FadeOutTransition>& c) {
    c.name("com.brevant.graphics.transitions.FadeOutTransition")
        .base<Transition>()
        .factory([](const rt::Args& a) {
            // A missing duration becomes 0, which the base constructor marks complete at once.
            double duration = a.size() > 0 ? a[0].toNumber() : 0;
            // A null colour counts as missing, so both give black.
            bool hasColor = a.size() > 1 && !a[1].isNull();
            return std::make_shared<FadeOutTransition>(duration, hasColor ? a[1].toInt() : static_cast<int>(0xFF000000u));
        })
        .field("color", &FadeOutTransition::color);
    displayField(c, "rect", &FadeOutTransition::rect);
}

}  // namespace com::brevant::graphics::transitions
