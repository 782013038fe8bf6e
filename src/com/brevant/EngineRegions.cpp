/*
 * Keeps the engine's tables of joints, regions and terrain regions, and gives new entries the next
 * free ID. The box and circle creators turn pixel sizes into a shape when physics is on, or into a
 * plain rectangle when NO_PHYSICS is set, and both ways end in addRegion(). Tables are made on
 * first use, so lookups must cope with a null table and answer with a null value or an empty list.
 * Removal takes the entry out of its table before destroying it, so code run by the destruction no
 * longer finds it by ID.
 */
#include "com/brevant/EngineDetail.h"
#include "com/brevant/models/Region.h"
#include "com/brevant/models/Terrain.h"
#include "com/brevant/utils/CallOutHold.h"
#include "physics/collision/shapes/PhCircleShape.h"
#include "physics/collision/shapes/PhPolygonShape.h"
#include "physics/dynamics/PhWorld.h"
#include "physics/dynamics/joints/PhJoint.h"

namespace com::brevant {

using ObjRef = Engine::ObjRef;
using engine_detail::newList;

namespace {

using models::Region;
using physics::collision::shapes::PhCircleShape;
using physics::collision::shapes::PhPolygonShape;
using physics::dynamics::PhWorld;
using physics::dynamics::joints::PhJoint;

PhWorld* regionWorldOf(const ObjRef& world) { return dynamic_cast<PhWorld*>(world.get()); }

rt::Dynamic regionObjectValue(const rt::Ref<rt::Object>& o) { return o ? rt::Dynamic(o) : rt::Dynamic(); }

// One past the highest ID among the values; 0 when there are none.
template <class Values>
int nextFree(const Values& values) {
    // Starting at -1 makes an empty table give 0. IDs 0, 1 and 5 give 6: gaps are not filled, but
    // the highest ID is handed out again once its owner is gone.
    int highest = -1;
    for (const auto& v : values) {
        rt::Dynamic value{v};
        if (value.isNull()) continue;
        // Joints are tried first; regions and terrain regions are counted through their Actor
        // base.
        if (auto joint = value.objectAs<PhJoint>()) highest = std::max(highest, static_cast<int>(joint->ID));
        else if (auto actor = value.objectAs<models::Actor>()) highest = std::max(highest, actor->ID);
    }
    return highest + 1;
}

}  // namespace

// --- joints: they live in the physics world, which this game never makes ---
int Engine::nextJointID() {
    if (!joints) return 0;
    std::vector<rt::Dynamic> values;
    for (const auto& [id, j] : joints->entries()) values.push_back(j);
    return nextFree(values);
}
void Engine::addJoint(const ObjRef& joint) {
    if (!joint) return;
    if (!joints) joints = rt::IntMap::make();
    // A joint gets a new ID on being added, whatever ID it carried before.
    int id = nextJointID();
    if (auto typed = std::dynamic_pointer_cast<PhJoint>(joint)) typed->ID = id;
    joints->set(id, regionObjectValue(joint));
}
rt::Dynamic Engine::getJoint(int ID) { return joints ? joints->get(ID) : rt::Dynamic(); }
void Engine::destroyJoint(const ObjRef& joint) {
    if (!joint || !joints) return;
    auto typed = std::dynamic_pointer_cast<PhJoint>(joint);
    if (!typed) return;
    // The local typed reference keeps the joint alive after the table lets go, since the world is
    // handed a bare pointer.
    joints->remove(typed->ID);
    if (PhWorld* w = regionWorldOf(world)) w->destroyJoint(typed.get());
}

// --- regions ---
rt::Dynamic Engine::createRegion(double x, double y, const rt::Dynamic& shape, bool offset) {
    // Here x and y are in physics units, that is pixels divided by physicsScale.
    auto region = Region::create(this, x, y, rt::Array::make({shape}), platform::geom::Rectangle());
    if (offset) {
        // With offset, x and y name the top left corner, while the position set is the centre.
        // With physicsScale 10 and a regionWidth of 40, x = 10 gives 10 * 10 + 20 = 120. The
        // region must exist first, because its size is read from it.
        region->setX(x * physicsScale + region->regionWidth * 0.5, true, true);
        region->setY(y * physicsScale + region->regionHeight * 0.5, true, true);
    }
    addRegion(region);
    return regionObjectValue(region);
}

rt::Dynamic Engine::createBoxRegion(double x, double y, double w, double h) {
    x /= physicsScale;
    y /= physicsScale;
    if (!NO_PHYSICS) {
        // The box is given by half its width and height, hence the 0.5.
        auto box = PhPolygonShape::asBox(w / physicsScale * 0.5, h / physicsScale * 0.5);
        return createRegion(x, y, rt::Dynamic(rt::Ref<rt::Object>(box)), true);
    }
    // Without physics there is no shape: the rectangle carries the size in pixels, while x and y
    // stay divided by physicsScale.
    auto region = Region::create(this, x, y, rt::Array::make(), platform::geom::Rectangle(0, 0, w, h));
    addRegion(region);
    return regionObjectValue(region);
}

rt::Dynamic Engine::createCircularRegion(double x, double y, double r) {
    x /= physicsScale;
    y /= physicsScale;
    if (!NO_PHYSICS) {
        auto circle = std::make_shared<PhCircleShape>(r / physicsScale);
        return createRegion(x, y, rt::Dynamic(rt::Ref<rt::Object>(circle)), true);
    }
    // The circle becomes its bounding square: r = 15 gives 30 by 30.
    auto region = Region::create(this, x, y, rt::Array::make(), platform::geom::Rectangle(0, 0, 2 * r, 2 * r));
    addRegion(region);
    return regionObjectValue(region);
}

void Engine::addRegion(const ObjRef& entry) {
    auto region = std::dynamic_pointer_cast<Region>(entry);
    if (!region) return;
    refuseForeignActor(*region, "Engine.addRegion");
    if (!regions) regions = std::make_shared<ObjectTable>(16, true);
    // An ID set beforehand is kept, which loadRegions() relies on to give regions the IDs of the
    // scene data.
    if (region->ID == Region::UNSET_ID) region->ID = nextRegionID();
    regions->set(region->ID, region);
    // Membership of the region group is kept up only when NO_PHYSICS is set; removeRegion()
    // mirrors this test.
    if (!NO_PHYSICS || !groups) return;
    if (auto group = groups->get(models::GameModel::REGION_ID).objectAs<models::actor::Group>()) group->addChild(region);
}

void Engine::removeRegion(int ID) {
    const utils::CallOutHold hold(*this);
    auto region = getRegion(ID).objectAs<Region>();
    // An ID that names no region leaves everything as it is.
    if (!region) return;
    regions->remove(ID);
    region->destroy();
    if (!NO_PHYSICS || !groups) return;
    if (auto group = groups->get(models::GameModel::REGION_ID).objectAs<models::actor::Group>())
        group->removeChild(region);
}

rt::Dynamic Engine::getRegion(int ID) { return regions ? regionObjectValue(regions->get(ID)) : rt::Dynamic(); }

rt::Dynamic Engine::getRegions(bool) {
    // The list is new at each call, so a caller may change it without touching the table. The flag
    // is ignored.
    auto out = newList();
    if (regions)
        for (const ObjRef& r : regions->values()) out->push(regionObjectValue(r));
    return out;
}

int Engine::nextRegionID() { return regions ? nextFree(regions->values()) : 0; }

bool Engine::isInRegion(const ActorPtr& actor, const ObjRef& entry) {
    auto region = std::dynamic_pointer_cast<Region>(entry);
    // The entry must be the very object filed under its ID. A removed region, or one from an
    // earlier scene whose ID is in use again, is reported and counts as not containing the actor.
    if (region && regions && regions->get(region->getID()) == entry)
        return region->containsActor(actor);
    rt::trace("Engine", 3895, "Region does not exist.");
    return false;
}

// --- terrain regions: solid areas of the physics world only (creators in EnginePhysics.cpp) ---

void Engine::addTerrainRegion(const ObjRef& entry) {
    auto terrain = std::dynamic_pointer_cast<models::Terrain>(entry);
    if (!terrain) return;
    refuseForeignActor(*terrain, "Engine.addTerrainRegion");
    if (!terrainRegions) terrainRegions = rt::IntMap::make();
    if (terrain->ID == models::Terrain::UNSET_ID) terrain->ID = nextTerrainRegionID();
    terrainRegions->set(terrain->ID, regionObjectValue(terrain));
}
void Engine::removeTerrainRegion(int ID) {
    const utils::CallOutHold hold(*this);
    if (!terrainRegions || !terrainRegions->exists(ID)) return;
    auto terrain = terrainRegions->get(ID).objectAs<models::Terrain>();
    terrainRegions->remove(ID);
    // An entry that is no Terrain is still dropped from the table, just not destroyed.
    if (terrain) terrain->destroy();
}
rt::Dynamic Engine::getTerrainRegion(int ID) { return terrainRegions ? terrainRegions->get(ID) : rt::Dynamic(); }
rt::Dynamic Engine::getTerrainRegions() {
    auto out = newList();
    if (terrainRegions)
        for (const auto& [id, t] : terrainRegions->entries()) out->push(t);
    return out;
}
int Engine::nextTerrainRegionID() {
    if (!terrainRegions) return 0;
    std::vector<rt::Dynamic> values;
    for (const auto& [id, t] : terrainRegions->entries()) values.push_back(t);
    return nextFree(values);
}
void Engine::enableGlobalSleeping() {
    if (PhWorld* w = regionWorldOf(world)) w->m_allowSleep = true;
}
void Engine::disableGlobalSleeping() {
    if (PhWorld* w = regionWorldOf(world)) w->m_allowSleep = false;
}

}  // namespace com::brevant
