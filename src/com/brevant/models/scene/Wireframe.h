/*
 * Holds a plain data record of position, size, edges and an optional mask, with public fields that
 * stay writable after construction.
 */
#pragma once

#include "runtime/Object.h"

#include <memory>
#include <string>
#include <vector>

namespace physics::collision::shapes {
class PhEdgeShape;
}
namespace com::brevant::models::collision {
class Mask;
}

namespace com::brevant::models::scene {

// A terrain outline: a closed chain of linked edges.
class Wireframe : public rt::Object {
public:
    static void describe(rt::ClassBuilder<Wireframe>& c);

    std::string toString() const override { return "Wireframe"; }

    using Edges = std::vector<std::shared_ptr<physics::collision::shapes::PhEdgeShape>>;

    // Edges are kept as given, with no check here that the chain closes.
    Wireframe(double x, double y, double width, double height, Edges shape,
              std::shared_ptr<collision::Mask> shape2 = nullptr);

    double x = 0;  // physics units
    double y = 0;
    Edges shape;
    // Null when the constructor gets no sixth argument, so test it before use.
    std::shared_ptr<collision::Mask> shape2;
    double width = 0;
    double height = 0;
};

}  // namespace com::brevant::models::scene
