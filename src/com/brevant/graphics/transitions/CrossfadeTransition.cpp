/*
 * Fades out a still picture of a display object over whatever lies beneath it. start copies oldImg
 * into a screen-size bitmap, paints that bitmap onto a shape and tweens the shape's opacity to 0;
 * the tween's completion marks the transition complete. cleanup then takes the shape off the
 * screen and drops the references.
 */
#include "com/brevant/graphics/transitions/CrossfadeTransition.h"

#include "com/brevant/graphics/DisplayField.h"

#include "com/brevant/Engine.h"
#include "platform/display/Sprite.h"
#include "platform/display/Shape.h"
#include "platform/media/BitmapData.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Convert.h"

namespace com::brevant::graphics::transitions {

CrossfadeTransition::CrossfadeTransition(DisplayPtr oldImg_, double duration_)
    : Transition(duration_), oldImg(std::move(oldImg_)) {}

void CrossfadeTransition::start() {
    active = true;
    bitmap = platform::media::BitmapData::create(rt::intPart(screenWidth()), rt::intPart(screenHeight()));
    // With a null oldImg the bitmap is shown just as it was created.
    if (oldImg) bitmap->draw(*oldImg);
    rect = std::make_shared<platform::display::Shape>();
    const auto& g = rect->graphics();
    g->beginBitmapFill(bitmap);
    g->drawRect(0, 0, screenWidth(), screenHeight());
    g->endFill();
    show(rect);
    fadeShape(rect, 0);
}

// Releases the pictures before the rect check, so they go even when start never ran; a second call
// does nothing more.
void CrossfadeTransition::cleanup() {
    oldImg = nullptr;
    bitmap = nullptr;
    if (!rect) return;
    hide(rect);
    rect = nullptr;
}

void CrossfadeTransition::describe(rt::ClassBuilder<CrossfadeTransition>& c) {
    // Display objects do not travel by name: created by name, it captures the engine's root.
    c.name("com.brevant.graphics.transitions.CrossfadeTransition")
        .base<Transition>()
        .factory([](const rt::Args& a) {
            // The first argument is skipped, so duration stays at index 1 as in the constructor.
            DisplayPtr root = Engine::engine ? Engine::engine->root : nullptr;
            return std::make_shared<CrossfadeTransition>(root, a.size() > 1 ? a[1].toNumber() : 0);
        });
    displayField(c, "oldImg", &CrossfadeTransition::oldImg);
    displayField(c, "bitmap", &CrossfadeTransition::bitmap);
    displayField(c, "rect", &CrossfadeTransition::rect);
}

}  // namespace com::brevant::graphics::transitions
