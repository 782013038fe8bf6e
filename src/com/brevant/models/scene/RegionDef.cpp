/*
 * Builds region records from loosely typed arguments and exposes them by name. The optional bounds
 * have no direct runtime form, so boundsValue and boundsFrom translate them in both directions,
 * with null standing for no bounds.
 */
#include "com/brevant/models/scene/RegionDef.h"

#include "com/brevant/models/scene/RecordArgs.h"
#include "physics/collision/shapes/PhShape.h"
#include "runtime/AnonObject.h"

namespace com::brevant::models::scene {

// An empty list leaves shape null; with {A, B} it is A. Later changes to shapes do not update
// shape.
RegionDef::RegionDef(std::vector<ShapeRef> shapes_, int ID_, std::string name_, double x_, double y_, int shapeID_,
                     std::optional<platform::geom::Rectangle> simpleBounds_)
    : x(x_), y(y_), shape(shapes_.empty() ? nullptr : shapes_.front()), shapes(std::move(shapes_)), ID(ID_),
      name(std::move(name_)), shapeID(shapeID_), simpleBounds(simpleBounds_) {}

namespace {

// Each read builds a new object, so changing its width has no effect on the region until the
// object is assigned back to simpleBounds.
rt::Dynamic boundsValue(const std::optional<platform::geom::Rectangle>& r) {
    if (!r) return {};
    return rt::AnonObject::make({{"x", r->x}, {"y", r->y}, {"width", r->width}, {"height", r->height}});
}

std::optional<platform::geom::Rectangle> boundsFrom(const rt::Dynamic& v) {
    if (v.isNull()) return std::nullopt;
    auto n = [&v](const char* field) { return rt::toNumber(rt::getProperty(v, field)); };
    return platform::geom::Rectangle(n("x"), n("y"), n("width"), n("height"));
}

}  // namespace

void RegionDef::describe(rt::ClassBuilder<RegionDef>& c) {
    c.name("com.brevant.models.scene.RegionDef")
        .factory([](const rt::Args& args) {
            RecordArgs a{args};
            // List entries that are not shapes are skipped, so shape becomes the first entry that
            // is one, and an argument that is no list gives a region without shapes.
            return std::make_shared<RegionDef>(a.objects<physics::collision::shapes::PhShape>(0), a.integer(1),
                                               a.text(2), a.number(3), a.number(4), a.integer(5),
                                               boundsFrom(a.at(6)));
        })
        .field("x", &RegionDef::x)
        .field("y", &RegionDef::y)
        .field("shape", &RegionDef::shape)
        .field("shapes", &RegionDef::shapes)
        .field("ID", &RegionDef::ID)
        .field("name", &RegionDef::name)
        .field("shapeID", &RegionDef::shapeID)
        .property("simpleBounds", [](RegionDef& r) { return boundsValue(r.simpleBounds); },
                  [](RegionDef& r, const rt::Dynamic& v) { r.simpleBounds = boundsFrom(v); });
}

}  // namespace com::brevant::models::scene
