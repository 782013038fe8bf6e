/*
 * Stores the values of an outline record and registers the class by name, so that the runtime can
 * build one from positional arguments and read or write its fields.
 */
#include "com/brevant/models/scene/Wireframe.h"

#include "com/brevant/models/collision/Mask.h"
#include "com/brevant/models/scene/RecordArgs.h"
#include "physics/collision/shapes/PhEdgeShape.h"

namespace com::brevant::models::scene {

// The edge list and the mask are moved in from by-value parameters, so a caller that still needs
// its own list must pass a copy.
Wireframe::Wireframe(double x_, double y_, double width_, double height_, Edges shape_,
                     std::shared_ptr<collision::Mask> shape2_)
    : x(x_), y(y_), shape(std::move(shape_)), shape2(std::move(shape2_)), width(width_), height(height_) {}

void Wireframe::describe(rt::ClassBuilder<Wireframe>& c) {
    c.name("com.brevant.models.scene.Wireframe")
        .factory([](const rt::Args& args) {
            // Positions follow the constructor, not the field list below: four numbers (x, y,
            // width, height), then the edges, then the mask, which may end up null.
            RecordArgs a{args};
            return std::make_shared<Wireframe>(a.number(0), a.number(1), a.number(2), a.number(3),
                                               a.objects<physics::collision::shapes::PhEdgeShape>(4),
                                               rt::castOrNull<collision::Mask>(a.at(5)));
        })
        .field("x", &Wireframe::x)
        .field("y", &Wireframe::y)
        .field("shape", &Wireframe::shape)
        .field("shape2", &Wireframe::shape2)
        .field("width", &Wireframe::width)
        .field("height", &Wireframe::height);
}

}  // namespace com::brevant::models::scene
