#pragma once

#include <map>
#include <memory>
#include <string>
#include <optional>
#include <vector>

#include "com/brevant/io/AbstractReader.h"
#include "com/brevant/models/actor/Animation.h"
#include "com/brevant/models/scene/Wireframe.h"
#include "physics/common/math/PhVec2.h"

namespace physics::collision::shapes {
class PhShape;
}

namespace com::brevant::models::actor {
class Sprite;
}

namespace com::brevant::io {

// Reads sprites with their animations, and turns shape descriptions (a kind
// word and numbers in pixels) into simple-mode masks or physics shapes.
class SpriteReader : public AbstractReader {
public:
    static void describe(rt::ClassBuilder<SpriteReader>& c);

    using Vertices = std::vector<physics::common::math::PhVec2>;
    using ShapeRef = std::shared_ptr<physics::collision::shapes::PhShape>;

    // A closed outline of linked edges, its width and height in physics units.
    struct WireframeShape {
        models::scene::Wireframe::Edges edges;
        double width = 0;
        double height = 0;
    };

    bool accepts(const std::string& type) const override { return type == "sprite"; }
    std::shared_ptr<models::Resource> read(int ID, int atlasID, const std::string& type, const std::string& name,
                                           const rt::Xml& xml) override;

    std::shared_ptr<models::actor::Animation> readAnimation(const rt::Xml& xml, const models::actor::Sprite& sprite);
    models::actor::Animation::SimpleShapes readSimpleShapes(const rt::Xml& xml, double frameWidth, double frameHeight);
    models::actor::Animation::PhysicsShapes readShapes(const rt::Xml& xml, double frameWidth, double frameHeight);

    // A circle for "circle", a polygon for "poly" and "polyregion"; null for any
    // other kind (wireframes included) and for a description that cannot make a
    // valid shape (too few points, numbers that are not finite), which is traced.
    static ShapeRef createShape(const std::string& type, const std::vector<std::string>& params, double x = 0,
                                double y = 0, double imgWidth = -1, double imgHeight = -1);
    // The "wireframe" kind; nothing when it has fewer than 3 finite points.
    static std::optional<WireframeShape> createWireframe(const std::vector<std::string>& params);
    // A convex polygon made from vertices in physics units; null when they cannot make one.
    static ShapeRef makePolygon(const Vertices& vertices);

    static bool CheckVertexDirection(const Vertices& vertices);
    static bool EnsureCorrectVertexDirection(Vertices& vertices);
    static void ReverseVertices(Vertices& vertices);
    static double getWidth(const Vertices& vertices);
    static double getHeight(const Vertices& vertices);

private:
    static ShapeRef createCircle(const std::vector<std::string>& params, double imgWidth, double imgHeight);
    static models::scene::Wireframe::Edges makeEdges(const Vertices& vertices);
    static ShapeRef createPolygon(bool region, const std::vector<std::string>& params, double x, double y,
                                  double imgWidth, double imgHeight);
};

}  // namespace com::brevant::io
