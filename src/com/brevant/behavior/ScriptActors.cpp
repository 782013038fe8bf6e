/*
 * Offers scripts a set of static calls that create, find and recycle actors and regions, and that
 * change gravity, continuous collision and debug drawing. Calls that need the running scene fetch
 * the engine when they start and forward to it; without an engine they do nothing or return null,
 * false, zero gravity or an empty array. Results of the create calls pass through one helper that
 * also stores them, so a script can ask afterwards for the last actor or region. Type lookups go
 * to the resource data instead of the engine. Gravity lives either in the physics world or in two
 * engine fields, and setter and getter choose between them by the same test.
 */
#include "com/brevant/Data.h"
#include "com/brevant/Engine.h"
#include "com/brevant/behavior/Script.h"
#include "com/brevant/models/Actor.h"
#include "com/brevant/models/GameModel.h"
#include "com/brevant/models/Region.h"
#include "com/brevant/models/actor/ActorType.h"
#include "physics/common/math/PhVec2Object.h"
#include "physics/dynamics/PhBody.h"
#include "physics/dynamics/PhDebugDraw.h"
#include "physics/dynamics/PhWorld.h"
#include "platform/display/Graphics.h"
#include "platform/display/Sprite.h"
#include "runtime/ClassBuilder.h"
#include "runtime/TextError.h"
#include "runtime/Trace.h"
#include "com/brevant/models/scene/layers/RegularLayer.h"

namespace com::brevant::behavior {

using models::Actor;
using models::Region;
using models::actor::ActorType;
using physics::dynamics::PhWorld;

namespace {

// Null when NO_PHYSICS is set, and also when e.world is empty or is not a PhWorld. Callers take
// null as the sign to use the engine's own gravity fields.
rt::Ref<PhWorld> physicsWorld(Engine& e) {
    return Engine::NO_PHYSICS ? nullptr : std::dynamic_pointer_cast<PhWorld>(e.world);
}

// The slot is overwritten even when made is null, so the "last created" getters report the latest
// attempt and not the latest success.
rt::Dynamic remember(rt::Dynamic& slot, rt::Dynamic made) {
    slot = made;
    return made;
}

}  // namespace

// --- actors ---

rt::Dynamic Script::createActor(const rt::Dynamic& type, double x, double y, int layerID) {
    auto e = heldEngine();
    return remember(lastCreatedActor, e ? e->createActorOfType(type, x, y, layerID) : rt::Dynamic());
}

rt::Dynamic Script::createRecycledActor(const rt::Dynamic& type, double x, double y, int layerConst) {
    auto e = heldEngine();
    // Shares its slot with createActor, so getLastCreatedActor does not tell a recycled actor from
    // a new one.
    return remember(lastCreatedActor, e ? e->getRecycledActorOfType(type, x, y, layerConst) : rt::Dynamic());
}

rt::Dynamic Script::createRecycledActorOnLayer(const rt::Dynamic& type, double x, double y, int kind,
                                               const std::string& ref) {
    auto e = heldEngine();
    // A missing engine also ends as a null layer. Past the check below, a layer therefore implies
    // an engine, which is why the last line uses e without testing it again.
    auto layer = e ? e->getLayerByRef(kind, ref).objectAs<models::scene::layers::RegularLayer>() : nullptr;
    // A reference that names no layer makes nothing rather than guessing a layer.
    if (!layer) {
        rt::traceHere("createRecycledActorOnLayer: no layer " + ref);
        // Forgets the previous actor too, so a script that goes on to use the last created actor
        // does not change an older one by mistake.
        return remember(lastCreatedActor, rt::Dynamic());
    }
    return remember(lastCreatedActor, e->getRecycledActorOfTypeOnLayer(type, x, y, layer->ID));
}

void Script::recycleActor(const rt::Dynamic& actor) {
    if (auto e = heldEngine()) e->recycleActor(actor.objectAs<Actor>());
}

rt::Dynamic Script::createActorInNextScene(const rt::Dynamic& type, double x, double y, int layerID) {
    // The request is only handed over. There is no actor to return yet, so the result is null and
    // lastCreatedActor keeps its value.
    if (Engine* e = theEngine()) e->createActorInNextScene(type, x, y, layerID);
    return rt::Dynamic();
}

rt::Dynamic Script::getLastCreatedActor() { return lastCreatedActor; }

rt::Dynamic Script::getActor(int actorID) {
    Engine* e = theEngine();
    return e ? e->getActor(actorID) : rt::Dynamic();
}

rt::Dynamic Script::getActorsOfType(const rt::Dynamic& type) {
    Engine* e = theEngine();
    // An empty array stands in for a missing engine, so a script can loop over the result without
    // a null test.
    return e ? e->getActorsOfType(type) : rt::Dynamic(rt::Array::make());
}

rt::Dynamic Script::getActorType(int resourceID) {
    auto data = Data::instance;
    auto r = data ? data->getResource(resourceID) : nullptr;
    // An unknown ID, or no Data at all, is a quiet null. An ID that belongs to another kind of
    // resource is treated as a script error and throws below.
    if (!r) return rt::Dynamic();
    auto type = std::dynamic_pointer_cast<ActorType>(r);
    if (!type) throw rt::TextError("Cannot cast resource " + std::to_string(resourceID) + " to ActorType");
    return rt::Dynamic(rt::Ref<rt::Object>(type));
}

rt::Dynamic Script::getActorTypeByName(const std::string& typeName) {
    auto data = Data::instance;
    auto types = data ? data->getAllActorTypes() : nullptr;
    if (!types) return rt::Dynamic();
    // Linear search with an exact, case-sensitive comparison. With duplicate names the first in
    // list order wins, and entries that are not an ActorType are skipped.
    for (const rt::Dynamic& v : *types)
        if (auto t = v.objectAs<ActorType>(); t && t->name == typeName) return v;
    return rt::Dynamic();
}

rt::Dynamic Script::getAllActorTypes() {
    auto data = Data::instance;
    return data ? rt::Dynamic(data->getAllActorTypes()) : rt::Dynamic(rt::Array::make());
}

rt::Dynamic Script::getActorGroup(int groupID) {
    Engine* e = theEngine();
    return e ? e->getGroup(groupID, nullptr) : rt::Dynamic();
}

rt::Dynamic Script::getGroupByName(const std::string& groupName) {
    Engine* e = theEngine();
    return e ? e->getGroupByName(groupName) : rt::Dynamic();
}

// --- regions ---

rt::Dynamic Script::createBoxRegion(double x, double y, double w, double h) {
    Engine* e = theEngine();
    // Regions have their own slot, so creating one leaves the last created actor alone.
    return remember(lastCreatedRegion, e ? e->createBoxRegion(x, y, w, h) : rt::Dynamic());
}

rt::Dynamic Script::createCircularRegion(double x, double y, double r) {
    Engine* e = theEngine();
    return remember(lastCreatedRegion, e ? e->createCircularRegion(x, y, r) : rt::Dynamic());
}

rt::Dynamic Script::getLastCreatedRegion() { return lastCreatedRegion; }

rt::Dynamic Script::getRegion(int regionID) {
    Engine* e = theEngine();
    return e ? e->getRegion(regionID) : rt::Dynamic();
}

void Script::removeRegion(int regionID) {
    if (auto e = heldEngine()) e->removeRegion(regionID);
}

rt::Dynamic Script::getAllRegions() {
    // A fresh array for each call: a script may change it, or remove regions while looping over
    // it, without disturbing the engine's own collection.
    auto out = rt::Array::make();
    Engine* e = theEngine();
    if (!e || !e->regions) return out;
    for (const auto& r : e->regions->values())
        if (r) out->push(rt::Dynamic(r));
    return out;
}

bool Script::isInRegion(const rt::Dynamic& actor, const rt::Dynamic& region) {
    Engine* e = theEngine();
    return e && e->isInRegion(actor.objectAs<Actor>(),
                              region.isObject() ? region.object() : nullptr);
}

rt::Dynamic Script::getActorsInRegion(const rt::Dynamic& region) {
    auto out = rt::Array::make();
    auto r = region.objectAs<Region>();
    Engine* e = theEngine();
    if (!r || !e) return out;
    // The keys are actor IDs, not actors, so each one is resolved through the engine.
    auto ids = r->getContainedActors();
    if (!ids) return out;
    for (int id : ids->keys()) out->push(e->getActor(id));
    return out;
}

// --- physics and debug drawing ---

void Script::setGravity(double x, double y) {
    Engine* e = theEngine();
    if (!e) return;
    // With a physics world, only the world receives the value and the engine's gravityX and
    // gravityY stay as they were. They are written only when there is no such world.
    if (auto world = physicsWorld(*e)) {
        world->setGravity(std::make_shared<physics::common::math::PhVec2Object>(physics::common::math::PhVec2(x, y)));
        return;
    }
    e->gravityX = x;
    e->gravityY = y;
}

rt::Dynamic Script::getGravity() {
    Engine* e = theEngine();
    if (e)
        if (auto world = physicsWorld(*e)) return rt::Dynamic(rt::Ref<rt::Object>(world->getGravity()));
    // One vector is made on first use and then shared by later calls. After setGravity(0, 10) a
    // script reads (0, 10) from it; if gravity then becomes (0, 5), the next getGravity changes
    // that same object, so a script that needs the old value must copy the numbers.
    if (!dummyVec) dummyVec = std::make_shared<physics::common::math::PhVec2Object>();
    dummyVec->value.set(e ? e->gravityX : 0, e ? e->gravityY : 0);
    return rt::Dynamic(rt::Ref<rt::Object>(dummyVec));
}

// A static switch on PhWorld, so it needs no engine and is not tied to one actor.
void Script::enableContinuousCollisions() { PhWorld::setContinuousPhysics(true); }

// physicsScale is the number of pixels in one physical unit. At a scale of 10, 50 pixels become 5
// units, and toPixelUnits turns 5 back into 50.
double Script::toPhysicalUnits(double value) { return value / Engine::physicsScale; }

double Script::toPixelUnits(double value) { return value * Engine::physicsScale; }

void Script::makeActorNotPassThroughTerrain(const rt::Dynamic& actorValue) {
    auto actor = actorValue.objectAs<Actor>();
    if (!Engine::NO_PHYSICS) {
        // Switched on even when the value holds no actor. The per-actor bullet flag is set only in
        // physicsMode 0 and only once a body exists.
        PhWorld::setContinuousPhysics(true);
        if (actor && actor->physicsMode == 0 && actor->getBody()) actor->getBody()->setBullet(true);
        return;
    }
    // Without physics there is no body to mark, so the actor carries the flag itself, and only in
    // physicsMode 1.
    if (actor && actor->physicsMode == 1) actor->continuousCollision = true;
}

namespace {

void setDebugDrawing(bool on) {
    // Set before the early return, so the choice is recorded even when there is no drawer.
    Engine::DEBUG_DRAW = on;
    if (Engine::NO_PHYSICS || !Engine::debugDrawer) return;
    auto drawer = std::dynamic_pointer_cast<physics::dynamics::PhDebugDraw>(Engine::debugDrawer);
    // Cleared when switching on as well as off; otherwise shapes already drawn would stay on the
    // sprite after debug drawing ends.
    if (drawer && drawer->getSprite() && drawer->getSprite()->graphics()) drawer->getSprite()->graphics()->clear();
}

}  // namespace

void Script::enableDebugDrawing() { setDebugDrawing(true); }

void Script::disableDebugDrawing() { setDebugDrawing(false); }

void Script::describeActors(rt::ClassBuilder<Script>& c) {
    // Registers the methods by name for the runtime. A new actor or region static has to be added
    // to this chain as well as to the class.
    c.staticMethod("createActor", &Script::createActor)
        .staticMethod("createRecycledActor", &Script::createRecycledActor)
        .staticMethod("createRecycledActorOnLayer", &Script::createRecycledActorOnLayer)
        .staticMethod("recycleActor", &Script::recycleActor)
        .staticMethod("createActorInNextScene", &Script::createActorInNextScene)
        .staticMethod("getLastCreatedActor", &Script::getLastCreatedActor)
        .staticMethod("getActor", &Script::getActor)
        .staticMethod("getActorsOfType", &Script::getActorsOfType)
        .staticMethod("getActorType", &Script::getActorType)
        .staticMethod("getActorTypeByName", &Script::getActorTypeByName)
        .staticMethod("getAllActorTypes", &Script::getAllActorTypes)
        .staticMethod("getActorGroup", &Script::getActorGroup)
        .staticMethod("getGroupByName", &Script::getGroupByName)
        .staticMethod("createBoxRegion", &Script::createBoxRegion)
        .staticMethod("createCircularRegion", &Script::createCircularRegion)
        .staticMethod("getLastCreatedRegion", &Script::getLastCreatedRegion)
        .staticMethod("getRegion", &Script::getRegion)
        .staticMethod("removeRegion", &Script::removeRegion)
        .staticMethod("getAllRegions", &Script::getAllRegions)
        .staticMethod("isInRegion", &Script::isInRegion)
        .staticMethod("getActorsInRegion", &Script::getActorsInRegion)
        .staticMethod("setGravity", &Script::setGravity)
        .staticMethod("getGravity", &Script::getGravity)
        .staticMethod("enableContinuousCollisions", &Script::enableContinuousCollisions)
        .staticMethod("toPhysicalUnits", &Script::toPhysicalUnits)
        .staticMethod("toPixelUnits", &Script::toPixelUnits)
        .staticMethod("makeActorNotPassThroughTerrain", &Script::makeActorNotPassThroughTerrain)
        .staticMethod("enableDebugDrawing", &Script::enableDebugDrawing)
        .staticMethod("disableDebugDrawing", &Script::disableDebugDrawing);
}

}  // namespace com::brevant::behavior
