#pragma once

#include "runtime/Object.h"

#include <memory>
#include <string>
#include <vector>

namespace physics::collision::shapes {
class PhShape;
}

namespace com::brevant::models::scene {

// A terrain region of a scene as read from its description.
class TerrainDef : public rt::Object {
public:
    static void describe(rt::ClassBuilder<TerrainDef>& c);

    std::string toString() const override { return "TerrainDef"; }

    using ShapeRef = std::shared_ptr<physics::collision::shapes::PhShape>;

    TerrainDef(std::vector<ShapeRef> shapes, int ID, std::string name, double x, double y, int groupID = 0,
               int fillColor = 0);

    double x = 0;  // physics units
    double y = 0;
    ShapeRef shape;
    std::vector<ShapeRef> shapes;
    int ID = 0;
    std::string name;
    int groupID = 0;
    int fillColor = 0;  // 0xRRGGBB
};

}  // namespace com::brevant::models::scene
