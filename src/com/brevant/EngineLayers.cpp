/*
 * Builds a scene's layer stack, keeps it in order and moves actors between layers. A layer is
 * found through tables by ID, by name and by drawing order, while the children of master decide
 * what is drawn over what. initLayerStack fills the tables and master together; later insertions,
 * removals and moves change master first and then call refreshLayers, which reads the drawing
 * order back from it. The functions ending in ByRef turn a reference into an ID and hand over to
 * the ones that take IDs.
 */
#include "com/brevant/EngineDetail.h"

#include <cmath>
#include <map>
#include <optional>

#include "com/brevant/models/Actor.h"
#include "com/brevant/models/Background.h"
#include "com/brevant/models/scene/Layer.h"
#include "com/brevant/models/scene/Tile.h"
#include "com/brevant/models/scene/TileLayer.h"
#include "com/brevant/models/scene/layers/BackgroundLayer.h"
#include "com/brevant/models/scene/layers/RegularLayer.h"
#include "runtime/Convert.h"

namespace com::brevant {

using ObjRef = Engine::ObjRef;
using engine_detail::newList;
using models::scene::Layer;
using models::scene::layers::BackgroundLayer;
using models::scene::layers::RegularLayer;

namespace {

// An empty value or an object of another type gives null, which the callers treat as no such
// layer.
std::shared_ptr<RegularLayer> asLayer(const rt::Dynamic& v) { return v.objectAs<RegularLayer>(); }

}  // namespace

void Engine::drawColorBackground(const std::shared_ptr<models::Background>& background) {
    if (!colorLayer || !background) return;
    const int w = rt::intPart(screenWidth * SCALE), h = rt::intPart(screenHeight * SCALE);
    background->draw(*colorLayer->graphics(), 0, 0, w, h);
}

void Engine::initLayerStack() {
    if (!scene) return;
    drawColorBackground(scene->colorBackground);
    animatedTiles = newList();
    if (scene->animatedTiles) {
        for (const auto& tile : *scene->animatedTiles) {
            if (!tile) continue;
            // The tiles belong to the scene, so a frame and time left from earlier use are reset
            // here.
            tile->currFrame = 0;
            tile->currTime = 0;
            tile->updateSource = true;
            animatedTiles->push(rt::toDynamic(tile));
        }
    }
    layers = std::make_shared<ObjectTable>();
    layersToDraw = rt::IntMap::make();
    layersByName = rt::StringMap::make();
    interactiveLayers = newList();
    backgroundLayers = newList();
    if (!actorsPerLayer) actorsPerLayer = rt::IntMap::make();
    // Stays -1 for a scene with no layers, and both loops over the order are then skipped.
    int highest = -1;
    std::map<int, std::shared_ptr<RegularLayer>> byOrder;
    if (scene->layers) {
        scene->layers->forEach([&](int id, const std::shared_ptr<RegularLayer>& layer) {
            if (!layer) return;
            layers->set(id, layer);
            highest = std::max(highest, layer->order);
            byOrder[layer->order] = layer;
            layersByName->set(layer->layerName, rt::toDynamic(layer));
            if (std::dynamic_pointer_cast<Layer>(layer)) interactiveLayers->push(rt::toDynamic(layer));
            else if (std::dynamic_pointer_cast<BackgroundLayer>(layer)) backgroundLayers->push(rt::toDynamic(layer));
        });
    }
    // The scene's order is turned round, because master draws its first child at the bottom: with
    // 0, 1 and 3 in use, 0 becomes 3, 1 becomes 2 and 3 becomes 0. Gaps stay gaps, here at 1 after
    // the turn.
    for (int i = 0; i <= highest; ++i) {
        auto found = byOrder.find(i);
        if (found == byOrder.end()) continue;
        found->second->order = highest - i;
        layersToDraw->set(highest - i, rt::toDynamic(found->second));
    }
    // Index of the middle interactive layer, counted from the bottom: 3 layers give 1, the second;
    // 4 give 2, the third; a single layer gives 0.
    const int middleCount = static_cast<int>(std::floor(0.5 * interactiveLayers->length()));
    int met = 0;
    bool middleChosen = false;
    for (int i = 0; i <= highest; ++i) {
        auto layer = asLayer(layersToDraw->get(i));
        if (auto background = std::dynamic_pointer_cast<BackgroundLayer>(layer)) {
            background->load();
            if (master) master->addChild(background);
            continue;
        }
        auto interactive = std::dynamic_pointer_cast<Layer>(layer);
        if (!interactive) continue;
        // The bottom, middle and top fields hold places in the drawing order, not layer IDs.
        if (met == 0) bottomLayer = i;
        if (!middleChosen && met == middleCount) {
            middleLayer = i;
            middleChosen = true;
        }
        if (master) master->addChild(interactive);
        actorsPerLayer->set(interactive->ID, rt::toDynamic(interactive->actorContainer));
        topLayer = i;
        // Overwritten for each interactive layer, so the topmost one's container remains the
        // default.
        defaultGroup = interactive->actorContainer;
        if (NO_PHYSICS && interactive->tiles) interactive->tiles->mountGrid();
        ++met;
    }
    if (!defaultGroup) {
        // Without an interactive layer actors still need a container. This one is added to master
        // but put in none of the layer tables.
        auto fallback = RegularLayer::create(0, "", 0, 1, 1, 1, "NORMAL");
        defaultGroup = fallback;
        if (master) master->addChild(fallback);
    }
}

void Engine::redrawTileLayers() {
    if (!interactiveLayers) return;
    for (const rt::Dynamic& item : interactiveLayers->items()) {
        auto layer = item.objectAs<Layer>();
        if (!layer || !layer->tiles) continue;
        // A layer's tiles are redrawn when its camera moved, or for all tile layers when a tile
        // changed. A scroll factor of 0.5 with the camera at 300 gives an offset of 150.
        if (layer->cameraMoved || tileUpdated) {
            // Scroll factors are writable by name: NaN or a huge one draws at a defined place.
            layer->tiles->draw(rt::intPart(layer->scrollFactorX * cameraX), rt::intPart(layer->scrollFactorY * cameraY));
            layer->cameraMoved = false;
        }
    }
    tileUpdated = false;
}

// Kind 0 reads the text as a number and looks up by ID; other kinds take it as the layer's name.
rt::Dynamic Engine::getLayerByRef(int kind, const std::string& text) {
    if (kind != 0) return layersByName ? layersByName->get(text) : rt::Dynamic();
    return getLayer(rt::parseInt(text));
}

rt::Dynamic Engine::getLayer(int layerID) { return layers ? rt::Dynamic(layers->get(layerID)) : rt::Dynamic(); }

void Engine::moveToLayer(const ActorPtr& actor, int layerID) {
    if (actor) refuseForeignActor(*actor, "Engine.moveToLayer");
    auto layer = std::dynamic_pointer_cast<Layer>(asLayer(getLayer(layerID)));
    // A missing layer, a background or the actor's present layer changes nothing.
    if (!actor || !layer || layer->ID == actor->layerID) return;
    // The old layerID must be used before it is overwritten, or the actor would be taken out of
    // the wrong layer.
    removeActorFromLayer(actor, actor->layerID);
    actor->layerID = layer->ID;
    moveActorToLayer(actor, layer->ID);
}

void Engine::sendToBack(const ActorPtr& actor) {
    if (!actor) return;
    refuseForeignActor(*actor, "Engine.sendToBack");
    // Unlike moveToLayer, this does not stop when the actor is already in that layer: it is taken
    // out and put in again.
    removeActorFromLayer(actor, actor->layerID);
    actor->layerID = getBottomLayer();
    moveActorToLayer(actor, actor->layerID);
}

void Engine::bringToFront(const ActorPtr& actor) {
    if (!actor) return;
    refuseForeignActor(*actor, "Engine.bringToFront");
    removeActorFromLayer(actor, actor->layerID);
    actor->layerID = getTopLayer();
    moveActorToLayer(actor, actor->layerID);
}

namespace {

// The next interactive layer from the actor's own, stepping by step through the drawing order.
std::shared_ptr<Layer> nextInteractive(Engine& e, const Engine::ActorPtr& actor, int step) {
    if (!actor || !e.layersToDraw) return nullptr;
    auto own = asLayer(e.getLayer(actor->layerID));
    if (!own) return nullptr;
    // Backgrounds are passed over: with layers at 0 and 2 and a background at 1, stepping by -1
    // from 2 reaches 0. The search ends at the first order that has no entry.
    for (int order = own->order + step; e.layersToDraw->exists(order); order += step)
        if (auto layer = std::dynamic_pointer_cast<Layer>(asLayer(e.layersToDraw->get(order)))) return layer;
    return nullptr;
}

}  // namespace

void Engine::sendBackward(const ActorPtr& actor) {
    if (actor) refuseForeignActor(*actor, "Engine.sendBackward");
    auto layer = nextInteractive(*this, actor, -1);
    if (!layer) return;
    removeActorFromLayer(actor, actor->layerID);
    actor->layerID = layer->ID;
    moveActorToLayer(actor, layer->ID);
}

void Engine::bringForward(const ActorPtr& actor) {
    if (actor) refuseForeignActor(*actor, "Engine.bringForward");
    auto layer = nextInteractive(*this, actor, 1);
    if (!layer) return;
    removeActorFromLayer(actor, actor->layerID);
    actor->layerID = layer->ID;
    moveActorToLayer(actor, layer->ID);
}

int Engine::getNumberOfActorsWithinLayer(int layerID) {
    auto layer = std::dynamic_pointer_cast<Layer>(asLayer(getLayer(layerID)));
    // Counts the container's display children; a missing layer or a background gives 0.
    return layer && layer->actorContainer ? layer->actorContainer->numChildren() : 0;
}

int Engine::getNumberOfLayers() { return master ? master->numChildren() : 0; }

// A missing layer answers -1 rather than failing.
int Engine::getOrderOfLayer(int layerID) {
    auto layer = asLayer(getLayer(layerID));
    return layer ? layer->order : -1;
}

void Engine::moveLayerToOrder(int layerID, int order) {
    auto layer = asLayer(getLayer(layerID));
    // An empty master is refused first, because clamp needs an upper bound that is not below 0.
    // With 5 children, order 9 becomes 4 and -3 becomes 0.
    if (!layer || !master || master->numChildren() == 0) return;
    order = std::clamp(order, 0, master->numChildren() - 1);
    if (order == layer->order) return;
    if (!master->contains(layer)) return;
    master->setChildIndex(layer, order);
    refreshLayers();
}

namespace {

// The ID of the layer a reference names; nothing when there is no such layer.
std::optional<int> layerIDOfRef(Engine& e, int kind, const std::string& text) {
    auto layer = asLayer(e.getLayerByRef(kind, text));
    if (!layer) return std::nullopt;
    return layer->ID;
}

}  // namespace

void Engine::moveToLayerByRef(const ActorPtr& actor, int kind, const std::string& text) {
    // Checked before the lookup, so a foreign actor is refused even when the reference names no
    // layer.
    if (actor) refuseForeignActor(*actor, "Engine.moveToLayer");
    if (auto id = layerIDOfRef(*this, kind, text)) moveToLayer(actor, *id);
}

int Engine::getNumberOfActorsWithinLayerByRef(int kind, const std::string& text) {
    auto id = layerIDOfRef(*this, kind, text);
    return id ? getNumberOfActorsWithinLayer(*id) : 0;
}

int Engine::getOrderOfLayerByRef(int kind, const std::string& text) {
    auto id = layerIDOfRef(*this, kind, text);
    return id ? getOrderOfLayer(*id) : -1;
}

void Engine::moveLayerToOrderByRef(int kind, const std::string& text, int order) {
    if (auto id = layerIDOfRef(*this, kind, text)) moveLayerToOrder(*id, order);
}

// One above the highest ID, without filling gaps: 0, 3 and 4 give 5.
int Engine::getNextLayerID() {
    if (!layers || layers->size() == 0) return 0;
    int highest = 0;
    for (int id : layers->keys()) highest = std::max(highest, id);
    return highest + 1;
}

void Engine::insertLayer(const ObjRef& object, int order) {
    auto layer = std::dynamic_pointer_cast<RegularLayer>(object);
    if (!layer || !master) return;
    // The upper bound is numChildren itself, since a new child may go after the last one: with 3
    // children, order 3 puts it on top.
    master->addChildAt(layer, std::clamp(order, 0, master->numChildren()));
    if (!layers) layers = std::make_shared<ObjectTable>();
    if (!layersByName) layersByName = rt::StringMap::make();
    if (!interactiveLayers) interactiveLayers = newList();
    if (!backgroundLayers) backgroundLayers = newList();
    if (std::dynamic_pointer_cast<BackgroundLayer>(layer)) backgroundLayers->push(rt::toDynamic(layer));
    else if (std::dynamic_pointer_cast<Layer>(layer)) interactiveLayers->push(rt::toDynamic(layer));
    layers->set(layer->ID, layer);
    layersByName->set(layer->layerName, rt::toDynamic(layer));
    // Comes last, because refreshLayers counts interactiveLayers to find the middle.
    refreshLayers();
}

void Engine::removeLayer(const ObjRef& object) {
    auto layer = std::dynamic_pointer_cast<RegularLayer>(object);
    if (!layer) return;
    if (master && master->contains(layer)) master->removeChild(layer);
    rt::Dynamic value = rt::toDynamic(layer);
    if (std::dynamic_pointer_cast<BackgroundLayer>(layer)) {
        if (backgroundLayers) backgroundLayers->remove(value);
    } else if (std::dynamic_pointer_cast<Layer>(layer) && interactiveLayers) {
        interactiveLayers->remove(value);
    }
    if (layers) layers->remove(layer->ID);
    if (layersByName) layersByName->remove(layer->layerName);
    refreshLayers();
}

void Engine::refreshLayers() {
    if (!master) return;
    if (!layersToDraw) layersToDraw = rt::IntMap::make();
    const int middleCount =
        interactiveLayers ? static_cast<int>(std::floor(0.5 * interactiveLayers->length())) : 0;
    int met = 0;
    bool middleChosen = false;
    for (int i = 0; i < master->numChildren(); ++i) {
        // A child that is not a layer is skipped instead of failing the whole refresh.
        auto layer = std::dynamic_pointer_cast<RegularLayer>(master->getChildAt(i));
        if (!layer) continue;
        // The key is the child's index in master, and skipped children use up theirs: a layer, a
        // plain sprite and another layer give keys 0 and 2.
        layersToDraw->set(i, rt::toDynamic(layer));
        if (!std::dynamic_pointer_cast<Layer>(layer)) continue;
        if (met == 0) bottomLayer = i;
        if (!middleChosen && met == middleCount) {
            middleLayer = i;
            middleChosen = true;
        }
        topLayer = i;
        ++met;
    }
}

void Engine::setScrollFactor(int layerID, double x, double y) {
    auto layer = asLayer(getLayer(layerID));
    if (!layer) return;
    layer->scrollFactorX = x;
    // NaN stands for a missing y: x 0.5 with y NaN sets both factors to 0.5. redrawTileLayers
    // reads them when it next draws the layer.
    layer->scrollFactorY = std::isnan(y) ? x : y;
}

}  // namespace com::brevant
