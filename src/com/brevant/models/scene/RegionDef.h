/*
 * Data record for a scene region that shares ownership of its collision shapes and may carry a
 * simple rectangle besides them.
 */
#pragma once

#include "runtime/Object.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/geom/Rectangle.h"

namespace physics::collision::shapes {
class PhShape;
}

namespace com::brevant::models::scene {

// A region of a scene as read from its description.
class RegionDef : public rt::Object {
public:
    static void describe(rt::ClassBuilder<RegionDef>& c);

    std::string toString() const override { return "RegionDef"; }

    using ShapeRef = std::shared_ptr<physics::collision::shapes::PhShape>;

    RegionDef(std::vector<ShapeRef> shapes, int ID, std::string name, double x, double y, int shapeID = 0,
              std::optional<platform::geom::Rectangle> simpleBounds = std::nullopt);

    double x = 0;  // physics units
    double y = 0;
    // First entry of shapes, or null. It must stay declared before shapes: members are initialised
    // in declaration order, and the constructor reads the parameter's front before moving the
    // vector away.
    ShapeRef shape;
    std::vector<ShapeRef> shapes;
    int ID = 0;
    std::string name;
    int shapeID = 0;
    std::optional<platform::geom::Rectangle> simpleBounds;  // pixels, at 0,0
};

}  // namespace com::brevant::models::scene
