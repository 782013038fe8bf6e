/*
 * Supplies what the screen transitions share: covering shapes, screen-size bitmaps filled from the
 * engine's layers, and tweens that end by calling stop. A subclass's start builds a shape, passes
 * it to show and begins a tween; completion sets complete, and cleanup takes the shape off again
 * through hide. The engine and its layers are checked before use, so without an engine shapes are
 * not displayed and scenes not drawn.
 */
#include "com/brevant/graphics/transitions/Transition.h"

#include "com/brevant/Engine.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/media/BitmapData.h"
#include "platform/tween/Tweener.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Convert.h"

namespace com::brevant::graphics::transitions {

const std::string Transition::IN = "in";
const std::string Transition::OUT = "out";
const std::string Transition::THROUGH = "through";

Transition::Transition(double duration_) : duration(duration_) {
    // A zero duration counts as finished from construction, even before start; reset clears the
    // flag again.
    if (duration == 0) complete = true;
}

double Transition::screenWidth() { return Engine::screenWidth * Engine::SCALE; }

double Transition::screenHeight() { return Engine::screenHeight * Engine::SCALE; }

std::shared_ptr<platform::display::Sprite> Transition::transitionLayer() {
    return Engine::engine ? Engine::engine->transitionLayer : nullptr;
}

void Transition::show(const std::shared_ptr<platform::display::Shape>& shape) {
    // Without a layer the shape gets no parent here, and a later hide finds nothing to remove.
    if (auto layer = transitionLayer()) layer->addChild(shape);
}

void Transition::hide(const std::shared_ptr<platform::display::Shape>& shape) {
    if (!shape) return;
    // Asks the shape for its parent instead of the engine for its layer, so removal still works if
    // the engine pointer has since become null.
    auto parent = shape->parent();
    if (parent) parent->removeChild(shape);
}

std::shared_ptr<platform::display::Shape> Transition::coverScreen(int color, double alpha) {
    auto shape = std::make_shared<platform::display::Shape>();
    shape->alpha = alpha;
    const auto& g = shape->graphics();
    // Masks off the alpha byte, since opacity comes from shape->alpha: 0xFF336699 fills with
    // 0x336699.
    g->beginFill(static_cast<uint32_t>(color) & 0xFFFFFFu);
    g->drawRect(0, 0, screenWidth(), screenHeight());
    g->endFill();
    return shape;
}

std::function<void()> Transition::stopHandler() {
    // Held weakly so that the handler alone does not keep a discarded transition alive; if it is
    // gone, completion does nothing.
    std::weak_ptr<Transition> self = selfRef<Transition>();
    return [self] {
        if (auto t = self.lock()) t->stop();
    };
}

void Transition::fadeShape(const std::shared_ptr<platform::display::Shape>& shape, double to) {
    platform::tween::TweenSpec spec;
    // Only the shape is held, not the transition, so cleanup may drop its own reference while the
    // tween still runs.
    spec.target = shape.get();
    spec.duration = duration;
    // The tween holds the shape, so it never writes into a freed one.
    spec.properties.push_back(platform::tween::TweenProperty{
        "alpha", [shape] { return shape->alpha; }, [shape](double v) { shape->alpha = v; }, to});
    spec.onComplete = stopHandler();
    platform::tween::Tweener::tween(std::move(spec));
}

std::shared_ptr<platform::media::BitmapData> Transition::screenBitmap() {
    return platform::media::BitmapData::create(rt::intPart(screenWidth()), rt::intPart(screenHeight()));
}

void Transition::drawScene(platform::media::BitmapData& into) {
    if (!Engine::engine) return;
    // The colour layer goes first because later draws land on top; a missing layer is skipped by
    // itself.
    if (Engine::engine->colorLayer) into.draw(*Engine::engine->colorLayer);
    if (Engine::engine->master) into.draw(*Engine::engine->master);
}

// The names are those registered in the subclass's describe, so a rename must be made in both
// places. All targets share one spec and so one completion call.
void Transition::tweenOwnFields(const std::vector<std::pair<std::string, double>>& targets) {
    platform::tween::TweenSpec spec;
    spec.target = this;
    spec.duration = duration;
    for (const auto& [name, to] : targets)
        spec.properties.push_back(platform::tween::TweenProperty::byName(selfRef<rt::Object>(), name, to));
    spec.onComplete = stopHandler();
    platform::tween::Tweener::tween(std::move(spec));
}

void Transition::describe(rt::ClassBuilder<Transition>& c) {
    c.name("com.brevant.graphics.transitions.Transition")
        .factory([](const rt::Args& a) { return std::make_shared<Transition>(a.empty() ? 0 : a[0].toNumber()); })
        .field("duration", &Transition::duration)
        .field("direction", &Transition::direction)
        .field("active", &Transition::active)
        .field("complete", &Transition::complete)
        .staticField("IN", &Transition::IN)
        .staticField("OUT", &Transition::OUT)
        .staticField("THROUGH", &Transition::THROUGH)
        .method("start", &Transition::start)
        .method("reset", &Transition::reset)
        .method("stop", &Transition::stop)
        .method("deactivate", &Transition::deactivate)
        .method("cleanup", &Transition::cleanup)
        .method("isActive", &Transition::isActive)
        .method("isComplete", &Transition::isComplete)
        .method("update", &Transition::update)
        .method("draw", &Transition::draw)
        .method("getDuration", &Transition::getDuration);
}

}  // namespace com::brevant::graphics::transitions
