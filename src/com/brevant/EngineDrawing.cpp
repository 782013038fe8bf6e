/*
 * Draws one frame and keeps the list of post-processing passes. Engine::draw wipes the last
 * frame's overlays, lets the actors' drawing listeners paint on their layers' overlays, redraws
 * the tile layers and then points the same canvas at the transition layer for the engine's own
 * listeners. That one canvas is shared by the listeners in turn, so its target, position and style
 * are set again before they are called. Clearing the passes replaces their list rather than
 * emptying it, so code that is walking the old list can go on.
 */
#include <exception>
#include <vector>

#include "com/brevant/EngineDetail.h"
#include "com/brevant/graphics/G.h"
#include "com/brevant/graphics/transitions/Transition.h"
#include "com/brevant/graphics/shaders/PostProcess.h"
#include "platform/display/OpenGLView.h"
#include "com/brevant/models/Actor.h"
#include "com/brevant/graphics/SheetAnimation.h"
#include "com/brevant/models/scene/Layer.h"
#include "com/brevant/models/scene/TileLayer.h"
#include "com/brevant/utils/CallOutHold.h"
#include "platform/display/Graphics.h"
#include "platform/display/Tilesheet.h"
#include "runtime/TextError.h"

namespace com::brevant {

using ObjRef = Engine::ObjRef;
using engine_detail::newList;

namespace {

using models::Actor;
using models::scene::Layer;
using platform::display::Tilesheet;

void clearGraphics(const std::shared_ptr<platform::display::Sprite>& s) {
    if (s) s->graphics()->clear();
}

// The style every listener starts from; other canvas fields keep what the last one left.
void resetCanvasStyle(graphics::G& g) {
    g.alpha = 1;
    g.strokeSize = 0;
    g.fillColor = 0;
    g.strokeColor = 0;
    g.font = g.defaultFont;
}

// A smoothly moving actor is placed from its drawn position back by half the cached size, rounded
// down, and by the offset. With drawX 100, cacheWidth 33, offset 4 and scaleX 2, x is 2 * (100 -
// 16 - 4) = 160.
void setCanvasPosition(graphics::G& g, const Actor& a) {
    if (a.smoothMove) {
        g.x = g.scaleX * (a.drawX - std::floor(a.cacheWidth * 0.5) - a.currOffset.x);
        g.y = g.scaleY * (a.drawY - std::floor(a.cacheHeight * 0.5) - a.currOffset.y);
        return;
    }
    g.x = g.scaleX * a.colX;
    g.y = g.scaleY * a.colY;
}

}  // namespace

// A tinted sheet ignores its blend name; the names match exactly.
int Engine::sheetDrawFlags(bool tint, const std::string& blendName) {
    if (tint) return Tilesheet::TILE_RGB;
    if (blendName == "ADD") return Tilesheet::TILE_RGB + Tilesheet::TILE_BLEND_ADD;
    if (blendName == "MULTIPLY") return Tilesheet::TILE_RGB + Tilesheet::TILE_BLEND_MULTIPLY;
    if (blendName == "SCREEN") return Tilesheet::TILE_RGB + Tilesheet::TILE_BLEND_SCREEN;
    // Other names, a lower-case "add" among them, draw without a blend flag.
    return Tilesheet::TILE_RGB;
}

void Engine::refreshSheet(const ActorPtr& actor) {
    auto anim = actor ? actor->currAnimation : nullptr;
    if (anim && anim->needsBitmapUpdate()) anim->updateBitmap();
}

void Engine::draw() {
    const utils::CallOutHold hold(*this);
    // One copy of the canvas pointer serves the whole frame, so the null tests agree even if a
    // listener writes g.
    auto canvas = g;
    clearOverlays();
    dropGoneHUDActors();
    if (canvas) drawActors(*canvas);
    redrawTileLayers();
    // redrawTileLayers returns early when there is no list of interactive layers and leaves the
    // flag up, so it is lowered here too.
    tileUpdated = false;
    if (canvas) {
        canvas->setTarget(transitionLayer ? transitionLayer->graphics() : nullptr, transitionBitmapLayer);
        canvas->drawActor = false;
        canvas->actor = nullptr;
        canvas->x = canvas->y = 0;
    }
    // Wiped before the engine's listeners run, since they draw on these two and the last frame's
    // strokes would remain.
    clearGraphics(transitionLayer);
    clearGraphics(transitionBitmapLayer);
    if (canvas) resetCanvasStyle(*canvas);
    invokeListeners4(whenDrawingListeners, g, 0, 0);
    if (leave && leave->isActive()) leave->draw(rt::Dynamic());
    else if (enter && enter->isActive()) enter->draw(rt::Dynamic());
    if (shaders && shaders->length() > 0)
        if (auto first = shaders->get(0).objectAs<graphics::shaders::PostProcess>()) first->capture();
}

void Engine::clearOverlays() {
    if (!interactiveLayers) return;
    for (int i = 0; i < interactiveLayers->length(); ++i) {
        auto layer = interactiveLayers->get(i).objectAs<Layer>();
        if (!layer) continue;
        clearGraphics(layer->overlay);
        clearGraphics(layer->bitmapOverlay);
    }
}

void Engine::dropGoneHUDActors() {
    if (!hudActors) return;
    // IDs are collected first and removed afterwards, so the table does not change during its own
    // walk.
    std::vector<int> gone;
    hudActors->forEach([&gone](int id, const ObjRef& actor) {
        auto a = std::dynamic_pointer_cast<Actor>(actor);
        if (a && (a->dead || a->recycled)) gone.push_back(id);
    });
    for (int id : gone) hudActors->remove(id);
}

void Engine::drawActors(graphics::G& canvas) {
    if (!allActors) return;
    // The local reference keeps the table in use while listeners run, even if one of them replaces
    // the field.
    auto table = allActors;
    table->forEach([this, &canvas](int, const ObjRef& entry) {
        auto actor = std::dynamic_pointer_cast<Actor>(entry);
        if (!actor || !actor->whenDrawingListeners || actor->whenDrawingListeners->length() == 0) return;
        // An actor whose layer fell back to the default container has no layer to draw on.
        auto layer = layers ? std::dynamic_pointer_cast<Layer>(layers->get(actor->layerID)) : nullptr;
        if (!layer) return;
        layer->drawnOn = true;
        canvas.setTarget(layer->overlay ? layer->overlay->graphics() : nullptr, layer->bitmapOverlay);
        canvas.drawActor = true;
        canvas.actor = actor;
        setCanvasPosition(canvas, *actor);
        resetCanvasStyle(canvas);
        invokeListeners4(actor->whenDrawingListeners, g, 0, 0);
    });
}

// --- post-processing passes ---

void Engine::addShader(const PassRef& pass, bool addToDisplay) {
    if (!pass) return;
    // A pass with renderTo 0 does not stack on another such pass. With 1 and 0 in the list, a new
    // 0 skips the first, meets the second and clears both; if the list held just the 1, the new
    // pass would join it.
    if (auto existingPasses = shaders; existingPasses && pass->renderTo == 0) {
        for (const rt::Dynamic& existing : existingPasses->items()) {
            auto other = existing.objectAs<graphics::shaders::PostProcess>();
            if (other && other->renderTo != 0) continue;
            rt::traceHere("Enabling a shader over an existing shader. Clearing existing shader first.");
            clearShaders();
            break;
        }
    }
    // A pass shows in the display list through its view.
    if (addToDisplay && shaderLayer) shaderLayer->addChild(pass->view());
    if (!shaders) shaders = newList();
    shaders->push(rt::Dynamic(rt::Ref<rt::Object>(pass)));
}

void Engine::clearShaders() {
    if (shaderLayer) shaderLayer->removeChildren();
    shaders = newList();
}

void Engine::resetShaders() {
    const auto passes = shaders;
    if (!passes) return;
    // A pass may refuse its new size; the others are rebuilt all the same, then the first refusal is raised.
    std::exception_ptr refused;
    // The loop works on a copy, so a rebuild that adds or removes passes does not disturb it.
    for (const rt::Dynamic& pass : std::vector<rt::Dynamic>(passes->items())) {
        auto shader = pass.objectAs<graphics::shaders::PostProcess>();
        if (!shader) continue;
        try {
            shader->rebuild();
        } catch (const rt::TextError&) {
            // Errors of other types are not caught and end the loop at once.
            if (!refused) refused = std::current_exception();
        }
    }
    if (refused) std::rethrow_exception(refused);
}

void Engine::toggleShadersForHUD() {
    if (!shaderLayer || !hudLayer || !root) return;
    // Both must be direct children of root, or there are no two places to swap. A second call puts
    // them back.
    if (root->getChildIndex(shaderLayer) < 0 || root->getChildIndex(hudLayer) < 0) return;
    root->swapChildren(shaderLayer, hudLayer);
}

}  // namespace com::brevant
