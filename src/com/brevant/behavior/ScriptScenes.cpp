/*
 * Lets scripts query and switch scenes, build transitions, and find, fade or draw on layers. Most
 * calls fetch the current engine first and fall back to a neutral result or do nothing when there
 * is none. A transition maker only builds an object; it takes part in a scene change once the
 * script passes it to switchScene or reloadCurrentScene. Layer calls look up their layer by kind
 * and reference, and the drawing calls end by changing the target of the engine's shared G object,
 * which then applies to later drawing. describeScenes registers the functions by name with their
 * optional arguments.
 */
#include <cctype>
#include <cmath>

#include "com/brevant/Engine.h"
#include "platform/display/Sprite.h"
#include "com/brevant/behavior/Script.h"
#include "com/brevant/graphics/G.h"
#include "com/brevant/graphics/transitions/CrossfadeTransition.h"
#include "com/brevant/graphics/transitions/CircleTransition.h"
#include "com/brevant/graphics/transitions/RectangleTransition.h"
#include "com/brevant/graphics/transitions/BlindsTransition.h"
#include "com/brevant/graphics/transitions/BubblesTransition.h"
#include "com/brevant/graphics/transitions/PixelizeTransition.h"
#include "com/brevant/graphics/transitions/FadeInTransition.h"
#include "com/brevant/graphics/transitions/FadeOutTransition.h"
#include "com/brevant/graphics/transitions/SlideTransition.h"
#include "com/brevant/graphics/transitions/Transition.h"
#include "com/brevant/models/Actor.h"
#include "com/brevant/models/GameModel.h"
#include "com/brevant/models/Scene.h"
#include "com/brevant/models/scene/Layer.h"
#include "com/brevant/models/scene/TileLayer.h"
#include "com/brevant/models/scene/layers/RegularLayer.h"
#include "platform/display/Shape.h"
#include "platform/media/BlendMode.h"
#include "platform/tween/Tweener.h"
#include "runtime/Class.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Convert.h"
#include "runtime/Reflect.h"

namespace com::brevant::behavior {

using graphics::transitions::Transition;
using models::scene::Layer;
using models::scene::layers::RegularLayer;

namespace {

// Opaque black with alpha in the top byte. The literal doesn't fit a signed int, hence the cast,
// which yields -16777216.
constexpr int BLACK = static_cast<int>(0xFF000000u);

// Only null selects black; a colour given as 0 is kept as 0.
int colorOr(const rt::Dynamic& color) { return color.isNull() ? BLACK : color.toInt(); }

// Turns a null reference into a null Dynamic, so scripts receive an ordinary null and not a
// wrapper around an empty pointer.
rt::Dynamic value(const rt::Ref<rt::Object>& o) { return o ? rt::Dynamic(o) : rt::Dynamic(); }

// Callers must test the result, as it is null when there is no engine.
rt::Ref<RegularLayer> layerAt(int kind, const std::string& ref) {
    Engine* e = Script::theEngine();
    return e ? e->getLayerByRef(kind, ref).objectAs<RegularLayer>() : nullptr;
}

// Null both without an engine and while the engine has no scene, so one test covers both cases for
// the getters below.
rt::Ref<models::Scene> currentScene() {
    Engine* e = Script::theEngine();
    return e ? e->scene : nullptr;
}

// Points the engine's G at a layer. If the layer or the G is missing, the previous target stays in
// force.
void drawOn(const rt::Ref<Layer>& layer) {
    Engine* e = Script::theEngine();
    auto g = e ? std::dynamic_pointer_cast<graphics::G>(e->g) : nullptr;
    if (!layer || !g) return;
    // A layer without an overlay still becomes the target, with null graphics and its bitmap
    // overlay alone.
    g->setTarget(layer->overlay ? layer->overlay->graphics() : nullptr, layer->bitmapOverlay);
}

// Accepts a blend mode as an enum number or as text and brings both to one upper-case form, so
// "multiply" and "Multiply" both become "MULTIPLY".
std::string blendNameOf(const rt::Dynamic& mode) {
    std::string name;
    if (mode.isNumber()) {
        name = platform::media::blendModeName(static_cast<platform::media::BlendMode>(mode.toInt()));
    } else {
        name = rt::toText(mode);
    }
    // The cast to unsigned char is required because toupper is undefined for negative char values,
    // which bytes above 127 can be.
    for (char& ch : name) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return name;
}

}  // namespace

// --- scenes ---

rt::Dynamic Script::getScene() { return value(currentScene()); }

int Script::getCurrentScene() {
    auto s = currentScene();
    // The fallback 0 looks the same as a scene whose ID is 0; getScene returns null when a caller
    // has to tell them apart.
    return s ? s->ID : 0;
}

std::string Script::getCurrentSceneName() {
    auto s = currentScene();
    return s ? s->name : std::string();
}

// Searches the model's scenes one by one for an exact, case-sensitive name. Empty entries are
// skipped, the first match in the container's order wins, and 0 means that nothing matched or no
// model is loaded.
int Script::getIDForScene(const std::string& sceneName) {
    auto model = models::GameModel::instance;
    if (!model) return 0;
    for (const auto& [id, scene] : model->scenes)
        if (scene && scene->name == sceneName) return scene->ID;
    return 0;
}

int Script::getSceneWidth() {
    auto s = currentScene();
    return s ? s->sceneWidth : 0;
}

int Script::getSceneHeight() {
    auto s = currentScene();
    return s ? s->sceneHeight : 0;
}

void Script::switchScene(int sceneID, const rt::Dynamic& leave, const rt::Dynamic& enter) {
    Engine* e = theEngine();
    if (!e) return;
    // The script's values are converted to typed Transition pointers here. Both are optional for
    // scripts, since describeScenes registers null as their default.
    e->switchScene(sceneID, leave.objectAs<Transition>(), enter.objectAs<Transition>());
}

void Script::reloadCurrentScene(const rt::Dynamic& leave, const rt::Dynamic& enter) {
    // Goes through switchScene with the current ID, so a reload takes the same path as a change to
    // another scene.
    switchScene(getCurrentScene(), leave, enter);
}

bool Script::isTransitioning() {
    Engine* e = theEngine();
    return e && e->isTransitioning();
}

// --- transition makers ---

rt::Dynamic Script::createFadeOut(double duration, const rt::Dynamic& color) {
    // The duration is passed on unchanged, and a colour left out becomes black through colorOr.
    // The other makers that use a colour treat it the same way.
    return value(std::make_shared<graphics::transitions::FadeOutTransition>(duration, colorOr(color)));
}

rt::Dynamic Script::createFadeIn(double duration, const rt::Dynamic& color) {
    return value(std::make_shared<graphics::transitions::FadeInTransition>(duration, colorOr(color)));
}

rt::Dynamic Script::createCrossfadeTransition(double duration) {
    Engine* e = theEngine();
    // Stays null without an engine, so the transition is still created but has no root to work
    // with.
    std::shared_ptr<platform::display::DisplayObject> root;
    if (e) root = e->root;
    return value(std::make_shared<graphics::transitions::CrossfadeTransition>(root, duration));
}

rt::Dynamic Script::createPixelizeOut(double duration, const rt::Dynamic&) {
    // The unnamed colour parameter is accepted and ignored. The last two arguments run from 1 to
    // 15 here and from 15 to 1 in createPixelizeIn, so the pair mirror each other.
    return value(std::make_shared<graphics::transitions::PixelizeTransition>(duration, 1, 15));
}

rt::Dynamic Script::createPixelizeIn(double duration, const rt::Dynamic&) {
    return value(std::make_shared<graphics::transitions::PixelizeTransition>(duration, 15, 1));
}

rt::Dynamic Script::createBubblesOut(double duration, const rt::Dynamic& color) {
    // One class serves both directions, and the OUT or IN value tells them apart. Bubbles, blinds,
    // rectangle and circle all follow this pattern.
    return value(std::make_shared<graphics::transitions::BubblesTransition>(rt::Dynamic(Transition::OUT), duration, 50, colorOr(color)));
}

rt::Dynamic Script::createBubblesIn(double duration, const rt::Dynamic& color) {
    return value(std::make_shared<graphics::transitions::BubblesTransition>(rt::Dynamic(Transition::IN), duration, 50, colorOr(color)));
}

rt::Dynamic Script::createBlindsOut(double duration, const rt::Dynamic& color) {
    return value(std::make_shared<graphics::transitions::BlindsTransition>(rt::Dynamic(Transition::OUT), duration, 10, colorOr(color)));
}

rt::Dynamic Script::createBlindsIn(double duration, const rt::Dynamic& color) {
    return value(std::make_shared<graphics::transitions::BlindsTransition>(rt::Dynamic(Transition::IN), duration, 10, colorOr(color)));
}

rt::Dynamic Script::createRectangleOut(double duration, const rt::Dynamic& color) {
    return value(std::make_shared<graphics::transitions::RectangleTransition>(rt::Dynamic(Transition::OUT), duration, colorOr(color)));
}

rt::Dynamic Script::createRectangleIn(double duration, const rt::Dynamic& color) {
    return value(std::make_shared<graphics::transitions::RectangleTransition>(rt::Dynamic(Transition::IN), duration, colorOr(color)));
}

rt::Dynamic Script::createCircleOut(double duration, const rt::Dynamic& color) {
    return value(std::make_shared<graphics::transitions::CircleTransition>(rt::Dynamic(Transition::OUT), duration, colorOr(color)));
}

rt::Dynamic Script::createCircleIn(double duration, const rt::Dynamic& color) {
    return value(std::make_shared<graphics::transitions::CircleTransition>(rt::Dynamic(Transition::IN), duration, colorOr(color)));
}

rt::Dynamic Script::createSlideTransition(double duration, const std::string& direction) {
    Engine* e = theEngine();
    // Both remain null without an engine. They are declared as the base display type, which is
    // what the transition is handed.
    std::shared_ptr<platform::display::DisplayObject> master, colors;
    if (e) {
        master = e->master;
        colors = e->colorLayer;
    }
    return value(std::make_shared<graphics::transitions::SlideTransition>(master, colors, duration, direction));
}

rt::Dynamic Script::createSlideUpTransition(double duration) {
    // The direction text comes from SlideTransition's own constant, so the four shortcuts can't
    // drift from the names that class defines.
    return createSlideTransition(duration, graphics::transitions::SlideTransition::SLIDE_UP);
}

rt::Dynamic Script::createSlideDownTransition(double duration) {
    return createSlideTransition(duration, graphics::transitions::SlideTransition::SLIDE_DOWN);
}

rt::Dynamic Script::createSlideLeftTransition(double duration) {
    return createSlideTransition(duration, graphics::transitions::SlideTransition::SLIDE_LEFT);
}

rt::Dynamic Script::createSlideRightTransition(double duration) {
    return createSlideTransition(duration, graphics::transitions::SlideTransition::SLIDE_RIGHT);
}

// --- layers ---

rt::Dynamic Script::getLayer(int kind, const std::string& ref) { return value(layerAt(kind, ref)); }

// Without an engine no layer exists: -1 names none.
int Script::getTopLayer() {
    Engine* e = theEngine();
    return e ? e->getTopLayer() : -1;
}

int Script::getBottomLayer() {
    Engine* e = theEngine();
    return e ? e->getBottomLayer() : -1;
}

int Script::getMiddleLayer() {
    Engine* e = theEngine();
    return e ? e->getMiddleLayer() : -1;
}

void Script::showTileLayer(int kind, const std::string& ref) {
    // Sets full opacity and doesn't restore an earlier one: a layer at 0.4 that is hidden and then
    // shown comes back at 1.
    if (auto layer = layerAt(kind, ref)) layer->alpha = 1;
}

void Script::hideTileLayer(int kind, const std::string& ref) {
    // Only the alpha changes; the layer stays where it is and can still be found by the same
    // reference.
    if (auto layer = layerAt(kind, ref)) layer->alpha = 0;
}

double Script::getTileLayerOpacity(int kind, const std::string& ref) {
    auto layer = layerAt(kind, ref);
    // Converts alpha to a percentage, so 0.25 is reported as 25. A layer that isn't found gives 0,
    // just like a hidden one.
    return layer ? layer->alpha * 100 : 0;
}

void Script::fadeTileLayerTo(int kind, const std::string& ref, double opacity, double duration,
                             const rt::Dynamic& easing) {
    auto layer = layerAt(kind, ref);
    if (!layer) return;
    platform::tween::TweenSpec spec;
    // This raw pointer doesn't keep the layer alive; the accessors below therefore don't use it
    // and go through a weak pointer.
    spec.target = static_cast<platform::display::DisplayObject*>(layer.get());
    spec.duration = duration;
    // An easing that isn't text, including one left out, is passed to the tween as null.
    spec.ease = easing.isString() ? platform::tween::Easing::byName(easing.stringValue()) : nullptr;
    // A strong pointer captured in the lambdas would keep a removed layer alive for as long as the
    // tween holds them.
    std::weak_ptr<RegularLayer> weak = layer;
    spec.properties.push_back(platform::tween::TweenProperty{
        "alpha",
        [weak] {
            // The lock is taken on each call because the layer may disappear while the tween runs.
            // The getter then returns 0 and the setter does nothing.
            auto l = weak.lock();
            return l ? l->alpha : 0.0;
        },
        [weak](double v) {
            if (auto l = weak.lock()) l->alpha = v;
        },
        opacity});
    platform::tween::Tweener::tween(std::move(spec));
}

void Script::setBlendModeForLayer(int kind, const std::string& ref, const rt::Dynamic& mode) {
    auto layer = std::dynamic_pointer_cast<Layer>(layerAt(kind, ref));
    // Only a Layer that has tiles can take a blend mode; in other cases the call does nothing.
    if (!layer || !layer->tiles) return;
    // The name must be set before the draw below, so that the redraw happens with the new mode
    // already in place.
    layer->tiles->blendName = blendNameOf(mode);
    // The tiles are redrawn at the layer's own scroll position, cut toward zero: a factor of 0.5
    // with cameraX at 75 gives 37, and with -75 it gives -37.
    layer->tiles->draw(rt::intPart(std::trunc(layer->scrollFactorX * Engine::cameraX)),
                       rt::intPart(std::trunc(layer->scrollFactorY * Engine::cameraY)));
}

void Script::setDrawingLayer(int kind, const std::string& ref) {
    // No null test is needed here because drawOn ignores a null layer.
    drawOn(std::dynamic_pointer_cast<Layer>(layerAt(kind, ref)));
}

void Script::setDrawingLayerToActorLayer(const rt::Dynamic& actor) {
    auto a = actor.objectAs<models::Actor>();
    Engine* e = theEngine();
    if (!a || !e) return;
    // The actor's layer is found through its layerID at the time of the call; an actor that
    // changes layer later doesn't move the drawing target.
    drawOn(e->getLayer(a->layerID).objectAs<Layer>());
}

void Script::setDrawingLayerToSceneLayer() {
    Engine* e = theEngine();
    auto g = e ? std::dynamic_pointer_cast<graphics::G>(e->g) : nullptr;
    if (!g) return;
    // Uses the engine's transition layer instead of a scene layer, so drawOn can't be used.
    // Without a transition layer the target is still switched, with null graphics and the bitmap
    // layer.
    g->setTarget(e->transitionLayer ? e->transitionLayer->graphics() : nullptr, e->transitionBitmapLayer);
}

// Changes only the drawing target, for a layer object the script already holds; no transition is
// started.
void Script::transitionToLayer(const rt::Dynamic& layer) { drawOn(layer.objectAs<Layer>()); }

void Script::describeScenes(rt::ClassBuilder<Script>& c) {
    // A null Dynamic that serves as the default for trailing arguments. The two given to
    // switchScene cover leave and enter, while the scene ID remains required.
    const rt::Dynamic none;
    c.staticMethod("getScene", &Script::getScene)
        .staticMethod("getCurrentScene", &Script::getCurrentScene)
        .staticMethod("getCurrentSceneName", &Script::getCurrentSceneName)
        .staticMethod("getIDForScene", &Script::getIDForScene)
        .staticMethod("getSceneWidth", &Script::getSceneWidth)
        .staticMethod("getSceneHeight", &Script::getSceneHeight)
        .staticMethod("switchScene", &Script::switchScene, {none, none})
        .staticMethod("reloadCurrentScene", &Script::reloadCurrentScene, {none, none})
        .staticMethod("isTransitioning", &Script::isTransitioning)
        .staticMethod("createFadeOut", &Script::createFadeOut, {none})
        .staticMethod("createFadeIn", &Script::createFadeIn, {none})
        .staticMethod("createCrossfadeTransition", &Script::createCrossfadeTransition)
        .staticMethod("createPixelizeOut", &Script::createPixelizeOut, {none})
        .staticMethod("createPixelizeIn", &Script::createPixelizeIn, {none})
        .staticMethod("createBubblesOut", &Script::createBubblesOut, {none})
        .staticMethod("createBubblesIn", &Script::createBubblesIn, {none})
        .staticMethod("createBlindsOut", &Script::createBlindsOut, {none})
        .staticMethod("createBlindsIn", &Script::createBlindsIn, {none})
        .staticMethod("createRectangleOut", &Script::createRectangleOut, {none})
        .staticMethod("createRectangleIn", &Script::createRectangleIn, {none})
        .staticMethod("createCircleOut", &Script::createCircleOut, {none})
        .staticMethod("createCircleIn", &Script::createCircleIn, {none})
        .staticMethod("createSlideTransition", &Script::createSlideTransition)
        .staticMethod("createSlideUpTransition", &Script::createSlideUpTransition)
        .staticMethod("createSlideDownTransition", &Script::createSlideDownTransition)
        .staticMethod("createSlideLeftTransition", &Script::createSlideLeftTransition)
        .staticMethod("createSlideRightTransition", &Script::createSlideRightTransition)
        .staticMethod("getLayer", &Script::getLayer)
        .staticMethod("getTopLayer", &Script::getTopLayer)
        .staticMethod("getBottomLayer", &Script::getBottomLayer)
        .staticMethod("getMiddleLayer", &Script::getMiddleLayer)
        .staticMethod("showTileLayer", &Script::showTileLayer)
        .staticMethod("hideTileLayer", &Script::hideTileLayer)
        .staticMethod("getTileLayerOpacity", &Script::getTileLayerOpacity)
        .staticMethod("fadeTileLayerTo", &Script::fadeTileLayerTo, {none})
        .staticMethod("setBlendModeForLayer", &Script::setBlendModeForLayer)
        .staticMethod("setDrawingLayer", &Script::setDrawingLayer)
        .staticMethod("setDrawingLayerToActorLayer", &Script::setDrawingLayerToActorLayer)
        .staticMethod("setDrawingLayerToSceneLayer", &Script::setDrawingLayerToSceneLayer)
        .staticMethod("transitionToLayer", &Script::transitionToLayer);
}

}  // namespace com::brevant::behavior
