/*
 * Builds contact manifolds for pairs of circles and convex polygons. Each collide routine clears
 * the point count, returns early once it finds a gap wider than the summed radii, and otherwise
 * stores the contact in the local frames of the two shapes. For two polygons, findMaxSeparation
 * picks a reference edge, findIncidentEdge picks the edge facing it, and clipSegmentToLine trims
 * that edge to the sides of the reference edge. The second half makes the routines callable by
 * name, checking arguments that the routines themselves index without checks.
 */
#include "physics/collision/PhCollision.h"

#include <algorithm>

#include "physics/collision/ClipVertexObject.h"
#include "physics/collision/PhAABB.h"
#include "physics/collision/PhAABBObject.h"
#include "physics/collision/PhManifold.h"
#include "physics/collision/PhManifoldObject.h"
#include "physics/collision/shapes/PhCircleShape.h"
#include "physics/collision/shapes/PhPolygonShape.h"
#include "physics/common/math/PhBoxArgs.h"
#include "physics/common/math/PhMath.h"
#include "physics/common/math/PhTransformObject.h"
#include "physics/common/math/PhVec2Object.h"
#include "runtime/Array.h"
#include "runtime/ClassBuilder.h"
#include "runtime/TextError.h"

namespace physics::collision {

using common::math::PhMat22;
using common::math::PhMath;
using common::math::PhTransform;
using common::math::PhVec2;
using shapes::PhCircleShape;
using shapes::PhPolygonShape;

namespace {

// The vertices that can safely be read, whatever was written into the count.
int32_t usableCount(const PhPolygonShape& p) {
    // The loops read vertices and normals with the same index, so the shorter list sets the limit:
    // a count of 8 with 4 vertices and 3 normals gives 3, and a negative count gives 0.
    size_t room = std::min(p.m_vertices.size(), p.m_normals.size());
    return std::clamp(p.m_vertexCount, 0, static_cast<int32_t>(room));
}

// Wraps from the last index to the first: with a count of 4, index 3 is followed by 0. With a
// count of 1 the next index is the same one.
int32_t nextIndex(int32_t i, int32_t count) { return i + 1 < count ? i + 1 : 0; }

// A quarter turn clockwise with y pointing up: (1,0) becomes (0,-1). For an edge of a
// counter-clockwise polygon this is the outward direction.
PhVec2 crossOne(const PhVec2& v) { return PhVec2(v.y, -v.x); }

// Stores a contact with the polygon as reference. The normal and localPoint are in the polygon's
// frame, while the contact point is the circle's centre in the circle's own frame. The key is a
// constant because there is just one point to identify.
void onePoint(PhManifold& manifold, const PhVec2& planeNormal, const PhVec2& localPoint, const PhCircleShape& circle) {
    manifold.m_type = PhManifold::e_faceA;
    manifold.m_localPlaneNormal = planeNormal;
    manifold.m_localPoint = localPoint;
    manifold.m_pointCount = 1;
    manifold.m_points[0].m_localPoint = circle.m_p;
    manifold.m_points[0].m_id.set_key(0);
}

} // namespace

// Compares squared lengths, which needs no square root. Radii 1 and 2 with centres 3 apart give 9
// against 9, so circles that just touch are in contact. Each centre is stored in its own circle's
// frame, not in world coordinates.
void PhCollision::collideCircles(PhManifold& manifold, const PhCircleShape& circle1, const PhTransform& xf1,
                                 const PhCircleShape& circle2, const PhTransform& xf2) {
    // Cleared first, so that an early return leaves a manifold without points; its other fields
    // then keep their former values.
    manifold.m_pointCount = 0;
    PhVec2 d = PhMath::mulX(xf2, circle2.m_p) - PhMath::mulX(xf1, circle1.m_p);
    double radius = circle1.m_radius + circle2.m_radius;
    if (PhMath::dot(d, d) > radius * radius) return;
    manifold.m_type = PhManifold::e_circles;
    manifold.m_localPoint = circle1.m_p;
    // Two circles have no reference face, so the normal is zeroed rather than left over from an
    // earlier use of the manifold.
    manifold.m_localPlaneNormal.setZero();
    manifold.m_pointCount = 1;
    manifold.m_points[0].m_localPoint = circle2.m_p;
    manifold.m_points[0].m_id.set_key(0);
}

// Finds the polygon face that the centre lies furthest in front of, then decides whether the
// nearest feature is that face or one of its two corners. All tests run in the polygon's frame, so
// its vertices and normals are read as stored.
void PhCollision::collidePolygonAndCircle(PhManifold& manifold, const PhPolygonShape& polygon, const PhTransform& xf1,
                                          const PhCircleShape& circle, const PhTransform& xf2) {
    manifold.m_pointCount = 0;
    const int32_t count = usableCount(polygon);
    if (count < 1) return;
    PhVec2 cLocal = PhMath::mulXT(xf1, PhMath::mulX(xf2, circle.m_p));
    double radius = polygon.m_radius + circle.m_radius;
    int32_t normalIndex = 0;
    double separation = -PhMath::MAX_VALUE;
    for (int32_t i = 0; i < count; ++i) {
        double s = PhMath::dot(polygon.m_normals[i], cLocal - polygon.m_vertices[i]);
        // One face with a gap wider than the radii is enough to rule out contact, so the remaining
        // faces need no look.
        if (s > radius) return;
        if (s > separation) {
            separation = s;
            normalIndex = i;
        }
    }
    const PhVec2& vertex1 = polygon.m_vertices[normalIndex];
    const PhVec2& vertex2 = polygon.m_vertices[nextIndex(normalIndex, count)];
    // The centre is inside the polygon or practically on its boundary. The direction from a corner
    // would be misleading here, so the face with the least penetration supplies the normal.
    if (separation < PhMath::MIN_VALUE) {
        onePoint(manifold, polygon.m_normals[normalIndex], 0.5 * (vertex1 + vertex2), circle);
        return;
    }
    // u1 is not positive when the centre lies before vertex1 along the edge, and u2 is not
    // positive when it lies beyond vertex2. For the edge (1,-1) to (1,1) and a centre at (3,2), u1
    // is 6 and u2 is -2, so vertex2 is the nearest corner.
    double u1 = PhMath::dot(cLocal - vertex1, vertex2 - vertex1);
    double u2 = PhMath::dot(cLocal - vertex2, vertex1 - vertex2);
    if (u1 <= 0 || u2 <= 0) {
        const PhVec2& corner = u1 <= 0 ? vertex1 : vertex2;
        PhVec2 toCentre = cLocal - corner;
        // The face test alone is too generous near a corner. In that example with a summed radius
        // of 2 the face distance is 2 and passes, but the squared distance to the corner is 5,
        // more than 4, so there is no contact.
        if (PhMath::dot(toCentre, toCentre) > radius * radius) return;
        toCentre.normalize();
        onePoint(manifold, toCentre, corner, circle);
        return;
    }
    PhVec2 faceCenter = 0.5 * (vertex1 + vertex2);
    if (PhMath::dot(cLocal - faceCenter, polygon.m_normals[normalIndex]) > radius) return;
    // Normalised in a copy, which leaves the polygon's stored normal as it is.
    PhVec2 normal = polygon.m_normals[normalIndex];
    normal.normalize();
    onePoint(manifold, normal, faceCenter, circle);
}

namespace {

// poly1 seen from poly2's frame: the edges of poly1 are turned into that frame one by one, so
// the vertices of poly2 are read as they are stored.
struct RelativeFrame {
    PhMat22 R;
    PhVec2 p;
    // A vertex v of poly1 becomes R v + p in poly2's frame. Without rotation, positions (5,0) and
    // (2,0) give p = (3,0). Both parts are fixed for a pair of transforms, so a search over many
    // edges builds them once.
    RelativeFrame(const PhTransform& xf1, const PhTransform& xf2)
        : R(PhMath::mulTMM(xf2.R, xf1.R)), p(PhMath::mulXT(xf2, xf1.position)) {}
};

// The separation of poly2 (count2 usable vertices) from edge1 of poly1: the depth of poly2's
// deepest vertex below the edge's line.
inline double separationFromEdge(const PhPolygonShape& poly1, int32_t edge1, const PhPolygonShape& poly2,
                                 int32_t count2, const RelativeFrame& frame) {
    // A direction takes the rotation only; the point below also needs the offset p.
    const PhVec2 normal = PhMath::mulMV(frame.R, poly1.m_normals[edge1]);
    PhVec2 point1 = PhMath::mulMV(frame.R, poly1.m_vertices[edge1]);
    point1.add(frame.p);
    const PhVec2* v2 = poly2.m_vertices.data();
    int32_t index = 0;
    double minDot = PhMath::MAX_VALUE;
    // The vertex with the smallest dot product reaches furthest against the normal. With normal
    // (1,0), an edge at x = 1 and vertices at x = 0.5 and 3, the first is chosen and the
    // separation is -0.5; negative means overlap along this normal.
    for (int32_t i = 0; i < count2; ++i) {
        const double dot = PhMath::dot(v2[i], normal);
        if (dot < minDot) {
            minDot = dot;
            index = i;
        }
    }
    // Vertex 0 is read even if the loop had nothing to visit, so callers must pass a poly2 with at
    // least one usable vertex.
    return PhMath::dot(v2[index] - point1, normal);
}

} // namespace

// Measures a single edge and builds the frame just for it. The edge index is not checked here: it
// must be below the usable count of poly1, and poly2 must not be empty.
double PhCollision::edgeSeparation(const PhPolygonShape& poly1, const PhTransform& xf1, int32_t edge1,
                                   const PhPolygonShape& poly2, const PhTransform& xf2) {
    return separationFromEdge(poly1, edge1, poly2, usableCount(poly2), RelativeFrame(xf1, xf2));
}

// Searches uphill instead of measuring each edge: it starts at the edge facing poly2, compares
// both neighbours, and walks in the direction that improves. Both polygons need at least one
// usable vertex, since with none the index before edge 0 would be -1.
double PhCollision::findMaxSeparation(int32_t& edgeIndex, const PhPolygonShape& poly1, const PhTransform& xf1,
                                      const PhPolygonShape& poly2, const PhTransform& xf2) {
    const int32_t count1 = usableCount(poly1);
    const int32_t count2 = usableCount(poly2);
    const RelativeFrame frame(xf1, xf2);
    // The direction between the centroids is turned into poly1's frame, where it can be compared
    // with the stored normals. The best aligned one is only a starting guess; the separations
    // decide.
    PhVec2 d = PhMath::mulX(xf2, poly2.m_centroid) - PhMath::mulX(xf1, poly1.m_centroid);
    PhVec2 dLocal1 = PhMath::mulTMV(xf1.R, d);
    int32_t edge = 0;
    double maxDot = -PhMath::MAX_VALUE;
    for (int32_t i = 0; i < count1; ++i) {
        double dot = PhMath::dot(poly1.m_normals[i], dLocal1);
        if (dot > maxDot) {
            maxDot = dot;
            edge = i;
        }
    }
    double s = separationFromEdge(poly1, edge, poly2, count2, frame);
    int32_t prevEdge = edge - 1 >= 0 ? edge - 1 : count1 - 1;
    double sPrev = separationFromEdge(poly1, prevEdge, poly2, count2, frame);
    int32_t nextEdge = nextIndex(edge, count1);
    double sNext = separationFromEdge(poly1, nextEdge, poly2, count2, frame);

    int32_t increment;
    int32_t bestEdge;
    double bestSeparation;
    // Walks backwards only if the previous edge beats both the start and the next edge. If both
    // neighbours are equal and better than the start, the walk goes forwards.
    if (sPrev > s && sPrev > sNext) {
        increment = -1;
        bestEdge = prevEdge;
        bestSeparation = sPrev;
    } else if (sNext > s) {
        increment = 1;
        bestEdge = nextEdge;
        bestSeparation = sNext;
    } else {
        // Neither neighbour is better, so the starting edge is the answer and no walk is needed.
        edgeIndex = edge;
        return s;
    }
    // Each step must strictly improve, so the climb ends.
    for (;;) {
        int32_t candidate = increment == -1 ? (bestEdge - 1 >= 0 ? bestEdge - 1 : count1 - 1) : nextIndex(bestEdge, count1);
        double separation = separationFromEdge(poly1, candidate, poly2, count2, frame);
        // With separations -3, -1, -0.5 and -2 for edges 0 to 3 and a start at 0, the walk goes to
        // 1, then 2, and stops at 3 because -2 is worse; the result is edge 2. Being negated, the
        // test also stops on a NaN separation.
        if (!(separation > bestSeparation)) break;
        bestEdge = candidate;
        bestSeparation = separation;
    }
    edgeIndex = bestEdge;
    return bestSeparation;
}

// Picks the edge of poly2 whose normal points most nearly against that of the reference edge, and
// fills c with its two ends in world coordinates. edge1 must be a usable edge of poly1 and poly2
// must not be empty.
void PhCollision::findIncidentEdge(ClipPair& c, const PhPolygonShape& poly1, const PhTransform& xf1, int32_t edge1,
                                   const PhPolygonShape& poly2, const PhTransform& xf2) {
    // Goes from poly1's frame to the world and on into poly2's frame, so that the normals of poly2
    // can be compared as stored.
    PhVec2 normal1 = PhMath::mulTMV(xf2.R, PhMath::mulMV(xf1.R, poly1.m_normals[edge1]));
    const int32_t count2 = usableCount(poly2);
    int32_t index = 0;
    double minDot = PhMath::MAX_VALUE;
    for (int32_t i = 0; i < count2; ++i) {
        double dot = PhMath::dot(normal1, poly2.m_normals[i]);
        if (dot < minDot) {
            minDot = dot;
            index = i;
        }
    }
    const int32_t i1 = index;
    const int32_t i2 = nextIndex(i1, count2);
    c[0].v = PhMath::mulX(xf2, poly2.m_vertices[i1]);
    // The id records which features made the point. The two ends share the reference edge and
    // differ in incidentVertex, so they stay distinct even when a single vertex makes i1 and i2
    // equal.
    c[0].id.features.set_referenceEdge(edge1);
    c[0].id.features.set_incidentEdge(i1);
    c[0].id.features.set_incidentVertex(0);
    c[1].v = PhMath::mulX(xf2, poly2.m_vertices[i2]);
    c[1].id.features.set_referenceEdge(edge1);
    c[1].id.features.set_incidentEdge(i2);
    c[1].id.features.set_incidentVertex(1);
}

// Keeps the part of the segment where dot(normal, v) is at most offset and returns how many points
// were written. For normal (1,0), offset 2 and ends at x = 0 and 4, the distances are -2 and 2,
// interp is 0.5 and the cut falls at x = 2. vOut must not be vIn, because vIn is still read after
// vOut has been written.
int32_t PhCollision::clipSegmentToLine(ClipPair& vOut, const ClipPair& vIn, const PhVec2& normal, double offset) {
    double distance0 = PhMath::dot(normal, vIn[0].v) - offset;
    double distance1 = PhMath::dot(normal, vIn[1].v) - offset;
    int32_t n = 0;
    if (distance0 <= 0) vOut[n++].set(vIn[0]);
    if (distance1 <= 0) vOut[n++].set(vIn[1]);
    // A negative product means the ends lie strictly on opposite sides. Just one of them was kept
    // above, so the cut goes into the second slot and n does not pass 2.
    if (distance0 * distance1 < 0) {
        double interp = distance0 / (distance0 - distance1);
        vOut[n].v = vIn[0].v + interp * (vIn[1].v - vIn[0].v);
        // The cut stands in for the end that was cut off and takes over its id.
        vOut[n].id.set(distance0 > 0 ? vIn[0].id : vIn[1].id);
        ++n;
    }
    return n;
}

// Looks for a separating edge on each polygon in turn. If there is none, the polygon with the
// better edge becomes the reference, poly1, and the facing edge of poly2 is clipped against it to
// leave up to two contact points.
void PhCollision::collidePolygons(PhManifold& manifold, const PhPolygonShape& polyA, const PhTransform& xfA,
                                  const PhPolygonShape& polyB, const PhTransform& xfB) {
    manifold.m_pointCount = 0;
    // The helpers below read vertex 0 and wrap indices by the count, so an empty polygon has to
    // leave here, with no points.
    if (usableCount(polyA) < 1 || usableCount(polyB) < 1) return;
    const double totalRadius = polyA.m_radius + polyB.m_radius;
    int32_t edgeA = 0;
    double separationA = findMaxSeparation(edgeA, polyA, xfA, polyB, xfB);
    if (separationA > totalRadius) return;
    int32_t edgeB = 0;
    double separationB = findMaxSeparation(edgeB, polyB, xfB, polyA, xfA);
    if (separationB > totalRadius) return;

    const double k_relativeTol = 0.98;
    const double k_absoluteTol = 0.001;
    // B must win by a margin, so that nearly equal separations do not make the reference switch
    // back and forth. With separationA at -0.1 the threshold is -0.097, so a separationB of -0.098
    // still leaves A as the reference.
    const bool bIsReference = separationB > k_relativeTol * separationA + k_absoluteTol;
    const PhPolygonShape& poly1 = bIsReference ? polyB : polyA;
    const PhPolygonShape& poly2 = bIsReference ? polyA : polyB;
    const PhTransform& xf1 = bIsReference ? xfB : xfA;
    const PhTransform& xf2 = bIsReference ? xfA : xfB;
    const int32_t edge1 = bIsReference ? edgeB : edgeA;
    // Records in each point's id that the roles were swapped, since the edge numbers in it then
    // belong to the other polygon.
    const int32_t flip = bIsReference ? 1 : 0;
    manifold.m_type = bIsReference ? PhManifold::e_faceB : PhManifold::e_faceA;

    ClipPair incidentEdge;
    findIncidentEdge(incidentEdge, poly1, xf1, edge1, poly2, xf2);

    const PhVec2& edgeStart = poly1.m_vertices[edge1];
    const PhVec2& edgeEnd = poly1.m_vertices[nextIndex(edge1, usableCount(poly1))];
    PhVec2 localTangent = edgeEnd - edgeStart;
    localTangent.normalize();
    // Taken from the edge itself, not from m_normals. It points outwards when the vertices run
    // counter-clockwise.
    PhVec2 localNormal = crossOne(localTangent);
    PhVec2 planePoint = 0.5 * (edgeStart + edgeEnd);

    PhVec2 tangent = PhMath::mulMV(xf1.R, localTangent);
    PhVec2 normal = crossOne(tangent);
    PhVec2 v11 = PhMath::mulX(xf1, edgeStart);
    PhVec2 v12 = PhMath::mulX(xf1, edgeEnd);
    // frontOffset places the line of the reference edge along the normal. The side offsets bound
    // the strip beside that edge, widened by the radii: for a tangent of (1,0), ends at x = 0 and
    // 4 and a total radius of 0.1, they are 0.1 and 4.1 and keep x from -0.1 to 4.1.
    double frontOffset = PhMath::dot(normal, v11);
    double sideOffset1 = -PhMath::dot(tangent, v11) + totalRadius;
    double sideOffset2 = PhMath::dot(tangent, v12) + totalRadius;

    ClipPair clipPoints1;
    ClipPair clipPoints2;
    // Fewer than two points means that the incident edge does not reach into the strip. The point
    // count is still 0 from the start, so this is reported as no contact. Each clip writes to a
    // fresh pair because the input must stay intact.
    if (clipSegmentToLine(clipPoints1, incidentEdge, -tangent, sideOffset1) < 2) return;
    if (clipSegmentToLine(clipPoints2, clipPoints1, tangent, sideOffset2) < 2) return;

    manifold.m_localPlaneNormal = localNormal;
    manifold.m_localPoint = planePoint;
    int32_t count = 0;
    for (const ClipVertex& cv : clipPoints2) {
        // The strip does not limit the distance in front of the reference edge, so an end that
        // lies further out than the radii is dropped here. The survivors are packed from index 0,
        // and none, one or two may remain.
        if (PhMath::dot(normal, cv.v) - frontOffset > totalRadius) continue;
        PhManifoldPoint& cp = manifold.m_points[count];
        // The point is stored in the frame of poly2, whereas the plane normal and point above are
        // in that of poly1. m_type tells which of A and B is the reference, so the three have to
        // be written consistently.
        cp.m_localPoint = PhMath::mulXT(xf2, cv.v);
        cp.m_id.set(cv.id);
        cp.m_id.features.set_flip(flip);
        ++count;
    }
    manifold.m_pointCount = count;
}

// A positive difference is a gap on that axis, and one gap is enough to separate the boxes.
// Touching edges give 0 and overlap, and a NaN difference does not count as a gap.
bool PhCollision::testOverlap(const PhAABB& a, const PhAABB& b) {
    PhVec2 d1 = b.lowerBound - a.upperBound;
    PhVec2 d2 = a.lowerBound - b.upperBound;
    return !(d1.x > 0 || d1.y > 0 || d2.x > 0 || d2.y > 0);
}

namespace {

namespace cba = common::math::boxargs;

rt::Ref<rt::Array> newClipList() {
    return rt::Array::make({rt::toDynamic(std::make_shared<ClipVertex>()), rt::toDynamic(std::make_shared<ClipVertex>())});
}

// The class's scratch objects, reachable by name. The routines keep their working values on the
// stack, so they may be re-entered and these hold nothing of any call.
const rt::Ref<rt::Array>& collisionScratchList(int which) {
    // Made on first use and then kept, so each read of a name yields the same list. Entries 0 to 2
    // hold clip vertex pairs; 3 and 4 start out empty. which is not checked and must be 0 to 4.
    static const rt::Ref<rt::Array> lists[5] = {newClipList(), newClipList(), newClipList(), rt::Array::make(),
                                                rt::Array::make()};
    return lists[which];
}
PhVec2& collisionScratchVector(int which) {
    // One slot for each vector property in describe, from 0 for s_localTangent to 8 for
    // phCollidePolyTempVec.
    static PhVec2 vectors[9];
    return vectors[which];
}

// A list of two clip vertices given by name.
PhCollision::ClipPair clipPairOf(const rt::Args& a, size_t i, const char* routine) {
    // A missing argument is treated like one that is not a list. Longer lists are accepted, but
    // only their first two elements are used. Messages count arguments from 1.
    auto list = i < a.size() ? a[i].array() : nullptr;
    if (!list || list->length() < 2) throw rt::TextError(std::string(routine) + ": argument " + std::to_string(i + 1) + " is not a list of two clip vertices");
    PhCollision::ClipPair pair;
    for (int k = 0; k < 2; ++k) {
        auto v = rt::fromDynamic<rt::Ref<ClipVertex>>(list->get(k));
        if (!v) throw rt::TextError(std::string(routine) + ": argument " + std::to_string(i + 1) + " holds something other than clip vertices");
        pair[k].set(*v);
    }
    return pair;
}

// Copies a pair back into the clip vertices of the list given by name.
void writeClipPair(const rt::Args& a, size_t i, const PhCollision::ClipPair& pair) {
    // Does no checking, so the same argument must have passed clipPairOf before. It sets the
    // vertices already in the list instead of replacing them, so whoever holds one of them sees
    // the result.
    auto list = a[i].array();
    for (int k = 0; k < 2; ++k) rt::fromDynamic<rt::Ref<ClipVertex>>(list->get(k))->set(pair[k]);
}

const PhPolygonShape& polygonArg(const rt::Args& a, size_t i, const char* routine) {
    return cba::ref<PhPolygonShape>(a, i, routine);
}

// The helper routines read vertex 0 of both polygons: by name an empty one is an error.
const PhPolygonShape& filledPolygonArg(const rt::Args& a, size_t i, const char* routine) {
    const PhPolygonShape& poly = polygonArg(a, i, routine);
    if (usableCount(poly) < 1) throw rt::TextError(std::string(routine) + ": argument " + std::to_string(i + 1) + " is a polygon without vertices");
    return poly;
}

// An edge index by name must name an edge of the polygon.
int32_t edgeArg(const rt::Args& a, size_t i, const PhPolygonShape& poly, const char* routine) {
    // A missing index counts as edge 0. The check uses the usable count, not the stored one,
    // because that is what bounds the reads in the helpers.
    int32_t edge = i < a.size() ? rt::fromDynamic<int32_t>(a[i]) : 0;
    if (edge < 0 || edge >= usableCount(poly)) throw rt::TextError(std::string(routine) + ": no edge " + std::to_string(edge));
    return edge;
}

} // namespace

void PhCollision::describe(rt::ClassBuilder<PhCollision>& c) {
    using common::math::PhVec2Object;
    c.name("physics.collision.PhCollision")
        .staticField("ph_nullFeature", &PhCollision::ph_nullFeature)
        .rawStaticMethod("clipSegmentToLine", [](const rt::Args& a) {
            const char* routine = "PhCollision.clipSegmentToLine";
            // Both lists are read into separate pairs, so the same list may be given as input and
            // output. Slots the clip does not fill are written back with the values they came
            // with.
            ClipPair out = clipPairOf(a, 0, routine);
            ClipPair in = clipPairOf(a, 1, routine);
            int32_t n = clipSegmentToLine(out, in, cba::value<PhVec2>(a, 2), cba::number(a, 3));
            writeClipPair(a, 0, out);
            return rt::Dynamic(n);
        })
        .rawStaticMethod("edgeSeparation", [](const rt::Args& a) {
            const char* routine = "PhCollision.edgeSeparation";
            // The polygon is fetched first because edgeArg checks the index against it.
            const PhPolygonShape& poly1 = filledPolygonArg(a, 0, routine);
            const PhPolygonShape& poly2 = filledPolygonArg(a, 3, routine);
            return rt::Dynamic(edgeSeparation(poly1, cba::value<PhTransform>(a, 1), edgeArg(a, 2, poly1, routine), poly2,
                                              cba::value<PhTransform>(a, 4)));
        })
        // Writes the edge into element 0 of the list given, growing an empty one.
        .rawStaticMethod("findMaxSeparation", [](const rt::Args& a) {
            const char* routine = "PhCollision.findMaxSeparation";
            auto edgeIndex = a.empty() ? nullptr : a[0].array();
            if (!edgeIndex) throw rt::TextError(std::string(routine) + ": argument 1 is not a list");
            int32_t edge = 0;
            double s = findMaxSeparation(edge, filledPolygonArg(a, 1, routine), cba::value<PhTransform>(a, 2),
                                         filledPolygonArg(a, 3, routine), cba::value<PhTransform>(a, 4));
            // The search runs before the list is touched, so an error about an empty polygon
            // leaves the caller's list unchanged.
            if (edgeIndex->empty()) edgeIndex->push(rt::Dynamic(edge));
            else edgeIndex->set(0, rt::Dynamic(edge));
            return rt::Dynamic(s);
        })
        .rawStaticMethod("findIncidentEdge", [](const rt::Args& a) {
            const char* routine = "PhCollision.findIncidentEdge";
            // The list must already hold two clip vertices, even though both get overwritten;
            // makeClipPointVector returns one that is ready for this.
            ClipPair pair = clipPairOf(a, 0, routine);
            const PhPolygonShape& poly1 = filledPolygonArg(a, 1, routine);
            findIncidentEdge(pair, poly1, cba::value<PhTransform>(a, 2), edgeArg(a, 3, poly1, routine),
                             filledPolygonArg(a, 4, routine), cba::value<PhTransform>(a, 5));
            writeClipPair(a, 0, pair);
            return rt::Dynamic();
        })
        .rawStaticMethod("makeClipPointVector", [](const rt::Args&) { return rt::Dynamic(newClipList()); })
        .staticProperty("s_incidentEdge", [] { return rt::Dynamic(collisionScratchList(0)); })
        .staticProperty("s_clipPoints1", [] { return rt::Dynamic(collisionScratchList(1)); })
        .staticProperty("s_clipPoints2", [] { return rt::Dynamic(collisionScratchList(2)); })
        .staticProperty("s_edgeAO", [] { return rt::Dynamic(collisionScratchList(3)); })
        .staticProperty("s_edgeBO", [] { return rt::Dynamic(collisionScratchList(4)); })
        .staticProperty("s_localTangent", [] { return rt::toDynamic(collisionScratchVector(0)); },
                        [](const rt::Dynamic& v) { collisionScratchVector(0) = rt::fromDynamic<PhVec2>(v); })
        .staticProperty("s_localNormal", [] { return rt::toDynamic(collisionScratchVector(1)); },
                        [](const rt::Dynamic& v) { collisionScratchVector(1) = rt::fromDynamic<PhVec2>(v); })
        .staticProperty("s_planePoint", [] { return rt::toDynamic(collisionScratchVector(2)); },
                        [](const rt::Dynamic& v) { collisionScratchVector(2) = rt::fromDynamic<PhVec2>(v); })
        .staticProperty("s_normal", [] { return rt::toDynamic(collisionScratchVector(3)); },
                        [](const rt::Dynamic& v) { collisionScratchVector(3) = rt::fromDynamic<PhVec2>(v); })
        .staticProperty("s_tangent", [] { return rt::toDynamic(collisionScratchVector(4)); },
                        [](const rt::Dynamic& v) { collisionScratchVector(4) = rt::fromDynamic<PhVec2>(v); })
        .staticProperty("s_tangent2", [] { return rt::toDynamic(collisionScratchVector(5)); },
                        [](const rt::Dynamic& v) { collisionScratchVector(5) = rt::fromDynamic<PhVec2>(v); })
        .staticProperty("s_v11", [] { return rt::toDynamic(collisionScratchVector(6)); },
                        [](const rt::Dynamic& v) { collisionScratchVector(6) = rt::fromDynamic<PhVec2>(v); })
        .staticProperty("s_v12", [] { return rt::toDynamic(collisionScratchVector(7)); },
                        [](const rt::Dynamic& v) { collisionScratchVector(7) = rt::fromDynamic<PhVec2>(v); })
        .staticProperty("phCollidePolyTempVec", [] { return rt::toDynamic(collisionScratchVector(8)); },
                        [](const rt::Dynamic& v) { collisionScratchVector(8) = rt::fromDynamic<PhVec2>(v); })
        .rawStaticMethod("collidePolygons", [](const rt::Args& a) {
            const char* routine = "PhCollision.collidePolygons";
            // Uses polygonArg, not filledPolygonArg: collidePolygons handles an empty polygon
            // itself by reporting no points, so by name this is not an error either.
            collidePolygons(cba::held<PhManifold>(a, 0, routine), polygonArg(a, 1, routine), cba::value<PhTransform>(a, 2),
                            polygonArg(a, 3, routine), cba::value<PhTransform>(a, 4));
            return rt::Dynamic();
        })
        .rawStaticMethod("collideCircles", [](const rt::Args& a) {
            const char* routine = "PhCollision.collideCircles";
            collideCircles(cba::held<PhManifold>(a, 0, routine), cba::ref<PhCircleShape>(a, 1, routine),
                           cba::value<PhTransform>(a, 2), cba::ref<PhCircleShape>(a, 3, routine),
                           cba::value<PhTransform>(a, 4));
            return rt::Dynamic();
        })
        .rawStaticMethod("collidePolygonAndCircle", [](const rt::Args& a) {
            const char* routine = "PhCollision.collidePolygonAndCircle";
            // An empty polygon is let through here too, because the routine answers it with a
            // point count of 0.
            collidePolygonAndCircle(cba::held<PhManifold>(a, 0, routine), polygonArg(a, 1, routine),
                                    cba::value<PhTransform>(a, 2), cba::ref<PhCircleShape>(a, 3, routine),
                                    cba::value<PhTransform>(a, 4));
            return rt::Dynamic();
        })
        .rawStaticMethod("testOverlap", [](const rt::Args& a) {
            const char* routine = "PhCollision.testOverlap";
            // Reads the boxes that the two objects share with their owners, so the test sees their
            // present corners.
            return rt::Dynamic(testOverlap(*cba::ref<PhAABBObject>(a, 0, routine).value, *cba::ref<PhAABBObject>(a, 1, routine).value));
        });
}

} // namespace physics::collision
