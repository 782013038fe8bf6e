/*
 * Shows the scene through a centred rectangle in a full-screen colour. The constructor turns the
 * direction into begin and end sizes, start tweens width and height between them, and each draw
 * repaints the colour and then the window at the current size. Both fields run in one tween, so
 * stop is called once, when they finish together.
 */
#include "com/brevant/graphics/transitions/RectangleTransition.h"

#include "com/brevant/graphics/DisplayField.h"

#include "platform/display/Graphics.h"
#include "platform/display/Shape.h"
#include "platform/media/BitmapData.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Convert.h"
#include "runtime/Trace.h"

namespace com::brevant::graphics::transitions {

RectangleTransition::RectangleTransition(const rt::Dynamic& direction_, double duration_, int color_)
    : Transition(duration_), color(color_) {
    direction = direction_;
    const int w = rt::intPart(screenWidth());
    const int h = rt::intPart(screenHeight());
    // The sizes not set here keep their default of 0: IN grows from 0 by 0 to the full screen, OUT
    // shrinks from the full screen to 0 by 0.
    if (direction == IN) {
        endWidth = w;
        endHeight = h;
    } else if (direction == OUT) {
        beginWidth = w;
        beginHeight = h;
    } else {
        rt::traceHere("Invalid transition direction: " + direction.toText());
        // Any other direction leaves all four sizes at 0 and counts as finished from the start.
        complete = true;
    }
}

void RectangleTransition::start() {
    width = beginWidth;
    height = beginHeight;
    active = true;
    rectangleImg = screenBitmap();
    rect = std::make_shared<platform::display::Shape>();
    graphics = rect->graphics();
    // IN begins with an empty window, so the colour must cover the scene even before the first
    // draw. OUT begins with the whole scene visible and needs no cover yet.
    if (direction == IN) {
        graphics->beginFill(static_cast<uint32_t>(color) & 0xFFFFFFu);
        graphics->drawRect(0, 0, screenWidth(), screenHeight());
        graphics->endFill();
    }
    show(rect);
    tweenOwnFields({{"width", endWidth}, {"height", endHeight}});
}

void RectangleTransition::draw(const rt::Dynamic&) {
    if (!graphics || !rectangleImg) return;
    const double w = screenWidth(), h = screenHeight();
    graphics->clear();
    graphics->beginFill(static_cast<uint32_t>(color) & 0xFFFFFFu);
    graphics->drawRect(0, 0, w, h);
    graphics->endFill();
    // Refreshes the picture on each draw, so the scene keeps moving inside the window.
    drawScene(*rectangleImg);
    graphics->beginBitmapFill(rectangleImg);
    // Centres the window: on an 800 by 600 screen, a 400 by 300 window starts at (200, 150).
    graphics->drawRect((w - width) * 0.5, (h - height) * 0.5, width, height);
    graphics->endFill();
}

void RectangleTransition::cleanup() {
    if (!rect) return;
    hide(rect);
    rect = nullptr;
}

void RectangleTransition::describe(rt::ClassBuilder<RectangleTransition>& c) {
    using T = RectangleTransition;
    c.name("com.brevant.graphics.transitions.RectangleTransition")
        .base<Transition>()
        .factory([](const rt::Args& a) {
            auto arg = [&a](std::size_t i) { return i < a.size() ? a[i] : rt::Dynamic(); };
            return std::make_shared<T>(arg(0), arg(1).toNumber(), arg(2).toInt());
        });
    displayField(c, "rectangleImg", &T::rectangleImg);
    displayField(c, "graphics", &T::graphics);
    c.field("color", &T::color)
        .field("width", &T::width)
        .field("height", &T::height)
        .field("beginWidth", &T::beginWidth)
        .field("endWidth", &T::endWidth)
        .field("beginHeight", &T::beginHeight)
        .field("endHeight", &T::endHeight);
    displayField(c, "rect", &T::rect);
}

}  // namespace com::brevant::graphics::transitions
