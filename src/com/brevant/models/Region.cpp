/*
 * Builds and runs a sensor area that tracks which actors are inside it. Membership lives in
 * containedActors, keyed by actor ID, while justAdded and justRemoved queue the changes until
 * innerUpdate hands them to the enter and exit listeners. With physics, the size comes from the
 * body's fixtures; with Engine::NO_PHYSICS it comes from the pixel bounds, and innerUpdate itself
 * tests whether contained actors have left. An object must come from create(), because a bare
 * constructor leaves the map and the listener arrays null.
 */
#include "com/brevant/models/Region.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "com/brevant/Engine.h"
#include "runtime/Reflect.h"
#include "com/brevant/Input.h"
#include "com/brevant/models/FixtureReplacement.h"
#include "com/brevant/models/GameModel.h"
#include "com/brevant/models/actor/ByNameValues.h"
#include "com/brevant/models/collision/Mask.h"
#include "physics/collision/shapes/PhCircleShape.h"
#include "physics/collision/shapes/PhPolygonShape.h"
#include "physics/dynamics/PhBody.h"
#include "physics/dynamics/PhFixtureDef.h"
#include "runtime/ClassBuilder.h"

namespace com::brevant::models {

std::shared_ptr<Region> Region::create(Engine* engine, double x, double y, const rt::Dynamic& shapes,
                                       const platform::geom::Rectangle& bounds) {
    auto region = std::make_shared<Region>();
    Actor::Args a;
    a.engine = engine;
    a.ID = UNSET_ID;
    a.groupID = GameModel::REGION_ID;
    a.x = x;
    a.y = y;
    a.layerID = engine ? engine->getTopLayer() : 0;
    // With physics the 1 by 1 size is only a placeholder; the real size is measured from the
    // fixtures further down.
    a.width = Engine::NO_PHYSICS ? bounds.width : 1;
    a.height = Engine::NO_PHYSICS ? bounds.height : 1;
    a.autoScale = Engine::NO_PHYSICS;
    if (auto list = shapes.array(); !Engine::NO_PHYSICS && list && !list->empty()) a.shape = list->get(0);
    region->construct(a, true);
    region->alwaysSimulate = true;
    region->isRegion = true;
    region->isTerrainRegion = false;
    region->solid = false;
    region->setName("Region");
    region->simpleBounds = bounds;
    if (auto list = shapes.array(); list && !list->empty()) region->copy = list->get(0);
    // Until this map exists, addActor and removeActor return without effect, so nothing that
    // happens during construct() can enter the region.
    region->containedActors = rt::IntMap::make();
    region->whenActorEntersListeners = rt::Array::make();
    region->whenActorExitsListeners = rt::Array::make();
    if (!Engine::NO_PHYSICS) {
        double w = 0, h = 0;
        // addAreaFixtures fills w and h and reports whether the area is a circle, which
        // setRegionSize later relies on to choose the replacement shape. If both sizes come back
        // as 0, the size fields are left as they were.
        region->isCircle = region->addAreaFixtures(shapes, true, GameModel::INHERIT_ID, w, h);
        if (w > 0 || h > 0) {
            region->regionWidth = region->originalWidth = region->cacheWidth = w;
            region->regionHeight = region->originalHeight = region->cacheHeight = h;
        }
        return region;
    }
    // Takes the magnitude and rounds to whole pixels, so a width of -31.6 becomes 32. The original
    // sizes are stored as well, since resetSize() returns to them.
    double w = std::floor(std::fabs(bounds.width) + 0.5), h = std::floor(std::fabs(bounds.height) + 0.5);
    region->regionWidth = region->originalWidth = region->cacheWidth = w;
    region->regionHeight = region->originalHeight = region->cacheHeight = h;
    // The offset is minus half the rounded size, for example (-16, -8) for a 32 by 16 region. The
    // position arrives in physics units, so it is multiplied by physicsScale before resetReal.
    region->currOffset = platform::geom::Point(-w / 2, -h / 2);
    region->resetReal(x * Engine::physicsScale, y * Engine::physicsScale);
    return region;
}

bool Region::containsActor(const ActorRef& actor) const {
    return actor && containedActors && containedActors->exists(actor->ID);
}

// Records the actor at once but leaves the enter listeners to innerUpdate. An actor that is
// already contained is ignored, so repeated contacts queue one entry.
void Region::addActor(const ActorRef& actor) {
    if (!actor || actor->ID == -1 || !containedActors || containedActors->exists(actor->ID)) return;
    containedActors->set(actor->ID, actor->ID);
    // An actor that left and came back before the next step cancels its pending exit, and neither
    // event is queued for that round trip.
    auto it = std::find(justRemoved.begin(), justRemoved.end(), actor);
    if (it != justRemoved.end()) {
        justRemoved.erase(it);
        return;
    }
    justAdded.push_back(actor);
}

// Drops the actor from the map at once and queues one exit, however often it is called before the
// next step. A pending entry in justAdded stays, so an actor that enters and leaves between two
// steps is reported as entering and then leaving.
void Region::removeActor(const ActorRef& actor) {
    if (!actor || actor->ID == -1 || !containedActors) return;
    if (std::find(justRemoved.begin(), justRemoved.end(), actor) != justRemoved.end()) return;
    containedActors->remove(actor->ID);
    justRemoved.push_back(actor);
}

void Region::innerUpdate(double, bool) {
    if (destroyed) return;
    clearCollisionInfoList();
    if (Engine::NO_PHYSICS && containedActors && engine) {
        // Works on a copy of the keys because removeActor changes the map during the loop.
        std::vector<std::int32_t> ids = containedActors->keys();
        for (int id : ids) {
            auto actor = engine->getActor(id).objectAs<Actor>();
            // IDs whose actor is gone or destroyed are skipped here, so they stay in the map and
            // no exit is queued for them.
            if (!HITBOX || !actor || actor->destroyed) continue;
            if (!HITBOX->collide(actor->HITBOX)) removeActor(actor);
        }
    }
    // Each actor is popped before its listeners run, so a listener may call addActor or
    // removeActor safely for the queue. Entries go first: a removal made by an enter listener is
    // still reported in this step, while an actor added by an exit listener waits for the next
    // one.
    while (!justAdded.empty()) {
        auto actor = justAdded.back();
        justAdded.pop_back();
        Engine::runListeners(whenActorEntersListeners, {rt::Dynamic(rt::Ref<rt::Object>(actor))}, 4067, "invokeListeners2");
    }
    while (!justRemoved.empty()) {
        auto actor = justRemoved.back();
        justRemoved.pop_back();
        Engine::runListeners(whenActorExitsListeners, {rt::Dynamic(rt::Ref<rt::Object>(actor))}, 4067, "invokeListeners2");
    }
    if (mouseOverListeners && !mouseOverListeners->empty()) updateMouseState();
}

// Converts the mouse to scene coordinates by undoing the camera offset and then the scale: mouse
// 300, camera -100 and scale 2 give 200. The left and top edges count as inside, the right and
// bottom edges do not, so two regions side by side never both claim the shared edge.
bool Region::isMouseOver() {
    double mx = (Input::mouseX - Engine::cameraX) / Engine::SCALE;
    double my = (Input::mouseY - Engine::cameraY) / Engine::SCALE;
    double x = getX(), y = getY();
    return mx >= x && my >= y && mx < x + regionWidth && my < y + regionHeight;
}

// Takes the top-left corner and passes the centre on: x 40 with a width of 100 calls setX(90). The
// region's size must therefore be up to date before this is called.
void Region::setLocation(double x, double y) {
    setX(x + regionWidth / 2);
    setY(y + regionHeight / 2);
}

// Passes the middle of the actor's cached box, so realX 100 and cacheWidth 32 give setX(116). The
// region's own size plays no part.
void Region::follow(const ActorRef& actor) {
    if (!actor) return;
    setX(actor->realX + actor->cacheWidth / 2);
    setY(actor->realY + actor->cacheHeight / 2);
}

void Region::setRegionSize(double width, double height) {
    const double oldWidth = regionWidth, oldHeight = regionHeight;
    // A destruction function's error is raised once the region has its new size and place.
    std::exception_ptr failed;
    // Without a body (simple mode) the size and mask stay; only the placement runs, with no change.
    if (body && body->getFixtureList()) {
        const double w = Engine::toPhysicalUnits(width), h = Engine::toPhysicalUnits(height);
        physics::dynamics::PhFixtureDef fd;
        // A circle takes its radius from the width alone; the height then only reaches the size
        // fields. Both shapes want half sizes, hence the division by 2.
        if (isCircle)
            fd.shape = std::make_shared<physics::collision::shapes::PhCircleShape>(w / 2);
        else
            fd.shape = physics::collision::shapes::PhPolygonShape::asBox(w / 2, h / 2);
        fd.isSensor = true;
        // Ties the new fixture back to this region. shared_from_this() needs the region to be
        // owned by a shared_ptr already, as it is when made by create().
        fd.userData = rt::Dynamic(shared_from_this());
        fd.groupID = GameModel::INHERIT_ID;
        failed = FixtureReplacement::replaceAll(body, fd, "Region.setRegionSize");
        // The sizes are converted back from the physics values given to the shape, and the cached
        // pair is kept equal to the region pair.
        regionWidth = cacheWidth = Engine::toPixelUnits(w);
        regionHeight = cacheHeight = Engine::toPixelUnits(h);
    }
    setLocation(getX() + (regionWidth - oldWidth) / 2, getY() + (regionHeight - oldHeight) / 2);
    if (failed) std::rethrow_exception(failed);
}

void Region::describe(rt::ClassBuilder<Region>& c) {
    using R = Region;
    c.name("com.brevant.models.Region")
        .base<Actor>()
        .factory([](const rt::Args& a) {
            // Missing trailing arguments become empty values instead of reading past the end of
            // the list. The order is engine, x, y, shapes, bounds.
            auto at = [&](std::size_t i) { return i < a.size() ? a[i] : rt::Dynamic(); };
            platform::geom::Rectangle bounds;
            // Any value with x, y, width and height: a rectangle record or a plain object.
            bounds.x = rt::getProperty(at(4), "x").toNumber();
            bounds.y = rt::getProperty(at(4), "y").toNumber();
            bounds.width = rt::getProperty(at(4), "width").toNumber();
            bounds.height = rt::getProperty(at(4), "height").toNumber();
            return R::create(Actor::engineByName(at(0), "Region.new", 1), at(1).toNumber(), at(2).toNumber(), at(3), bounds);
        })
        .staticProperty("UNSET_ID", [] { return rt::Dynamic(UNSET_ID); })
        .field("isCircle", &R::isCircle)
        .field("containedActors", &R::containedActors)
        .field("copy", &R::copy);
    actor::rectProperty(c, "simpleBounds", &R::simpleBounds);
    c
        .field("regionWidth", &R::regionWidth)
        .field("regionHeight", &R::regionHeight)
        .field("originalWidth", &R::originalWidth)
        .field("originalHeight", &R::originalHeight)
        .field("whenActorEntersListeners", &R::whenActorEntersListeners)
        .field("whenActorExitsListeners", &R::whenActorExitsListeners)
        .field("justAdded", &R::justAdded)
        .field("justRemoved", &R::justRemoved)
        .method("innerUpdate", &R::innerUpdate)
        .method("containsActor", &R::containsActor)
        .method("getContainedActors", &R::getContainedActors)
        .method("addActor", &R::addActor)
        .method("removeActor", &R::removeActor)
        .method("resetSize", &R::resetSize)
        .method("setRegionDiameter", &R::setRegionDiameter)
        .method("setRegionSize", &R::setRegionSize)
        .method("isMouseOver", &R::isMouseOver)
        .method("setLocation", &R::setLocation)
        .method("follow", &R::follow)
        .method("getWidth", &R::getWidth)
        .method("getHeight", &R::getHeight);
}

}  // namespace com::brevant::models
