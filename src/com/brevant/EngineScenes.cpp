/*
 * Switches, loads and tears down scenes. switchScene() only records the target and the two
 * transitions; enterScene() later cleans up the old scene and calls loadScene(), which builds
 * atlases, groups, containers, physics, terrain, regions, actors and camera in a fixed order
 * before any script is initialised. cleanup() undoes this and leaves the containers null, and
 * dispose() also drops what outlives a scene. Destroying actors can run scripts that raise errors
 * or write the engine's fields, so the teardown works on copies, goes on after a script error and
 * raises the first one at the end.
 */
#include <exception>
#include "com/brevant/Data.h"
#include "com/brevant/EngineDetail.h"
#include "com/brevant/behavior/Behavior.h"
#include "com/brevant/behavior/BehaviorInstance.h"
#include "com/brevant/behavior/BehaviorManager.h"
#include "com/brevant/behavior/Script.h"
#include "com/brevant/io/DataError.h"
#include "com/brevant/models/Actor.h"
#include "com/brevant/models/Background.h"
#include "com/brevant/models/Region.h"
#include "com/brevant/models/Terrain.h"
#include "com/brevant/graphics/transitions/Transition.h"
#include "com/brevant/models/scene/DeferredActor.h"
#include "com/brevant/models/actor/ActorType.h"
#include "com/brevant/models/actor/Group.h"
#include "physics/dynamics/PhDebugDraw.h"
#include "platform/display/Graphics.h"
#include "platform/display/Stage.h"
#include "platform/events/Event.h"
#include "com/brevant/models/scene/ActorInstance.h"
#include "com/brevant/models/scene/Layer.h"
#include "com/brevant/models/scene/RegionDef.h"
#include "com/brevant/models/scene/TerrainDef.h"
#include "com/brevant/models/scene/TileLayer.h"
#include "com/brevant/models/scene/Wireframe.h"
#include "com/brevant/utils/CallOutHold.h"
#include "physics/collision/shapes/PhEdgeShape.h"
#include "physics/collision/shapes/PhShape.h"
#include "runtime/AnonObject.h"
#include "runtime/ByNameError.h"

namespace com::brevant {

using ObjRef = Engine::ObjRef;
using engine_detail::inputUpdate;
using engine_detail::newList;

namespace {

using graphics::transitions::Transition;
// Shared as ID by the terrain actors of loadTerrain(), so it does not tell them apart. It is not
// the largest int.
constexpr int INTEGER_MAX = 100000000;

// An empty vector gives an empty list, not null.
template <class Shape>
rt::Ref<rt::Array> shapeList(const std::vector<std::shared_ptr<Shape>>& shapes) {
    auto list = newList();
    for (const auto& s : shapes) list->push(rt::Dynamic(rt::Ref<rt::Object>(s)));
    return list;
}


// The scene's behaviour records as the behaviour runtime takes them: by name, in the map's order.
rt::Dynamic sceneBehaviorValuesOf(const models::Scene& scene) {
    // Without records the result is a null value, not an empty map; initBehaviors() returns at
    // once when it gets no map.
    if (!scene.behaviorValues) return rt::Dynamic();
    auto map = rt::StringMap::make();
    for (const auto& [name, instance] : *scene.behaviorValues)
        map->set(name, rt::Dynamic(rt::Ref<rt::Object>(instance)));
    return map;
}

// A plain transition: complete at once when its duration is 0.
Engine::TransitionRef plainTransition(double duration) { return std::make_shared<Transition>(duration); }

}  // namespace

// --- switching ---

void Engine::switchScene(int sceneID, const TransitionRef& leaveTransition, const TransitionRef& enterTransition) {
    // A request made while either transition is active is dropped, not queued.
    if (isTransitioning()) return;
    rt::traceHere("Switching to scene " + std::to_string(sceneID));
    TransitionRef out = leaveTransition;
    // A transition object used in an earlier switch is complete already; without the reset it
    // would not be started below.
    if (out && out->isComplete()) out->reset();
    if (!out || out->duration == 0) out = plainTransition(0);
    TransitionRef in = enterTransition;
    // A missing or zero-length enter transition becomes one of duration 1, whereas the leave side
    // falls back to 0, which is complete at once and so is not started.
    if (!in || in->duration == 0) in = plainTransition(1);
    leave = out;
    enter = in;
    if (!leave->isComplete()) leave->start();
    // The old scene stays loaded until enterScene() reads this ID.
    sceneToEnter = sceneID;
}

void Engine::enterScene() {
    const utils::CallOutHold hold(*this);
    // The enter transition is started before the leave cover is taken away.
    if (enter && !enter->isComplete()) enter->start();
    // The leave cover goes even when the enter transition is already done, or it stays on screen.
    if (leave) leave->cleanup();
    leave = nullptr;
    // A script's error while the old scene goes still lets the new one in, then is raised.
    std::exception_ptr failed;
    // Other kinds of error are not caught here and stop the switch before the new scene is loaded.
    try {
        cleanup();
    } catch (const rt::TextError&) {
        failed = std::current_exception();
    }
    loadScene(sceneToEnter);
    // Reached only if loadScene() succeeded; an error of its own goes out in place of the stored
    // one.
    if (failed) std::rethrow_exception(failed);
}

bool Engine::isTransitioning() { return (enter && enter->isActive()) || (leave && leave->isActive()); }

// Tells the leaving half apart, where isTransitioning() is true for both halves.
bool Engine::isTransitioningOut() { return leave && leave->isActive(); }

// --- loading ---

void Engine::loadScene(int sceneID) {
    const utils::CallOutHold hold(*this);
    // Only a running engine's end lets a scene go: one loaded into another engine (one the
    // program has let go or replaced, reached by name) would keep its regions and actors in a
    // ring for ever. The engine the frames reach runs, whatever a script wrote in Engine.engine.
    if (engine.get() != this && !handlingFrames())
        rt::memberError("Engine.loadScene", "the engine is not the running one");
    // Loaded again over a scene (by name), the earlier load's objects go as a switch lets them
    // go: left behind, regions and actors hold each other.
    if (holdsLoadedScene()) cleanup();
    // A new pair table, so no pair from the previous scene carries over.
    collisionPairs = std::make_shared<PairTable>(32, false);
    paddingLeft = paddingTop = paddingRight = paddingBottom = 0;
    tasks = newList();
    auto model = models::GameModel::get();
    auto found = model->scenes.find(sceneID);
    // The ID -1, an unknown ID and an entry without a scene lead to the default scene.
    if (sceneID == -1 || found == model->scenes.end() || !found->second)
        found = model->scenes.find(model->defaultSceneID);
    if (found == model->scenes.end() || !found->second) {
        rt::traceHere("Could not load scene: " + std::to_string(sceneID));
        // With no default scene either, there is nothing to run, so the frames are stopped instead
        // of raising an error.
        removeFrameHandler();
        return;
    }
    // Set before the data is read: if a step below raises, holdsLoadedScene() is true and the next
    // loadScene() cleans up first.
    scene = found->second;
    auto* data = gameData();
    if (!data) throw rt::TextError("Could not load scene " + std::to_string(scene->ID) + ": the game data is not loaded");
    try {
        scene->load(*data);
    } catch (const io::DataError&) {
        // The error is kept as well as raised, so it can still be looked at after a caller has
        // caught it.
        unreadableScene_ = std::current_exception();
        throw;
    }
    // Needs the scene's data, because it reads the atlas list that belongs to the scene.
    selectAtlases();
    sceneWidth = scene->sceneWidth;
    sceneHeight = scene->sceneHeight;
    behaviors = std::make_shared<behavior::BehaviorManager>();
    // Groups come before the loaders, which file terrain and regions in them, and the containers
    // before anything that adds to a table.
    buildGroups();
    freshSceneContainers();
    // The terrain, region and actor loaders follow, so the physics setup has been done by the time
    // they create objects.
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
    // Scene behaviours are attached and initialised after the loaders, so their scripts find the
    // regions, actors and camera in place. Actor scripts are initialised after those of the scene.
    auto self = selfRef<Engine>();
    initBehaviors(behaviors, sceneBehaviorValuesOf(*scene), rt::Dynamic(self), self, true);
    initActorScripts();
}

void Engine::selectAtlases() {
    auto model = models::GameModel::get();
    if (!loadedAtlases) loadedAtlases = rt::IntMap::make();
    if (!atlasesToLoad) atlasesToLoad = rt::IntMap::make();
    if (!atlasesToUnload) atlasesToUnload = rt::IntMap::make();
    // The atlases that should be loaded when this method ends. Suppose 1 and 2 are loaded, neither
    // marked allScenes, the scene lists 2 and 3, 4 is requested and 2 is to be unloaded. The set
    // becomes {2, 3}, then {2, 3, 4}, then {3, 4}: 1 and 2 are unloaded, 3 and 4 loaded.
    std::set<int> keep;
    // A scene that retains atlases keeps the loaded ones as they are, and its own list is not
    // consulted.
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
    // Erased after the requested loads are added, so an ID in both request tables ends up
    // unloaded.
    for (int id : atlasesToUnload->keys()) keep.erase(id);
    // Unloading always finishes before loading starts, so image memory is released first.
    auto data = Data::get();
    for (int id : loadedAtlases->keys()) {
        if (keep.count(id)) continue;
        if (data) data->unloadAtlas(id);
        loadedAtlases->remove(id);
    }
    for (int id : keep) {
        if (loadedAtlases->exists(id)) continue;
        if (data) data->loadAtlas(id);
        loadedAtlases->set(id, id);
    }
    // Requests count for one scene load; the next one starts with empty tables.
    atlasesToLoad = rt::IntMap::make();
    atlasesToUnload = rt::IntMap::make();
}

void Engine::buildGroups() {
    // The same group object is filed twice, by ID and by name. The tables must be filled together,
    // or a group would be found one way and not the other.
    groups = rt::IntMap::make();
    reverseGroups = rt::StringMap::make();
    auto add = [this](int id, const std::string& name) {
        auto group = std::make_shared<models::actor::Group>(id, name);
        groups->set(id, rt::Dynamic(group));
        reverseGroups->set(name, rt::Dynamic(group));
    };
    for (const auto& def : models::GameModel::get()->groups) add(def.ID, def.name);
    // The region group does not come from the game's data; addRegion() and loadRegions() look it
    // up by this ID.
    add(models::GameModel::REGION_ID, "Regions");
}

void Engine::freshSceneContainers() {
    disableCollisionList = newList();
    actorsOfType = rt::IntMap::make();
    recycledActorsOfType = rt::IntMap::make();
    // A table and not null: the loaders and the by-name lookups of the new scene start from empty
    // containers. Each field set here is set back to null by dropSceneContainers().
    regions = std::make_shared<ObjectTable>(32, true);
    terrainRegions = rt::IntMap::make();
    joints = rt::IntMap::make();
    dynamicTiles = rt::StringMap::make();
    animatedTiles = newList();
    hudActors = std::make_shared<ObjectTable>(64, true);
    allActors = std::make_shared<ObjectTable>(256, true);
    actorsPerLayer = rt::IntMap::make();
    // ID numbering starts again with each scene, so an ID kept from an earlier scene may name
    // something else.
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
    // Goes through the same address list as the teardown, so the two cannot drift apart.
    for (auto* list : sceneListenerLists()) *list = newList();
}

// Gives the addresses of the engine's own fields, so callers can replace the lists themselves and
// not just their contents. The pointers hold as long as the engine does. A scene listener list
// added here is both created on load and dropped on cleanup.
std::vector<rt::Ref<rt::Array>*> Engine::sceneListenerLists() {
    return {&whenUpdatedListeners,     &whenDrawingListeners,    &whenMousePressedListeners,
            &whenMouseReleasedListeners, &whenMouseMovedListeners, &whenMouseDraggedListeners,
            &whenPausedListeners,      &whenSwipedListeners,     &whenMTStartListeners,
            &whenMTDragListeners,      &whenMTEndListeners,      &whenFocusChangedListeners};
}


void Engine::loadTerrain() {
    // Layers are built even for a scene without wireframes, since loadCamera() asks for the top
    // layer too.
    initLayers();
    // Called by name with no scene loaded, there is nothing to load.
    if (!scene || !scene->wireframes) return;
    auto group = getGroup(models::GameModel::TERRAIN_ID, nullptr).objectAs<models::actor::Group>();
    for (const auto& wire : *scene->wireframes) {
        if (!wire) continue;
        models::Actor::Args args;
        args.engine = this;
        // Terrain actors are reached through their group and not by ID, so they can share one.
        args.ID = INTEGER_MAX;
        args.groupID = models::GameModel::TERRAIN_ID;
        args.x = wire->x;
        args.y = wire->y;
        args.layerID = getTopLayer();
        args.width = rt::intPart(wire->width);
        args.height = rt::intPart(wire->height);
        args.behaviorValues = rt::StringMap::make();
        args.isStationary = true;
        args.shape = shapeList(wire->shape);
        auto terrain = models::Actor::create(args);
        terrain->setName("Terrain");
        terrain->typeID = -1;
        // The view is hidden: the actor stands for the solid shape and is not what the player
        // sees.
        if (terrain->view) terrain->view->visible = false;
        if (group) group->addChild(terrain);
    }
}

// One leftover is enough. A load that failed halfway, or loadRegions() called alone by name,
// leaves some of these set, and loadScene() must still clean up.
bool Engine::holdsLoadedScene() const { return scene || allActors || regions || terrainRegions || camera; }

void Engine::loadRegions() {
    // Called again by name, the regions of the earlier call go first, as a removed region goes:
    // dropped, they would keep their bodies.
    if (regions) {
        auto group = groups ? groups->get(models::GameModel::REGION_ID).objectAs<models::actor::Group>() : nullptr;
        for (const ObjRef& entry : regions->values()) {
            auto region = std::dynamic_pointer_cast<models::Actor>(entry);
            if (!region) continue;
            region->destroy();
            if (group) group->removeChild(region);
        }
    }
    regions = std::make_shared<ObjectTable>(32, true);
    if (!scene || !scene->regions) return;
    for (const auto& [id, def] : *scene->regions) {
        if (!def) continue;
        // Both descriptions are passed on, shapes and simple bounds; a definition without bounds
        // gives an empty rectangle.
        auto region = models::Region::create(this, def->x, def->y, shapeList(def->shapes),
                                             def->simpleBounds.value_or(platform::geom::Rectangle()));
        region->setName(def->name);
        if (!NO_PHYSICS) {
            // The definition holds the top left corner in physics units, the setter takes the
            // centre in pixels. With physicsScale 10, x = 3 and a width of 20 this is 3 * 10 + 10
            // = 40.
            region->setX(def->x * physicsScale + region->regionWidth * 0.5);
            region->setY(def->y * physicsScale + region->regionHeight * 0.5);
        }
        // Must come before addRegion(), which would otherwise give out the next free ID and break
        // references to the one in the data.
        region->ID = def->ID;
        addRegion(region);
    }
}

void Engine::loadTerrainRegions() {
    // Destroys the objects but leaves the old table filled, which is why a new one follows at
    // once.
    destroyTerrainRegions();
    terrainRegions = rt::IntMap::make();
    // Terrain regions exist in the physics world alone, so without physics the table stays empty.
    if (NO_PHYSICS || !scene || !scene->terrainRegions) return;
    for (const auto& [id, def] : *scene->terrainRegions) {
        if (!def) continue;
        auto terrain = models::Terrain::create(this, def->x, def->y, shapeList(def->shapes), def->groupID, def->fillColor);
        terrain->setName(def->name);
        terrain->setX(def->x * physicsScale + terrain->regionWidth * 0.5);
        terrain->setY(def->y * physicsScale + terrain->regionHeight * 0.5);
        // Set before filing for the same reason as with regions: an unset ID would be replaced.
        terrain->ID = def->ID;
        addTerrainRegion(terrain);
    }
}

void Engine::loadActors() {
    // Collects the created actors so that initActorScripts() can start their scripts later. An
    // actor's init can then find actors that come after it in the scene.
    actorsToCreate = newList();
    if (!scene || !scene->actors) return;
    for (const auto& [id, instance] : *scene->actors) {
        if (!instance) continue;
        rt::Dynamic actor = createActor(rt::Dynamic(rt::Ref<rt::Object>(instance)), true);
        actorsToCreate->push(actor);
    }
}

void Engine::loadCamera() {
    // Called again by name, the earlier camera must go first, since the field is about to be
    // overwritten.
    if (camera) camera->destroy();
    models::Actor::Args args;
    args.engine = this;
    args.ID = -1;
    args.groupID = models::GameModel::DOODAD_ID;
    args.layerID = getTopLayer();
    // The camera is an actor like others, with a token size of 2 by 2.
    args.width = args.height = 2;
    args.isSensor = true;
    args.isKinematic = true;
    camera = models::Actor::create(args);
    camera->setName("Camera");
    camera->isCamera = true;
    cameraX = cameraY = 0;
}

void Engine::loadDeferredActors() {
    // The length is read anew on each pass, so a request added to this list while an actor is
    // being created is still served in this scene.
    auto deferred = actorsToCreateInNextScene;
    for (int i = 0; deferred && i < deferred->length(); ++i) {
        auto request = deferred->get(i).objectAs<models::scene::DeferredActor>();
        if (!request) continue;
        // After the loop, scripts see the last deferred actor as the last created one.
        behavior::Script::lastCreatedActor =
            createActorOfType(rt::toDynamic(request->type), request->x, request->y, request->layer);
    }
    // Requests made from here on wait for the next scene.
    actorsToCreateInNextScene = newList();
}

void Engine::initActorScripts() {
    // A copy: an actor's init may load a scene, which replaces the list.
    if (auto created = actorsToCreate)
        for (const rt::Dynamic& a : std::vector<rt::Dynamic>(created->items()))
            if (auto actor = a.objectAs<models::Actor>()) actor->initScripts();
    // The list serves loading alone; loadActors() makes a new one for the next scene.
    actorsToCreate = nullptr;
}

// Turns behaviour records into live behaviours. For each enabled record the template is looked up
// in the game data by behaviorID, a behaviour for this parent is made from it with the record's
// values, and the result is added to the manager. Used here for the scene itself, with the engine
// as both parent and game.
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
        // Absent game data, an absent table and an unknown ID end the same way: no behaviour is
        // created.
        rt::Dynamic templ = data && data->behaviors ? data->behaviors->get(instance->behaviorID) : rt::Dynamic();
        rt::Ref<behavior::Behavior> created;
        if (auto fromData = templ.objectAs<behavior::Behavior>())
            created = behavior::Behavior::forOwner(*fromData, instance->values, parent, engine);
        if (!created) {
            // A bad ID costs that one behaviour; the rest of the records are still attached.
            rt::traceHere("Non-Existent Behavior ID (Init): " + std::to_string(instance->behaviorID));
            continue;
        }
        if (target) target->add(created);
    }
    // Scripts start after the loop, so a behaviour's init finds its siblings attached whatever
    // their order in the map.
    if (initialize && target) target->initScripts();
}

void Engine::setColorBackground(const rt::Dynamic& bg) {
    // A value that is no Background reaches drawColorBackground() as null.
    drawColorBackground(std::dynamic_pointer_cast<models::Background>(bg.object()));
}

void Engine::initLayers() { initLayerStack(); }

// --- tearing down ---

void Engine::cleanup() {
    // Destroying actors runs the world's functions, which may raise, clean this engine up again
    // or write its fields: the teardown walks what it holds, finishes, then raises the first error.
    const utils::CallOutHold hold(*this);
    std::exception_ptr failed;
    // Runs one step of the teardown and swallows a script's error. Just the first is remembered,
    // as later ones may be results of it.
    auto keepGoing = [&failed](const auto& step) {
        try {
            step();
        } catch (const rt::TextError&) {
            if (!failed) failed = std::current_exception();
        }
    };
    auto destroyActor = [&keepGoing](const ActorPtr& actor) {
        if (actor) keepGoing([&] { actor->destroy(); });
    };
    if (debugDrawer && debugDrawer->getSprite()) debugDrawer->getSprite()->graphics()->clear();
    if (master) master->removeChildren();
    if (hudLayer) hudLayer->removeChildren();
    // The local copy keeps the manager alive through its own destruction, even if a script writes
    // the field meanwhile. The other tables below are held the same way.
    if (auto manager = behaviors) manager->destroy();
    if (auto layered = actorsPerLayer)
        for (const auto& [id, held] : rt::IntMap::Entries(layered->entries()))
            if (auto container = held.objectAs<platform::display::DisplayObjectContainer>()) container->removeChildren();
    if (auto held = camera) destroyActor(held);
    // Cleared by hand because dropSceneContainers() does not cover it, and holdsLoadedScene()
    // would go on answering true.
    camera = nullptr;
    // Empties the per-type lists and destroys the recycled actors; the live ones follow from
    // allActors.
    keepGoing([this] { destroyPools(); });
    if (auto layers = interactiveLayers)
        for (const rt::Dynamic& entry : std::vector<rt::Dynamic>(layers->items()))
            if (auto layer = entry.objectAs<models::scene::Layer>(); layer && layer->tiles) layer->tiles->clearBitmap();
    if (auto actors = allActors) {
        for (const ObjRef& entry : actors->values()) destroyActor(std::dynamic_pointer_cast<models::Actor>(entry));
        actors->clear();
    }
    // Each tile layer's collision grid is an actor filed only in its group.
    if (auto held = groups)
        for (const auto& [id, entry] : rt::IntMap::Entries(held->entries()))
            if (auto group = entry.objectAs<models::actor::Group>())
                for (const ActorPtr& actor : std::vector<ActorPtr>(group->list)) destroyActor(actor);
    // Comes after the actors and groups, while the tables and the world are still there.
    keepGoing([this] { destroyRegions(); });
    keepGoing([this] { destroyTerrainRegions(); });
    if (auto held = scene) held->unload();
    // Every walk above reads these fields, so they go to null after the last of them.
    dropSceneContainers();
    // These statics outlive the engine's tables; left set, they would hold objects of the scene
    // that is gone.
    behavior::Script::lastCreatedActor = behavior::Script::lastCreatedJoint = rt::Dynamic();
    behavior::Script::lastCreatedRegion = behavior::Script::lastCreatedTerrainRegion = rt::Dynamic();
    inputUpdate();
    // The world goes last, because destroying actors still works on it.
    world = nullptr;
    if (failed) std::rethrow_exception(failed);
}

void Engine::dispose() {
    const utils::CallOutHold hold(*this);
    // Done first, so that no stage event reaches an engine that is half torn down.
    removeStageHandlers();
    cleanup();
    // The braces copy both references, so the transitions stay alive through the loop.
    for (const TransitionRef& t : {leave, enter})
        if (t) t->cleanup();
    leave = enter = nullptr;
    behaviors = nullptr;
    channels = nullptr;
    // cleanup() leaves the requests for the next scene alone, because the coming loadScene() reads
    // them. Here no scene follows, so they go too.
    actorsToCreate = actorsToCreateInNextScene = nullptr;
    gameAttributes = nullptr;
    shaders = nullptr;
    shader = stats = nullptr;
}

// Regions and terrain are not in the actor table; their fixtures hold them as user data.
// The three walks below destroy actors, whose world's functions may change or drop the very
// tables walked: each walks a copy, and every actor goes before the first error is raised.
namespace {

// Calls destroy on each entry, goes on past script errors and raises the first one after the last
// entry. The range is taken by reference, so callers pass a temporary copy, which lives until the
// call returns.
template <class Range, class Destroy>
void destroyEach(const Range& entries, Destroy destroy) {
    std::exception_ptr failed;
    for (const auto& entry : entries) {
        try {
            destroy(entry);
        } catch (const rt::TextError&) {
            if (!failed) failed = std::current_exception();
        }
    }
    if (failed) std::rethrow_exception(failed);
}

}  // namespace

void Engine::destroyRegions() {
    // Holds the table itself, in case a script replaces the field during the walk. The table is
    // not emptied here; the callers replace or drop it.
    auto held = regions;
    if (!held) return;
    destroyEach(held->values(), [](const ObjRef& entry) {
        if (auto region = std::dynamic_pointer_cast<models::Actor>(entry)) region->destroy();
    });
}

void Engine::destroyTerrainRegions() {
    auto held = terrainRegions;
    if (!held) return;
    destroyEach(rt::IntMap::Entries(held->entries()), [](const auto& entry) {
        if (auto terrain = entry.second.template objectAs<models::Actor>()) terrain->destroy();
    });
}

void Engine::destroyPools() {
    // Live actors are just taken out of the type lists. Destroying them is left to cleanup(),
    // which finds them in allActors.
    if (auto live = actorsOfType)
        for (const auto& [type, list] : live->entries())
            if (auto actors = list.array()) actors->clear();
    auto recycled = recycledActorsOfType;
    if (!recycled) return;
    std::exception_ptr failed;
    for (const auto& [type, list] : rt::IntMap::Entries(recycled->entries())) {
        auto actors = list.array();
        if (!actors) continue;
        try {
            destroyEach(std::vector<rt::Dynamic>(actors->items()), [](const rt::Dynamic& a) {
                // A pooled actor may have been destroyed already; the check avoids doing it twice.
                if (auto actor = a.objectAs<models::Actor>(); actor && !actor->destroyed) actor->destroy();
            });
        } catch (const rt::TextError&) {
            if (!failed) failed = std::current_exception();
        }
        // The pool is emptied even when one of its actors raised, so no destroyed actor can be
        // handed out again.
        actors->clear();
    }
    if (failed) std::rethrow_exception(failed);
}

void Engine::dropSceneContainers() {
    // Null marks the absence of a scene, where freshSceneContainers() gives empty tables. Code
    // that may run between scenes has to test for null, as getRegions() and addRegion() do.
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
