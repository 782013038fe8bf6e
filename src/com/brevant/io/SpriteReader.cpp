/*
 * Turns sprite XML into a Sprite with its animations, and the shape elements of each animation
 * into two tables keyed by id: rectangular hitboxes and physics fixtures. read calls readAnimation
 * for each child, and that walks the same shape elements twice, through readSimpleShapes and
 * readShapes. For the fixtures, comma-separated numbers in pixels are moved so that the middle of
 * the frame is the origin and then scaled by the engine, so the engine's scale has to be set
 * before reading. A polygon or circle that cannot be made gives null and a trace instead of an
 * error. The last part offers the same functions by name.
 */
#include "com/brevant/io/SpriteReader.h"

#include <algorithm>
#include <cmath>

#include "com/brevant/Engine.h"
#include "com/brevant/io/DataText.h"
#include "com/brevant/io/XmlElement.h"
#include "com/brevant/models/actor/Sprite.h"
#include "com/brevant/models/collision/Hitbox.h"
#include "physics/collision/shapes/PhCircleShape.h"
#include "physics/collision/shapes/PhEdgeShape.h"
#include "physics/collision/shapes/PhPolygonShape.h"
#include "physics/dynamics/PhFixtureDef.h"
#include "physics/common/math/PhVec2Object.h"
#include "runtime/ByNameError.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Convert.h"
#include "runtime/IntMap.h"
#include "runtime/TextError.h"
#include "runtime/Trace.h"

namespace com::brevant::io {

using physics::common::math::PhVec2;
using models::actor::Animation;
using models::actor::Sprite;

namespace {

// Through the engine's scale, so a game that changes it gets shapes to match.
double toPhysical(double pixels) { return Engine::toPhysicalUnits(pixels); }
// The opposite direction. createPolygon needs it because its x and y arrive in physics units while
// the points are still in pixels.
double toPixels(double units) { return Engine::toPixelUnits(units); }

// A missing entry becomes NaN rather than 0, so a list that is too short is caught by the finite
// checks of the callers instead of turning into a point at the origin.
double param(const std::vector<std::string>& params, size_t i) {
    return i < params.size() ? rt::parseFloat(params[i]) : std::nan("");
}

// Infinite values are refused as well as NaN. An empty list passes, so callers check the number of
// points themselves.
bool allFinite(const SpriteReader::Vertices& vertices) {
    return std::all_of(vertices.begin(), vertices.end(),
                       [](const PhVec2& v) { return std::isfinite(v.x) && std::isfinite(v.y); });
}

// How many point pairs the params really hold, so a huge count cannot make us allocate.
long long pointsAvailable(const std::vector<std::string>& params) {
    // The first entry is the count, so 9 entries hold (9 - 1) / 2 = 4 pairs and 8 entries hold 3,
    // the value left over being ignored. The empty list is handled apart because size() - 1 would
    // wrap around on an unsigned zero.
    return params.empty() ? 0 : static_cast<long long>((params.size() - 1) / 2);
}

}  // namespace

std::shared_ptr<models::Resource> SpriteReader::read(int ID, int atlasID, const std::string&, const std::string& name,
                                                     const rt::Xml& xml) {
    int width = DataText::intAtt(xml, "width");
    int height = DataText::intAtt(xml, "height");
    int defaultAnimation = 0;
    // Only defaultAnimation may be unreadable: a TextError here means animation 0, while the same
    // error from width, height or an animation's own numbers leaves read, and no sprite is
    // returned.
    try {
        defaultAnimation = DataText::intAtt(xml, "defaultAnimation");
    } catch (const rt::TextError&) {
        defaultAnimation = 0;
    }
    auto sprite = std::make_shared<Sprite>(ID, atlasID, name, width, height, defaultAnimation);
    // The id is the key, so when two animations share one, the later replaces the earlier. The
    // sprite is handed over while its table is still being filled; readAnimation takes only its ID
    // and atlasID.
    for (const auto& child : xml.elements())
        sprite->animations[DataText::intAtt(child, "id")] = readAnimation(child, *sprite);
    return sprite;
}

// Builds the shapes for both collision modes, since the mode belongs to the actor and is not known
// here: Actor::construct takes the simple table when physicsMode is above 0 and the physics table
// when it is 0.
std::shared_ptr<Animation> SpriteReader::readAnimation(const rt::Xml& xml, const Sprite& sprite) {
    int id = DataText::intAtt(xml, "id");
    std::string name = xml.att("name");
    int width = DataText::intAtt(xml, "width");
    int height = DataText::intAtt(xml, "height");
    double originX = DataText::floatAtt(xml, "originx");
    double originY = DataText::floatAtt(xml, "originy");
    int frameCount = DataText::intAtt(xml, "numframes");
    int across = DataText::intAtt(xml, "across");
    int down = DataText::intAtt(xml, "down");
    // The cast keeps the fraction: an image 100 wide with 3 frames across gives 33.33, where
    // whole-number division would give 33 and shift the centre that the physics shapes are placed
    // around.
    double frameWidth = static_cast<double>(width) / across;
    double frameHeight = static_cast<double>(height) / down;
    auto simple = readSimpleShapes(xml, frameWidth, frameHeight);
    auto physics = readShapes(xml, frameWidth, frameHeight);
    bool loop = DataText::boolAtt(xml, "loop");
    bool sync = DataText::boolAtt(xml, "sync");
    auto durations = DataText::roundedDurations(xml.att("durations"));
    return std::make_shared<Animation>(id, name, sprite.ID, std::move(simple), std::move(physics), loop, sync, width,
                                       height, originX, originY, std::move(durations), frameCount, across, down,
                                       sprite.atlasID);
}

// Only a poly with four points becomes a hitbox; circles, polyregions and other point counts get
// no entry in the table. The two frame sizes are not used, as the boxes stay in the pixel
// coordinates of the data.
Animation::SimpleShapes SpriteReader::readSimpleShapes(const rt::Xml& xml, double, double) {
    Animation::SimpleShapes shapes;
    for (const auto& shape : xml.elements()) {
        int id = DataText::intAtt(shape, "id");
        int gid = DataText::intAtt(shape, "gid");
        bool sensor = DataText::boolAtt(shape, "sensor");
        std::string kind = shape.name();
        auto data = DataText::split(shape.att("data"), ',');
        // The attributes are read before this test, so even a shape that is passed over needs a
        // readable id and gid.
        if (kind != "poly" || rt::parseInt(data[0]) != 4) continue;
        // Coordinates past the end of the list count as 0 here, unlike param, which gives NaN.
        auto piece = [&](size_t i) { return i < data.size() ? rt::parseInt(data[i]) : 0; };
        // The minimums start far above ordinary coordinates so that the first point lowers them.
        int minX = 10000000, minY = 10000000, maxX = 0, maxY = 0;
        for (size_t k = 0; k < 4; ++k) {
            int x = piece(1 + 2 * k), y = piece(2 + 2 * k);
            minX = std::min(minX, x);
            minY = std::min(minY, y);
            maxX = std::max(maxX, x);
            maxY = std::max(maxY, y);
        }
        // The size comes from the bounds but the offset from the first listed point. The data
        // 4,4,2,20,2,20,18,4,18 spans x 4 to 20 and y 2 to 18, which gives a 16 by 16 box at 4, 2.
        // The sensor flag is turned round because the hitbox is told whether it is solid.
        shapes[id] = std::make_shared<models::collision::Hitbox>(maxX - minX, maxY - minY, piece(1), piece(2), !sensor,
                                                                 gid);
    }
    return shapes;
}

// True means that the outline turns the positive way or has no turn to judge. The cross product of
// two neighbouring edges gives the sign: (0,0), (1,0), (1,1) gives 1 * 1 - 0 * 0 = 1, and the same
// points backwards give -1. One nonzero turn decides for the whole list, which is enough for a
// convex outline.
bool SpriteReader::CheckVertexDirection(const Vertices& v) {
    if (v.size() < 3) return true;
    double turn = 0;
    for (size_t i = 0; i + 2 < v.size(); ++i) {
        const PhVec2 &a = v[i], &b = v[i + 1], &c = v[i + 2];
        turn = (b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x);
        // Three points in a straight line give 0 and tell nothing about the direction, so the
        // search moves on to the next three.
        if (turn != 0) break;
    }
    // Testing for "not below zero" lets points that all lie on one line, and a turn that is NaN,
    // count as correct.
    return !(turn < 0);
}

// The result tells whether the order was right on arrival, not whether it is right now: false
// means the vertices have just been reversed.
bool SpriteReader::EnsureCorrectVertexDirection(Vertices& vertices) {
    if (CheckVertexDirection(vertices)) return true;
    ReverseVertices(vertices);
    return false;
}

void SpriteReader::ReverseVertices(Vertices& vertices) { std::reverse(vertices.begin(), vertices.end()); }

// The result is in the units of the vertices, whose order does not matter: x values 2, 5 and 3
// give 5 - 2 = 3. createWireframe passes physics units.
double SpriteReader::getWidth(const Vertices& vertices) {
    double max = 0, min = 10000000;
    for (const auto& v : vertices) {
        max = std::max(max, v.x);
        min = std::min(min, v.x);
    }
    return max - min;
}

double SpriteReader::getHeight(const Vertices& vertices) {
    double max = 0, min = 10000000;
    for (const auto& v : vertices) {
        max = std::max(max, v.y);
        min = std::min(min, v.y);
    }
    return max - min;
}

// A polyregion shares the polygon code but carries a flag, because its bounds and padding are
// worked out differently. A circle ignores x and y. A wireframe ends in null because its result is
// a set of edges and not one shape; shapeByName sends it to createWireframe instead.
SpriteReader::ShapeRef SpriteReader::createShape(const std::string& type, const std::vector<std::string>& params,
                                                 double x, double y, double imgWidth, double imgHeight) {
    if (type == "circle") return createCircle(params, imgWidth, imgHeight);
    if (type == "poly" || type == "polyregion") return createPolygon(type == "polyregion", params, x, y, imgWidth, imgHeight);
    return nullptr;
}

// Moves the points so that they count from the middle of the image. Take a region with x from 10
// to 30, an image 40 wide and position 0: w is 20, ox is 10, and the padding (40 - 20) / 2 = 10
// raises minX to 20. The point at 10 becomes 10 - 10 - 20 + 10 = -10, the same as 10 - 40 / 2,
// before scaling.
SpriteReader::ShapeRef SpriteReader::createPolygon(bool region, const std::vector<std::string>& params, double x,
                                                   double y, double imgWidth, double imgHeight) {
    long long n = params.empty() ? 0 : rt::parseInt(params[0]);
    // Checked before memory is reserved. A count above the pairs present is refused, while pairs
    // beyond the count are ignored.
    if (n < 3 || n > pointsAvailable(params)) {
        rt::traceHere("Skipped a polygon shape with " + std::to_string(n) + " points (" +
                      std::to_string(pointsAvailable(params)) + " given); a polygon needs at least 3");
        return nullptr;
    }
    // A plain poly starts its minimum at 0, so its bounds reach from the origin even if the
    // leftmost point is at 5; a region is measured from its own points.
    double start = region ? 10000000 : 0;
    double minX = start, minY = start, maxX = 0, maxY = 0;
    // A NaN does not disturb the bounds, since std::min and std::max keep their first argument
    // when the comparison fails. It stays in the vertices, where allFinite finds it.
    for (long long k = 0; k < n; ++k) {
        double px = param(params, 1 + 2 * k), py = param(params, 2 + 2 * k);
        minX = std::min(minX, px);
        minY = std::min(minY, py);
        maxX = std::max(maxX, px);
        maxY = std::max(maxY, py);
    }
    double w = maxX - minX, h = maxY - minY;
    // Taken before the padding goes into minX, so that in the region formula the original minX
    // cancels out and only padding and position remain.
    double ox = minX - toPixels(x), oy = minY - toPixels(y);
    // A region's minX is subtracted before scaling, so its padding stays in pixels; a poly's is
    // subtracted after scaling, so its padding is converted first. The default image size of -1
    // adds no padding, as the width of real points is not below it.
    if (w < imgWidth) minX += region ? std::abs(imgWidth - w) / 2 : toPhysical(std::abs(imgWidth - w) / 2);
    if (h < imgHeight) minY += region ? std::abs(imgHeight - h) / 2 : toPhysical(std::abs(imgHeight - h) / 2);
    Vertices vertices;
    vertices.reserve(static_cast<size_t>(n));
    for (long long k = 0; k < n; ++k) {
        double px = param(params, 1 + 2 * k), py = param(params, 2 + 2 * k);
        if (region)
            vertices.emplace_back(toPhysical(px - w / 2 - minX + ox), toPhysical(py - h / 2 - minY + oy));
        else
            vertices.emplace_back(toPhysical(px - w / 2) - minX, toPhysical(py - h / 2) - minY);
    }
    // Has to come before the direction check, which would accept a NaN turn as correct and pass
    // the points on.
    if (!allFinite(vertices)) {
        rt::traceHere("Skipped a polygon shape whose coordinates are not all numbers");
        return nullptr;
    }
    // The result is not needed: either way the vertices now run in the direction that
    // CheckVertexDirection accepts.
    EnsureCorrectVertexDirection(vertices);
    return makePolygon(vertices);
}

// The points are only scaled and not centred as in a polygon, so the outline stays where the data
// puts it.
std::optional<SpriteReader::WireframeShape> SpriteReader::createWireframe(const std::vector<std::string>& params) {
    double n = params.empty() ? 0 : rt::parseFloat(params[0]);
    // The count is rounded up, so 3.5 asks for 4 points, and a negative or non-numeric count asks
    // for none. The cap is one more than the pairs present: with 4 pairs a count of 1000 stops at
    // 5, the fifth point comes out as NaN, and the outline is refused instead of being cut short.
    long long count = std::isfinite(n) ? std::min<long long>(static_cast<long long>(std::ceil(std::max(n, 0.0))),
                                                             pointsAvailable(params) + 1)
                                       : 0;
    Vertices vertices;
    for (long long k = 0; k < count; ++k)
        vertices.emplace_back(toPhysical(param(params, 1 + 2 * k)), toPhysical(param(params, 2 + 2 * k)));
    // Two points already make a closed chain of edges; one point would make edges of no length.
    if (vertices.size() < 2 || !allFinite(vertices)) {
        rt::traceHere("Skipped a wireframe with " + std::to_string(vertices.size()) +
                      " points; it needs at least 2 points with numeric coordinates");
        return std::nullopt;
    }
    WireframeShape out;
    out.width = getWidth(vertices);
    out.height = getHeight(vertices);
    out.edges = makeEdges(vertices);
    return out;
}

}  // namespace com::brevant::io

namespace com::brevant::io {

// A TextError from the shape class becomes null, so one bad polygon does not stop the reading of a
// whole sprite. Other exceptions pass through.
SpriteReader::ShapeRef SpriteReader::makePolygon(const Vertices& vertices) {
    try {
        return physics::collision::shapes::PhPolygonShape::asArray(vertices, static_cast<double>(vertices.size()));
    } catch (const rt::TextError& e) {
        rt::traceHere(std::string("Skipped a polygon shape: ") + e.what());
        return nullptr;
    }
}

SpriteReader::ShapeRef SpriteReader::createCircle(const std::vector<std::string>& params, double imgWidth,
                                                  double imgHeight) {
    double r = param(params, 0), cx = param(params, 1), cy = param(params, 2);
    double d = 2 * r;
    // Works out as cx + r - imgWidth / 2, so cx acts as the left edge of the circle's bounding
    // square: radius 8 at cx 8 in an image 32 wide gives 8 - (32 - 16) * 0.5 = 0, the middle.
    PhVec2 centre(toPhysical(cx - (imgWidth - d) * 0.5), toPhysical(cy - (imgHeight - d) * 0.5));
    // A list with fewer than three numbers ends here, because param gives NaN for the missing
    // ones.
    if (!std::isfinite(r) || !std::isfinite(centre.x) || !std::isfinite(centre.y)) {
        rt::traceHere("Skipped a circle shape whose radius or centre is not a number");
        return nullptr;
    }
    auto circle = std::make_shared<physics::collision::shapes::PhCircleShape>(toPhysical(r));
    circle->m_p = centre;
    return circle;
}

models::scene::Wireframe::Edges SpriteReader::makeEdges(const Vertices& v) {
    // m + 1 edges: the last one repeats the first, so the chain closes with its neighbours linked.
    const size_t m = v.size();
    models::scene::Wireframe::Edges edges;
    edges.reserve(m + 1);
    // With 4 points, i = 0 and i = 4 both give the edge from v[0] to v[1], with v[3] before it and
    // v[2] after it. The indexes are taken modulo m, so the list must not be empty;
    // createWireframe makes sure of two points.
    for (size_t i = 0; i <= m; ++i) {
        auto edge = std::make_shared<physics::collision::shapes::PhEdgeShape>(v[i % m], v[(i + 1) % m]);
        edge->m_hasVertex0 = true;
        edge->m_hasVertex3 = true;
        // Adding m first keeps the unsigned index from wrapping below zero at i = 0.
        edge->m_v0 = v[(i + m - 1) % m];
        edge->m_v3 = v[(i + 2) % m];
        edges.push_back(edge);
    }
    return edges;
}

Animation::PhysicsShapes SpriteReader::readShapes(const rt::Xml& xml, double frameWidth, double frameHeight) {
    Animation::PhysicsShapes fixtures;
    for (const auto& e : xml.elements()) {
        int id = DataText::intAtt(e, "id");
        bool sensor = DataText::boolAtt(e, "sensor");
        auto data = DataText::split(e.att("data"), ',');
        auto fixture = std::make_shared<physics::dynamics::PhFixtureDef>();
        // A null shape does not drop the fixture: an unknown kind or a refused description still
        // gets its entry, so code that uses the table has to expect fixtures without a shape.
        fixture->shape = createShape(e.name(), data, 0, 0, frameWidth, frameHeight);
        fixture->density = DataText::floatAtt(e, "density");
        fixture->friction = DataText::floatAtt(e, "fric");
        fixture->restitution = DataText::floatAtt(e, "rest");
        fixture->isSensor = sensor;
        fixture->groupID = DataText::intAtt(e, "gid");
        fixtures[id] = fixture;
    }
    return fixtures;
}

}  // namespace com::brevant::io

// ---- by name

namespace com::brevant::io {

namespace {

using physics::common::math::PhVec2Object;

// Vertices by name are a list of boxed vectors.
SpriteReader::Vertices verticesFrom(const rt::Dynamic& list) {
    // The vector is separate from the caller's list, so a function that reorders it must be
    // followed by writeBack for the caller to notice.
    return rt::fromDynamic<SpriteReader::Vertices>(list);
}

// Writes reordered vertices back into the caller's list, box by box.
void writeBack(const rt::Dynamic& list, const SpriteReader::Vertices& vertices) {
    auto array = list.array();
    if (!array) return;
    for (int i = 0; i < array->length() && static_cast<size_t>(i) < vertices.size(); ++i) {
        // The boxes stay in their places and only their values change, so other references to a
        // box see the new coordinates. Items that are not vectors are skipped.
        auto box = array->get(i).objectAs<PhVec2Object>();
        if (box) box->value = vertices[static_cast<size_t>(i)];
    }
}

// An id-keyed table of shapes as the runtime's integer map.
template <class T>
rt::Dynamic objectMapOf(const std::map<int, std::shared_ptr<T>>& table) {
    auto out = rt::IntMap::make();
    for (const auto& [id, shape] : table) out->set(id, rt::toDynamic(shape));
    return rt::Dynamic(out);
}

// Missing or null numbers get the defaults of the C++ declaration: 0 for the position, -1 for the
// image size. A wireframe has three results, so it comes back as a map with the edges at 0, the
// width at 1 and the height at 2, or as null when the outline was refused.
rt::Dynamic shapeByName(const rt::Args& a) {
    auto arg = [&a](size_t i) { return rt::detail::argAt(a, i); };
    auto number = [&](size_t i, double fallback) { return arg(i).isNull() ? fallback : arg(i).toNumber(); };
    std::string type = rt::fromDynamic<std::string>(arg(0));
    auto params = rt::fromDynamic<std::vector<std::string>>(arg(1));
    if (type != "wireframe")
        return rt::toDynamic(SpriteReader::createShape(type, params, number(2, 0), number(3, 0), number(4, -1),
                                                       number(5, -1)));
    auto outline = SpriteReader::createWireframe(params);
    if (!outline) return {};
    auto out = rt::IntMap::make();
    out->set(0, rt::toDynamic(outline->edges));
    out->set(1, outline->width);
    out->set(2, outline->height);
    return out;
}

}  // namespace

// Methods that take XML elements or vertex lists, or return id tables, are registered raw, so that
// the lambdas can unwrap the arguments and wrap the result.
void SpriteReader::describe(rt::ClassBuilder<SpriteReader>& c) {
    c.name("com.brevant.io.SpriteReader")
        .base<AbstractReader>()
        .method("accepts", &SpriteReader::accepts)
        .rawMethod("readAnimation",
                   [](SpriteReader& r, const rt::Args& a) {
                       auto sprite = rt::detail::argAt(a, 1).objectAs<Sprite>();
                       // Argument numbers count from 1 in the error, so index 1 is reported as 2.
                       // The check guards the dereference below.
                       if (!sprite) rt::argumentError("SpriteReader.readAnimation", 2);
                       return rt::toDynamic(r.readAnimation(XmlElement::unwrap(rt::detail::argAt(a, 0)), *sprite));
                   })
        .rawMethod("readSimpleShapes",
                   [](SpriteReader& r, const rt::Args& a) {
                       using rt::detail::argAt;
                       return objectMapOf(r.readSimpleShapes(XmlElement::unwrap(argAt(a, 0)), argAt(a, 1).toNumber(),
                                                             argAt(a, 2).toNumber()));
                   })
        .rawMethod("readShapes",
                   [](SpriteReader& r, const rt::Args& a) {
                       using rt::detail::argAt;
                       return objectMapOf(r.readShapes(XmlElement::unwrap(argAt(a, 0)), argAt(a, 1).toNumber(),
                                                       argAt(a, 2).toNumber()));
                   })
        .rawStaticMethod("createShape", shapeByName)
        .rawStaticMethod("CheckVertexDirection",
                         [](const rt::Args& a) {
                             return rt::Dynamic(CheckVertexDirection(verticesFrom(rt::detail::argAt(a, 0))));
                         })
        .rawStaticMethod("EnsureCorrectVertexDirection",
                         [](const rt::Args& a) {
                             auto v = verticesFrom(rt::detail::argAt(a, 0));
                             // The flag is returned as it stands; writing back after an unchanged
                             // order merely stores the same values again.
                             bool kept = EnsureCorrectVertexDirection(v);
                             writeBack(rt::detail::argAt(a, 0), v);
                             return rt::Dynamic(kept);
                         })
        .rawStaticMethod("ReverseVertices",
                         [](const rt::Args& a) {
                             auto v = verticesFrom(rt::detail::argAt(a, 0));
                             ReverseVertices(v);
                             writeBack(rt::detail::argAt(a, 0), v);
                             return rt::Dynamic();
                         })
        .rawStaticMethod("getWidth",
                         [](const rt::Args& a) { return rt::Dynamic(getWidth(verticesFrom(rt::detail::argAt(a, 0)))); })
        .rawStaticMethod("getHeight", [](const rt::Args& a) {
            return rt::Dynamic(getHeight(verticesFrom(rt::detail::argAt(a, 0))));
        });
}

}  // namespace com::brevant::io
