#include "com/brevant/Data.h"
#include "com/brevant/EngineDetail.h"
#include "com/brevant/behavior/Behavior.h"
#include "com/brevant/behavior/BehaviorInstance.h"
#include "com/brevant/behavior/BehaviorManager.h"
#include "com/brevant/models/Actor.h"
#include "com/brevant/models/Background.h"
#include "com/brevant/models/scene/ActorInstance.h"
#include "com/brevant/models/scene/Layer.h"
#include "com/brevant/models/scene/RegionDef.h"
#include "com/brevant/models/scene/TerrainDef.h"
#include "com/brevant/models/scene/TileLayer.h"
#include "com/brevant/models/scene/Wireframe.h"
#include "physics/collision/shapes/PhEdgeShape.h"
#include "physics/collision/shapes/PhShape.h"
#include "runtime/AnonObject.h"

namespace com::brevant {

using namespace engine_detail;

namespace {

constexpr const char* ACTOR_CLASS = "com.brevant.models.Actor";
constexpr const char* REGION_CLASS = "com.brevant.models.Region";
constexpr const char* TERRAIN_CLASS = "com.brevant.models.Terrain";
constexpr int INTEGER_MAX = 100000000;

template <class Shape>
rt::Ref<rt::Array> shapeList(const std::vector<std::shared_ptr<Shape>>& shapes) {
    auto list = newList();
    for (const auto& s : shapes) list->push(rt::Dynamic(rt::Ref<rt::Object>(s)));
    return list;
}

rt::Dynamic boundsValue(const std::optional<platform::geom::Rectangle>& r) {
    if (!r) return rt::Dynamic();
    return rt::Dynamic(rt::AnonObject::make(
        {{"x", r->x}, {"y", r->y}, {"width", r->width}, {"height", r->height}}));
}

// The scene's behaviour records as the behaviour runtime takes them: by name, in the map's order.
rt::Dynamic behaviorValuesOf(const models::Scene& scene) {
    if (!scene.behaviorValues) return rt::Dynamic();
    auto map = rt::StringMap::make();
    for (const auto& [name, instance] : *scene.behaviorValues)
        map->set(name, rt::Dynamic(rt::Ref<rt::Object>(instance)));
    return map;
}

void setDisplayName(const ObjRef& actor, const std::string& name) {
    if (auto a = std::dynamic_pointer_cast<models::Actor>(actor)) a->setName(name);
}

}  // namespace

// --- switching ---

void Engine::switchScene(int sceneID, const ObjRef& leaveTransition, const ObjRef& enterTransition) {
    if (isTransitioning() || switchPending_) return;
    rt::traceHere("Switching to scene " + std::to_string(sceneID));
    ObjRef out = leaveTransition;
    if (out && call(out, "isComplete").toFlag()) call(out, "reset");
    if (!out || number(out, "duration") == 0) out = plainTransition(0);
    ObjRef in = enterTransition;
    if (!in || number(in, "duration") == 0) in = plainTransition(1);
    leave = out;
    enter = in;
    if (leave && !call(leave, "isComplete").toFlag()) call(leave, "start");
    sceneToEnter = sceneID;
    // Without a transition class the change still happens on the next frame.
    if (!leave) switchPending_ = true;
}

void Engine::enterScene() {
    if (enter && !call(enter, "isComplete").toFlag()) call(enter, "start");
    // The leave cover goes even when the enter transition is already done, or it stays on screen.
    if (leave) call(leave, "cleanup");
    leave = nullptr;
    cleanup();
    loadScene(sceneToEnter);
}

bool Engine::isTransitioning() {
    return (enter && call(enter, "isActive").toFlag()) || (leave && call(leave, "isActive").toFlag());
}

bool Engine::isTransitioningOut() { return leave && call(leave, "isActive").toFlag(); }

// --- loading ---

void Engine::loadScene(int sceneID) {
    collisionPairs = std::make_shared<PairTable>(32, false);
    paddingLeft = paddingTop = paddingRight = paddingBottom = 0;
    tasks = newList();
    auto model = models::GameModel::get();
    auto found = model->scenes.find(sceneID);
    if (sceneID == -1 || found == model->scenes.end() || !found->second)
        found = model->scenes.find(model->defaultSceneID);
    if (found == model->scenes.end() || !found->second) {
        rt::traceHere("Could not load scene: " + std::to_string(sceneID));
        removeFrameHandler();
        return;
    }
    scene = found->second;
    auto* data = gameData();
    if (!data) throw rt::TextError("Could not load scene " + std::to_string(scene->ID) + ": the game data is not loaded");
    scene->load(*data);
    selectAtlases();
    sceneWidth = scene->sceneWidth;
    sceneHeight = scene->sceneHeight;
    behaviors = std::make_shared<behavior::BehaviorManager>();
    buildGroups();
    freshSceneContainers();
    if (!NO_PHYSICS) initPhysics();
    gravityX = scene->gravityX;
    gravityY = scene->gravityY;
    loadTerrain();
    loadRegions();
    loadTerrainRegions();
    loadActors();
    loadCamera();
    loadJoints();
    loadDeferredActors();
    auto self = selfRef<Engine>();
    initBehaviors(behaviors, behaviorValuesOf(*scene), rt::Dynamic(self), self, true);
    initActorScripts();
}

void Engine::selectAtlases() {
    auto model = models::GameModel::get();
    if (!loadedAtlases) loadedAtlases = rt::IntMap::make();
    if (!atlasesToLoad) atlasesToLoad = rt::IntMap::make();
    if (!atlasesToUnload) atlasesToUnload = rt::IntMap::make();
    std::set<int> keep;
    if (scene->retainsAtlases) {
        for (int id : loadedAtlases->keys()) keep.insert(id);
    } else {
        for (int id : loadedAtlases->keys()) {
            auto atlas = model->atlases.find(id);
            if (atlas != model->atlases.end() && atlas->second && atlas->second->allScenes) keep.insert(id);
        }
        keep.insert(scene->atlases.begin(), scene->atlases.end());
    }
    for (int id : atlasesToLoad->keys()) keep.insert(id);
    for (int id : atlasesToUnload->keys()) keep.erase(id);
    // Unloading always finishes before loading starts, so image memory is released first.
    rt::Dynamic data = callStatic(DATA_CLASS, "get");
    for (int id : loadedAtlases->keys()) {
        if (keep.count(id)) continue;
        call(data.object(), "unloadAtlas", {id});
        loadedAtlases->remove(id);
    }
    for (int id : keep) {
        if (loadedAtlases->exists(id)) continue;
        call(data.object(), "loadAtlas", {id});
        loadedAtlases->set(id, id);
    }
    atlasesToLoad = rt::IntMap::make();
    atlasesToUnload = rt::IntMap::make();
}

void Engine::buildGroups() {
    groups = rt::IntMap::make();
    reverseGroups = rt::StringMap::make();
    auto add = [this](int id, const std::string& name) {
        auto group = std::make_shared<models::actor::Group>(id, name);
        groups->set(id, rt::Dynamic(group));
        reverseGroups->set(name, rt::Dynamic(group));
    };
    for (const auto& def : models::GameModel::get()->groups) add(def.ID, def.name);
    add(models::GameModel::REGION_ID, "Regions");
}

void Engine::freshSceneContainers() {
    disableCollisionList = newList();
    actorsOfType = rt::IntMap::make();
    recycledActorsOfType = rt::IntMap::make();
    regions = std::make_shared<ObjectTable>(32, true);
    terrainRegions = rt::IntMap::make();
    joints = rt::IntMap::make();
    dynamicTiles = rt::StringMap::make();
    animatedTiles = newList();
    hudActors = std::make_shared<ObjectTable>(64, true);
    allActors = std::make_shared<ObjectTable>(256, true);
    actorsPerLayer = rt::IntMap::make();
    nextID = 0;
    whenKeyPressedListeners = rt::StringMap::make();
    hasKeyPressedListeners = false;
    whenAnyKeyPressedListeners = newList();
    whenAnyKeyReleasedListeners = newList();
    whenAnyGamepadPressedListeners = newList();
    whenAnyGamepadReleasedListeners = newList();
    whenTypeGroupCreatedListeners = rt::ObjectMap::make();
    whenTypeGroupDiesListeners = rt::ObjectMap::make();
    typeGroupPositionListeners = rt::IntMap::make();
    collisionListeners = rt::IntMap::make();
    soundListeners = rt::ObjectMap::make();
    nativeListeners = newList();
    for (auto* list : sceneListenerLists()) *list = newList();
}

std::vector<rt::Ref<rt::Array>*> Engine::sceneListenerLists() {
    return {&whenUpdatedListeners,     &whenDrawingListeners,    &whenMousePressedListeners,
            &whenMouseReleasedListeners, &whenMouseMovedListeners, &whenMouseDraggedListeners,
            &whenPausedListeners,      &whenSwipedListeners,     &whenMTStartListeners,
            &whenMTDragListeners,      &whenMTEndListeners,      &whenFocusChangedListeners};
}


void Engine::loadTerrain() {
    initLayers();
    if (!scene->wireframes) return;
    auto self = selfRef<Engine>();
    for (const auto& wire : *scene->wireframes) {
        if (!wire) continue;
        rt::Args args{rt::Dynamic(self), INTEGER_MAX, models::GameModel::TERRAIN_ID, wire->x, wire->y, getTopLayer(),
                      rt::intPart(wire->width), rt::intPart(wire->height), rt::Dynamic(),
                      rt::Dynamic(rt::StringMap::make()), rt::Dynamic(), rt::Dynamic(), false, true, false, false,
                      rt::Dynamic(shapeList(wire->shape))};
        ObjRef terrain = createByName(ACTOR_CLASS, args);
        if (!terrain) continue;
        setDisplayName(terrain, "Terrain");
        set(terrain, "typeID", -1);
        call(terrain, "setVisible", {false});
        call(getGroup(models::GameModel::TERRAIN_ID, nullptr).object(), "addChild", {rt::Dynamic(terrain)});
    }
}

void Engine::loadRegions() {
    regions = std::make_shared<ObjectTable>(32, true);
    if (!scene->regions) return;
    auto self = selfRef<Engine>();
    for (const auto& [id, def] : *scene->regions) {
        if (!def) continue;
        ObjRef region = createByName(REGION_CLASS, {rt::Dynamic(self), def->x, def->y, rt::Dynamic(shapeList(def->shapes)),
                                                    boundsValue(def->simpleBounds)});
        if (!region) continue;
        setDisplayName(region, def->name);
        if (!NO_PHYSICS) {
            call(region, "setX", {def->x * physicsScale + number(region, "regionWidth") * 0.5});
            call(region, "setY", {def->y * physicsScale + number(region, "regionHeight") * 0.5});
        }
        set(region, "ID", def->ID);
        addRegion(region);
    }
}

void Engine::loadTerrainRegions() {
    terrainRegions = rt::IntMap::make();
    if (NO_PHYSICS || !scene->terrainRegions) return;
    auto self = selfRef<Engine>();
    for (const auto& [id, def] : *scene->terrainRegions) {
        if (!def) continue;
        ObjRef terrain = createByName(TERRAIN_CLASS, {rt::Dynamic(self), def->x, def->y, rt::Dynamic(shapeList(def->shapes)),
                                                      def->groupID, def->fillColor});
        if (!terrain) continue;
        setDisplayName(terrain, def->name);
        call(terrain, "setX", {def->x * physicsScale + number(terrain, "regionWidth") * 0.5});
        call(terrain, "setY", {def->y * physicsScale + number(terrain, "regionHeight") * 0.5});
        set(terrain, "ID", def->ID);
        addTerrainRegion(terrain);
    }
}

void Engine::loadActors() {
    actorsToCreate = newList();
    if (!scene->actors) return;
    for (const auto& [id, instance] : *scene->actors) {
        if (!instance) continue;
        rt::Dynamic actor = createActor(rt::Dynamic(rt::Ref<rt::Object>(instance)), true);
        actorsToCreate->push(actor);
    }
}

void Engine::loadCamera() {
    rt::Args args{rt::Dynamic(selfRef<Engine>()), -1, models::GameModel::DOODAD_ID, 0, 0, getTopLayer(), 2, 2,
                  rt::Dynamic(), rt::Dynamic(), rt::Dynamic(), rt::Dynamic(), true, false, true, false, rt::Dynamic(),
                  0, true, false};
    camera = createByName(ACTOR_CLASS, args);
    setDisplayName(camera, "Camera");
    set(camera, "isCamera", true);
    cameraX = cameraY = 0;
}


void Engine::loadDeferredActors() {
    auto deferred = actorsToCreateInNextScene;
    for (int i = 0; deferred && i < deferred->length(); ++i) {
        ObjRef request = deferred->get(i).object();
        if (!request) continue;
        rt::Dynamic actor = createActorOfType(get(request, "type"), number(request, "x"), number(request, "y"),
                                              get(request, "layer").toInt());
        writeStatic(SCRIPT_CLASS, "lastCreatedActor", actor);
    }
    actorsToCreateInNextScene = newList();
}

void Engine::initActorScripts() {
    if (actorsToCreate)
        for (const rt::Dynamic& a : actorsToCreate->items()) call(a.object(), "initScripts");
    actorsToCreate = nullptr;
}

void Engine::initBehaviors(const ObjRef& manager, const rt::Dynamic& behaviorValues, const rt::Dynamic& parent,
                           const ObjRef& game, bool initialize) {
    auto values = behaviorValues.stringMap();
    if (!values) return;
    auto target = std::dynamic_pointer_cast<behavior::BehaviorManager>(manager);
    auto engine = std::dynamic_pointer_cast<Engine>(game);
    auto data = Data::get();
    for (const auto& [name, value] : values->entries()) {
        auto instance = value.objectAs<behavior::BehaviorInstance>();
        if (!instance || !instance->enabled) continue;
        rt::Dynamic templ = data && data->behaviors ? data->behaviors->get(instance->behaviorID) : rt::Dynamic();
        rt::Ref<behavior::Behavior> created;
        if (auto fromData = templ.objectAs<behavior::Behavior>())
            created = behavior::Behavior::forOwner(*fromData, instance->values, parent, engine);
        if (!created) {
            rt::traceHere("Non-Existent Behavior ID (Init): " + std::to_string(instance->behaviorID));
            continue;
        }
        if (target) target->add(created);
    }
    if (initialize && target) target->initScripts();
}

void Engine::setColorBackground(const rt::Dynamic& bg) {
    drawColorBackground(std::dynamic_pointer_cast<models::Background>(bg.object()));
}

void Engine::initLayers() { initLayerStack(); }

// --- tearing down ---

void Engine::cleanup() {
    if (auto drawer = debugDrawer) call(drawer, "clearSprite");
    if (master) master->removeChildren();
    if (hudLayer) hudLayer->removeChildren();
    call(behaviors, "destroy");
    if (actorsPerLayer)
        for (const auto& [id, container] : actorsPerLayer->entries()) call(container.object(), "removeChildren");
    call(camera, "destroy");
    camera = nullptr;
    destroyPools();
    if (interactiveLayers)
        for (const rt::Dynamic& entry : interactiveLayers->items())
            if (auto layer = entry.objectAs<models::scene::Layer>(); layer && layer->tiles) layer->tiles->clearBitmap();
    if (allActors) {
        for (const ObjRef& actor : allActors->values()) call(actor, "destroy");
        allActors->clear();
    }
    if (scene) scene->unload();
    dropSceneContainers();
    for (const char* name : {"lastCreatedActor", "lastCreatedJoint", "lastCreatedRegion", "lastCreatedTerrainRegion"})
        writeStatic(SCRIPT_CLASS, name, rt::Dynamic());
    inputUpdate();
    world = nullptr;
}

void Engine::destroyPools() {
    if (actorsOfType)
        for (const auto& [type, list] : actorsOfType->entries())
            if (auto actors = list.array()) actors->clear();
    if (!recycledActorsOfType) return;
    for (const auto& [type, list] : recycledActorsOfType->entries()) {
        auto actors = list.array();
        if (!actors) continue;
        for (const rt::Dynamic& a : actors->items())
            if (!flag(a.object(), "destroyed")) call(a.object(), "destroy");
        actors->clear();
    }
}

void Engine::dropSceneContainers() {
    actorsOfType = recycledActorsOfType = nullptr;
    hudActors = nullptr;
    layers = nullptr;
    layersByName = nullptr;
    interactiveLayers = backgroundLayers = nullptr;
    actorsPerLayer = layersToDraw = nullptr;
    dynamicTiles = nullptr;
    animatedTiles = nullptr;
    regions = nullptr;
    terrainRegions = joints = groups = nullptr;
    reverseGroups = nullptr;
    allActors = nullptr;
    scene = nullptr;
    tasks = nullptr;
    collisionPairs = nullptr;
    disableCollisionList = nullptr;
    whenKeyPressedListeners = nullptr;
    whenAnyKeyPressedListeners = whenAnyKeyReleasedListeners = nullptr;
    whenAnyGamepadPressedListeners = whenAnyGamepadReleasedListeners = nullptr;
    whenTypeGroupCreatedListeners = whenTypeGroupDiesListeners = soundListeners = nullptr;
    typeGroupPositionListeners = collisionListeners = nullptr;
    nativeListeners = nullptr;
    for (auto* list : sceneListenerLists()) *list = nullptr;
    hasKeyPressedListeners = false;
}

}  // namespace com::brevant
