/*
 * Makes, recycles, removes and looks up the actors of a running scene, and moves their views
 * between layers. createActor builds an actor from an instance record and files it in the engine's
 * tables; createActorOfType wraps it for actors made at run time, then starts the scripts and runs
 * the created listeners. recycleActor strips an actor, parks it far away and flags it, and
 * getRecycledActorOfTypeOnLayer revives the first parked one before falling back to a new actor.
 * The recycled lists hold actors in use as well as parked ones, so the recycled flag, not
 * membership, tells which are free.
 */
#include <exception>
#include <cmath>

#include "com/brevant/EngineDetail.h"
#include "com/brevant/behavior/TimedTask.h"
#include "com/brevant/models/Actor.h"
#include "com/brevant/models/GameDataAccess.h"
#include "com/brevant/models/actor/ActorType.h"
#include "com/brevant/models/actor/Sprite.h"
#include "com/brevant/models/scene/ActorInstance.h"
#include "com/brevant/models/scene/DeferredActor.h"
#include "com/brevant/models/scene/Layer.h"
#include "com/brevant/models/scene/layers/RegularLayer.h"
#include "com/brevant/ByName.h"
#include "com/brevant/utils/CallOutHold.h"
#include "physics/dynamics/PhBodyDef.h"
#include "platform/system/FrameClock.h"
#include "runtime/Convert.h"

namespace com::brevant {

using ObjRef = Engine::ObjRef;
using engine_detail::newList;

namespace {

using models::Actor;
using models::actor::ActorType;

// An instance carrying this element ID has no ID of its own yet: createActor gives it the next
// free one instead of keeping this number.
constexpr int RUNTIME_ELEMENT_ID = 100000000;
// FRONT and BACK pick the top and bottom layer in getRecycledActorOfType; any other value means
// the middle layer.
constexpr int FRONT = 0;
constexpr int BACK = 2;

// Turns an empty reference into a null dynamic value, so that script code sees null and not a
// wrapped empty object.
rt::Dynamic objectValue(const rt::Ref<rt::Object>& o) { return o ? rt::Dynamic(o) : rt::Dynamic(); }

// The behaviour records of an instance, filed by behaviour name for the initialiser.
rt::Dynamic behaviorValuesOf(const std::shared_ptr<io::BehaviorValues>& values) {
    if (!values) return rt::Dynamic();
    auto map = rt::StringMap::make();
    for (const auto& [name, inst] : *values) map->set(name, objectValue(inst));
    return map;
}

// Returns the stored list for the key, creating and filing an empty one on first use, so a push on
// the result changes the map's own list. It is null only when the map is null, so callers that
// push at once must check the map first.
rt::Ref<rt::Array> listUnder(const rt::Ref<rt::IntMap>& map, int key) {
    if (!map) return nullptr;
    auto list = map->get(key).array();
    if (!list) {
        list = rt::Array::make();
        map->set(key, list);
    }
    return list;
}

}  // namespace

// The actor container filed for a layer ID; it stays filed after its layer is
// removed, so actors placed there can still be taken out.
static std::shared_ptr<platform::display::DisplayObjectContainer> actorContainerOf(Engine& e, int layerID) {
    if (!e.actorsPerLayer) return nullptr;
    return e.actorsPerLayer->get(layerID).objectAs<platform::display::DisplayObjectContainer>();
}

// The created or dies lists of the actor's type, then of its group.
static void runTypeGroupListeners(const rt::Ref<rt::ObjectMap>& lists, const ObjRef& actor) {
    // A reference to something other than an actor is ignored, as is a missing table.
    auto a = std::dynamic_pointer_cast<Actor>(actor);
    if (!lists || !a) return;
    auto type = a->getType();
    rt::Ref<rt::Array> typeList = type ? lists->get(objectValue(type)).array() : nullptr;
    rt::Dynamic group = a->getGroup();
    rt::Ref<rt::Array> groupList = group.isNull() ? nullptr : lists->get(group).array();
    // Both lists are looked up before either runs, so a type listener that replaces the group's
    // entry does not change which list is called here.
    Engine::invokeListeners2(typeList, objectValue(actor));
    Engine::invokeListeners2(groupList, objectValue(actor));
}

// Nothing is created now: the request is queued with its coordinates as given, and the caller gets
// null because there is no actor to return yet.
rt::Dynamic Engine::createActorInNextScene(const rt::Dynamic& type, double x, double y, int layerID) {
    if (!actorsToCreateInNextScene) actorsToCreateInNextScene = newList();
    auto record = std::make_shared<models::scene::DeferredActor>(type.objectAs<ActorType>(), x, y, layerID);
    actorsToCreateInNextScene->push(objectValue(record));
    return rt::Dynamic();
}

// Builds the actor and files it, but neither starts its scripts nor tells the created listeners;
// createActorOfType does both afterwards. The second argument is ignored. Returns null when the
// instance or its type is missing.
rt::Dynamic Engine::createActor(const rt::Dynamic& instanceValue, bool) {
    auto instance = instanceValue.objectAs<models::scene::ActorInstance>();
    auto type = instance ? instance->actorType : nullptr;
    if (!type) {
        rt::trace("Engine", 0, "Tried to create actor with null or invalid type.");
        return rt::Dynamic();
    }
    std::shared_ptr<models::actor::Sprite> sprite;
    try {
        auto* data = gameData();
        sprite = data ? std::dynamic_pointer_cast<models::actor::Sprite>(data->getResource(type->spriteID)) : nullptr;
    } catch (const rt::TextError& e) {
        // Without game data the actor is still made, only without its look.
        rt::trace("Engine", 0, e.message());
    }
    if (!sprite) rt::trace("Engine", 0, "Actor type " + type->name + " has no sprite " + std::to_string(type->spriteID));
    Actor::Args args;
    args.engine = this;
    args.ID = instance->elementID;
    args.groupID = instance->groupID;
    // Instance positions are in pixels of the scene and the actor takes them divided by
    // physicsScale: with a scale of 10, an x of 250 becomes 25.
    args.x = instance->x / physicsScale;
    args.y = instance->y / physicsScale;
    args.layerID = instance->layerID;
    // Without a sprite the actor still needs a size, so it gets 32 by 32.
    args.width = sprite ? sprite->width : 32;
    args.height = sprite ? sprite->height : 32;
    args.sprite = sprite;
    args.behaviorValues = behaviorValuesOf(instance->behaviorValues);
    args.actorType = type;
    // With NO_PHYSICS set the actor is made without a body definition, whatever its type holds.
    if (!NO_PHYSICS) args.bodyDef = type->bodyDef;
    args.typeID = type->ID;
    args.autoScale = type->autoScale;
    args.ignoreGravity = type->ignoreGravity;
    args.physicsMode = type->physicsMode;
    auto actor = Actor::create(args);
    if (instance->angle != 0) {
        if (actor->currOffset.x == 0 && actor->currOffset.y == 0) {
            actor->setAngle(instance->angle, false);
        } else {
            // An actor whose origin is offset is turned about its centre: the origin moves to half
            // the cached size, the angle is applied, and the old origin is put back. A cached
            // width of 51 gives 25, since the halves are cut to whole numbers.
            int ox = rt::intPart(actor->currOrigin.x), oy = rt::intPart(actor->currOrigin.y);
            actor->setOriginPoint(rt::intPart(actor->cacheWidth / 2), rt::intPart(actor->cacheHeight / 2));
            actor->setAngle(instance->angle, false);
            actor->setOriginPoint(ox, oy);
        }
    }
    if (instance->scaleX != 1 || instance->scaleY != 1) actor->growTo(instance->scaleX, instance->scaleY, 0);
    actor->setName(type->name);
    moveActorToLayer(actor, instance->layerID);
    // A new actor joins its type's recycled list at birth, so recycleActor only has to set the
    // flag and never adds to the list.
    if (recycledActorsOfType) listUnder(recycledActorsOfType, type->ID)->push(objectValue(actor));
    // Actors with a physics mode of 2 or more are not added to their group's children.
    if (type->physicsMode < 2 && groups)
        if (auto group = groups->get(instance->groupID).objectAs<models::actor::Group>()) group->addChild(actor);
    if (!allActors) allActors = std::make_shared<ObjectTable>(256, true);
    // Keeps nextID at or above the IDs handled here, so run-time actors do not reuse a scene
    // actor's ID. With nextID at 12, a scene actor with ID 40 raises it to 40, and the next
    // run-time actor gets 41.
    if (instance->elementID == RUNTIME_ELEMENT_ID) {
        ++nextID;
        actor->ID = nextID;
    } else {
        nextID = std::max(nextID, instance->elementID);
    }
    // Must follow the ID choice above: filed earlier, run-time actors would all land under the
    // same placeholder key.
    allActors->set(actor->ID, actor);
    actor->internalUpdate(0, false);
    actor->updateDrawingMatrix();
    if (actorsOfType) listUnder(actorsOfType, type->ID)->push(objectValue(actor));
    return objectValue(actor);
}

// Makes an actor at run time: wraps the arguments in an instance record, lets createActor build
// it, then starts its scripts and finally runs the created listeners. Returns null for an invalid
// type.
rt::Dynamic Engine::createActorOfType(const rt::Dynamic& typeValue, double x, double y, int layerID) {
    const utils::CallOutHold hold(*this);
    auto type = typeValue.objectAs<ActorType>();
    if (!type) {
        rt::trace("Engine", 0, "Tried to create actor with null or invalid type.");
        return rt::Dynamic();
    }
    // Coordinates lose their fraction towards zero here, so 12.9 becomes 12 and -3.7 becomes -3.
    // The revival path in getRecycledActorOfTypeOnLayer keeps fractions.
    auto instance = std::make_shared<models::scene::ActorInstance>(
        RUNTIME_ELEMENT_ID, rt::intPart(std::trunc(x)), rt::intPart(std::trunc(y)), 1, 1, layerID, 0,
        type->groupID, type->ID, nullptr, false, type);
    rt::Dynamic made = createActor(objectValue(instance), true);
    auto actor = made.objectAs<Actor>();
    if (!actor) return made;
    // The scripts start before the listeners run, so a created listener meets an actor that is
    // already initialised.
    actor->initScripts();
    runTypeGroupListeners(whenTypeGroupCreatedListeners, actor);
    return made;
}

rt::Dynamic Engine::getRecycledActorOfType(const rt::Dynamic& type, double x, double y, int layerConst) {
    int id = layerConst == FRONT ? getTopLayer() : layerConst == BACK ? getBottomLayer() : getMiddleLayer();
    return getRecycledActorOfTypeOnLayer(type, x, y, id);
}

// Searches the type's list from the front for a parked actor and resets it for reuse; when none is
// free it creates one, which createActor then adds to the same list. A null type goes to
// createActorOfType too, which traces the error and returns null.
rt::Dynamic Engine::getRecycledActorOfTypeOnLayer(const rt::Dynamic& typeValue, double x, double y, int layerID) {
    const utils::CallOutHold hold(*this);
    auto type = typeValue.objectAs<ActorType>();
    if (!type) return createActorOfType(typeValue, x, y, layerID);
    if (!recycledActorsOfType) recycledActorsOfType = rt::IntMap::make();
    auto pool = listUnder(recycledActorsOfType, type->ID);
    for (const rt::Dynamic& entry : *pool) {
        auto actor = entry.objectAs<Actor>();
        // A parked actor that was removed stays flagged recycled but is destroyed: never bring it back.
        if (!actor || !actor->recycled || actor->destroyed) continue;
        actor->createTime = std::floor(platform::system::FrameClock::milliseconds());
        if (!allActors) allActors = std::make_shared<ObjectTable>(256, true);
        // recycleActor took the actor out of this table, so it is filed again under its old ID,
        // and getActor finds it once more.
        allActors->set(actor->ID, actor);
        // Clearing the recycled flag claims the actor before its scripts and listeners run; a
        // nested request for the same type then skips it.
        actor->dead = actor->dying = actor->recycled = actor->killLeaveScreen = false;
        actor->switchToDefaultAnimation();
        actor->enableAllBehaviors();
        actor->reviveBody();
        // Values stored during the previous use must not carry over, so the registry is replaced
        // rather than kept.
        actor->registry = rt::StringMap::make();
        actor->enableActorDrawing();
        actor->setX(x, false, true);
        actor->setY(y, false, true);
        // For physics mode 0, colX and colY are set to the new place as well, as recycleActor left
        // them at 1000000.
        if (actor->physicsMode == 0) {
            actor->colX = x;
            actor->colY = y;
        }
        actor->setAngle(0);
        actor->setIgnoreGravity(actor->defaultGravity);
        if (actor->view) actor->view->alpha = 1;
        actor->realScaleX = actor->realScaleY = 1;
        // Parking switched continuous collision off; the body definition's bullet flag restores
        // the setting.
        if (actor->bodyDef) actor->continuousCollision = actor->bodyDef->bullet;
        moveActorToLayer(actor, layerID);
        // Ends as createActorOfType does: scripts first, then the type's and group's created
        // listeners, so both routes announce an actor alike.
        actor->initScripts();
        runTypeGroupListeners(whenTypeGroupCreatedListeners, actor);
        return objectValue(actor);
    }
    return createActorOfType(typeValue, x, y, layerID);
}

// Hands out the engine's own list, not a copy, and it includes actors still in use. Returns null
// when the type is invalid or has no list, whereas getActorsOfType returns an empty list.
rt::Dynamic Engine::getRecycledActorsOfType(const rt::Dynamic& typeValue) {
    auto type = typeValue.objectAs<ActorType>();
    if (!type || !recycledActorsOfType || !recycledActorsOfType->exists(type->ID)) return rt::Dynamic();
    return recycledActorsOfType->get(type->ID);
}

// Takes an actor out of play but keeps the object for reuse. The order is: tell the listeners,
// reset and move the actor, end its contacts, leave its layer, park the body, then drop its tasks
// and ID entry. Null, parked and destroyed actors are ignored.
void Engine::recycleActor(const ActorPtr& given) {
    const utils::CallOutHold hold(*this);
    // Held: the listeners may let go of whatever the caller's reference named.
    const ActorPtr actor = given;
    // A removed actor is destroyed and gone from the scene: there is nothing left to park.
    if (!actor || actor->recycled || actor->destroyed) return;
    refuseForeignActor(*actor, "Engine.recycleActor");
    auto type = actor->getType();
    rt::Ref<rt::Array> typeList, groupList;
    if (whenTypeGroupDiesListeners) {
        // The dies lists are fetched before any listener runs, so a killed listener that changes
        // the table does not affect this round.
        if (type) typeList = whenTypeGroupDiesListeners->get(objectValue(type)).array();
        rt::Dynamic group = actor->getGroup();
        if (!group.isNull()) groupList = whenTypeGroupDiesListeners->get(group).array();
    }
    // Listeners run while the actor still has its position, layer and look, since everything below
    // wipes them.
    invokeListeners(actor->whenKilledListeners);
    invokeListeners2(typeList, objectValue(actor));
    invokeListeners2(groupList, objectValue(actor));
    if (actor->isHUD) actor->unanchorFromScreen();
    if (actor->alwaysSimulate) actor->makeSometimesSimulate(false);
    actor->firstMove = false;
    actor->setX(1000000, false, true);
    actor->setY(1000000, false, true);
    actor->colX = actor->colY = 1000000;
    // Set before the contacts end: the contact listener reads this flag and takes a recycled actor
    // out of a region even if another contact with it remains. It also makes a nested recycleActor
    // call return at once.
    actor->recycled = true;
    actor->killLeaveScreen = actor->lastScreenState = actor->lastSceneState = false;
    actor->cancelTweens();
    actor->clearFilters();
    actor->resetBlendMode();
    actor->fadeTo(1, 0.01);
    actor->realScaleX = actor->realScaleY = 1;
    actor->switchToDefaultAnimation();
    actor->disableActorDrawing();
    actor->removeAttachedImages();
    // Ending contacts and parking run the world's functions: a script's error there is raised
    // once the actor is parked.
    std::exception_ptr failed;
    try {
        actor->endBodyContacts();
    } catch (const rt::TextError&) {
        // The error is kept so that the cleanup below still runs; if parking fails as well, the
        // first error is the one raised.
        failed = std::current_exception();
    }
    actor->removeAllListeners();
    actor->resetListeners();
    removeActorFromLayer(actor, actor->layerID);
    try {
        actor->parkBody();
    } catch (const rt::TextError&) {
        if (!failed) failed = std::current_exception();
    }
    actor->xSpeed = actor->ySpeed = actor->rSpeed = 0;
    actor->continuousCollision = false;
    if (tasks) {
        // The bound tasks are gathered first and removed afterwards, so the list is not changed
        // while it is being walked.
        std::vector<TaskRef> bound;
        for (const rt::Dynamic& entry : *tasks)
            if (auto task = entry.objectAs<behavior::TimedTask>(); task && task->actor == actor) bound.push_back(task);
        for (const TaskRef& task : bound) removeTask(task);
    }
    // From here getActor no longer finds the actor, though its type's lists still hold it.
    if (allActors) allActors->remove(actor->ID);
    if (failed) std::rethrow_exception(failed);
}

// Destroys the parked actors of every type and leaves those in use alone. Both arguments are
// ignored.
void Engine::optimizePool(int, int) {
    const utils::CallOutHold hold(*this);
    if (!recycledActorsOfType) return;
    std::vector<ActorPtr> parked;
    for (const auto& [typeID, value] : recycledActorsOfType->entries()) {
        auto pool = value.array();
        if (!pool) continue;
        // Walks backwards because removeAt shifts only the entries behind i, which have been
        // visited. Inserting at the front of parked restores the pool's order: entries 4, 2, 0 are
        // met in that order and end as 0, 2, 4.
        for (int i = pool->length() - 1; i >= 0; --i) {
            auto actor = pool->get(i).objectAs<Actor>();
            if (!actor || !actor->recycled) continue;
            parked.insert(parked.begin(), actor);
            pool->removeAt(i);
        }
    }
    // Removal waits until every pool has been walked, so nothing that destroying an actor sets off
    // can disturb the loops.
    for (const ActorPtr& actor : parked) removeActor(actor);
}

// Takes an actor out for good: out of the ID table, its layer, its group and the HUD table, then
// destroyed and dropped from its type's list. The recycled list is not touched here; optimizePool
// clears its own entries first, and the search for a parked actor skips destroyed ones.
void Engine::removeActor(const ActorPtr& actor) {
    const utils::CallOutHold hold(*this);
    if (!actor) return;
    // Another engine's actor would take this one's of the same ID out.
    refuseForeignActor(*actor, "Engine.removeActor", false);
    if (allActors) allActors->remove(actor->ID);
    removeActorFromLayer(actor, actor->layerID);
    if (groups)
        if (auto group = groups->get(actor->getGroupID()).objectAs<models::actor::Group>()) group->removeChild(actor);
    if ((actor->isHUD || actor->alwaysSimulate) && hudActors) hudActors->remove(actor->ID);
    actor->destroy();
    auto type = actor->getType();
    if (!type || !actorsOfType) return;
    if (auto list = actorsOfType->get(type->ID).array()) list->remove(objectValue(actor));
}

void Engine::removeActorFromLayer(const ActorPtr& actor, int layerID) {
    if (!actor || !actor->view) return;
    std::shared_ptr<platform::display::DisplayObjectContainer> container = actorContainerOf(*this, layerID);
    if (!container) {
        rt::trace("Engine", 0, "Layer ID: " + std::to_string(layerID) + " does not exist");
        rt::trace("Engine", 0, "Assuming default group");
        container = defaultGroup;
    }
    // The view is taken out only if it really sits in this container, so a wrong layer ID leaves a
    // view in another container where it is.
    if (container && actor->view->parent() == container) container->removeChild(actor->view);
}

void Engine::moveActorToLayer(const ActorPtr& actor, int layerID) {
    if (!actor || !actor->view) return;
    refuseForeignActor(*actor, "Engine.moveActorToLayer");
    std::shared_ptr<platform::display::DisplayObjectContainer> container = actorContainerOf(*this, layerID);
    if (!container) {
        rt::trace("Engine", 0, "Layer ID: " + std::to_string(layerID) + " does not exist");
        rt::trace("Engine", 0, "Putting actor inside default group");
        container = defaultGroup;
    }
    if (container) container->addChild(actor->view);
    // The requested ID is recorded even when the default group was used. removeActorFromLayer
    // falls back the same way for that ID, so it looks in the container that holds the view.
    actor->layerID = layerID;
}

namespace {

// The ID of the layer drawn at a drawing index. Without one there, the scene has
// no interactive layer and actors go to the fallback container, whose ID is 0.
int layerIDAtIndex(const Engine& e, int index) {
    // Index and ID are different numbers: a layer with ID 7 may be drawn at index 0, and the
    // result is then 7.
    if (!e.layersToDraw || !e.layersToDraw->exists(index)) return 0;
    auto layer = e.layersToDraw->get(index).objectAs<models::scene::layers::RegularLayer>();
    return layer ? layer->ID : 0;
}

}  // namespace

// topLayer, bottomLayer and middleLayer are drawing indexes; these getters translate them into the
// layer IDs that the actor methods expect.
int Engine::getTopLayer() { return layerIDAtIndex(*this, topLayer); }
int Engine::getBottomLayer() { return layerIDAtIndex(*this, bottomLayer); }
int Engine::getMiddleLayer() { return layerIDAtIndex(*this, middleLayer); }

// Null for an unknown ID, and for a parked actor until it is revived.
rt::Dynamic Engine::getActor(int ID) { return allActors ? objectValue(allActors->get(ID)) : rt::Dynamic(); }

// Returns the engine's own list when there is one, so changes to it show up here; otherwise the
// caller gets a fresh empty list, never null. Parked actors are included, because only removeActor
// takes entries out.
rt::Dynamic Engine::getActorsOfType(const rt::Dynamic& typeValue) {
    auto type = typeValue.objectAs<ActorType>();
    if (!type) {
        rt::trace("Engine", 0, "Error: getActorsOfType was passed a null type");
        return newList();
    }
    if (!actorsOfType || !actorsOfType->exists(type->ID)) return newList();
    return actorsOfType->get(type->ID);
}

// An actor without an engine passes the first test. With endedToo false a destroyed actor is
// accepted as well, which removeActor needs so that it can clear what is left of one.
void Engine::refuseForeignActor(const models::Actor& actor, const char* member, bool endedToo) const {
    if (actor.engine && actor.engine != this) byname::fail(member, "the actor belongs to another engine");
    if (endedToo && actor.destroyed) byname::fail(member, "the actor has ended");
}

// Files the actor under its ID in addition to allActors; removeHUDActor undoes only this entry.
void Engine::addHUDActor(const ActorPtr& actor) {
    if (!actor) return;
    refuseForeignActor(*actor, "Engine.addHUDActor");
    if (!hudActors) hudActors = std::make_shared<ObjectTable>(64, true);
    hudActors->set(actor->ID, actor);
}

void Engine::removeHUDActor(const ActorPtr& actor) {
    if (actor && hudActors) hudActors->remove(actor->ID);
}

}  // namespace com::brevant
