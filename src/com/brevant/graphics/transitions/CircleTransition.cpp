/*
 * Shows the scene through one centred circle in a coloured screen, opening for IN and closing for
 * OUT. The constructor picks the start and end radius, start() creates the shape and bitmap and
 * tweens radius, and draw() rebuilds the whole image from the current radius. cleanup() drops the
 * shape, after which draw() does nothing.
 */
#include "com/brevant/graphics/transitions/CircleTransition.h"

#include "com/brevant/graphics/DisplayField.h"

#include <cmath>

#include "com/brevant/Engine.h"
#include "platform/display/Graphics.h"
#include "platform/display/Shape.h"
#include "platform/media/BitmapData.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Convert.h"

namespace com::brevant::graphics::transitions {

namespace {

// The Engine's half sizes are multiplied by SCALE to match the coordinates the shape is drawn in.
double centreX() { return Engine::screenWidthHalf * Engine::SCALE; }
double centreY() { return Engine::screenHeightHalf * Engine::SCALE; }

}  // namespace

CircleTransition::CircleTransition(const rt::Dynamic& direction_, double duration_, int color_)
    : Transition(duration_), color(color_) {
    direction = direction_;
    // The distance from the centre to a corner, so the full circle covers the screen.
    const int corner = rt::intPart(std::ceil(std::hypot(centreX(), centreY())));
    // The circle is the opening, so IN grows from 0 and OUT shrinks to 0. With the centre at 320,
    // 240 the corner is 400 away. Any other direction leaves both radii at 0, and draw() then
    // shows the plain colour.
    if (direction == IN) {
        endRadius = corner;
    } else if (direction == OUT) {
        beginRadius = corner;
    }
}

void CircleTransition::start() {
    active = true;
    s = std::make_shared<platform::display::Shape>();
    circleImg = screenBitmap();
    radius = beginRadius;
    // Hides the scene until the first draw(). OUT needs no cover, as it begins with the circle
    // fully open.
    if (direction == IN) {
        s->graphics()->beginFill(static_cast<uint32_t>(color) & 0xFFFFFFu);
        s->graphics()->drawRect(0, 0, screenWidth(), screenHeight());
        s->graphics()->endFill();
    }
    show(s);
    tweenOwnFields({{"radius", endRadius}});
}

void CircleTransition::draw(const rt::Dynamic&) {
    // s is null before start() and after cleanup(), and circleImg can be emptied by name.
    if (!s || !circleImg) return;
    const auto& g = s->graphics();
    g->clear();
    g->beginFill(static_cast<uint32_t>(color) & 0xFFFFFFu);
    g->drawRect(0, 0, screenWidth(), screenHeight());
    g->endFill();
    // Refreshes the bitmap ahead of the fill that uses it, so the scene keeps moving inside the
    // circle.
    drawScene(*circleImg);
    g->beginBitmapFill(circleImg);
    g->drawCircle(centreX(), centreY(), radius);
    g->endFill();
}

void CircleTransition::cleanup() {
    // Lets cleanup() be called twice, or without a start().
    if (!s) return;
    hide(s);
    s = nullptr;
}

void CircleTransition::describe(rt::ClassBuilder<CircleTransition>& c) {
    using T = CircleTransition;
    c.name("com.brevant.graphics.transitions.CircleTransition")
        .base<Transition>()
        .factory([](const rt::Args& a) {
            auto arg = [&a](std::size_t i) { return i < a.size() ? a[i] : rt::Dynamic(); };
            int color = arg(2).isNull() ? static_cast<int>(0xFF000000u) : arg(2).toInt();
            return std::make_shared<T>(arg(0), arg(1).toNumber(), color);
        })
        .field("color", &T::color)
        .field("radius", &T::radius)
        .field("beginRadius", &T::beginRadius)
        .field("endRadius", &T::endRadius);
    displayField(c, "circleImg", &T::circleImg);
    displayField(c, "s", &T::s);
}

}  // namespace com::brevant::graphics::transitions
