/*
 * Builds terrain records from arguments given by name and exposes their values as fields;
 * conversion goes through RecordArgs, and the constructor picks the leading shape.
 */
#include "com/brevant/models/scene/TerrainDef.h"

#include "com/brevant/models/scene/RecordArgs.h"
#include "physics/collision/shapes/PhShape.h"

namespace com::brevant::models::scene {

// shape is the first of the shapes or null when there are none; it is read before the list is
// moved into shapes.
TerrainDef::TerrainDef(std::vector<ShapeRef> shapes_, int ID_, std::string name_, double x_, double y_, int groupID_,
                       int fillColor_)
    : x(x_), y(y_), shape(shapes_.empty() ? nullptr : shapes_.front()), shapes(std::move(shapes_)), ID(ID_),
      name(std::move(name_)), groupID(groupID_), fillColor(fillColor_) {}

void TerrainDef::describe(rt::ClassBuilder<TerrainDef>& c) {
    c.name("com.brevant.models.scene.TerrainDef")
        .factory([](const rt::Args& args) {
            RecordArgs a{args};
            // Argument 0 keeps only entries that are shapes. Group and fill colour are
            // neighbouring integers, so exchanging them would still compile.
            return std::make_shared<TerrainDef>(a.objects<physics::collision::shapes::PhShape>(0), a.integer(1),
                                                a.text(2), a.number(3), a.number(4), a.integer(5), a.integer(6));
        })
        .field("x", &TerrainDef::x)
        .field("y", &TerrainDef::y)
        .field("shape", &TerrainDef::shape)
        .field("shapes", &TerrainDef::shapes)
        .field("ID", &TerrainDef::ID)
        .field("name", &TerrainDef::name)
        .field("groupID", &TerrainDef::groupID)
        .field("fillColor", &TerrainDef::fillColor);
}

}  // namespace com::brevant::models::scene
