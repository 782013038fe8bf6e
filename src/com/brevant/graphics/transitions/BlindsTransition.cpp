/*
 * Covers or uncovers the screen with vertical stripes whose common width is tweened. The
 * constructor turns the direction into a start and an end width, start() creates the shape and
 * launches the tween on blindWidth, and draw() repaints the stripes from the current value.
 * cleanup() takes the shape down again.
 */
#include "com/brevant/graphics/transitions/BlindsTransition.h"

#include "com/brevant/graphics/DisplayField.h"
#include "platform/geom/GeomValues.h"

#include "platform/display/Graphics.h"
#include "platform/display/Shape.h"
#include "runtime/ByNameError.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Trace.h"

namespace com::brevant::graphics::transitions {

void BlindsTransition::checkBlinds(const char* member, int count) {
    // Only the upper bound is checked. The constructor and the numBlinds setter by name both come
    // through here, but C++ code writing the public field does not.
    if (count > MAX_BLINDS)
        rt::memberError(member, std::to_string(count) + " blinds is more than " + std::to_string(MAX_BLINDS));
}

BlindsTransition::BlindsTransition(const rt::Dynamic& direction_, double duration_, int numBlinds_, int color_)
    : Transition(duration_), color(color_), numBlinds(numBlinds_) {
    checkBlinds("BlindsTransition.new", numBlinds_);
    direction = direction_;
    const double slot = screenWidth() / numBlinds;
    // The width not set here stays 0. On a 640 wide screen with 10 blinds, IN runs from 64 to 0
    // and OUT from 0 to 64.
    if (direction == IN) {
        beginBlindWidth = slot;
    } else if (direction == OUT) {
        endBlindWidth = slot;
    } else {
        rt::traceHere("Invalid transition direction: " + direction.toText());
        // An unknown direction leaves both widths at 0, so the transition is marked complete from
        // the outset.
        complete = true;
    }
}

void BlindsTransition::start() {
    active = true;
    // The height is set here for the whole run; draw() changes just x and width.
    blindRect = platform::geom::Rectangle(0, 0, beginBlindWidth, screenHeight());
    blindWidth = beginBlindWidth;
    rect = std::make_shared<platform::display::Shape>();
    graphics = rect->graphics();
    // Hides the scene until the first draw() replaces this full rectangle with stripes.
    if (direction == IN) {
        graphics->beginFill(static_cast<uint32_t>(color) & 0xFFFFFFu);
        graphics->drawRect(0, 0, screenWidth(), screenHeight());
        graphics->endFill();
    }
    show(rect);
    // The tween finds the field by this text, so it has to change along with the member and its
    // registered name.
    tweenOwnFields({{"blindWidth", endBlindWidth}});
}

void BlindsTransition::draw(const rt::Dynamic&) {
    if (!graphics) return;
    // Taken afresh each frame, so a changed numBlinds moves the stripes, while the begin and end
    // widths keep the values they were given.
    const double slot = screenWidth() / numBlinds;
    graphics->clear();
    graphics->beginFill(static_cast<uint32_t>(color) & 0xFFFFFFu);
    blindRect.x = 0;
    blindRect.width = blindWidth;
    // Opening blinds sit against the right edge of their slot.
    if (direction == IN) blindRect.x += slot - blindWidth;
    // With a slot of 64 and a width of 16, stripes start at 48, 112 and so on for IN, and at 0, 64
    // and so on for OUT.
    for (int k = 0; k < numBlinds; ++k) {
        graphics->drawRect(blindRect.x, blindRect.y, blindRect.width, blindRect.height);
        blindRect.x += slot;
    }
    graphics->endFill();
}

void BlindsTransition::cleanup() {
    // Makes a second call, or one before start(), do nothing.
    if (!rect) return;
    hide(rect);
    rect = nullptr;
}

void BlindsTransition::describe(rt::ClassBuilder<BlindsTransition>& c) {
    using T = BlindsTransition;
    c.name("com.brevant.graphics.transitions.BlindsTransition")
        .base<Transition>()
        .factory([](const rt::Args& a) {
            auto arg = [&a](std::size_t i) { return i < a.size() ? a[i] : rt::Dynamic(); };
            int blinds = arg(2).isNull() ? 10 : arg(2).toInt();
            return std::make_shared<T>(arg(0), arg(1).toNumber(), blinds, arg(3).toInt());
        })
        .field("color", &T::color)
        .property("numBlinds", [](T& t) { return rt::Dynamic(t.numBlinds); },
                  [](T& t, const rt::Dynamic& v) {
                      // A property instead of a plain field, so that a write by name is checked
                      // before it is stored.
                      const int count = v.toInt();
                      checkBlinds("BlindsTransition.numBlinds", count);
                      t.numBlinds = count;
                  })
        .field("blindWidth", &T::blindWidth)
        .field("beginBlindWidth", &T::beginBlindWidth)
        .field("endBlindWidth", &T::endBlindWidth)
        .field("blindRect", &T::blindRect);
    displayField(c, "rect", &T::rect);
    displayField(c, "graphics", &T::graphics);
}

}  // namespace com::brevant::graphics::transitions
