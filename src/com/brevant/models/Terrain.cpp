/*
 * Builds a terrain actor from a list of shapes and lets it be moved, attached to another actor's
 * position or resized. create() first constructs the actor around the first shape, then adds the
 * area fixtures and takes the region's size from them. setLocation() and setRegionSize() depend on
 * that size, so regionWidth and regionHeight must match the fixtures. Sizes are kept in pixels and
 * converted to physical units only to make shapes.
 */
#include "com/brevant/models/Terrain.h"

#include <cmath>
#include <exception>

#include "com/brevant/Engine.h"
#include "com/brevant/models/FixtureReplacement.h"
#include "physics/collision/shapes/PhCircleShape.h"
#include "physics/collision/shapes/PhPolygonShape.h"
#include "physics/dynamics/PhBody.h"
#include "physics/dynamics/PhFixtureDef.h"
#include "runtime/ClassBuilder.h"

namespace com::brevant::models {

using physics::collision::shapes::PhCircleShape;
using physics::collision::shapes::PhPolygonShape;
using physics::collision::shapes::PhShape;
using physics::dynamics::PhFixtureDef;

// An empty list, or a first entry that is no PhShape, leaves first null; the actor is then
// constructed without a shape and copy stays null.
std::shared_ptr<Terrain> Terrain::create(Engine* engine, double x, double y, const rt::Dynamic& shapes, int groupID,
                                         int fillColor) {
    auto terrain = std::make_shared<Terrain>();
    auto list = shapes.array();
    rt::Ref<PhShape> first = list && !list->empty() ? list->get(0).objectAs<PhShape>() : nullptr;
    terrain->isTerrainRegion = true;  // keeps the body from rotating while it is built
    Actor::Args a;
    a.engine = engine;
    a.ID = UNSET_ID;
    a.groupID = groupID;
    a.x = x;
    a.y = y;
    // Without an engine the terrain is put on layer 0.
    a.layerID = engine ? engine->getTopLayer() : 0;
    a.width = 1;
    a.height = 1;
    a.isStationary = true;
    if (first) a.shape = rt::Dynamic(rt::Ref<rt::Object>(first));
    terrain->construct(a, false);
    terrain->alwaysSimulate = true;
    terrain->isRegion = false;
    terrain->fillColor = fillColor;
    terrain->copy = first;
    double w = 0, h = 0;
    // w and h start at 0 and are filled in by this call, whose result tells whether the area is a
    // circle. The width and height of 1 given to construct() do not become the region's size.
    terrain->isCircle = terrain->addAreaFixtures(shapes, false, groupID, w, h);
    terrain->originalWidth = terrain->regionWidth = w;
    terrain->originalHeight = terrain->regionHeight = h;
    return terrain;
}

// Half the region's size is added because setX() and setY() are given the centre. With regionWidth
// 100, an x of 20 becomes setX(70).
void Terrain::setLocation(double x, double y) {
    setX(x + regionWidth / 2);
    setY(y + regionHeight / 2);
}

// The target is the actor's position plus half its cached size; the terrain's own size plays no
// part. A null actor leaves the terrain where it is.
void Terrain::follow(const ActorRef& actor) {
    if (!actor) return;
    setX(actor->realX + actor->cacheWidth / 2);
    setY(actor->realY + actor->cacheHeight / 2);
}

void Terrain::setRegionSize(double width, double height) {
    // The old size is saved because the shift at the end is computed from the difference.
    double oldWidth = regionWidth, oldHeight = regionHeight;
    double w = Engine::toPhysicalUnits(width), h = Engine::toPhysicalUnits(height);
    rt::Ref<PhShape> shape;
    // A circle takes width as its diameter. Both shapes are given half sizes, so a width of 100
    // pixels is converted and then halved.
    if (isCircle) shape = std::make_shared<PhCircleShape>(w / 2);
    else shape = PhPolygonShape::asBox(w / 2, h / 2);
    PhFixtureDef fd;
    fd.shape = shape;
    // shared_from_this() needs a terrain owned by a shared_ptr, as create() makes it.
    fd.userData = rt::Dynamic(shared_from_this());
    fd.isSensor = true;
    // A destruction function's error is raised once the terrain has its new size and place.
    std::exception_ptr failed;
    // Without a body or fixtures the size fields stay as they are, so the differences below are 0.
    if (body && body->getFixtureList()) {
        failed = FixtureReplacement::replaceAll(body, fd, "Terrain.setRegionSize");
        regionWidth = Engine::toPixelUnits(w);
        regionHeight = Engine::toPixelUnits(h);
    }
    // Growing from 100 to 140 wide passes getX() + 20, and setLocation() then adds 70, half of the
    // new width.
    setLocation(getX() + (regionWidth - oldWidth) / 2, getY() + (regionHeight - oldHeight) / 2);
    if (failed) std::rethrow_exception(failed);
}

void Terrain::describe(rt::ClassBuilder<Terrain>& c) {
    using T = Terrain;
    c.name("com.brevant.models.Terrain")
        .base<Actor>()
        .factory([](const rt::Args& a) {
            // Missing arguments read as null, so a script may leave out the fill colour and get 0.
            auto at = [&](std::size_t i) { return i < a.size() ? a[i] : rt::Dynamic(); };
            return T::create(Actor::engineByName(at(0), "Terrain.new", 1), at(1).toNumber(), at(2).toNumber(), at(3),
                             at(4).toInt(), at(5).isNull() ? 0 : at(5).toInt());
        })
        .staticProperty("UNSET_ID", [] { return rt::Dynamic(UNSET_ID); })
        .field("isCircle", &T::isCircle)
        .field("fillColor", &T::fillColor)
        .field("copy", &T::copy)
        .field("originalWidth", &T::originalWidth)
        .field("originalHeight", &T::originalHeight)
        .field("regionWidth", &T::regionWidth)
        .field("regionHeight", &T::regionHeight)
        .method("follow", &T::follow)
        .method("getWidth", &T::getWidth)
        .method("getHeight", &T::getHeight)
        .method("setLocation", &T::setLocation)
        .method("resetSize", &T::resetSize)
        .method("setRegionDiameter", &T::setRegionDiameter)
        .method("setRegionSize", &T::setRegionSize)
        .method("getFillColor", &T::getFillColor);
}

}  // namespace com::brevant::models
