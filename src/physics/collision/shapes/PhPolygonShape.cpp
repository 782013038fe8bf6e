/*
 * Builds convex polygons and answers geometric questions about them: containment, ray hits,
 * bounds, mass, submerged area, farthest vertex and fitted box. The builders fill two parallel
 * lists, vertices and normals, together with the count and the centroid; the queries read these
 * and change nothing in the polygon. The lists may be longer than the count, so loops run to
 * m_vertexCount rather than to the list size. Points, rays and water planes are brought into the
 * local frame first, while the bounds take each vertex out to the world. The by-name setters at
 * the end keep count and lists in step.
 */
#include "physics/collision/shapes/PhPolygonShape.h"

#include <algorithm>
#include <cmath>

#include "physics/collision/PhAABB.h"
#include "physics/collision/PhOBB.h"
#include "physics/collision/PhRayCastInput.h"
#include "physics/collision/PhRayCastOutput.h"
#include "physics/collision/shapes/PhMassData.h"
#include "physics/common/math/PhMat22Object.h"
#include "physics/common/math/PhMath.h"
#include "physics/common/math/PhVec2Object.h"
#include "runtime/ByNameError.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Convert.h"
#include "runtime/TextError.h"

namespace physics::collision::shapes {

using common::PhSettings;
using common::math::PhMat22;
using common::math::PhMath;
using common::math::PhTransform;
using common::math::PhVec2;

PhMat22 PhPolygonShape::s_mat;

namespace {

// Plain mean of the first count points, the fallback when an area is too small to divide by. A
// count of zero or less returns before the division.
PhVec2 averageOf(const std::vector<PhVec2>& vs, int32_t count) {
    PhVec2 sum;
    if (count <= 0) return sum;
    for (int32_t i = 0; i < count; ++i) sum.add(vs[i]);
    sum.multiply(1.0 / count);
    return sum;
}

// Zero, or so close to it that dividing by it gives no usable centre.
bool isDegenerateArea(double area) { return !(std::fabs(area) > PhMath::MIN_VALUE); }

} // namespace

PhPolygonShape::PhPolygonShape() { m_type = e_polygonShape; }

// A fresh polygon takes its state through set. The lists are copied by value, so later changes to
// either polygon do not show in the other.
rt::Ref<PhShape> PhPolygonShape::copy() const {
    auto p = std::make_shared<PhPolygonShape>();
    p->set(*this);
    return p;
}

// The base part copies the radius whatever kind the other shape is. A shape that is not a polygon
// fails the cast, so this one then keeps its own outline. The kind is not copied, since the
// constructor has fixed it.
void PhPolygonShape::set(const PhShape& other) {
    PhShape::set(other);
    auto poly = dynamic_cast<const PhPolygonShape*>(&other);
    if (!poly || poly == this) return;
    m_centroid = poly->m_centroid;
    m_vertexCount = poly->m_vertexCount;
    m_vertices = poly->m_vertices;
    m_normals = poly->m_normals;
}

// The point is moved into the local frame once, which is cheaper than moving each vertex out. It
// is outside as soon as it lies strictly in front of one edge; a dot product of exactly 0 passes,
// which is what makes the outline count as inside.
bool PhPolygonShape::testPoint(const PhTransform& xf, const PhVec2& p) const {
    PhVec2 q = PhMath::mulXT(xf, p);
    for (int32_t i = 0; i < m_vertexCount; ++i) {
        if (PhMath::dot(m_normals[i], q - m_vertices[i]) > 0) return false;
    }
    return true;
}

// Clips the ray p1 + t * d against each edge's half-plane, narrowing the range lower..upper of t
// that is still inside. For a box with half sizes 1 and a ray from (-3, 0) to (3, 0), the right
// edge sets upper to 4/6 and the left edge sets lower to -2/-6, so the hit is at fraction 1/3 with
// normal (-1, 0).
bool PhPolygonShape::rayCast(PhRayCastOutput& output, const PhRayCastInput& input, const PhTransform& transform) const {
    if (m_vertexCount < 1) return false;
    PhVec2 p1 = PhMath::mulXT(transform, input.p1);
    PhVec2 d = PhMath::mulXT(transform, input.p2) - p1;
    double lower = 0;
    double upper = input.maxFraction;
    int32_t index = -1;
    for (int32_t i = 0; i < m_vertexCount; ++i) {
        const PhVec2& n = m_normals[i];
        double numerator = PhMath::dot(n, m_vertices[i] - p1);
        double denominator = PhMath::dot(n, d);
        // The ray runs parallel to this edge. A negative numerator puts its start in front of the
        // edge, so no part of it can be inside; otherwise this edge sets no limit.
        if (denominator == 0) {
            if (numerator < 0) return false;
        } else if (denominator < 0 && numerator < lower * denominator) {
            // The segment enters this half-plane.
            lower = numerator / denominator;
            index = i;
        } else if (denominator > 0 && numerator < upper * denominator) {
            upper = numerator / denominator;
        }
        // The range has become empty: the ray leaves one half-plane before it enters another. The
        // small tolerance keeps a range that has shrunk to a single point.
        if (upper < lower - PhMath::MIN_VALUE) return false;
    }
    // No edge raised lower above 0, as happens when the ray starts inside the polygon. That counts
    // as no hit, and output stays untouched.
    if (index < 0) return false;
    output.fraction = lower;
    // The normal is a direction, so it is only rotated back to the world, not translated.
    output.normal = PhMath::mulMV(transform.R, m_normals[index]);
    return true;
}

void PhPolygonShape::computeAABB(PhAABB& aabb, const PhTransform& xf) const {
    // The bounds start from a real point, so no sentinel values are needed. An empty polygon gives
    // a box around its centroid, widened by the radius like the others.
    PhVec2 lower = PhMath::mulX(xf, m_vertexCount > 0 ? m_vertices[0] : m_centroid);
    PhVec2 upper = lower;
    for (int32_t i = 1; i < m_vertexCount; ++i) {
        PhVec2 w = PhMath::mulX(xf, m_vertices[i]);
        lower.set(lower.x < w.x ? lower.x : w.x, lower.y < w.y ? lower.y : w.y);
        upper.set(upper.x > w.x ? upper.x : w.x, upper.y > w.y ? upper.y : w.y);
    }
    aabb.lowerBound.set(lower.x - m_radius, lower.y - m_radius);
    aabb.upperBound.set(upper.x + m_radius, upper.y + m_radius);
}

// Sums signed triangles formed by the local origin and each edge. Parts lying outside the polygon
// cancel, so the origin need not be inside. For setAsBox(1, 1) each of the four triangles has D =
// 2 and area 1, giving area 4, and each adds 2 * (1/12 + 3/12) = 2/3 to I, giving 8/3, both then
// scaled by density.
void PhPolygonShape::computeMass(PhMassData& massData, double density) const {
    // Two vertices make a segment, which has no area; its centre is the midpoint.
    if (m_vertexCount == 2) {
        massData.center = 0.5 * (m_vertices[0] + m_vertices[1]);
        massData.mass = 0;
        massData.I = 0;
        return;
    }
    // A fan of triangles from the local origin.
    const double k_inv3 = 1.0 / 3.0;
    double area = 0;
    double I = 0;
    PhVec2 center;
    for (int32_t i = 0; i < m_vertexCount; ++i) {
        const PhVec2& e1 = m_vertices[i];
        const PhVec2& e2 = m_vertices[i + 1 < m_vertexCount ? i + 1 : 0];
        double D = PhMath::crossVV(e1, e2);
        double triangleArea = 0.5 * D;
        area += triangleArea;
        // A triangle with one corner at the origin has its centroid at (e1 + e2) / 3, weighted
        // here by its area. The weighted sum is divided by the total area only at the end.
        center.add(triangleArea * k_inv3 * (e1 + e2));
        double intx2 = k_inv3 * (0.25 * (e1.x * e1.x + e2.x * e1.x + e2.x * e2.x));
        double inty2 = k_inv3 * (0.25 * (e1.y * e1.y + e2.y * e1.y + e2.y * e2.y));
        I += D * (intx2 + inty2);
    }
    // The test is a negated comparison, so an area that is not a number also ends here and yields
    // zero mass and inertia.
    if (isDegenerateArea(area)) {
        // No area, no mass; the centre stays finite so a body carrying it stays usable.
        massData.mass = 0;
        massData.center = averageOf(m_vertices, m_vertexCount);
        massData.I = 0;
        return;
    }
    massData.mass = density * area;
    center.multiply(1.0 / area);
    massData.center = center;
    massData.I = density * I;
}

// Finds the two edges where the outline crosses the water plane, cuts them there, and sums a fan
// of triangles over the wet part. The wet side is where dot(normal, point) is less than offset.
// Returns the area and writes its world centroid to c; when nothing is submerged it returns 0 and
// leaves c alone.
double PhPolygonShape::computeSubmergedArea(const PhVec2& normal, double offset, const PhTransform& xf,
                                            PhVec2& c) const {
    const int32_t n = m_vertexCount;
    if (n < 1) return 0;
    PhVec2 normalL = PhMath::mulTMV(xf.R, normal);
    // Shifting the offset by the body's position lets local vertices be measured directly, without
    // transforming each one to the world.
    double offsetL = offset - PhMath::dot(normal, xf.position);
    std::vector<double> depths(n);
    int32_t diveCount = 0;
    int32_t intoIndex = -1;
    int32_t outoIndex = -1;
    bool lastSubmerged = false;
    for (int32_t i = 0; i < n; ++i) {
        depths[i] = PhMath::dot(normalL, m_vertices[i]) - offsetL;
        bool isSubmerged = depths[i] < -PhMath::MIN_VALUE;
        // Vertex 0 has no predecessor in this loop, so a crossing on the closing edge, from the
        // last vertex to the first, is not counted here. Each index names the vertex at the start
        // of its crossing edge.
        if (i > 0 && isSubmerged != lastSubmerged) {
            if (isSubmerged) {
                intoIndex = i - 1;
            } else {
                outoIndex = i - 1;
            }
            ++diveCount;
        }
        lastSubmerged = isSubmerged;
    }
    // No change of side means wholly dry or wholly wet. When wet, a density of 1 makes the mass
    // equal to the area.
    if (diveCount == 0) {
        if (!lastSubmerged) return 0;
        PhMassData md;
        computeMass(md, 1);
        c = PhMath::mulX(xf, md.center);
        return md.mass;
    }
    // With one crossing seen, the other must be on the closing edge, which starts at vertex n - 1.
    // For a box with half sizes 1 and water at y = 0, depths are -1, -1, 1, 1: outoIndex becomes 1
    // during the loop and intoIndex becomes 3 here.
    if (diveCount == 1) {
        if (intoIndex == -1) {
            intoIndex = n - 1;
        } else {
            outoIndex = n - 1;
        }
    }
    int32_t intoIndex2 = (intoIndex + 1) % n;
    int32_t outoIndex2 = (outoIndex + 1) % n;
    // Linear interpolation to depth 0 along each crossing edge. The ends of such an edge were
    // classed on different sides, so their depths differ and the divisor is not zero. In the box
    // example both factors are 0.5, giving the cuts (-1, 0) and (1, 0).
    double intoLambda = (0 - depths[intoIndex]) / (depths[intoIndex2] - depths[intoIndex]);
    double outoLambda = (0 - depths[outoIndex]) / (depths[outoIndex2] - depths[outoIndex]);
    PhVec2 intoVec = (1 - intoLambda) * m_vertices[intoIndex] + intoLambda * m_vertices[intoIndex2];
    PhVec2 outoVec = (1 - outoLambda) * m_vertices[outoIndex] + outoLambda * m_vertices[outoIndex2];

    double area = 0;
    PhVec2 center;
    PhVec2 p2 = m_vertices[intoIndex2];
    int32_t i = intoIndex2;
    // Walks from the first wet vertex to the first dry one, which is replaced by the exit cut.
    // Each triangle shares the entry cut as its apex. In the box example the two triangles have
    // area 1 each, so the result is 2, half of the box.
    while (i != outoIndex2) {
        i = (i + 1) % n;
        PhVec2 p3 = i == outoIndex2 ? outoVec : m_vertices[i];
        double triangleArea = 0.5 * PhMath::crossVV(p2 - intoVec, p3 - intoVec);
        area += triangleArea;
        center.add((triangleArea / 3.0) * (intoVec + p2 + p3));
        p2 = p3;
    }
    center.multiply(1.0 / area);
    c = PhMath::mulX(xf, center);
    return area;
}

void PhPolygonShape::resizeTo(int32_t count) {
    // Sizes come by name too; a polygon of millions of vertices is a fault, not a shape.
    constexpr int32_t most = 1 << 20;
    if (count < 0 || count > most)
        throw rt::TextError("PhPolygonShape.resizeTo: " + std::to_string(count) + " vertices is not between 0 and " +
                            std::to_string(most));
    // Both lists change size together, so one index is valid in both.
    m_vertices.resize(count);
    m_normals.resize(count);
}

void PhPolygonShape::setAsArray(const std::vector<PhVec2>& vertices, double vertexCount) {
    setAsVector(vertices, vertexCount);
}

void PhPolygonShape::setAsVector(const std::vector<PhVec2>& vertices, double vertexCount) {
    // The range is checked on the untruncated value: 2.7 becomes 2 vertices, while a count that is
    // not a number fails the comparison.
    double n = vertexCount == 0 ? static_cast<double>(vertices.size()) : vertexCount;
    // Everything is checked before anything changes, so a failure leaves the polygon intact.
    PhSettings::phAssert(n >= 2 && n <= static_cast<double>(vertices.size()));
    const int32_t count = static_cast<int32_t>(n);
    for (int32_t i = 0; i < count; ++i) {
        // The last vertex is paired with the first, so a list that repeats its first point at the
        // end fails because of the zero-length closing edge.
        PhVec2 edge = vertices[i + 1 < count ? i + 1 : 0] - vertices[i];
        PhSettings::phAssert(edge.lengthSquared() > PhMath::MIN_VALUE);
    }
    m_vertexCount = count;
    resizeTo(count);
    for (int32_t i = 0; i < count; ++i) m_vertices[i] = vertices[i];
    for (int32_t i = 0; i < count; ++i) {
        PhVec2 edge = m_vertices[i + 1 < count ? i + 1 : 0] - m_vertices[i];
        // Turning the edge a quarter clockwise points it away from the interior of a
        // counter-clockwise outline: a bottom edge (2, 0) becomes (0, -2), then (0, -1) once
        // normalized.
        m_normals[i].set(edge.y, -edge.x);
        m_normals[i].normalize();
    }
    m_centroid = computeCentroid(m_vertices, m_vertexCount);
}

// hx and hy are half sizes, so writeBox(1, 2) spans 2 by 4. Corners run counter-clockwise from the
// lower left, and the normals are listed in the same order as the edges. The centroid is left for
// the caller to set.
void PhPolygonShape::writeBox(double hx, double hy) {
    m_vertexCount = 4;
    resizeTo(4);
    m_vertices[0].set(-hx, -hy);
    m_vertices[1].set(hx, -hy);
    m_vertices[2].set(hx, hy);
    m_vertices[3].set(-hx, hy);
    m_normals[0].set(0, -1);
    m_normals[1].set(1, 0);
    m_normals[2].set(0, 1);
    m_normals[3].set(-1, 0);
}

void PhPolygonShape::setAsBox(double hx, double hy) {
    writeBox(hx, hy);
    m_centroid.setZero();
}

void PhPolygonShape::setAsOrientedBox(double hx, double hy, const PhVec2& center, double angle) {
    writeBox(hx, hy);
    // The centroid is a copy: a caller moving its own vector afterwards does not move the polygon.
    m_centroid = center;
    PhTransform xf;
    xf.position = center;
    xf.R.set(angle);
    for (int32_t i = 0; i < 4; ++i) {
        m_vertices[i] = PhMath::mulX(xf, m_vertices[i]);
        // Normals take the rotation only. With half sizes 1, centre (5, 0) and a quarter turn,
        // corner (-1, -1) moves to (6, -1), while normal (0, -1) becomes (1, 0).
        m_normals[i] = PhMath::mulMV(xf.R, m_normals[i]);
    }
}

void PhPolygonShape::setAsEdge(const PhVec2& a, const PhVec2& b) {
    m_vertexCount = 2;
    resizeTo(2);
    m_vertices[0] = a;
    m_vertices[1] = b;
    m_centroid = 0.5 * (a + b);
    PhVec2 e = b - a;
    m_normals[0].set(e.y, -e.x);
    m_normals[0].normalize();
    // The segment is stored as an outline of two edges, there and back, so the second normal is
    // the opposite of the first.
    m_normals[1] = -m_normals[0];
}

// Scans every vertex and compares projections on d, which must be in the local frame. Its length
// does not matter, only its direction. The result is 0 even for an empty polygon, so check the
// count before using it as an index.
int32_t PhPolygonShape::getSupport(const PhVec2& d) const {
    if (m_vertexCount < 2) return 0;
    int32_t best = 0;
    double bestValue = PhMath::dot(m_vertices[0], d);
    for (int32_t i = 1; i < m_vertexCount; ++i) {
        double value = PhMath::dot(m_vertices[i], d);
        if (value > bestValue) {
            best = i;
            bestValue = value;
        }
    }
    return best;
}

// Returns a reference into the polygon, so it must not be kept across a call that resizes the
// vertex list.
const PhVec2& PhPolygonShape::getSupportVertex(const PhVec2& d) const {
    // An empty polygon has no vertex to offer; its centroid stands in.
    if (m_vertexCount < 1) return m_centroid;
    return m_vertices[getSupport(d)];
}

// Tests every vertex against every edge with no tolerance, using the stored normals rather than
// recomputing them.
bool PhPolygonShape::validate() const {
    const int32_t n = m_vertexCount;
    if (n < 3) return false;
    for (int32_t i = 0; i < n; ++i) {
        for (int32_t j = 0; j < n; ++j) {
            if (PhMath::dot(m_normals[i], m_vertices[j] - m_vertices[i]) > 0) return false;
        }
    }
    // Twice the signed area. Points on one line pass the test above, since their dot products are
    // all 0, but are rejected here because their area is 0.
    double area = 0;
    for (int32_t i = 0; i < n; ++i) area += PhMath::crossVV(m_vertices[i], m_vertices[(i + 1) % n]);
    return area > 0;
}

void PhPolygonShape::reserve(int32_t count) {
    if (count > static_cast<int32_t>(m_vertices.size())) resizeTo(count);
}

rt::Ref<PhPolygonShape> PhPolygonShape::asArray(const std::vector<PhVec2>& vertices, double vertexCount) {
    auto p = std::make_shared<PhPolygonShape>();
    p->setAsArray(vertices, vertexCount);
    return p;
}

rt::Ref<PhPolygonShape> PhPolygonShape::asVector(const std::vector<PhVec2>& vertices, double vertexCount) {
    auto p = std::make_shared<PhPolygonShape>();
    p->setAsVector(vertices, vertexCount);
    return p;
}

rt::Ref<PhPolygonShape> PhPolygonShape::asBox(double hx, double hy) {
    auto p = std::make_shared<PhPolygonShape>();
    p->setAsBox(hx, hy);
    return p;
}

rt::Ref<PhPolygonShape> PhPolygonShape::asOrientedBox(double hx, double hy, const PhVec2& center, double angle) {
    auto p = std::make_shared<PhPolygonShape>();
    p->setAsOrientedBox(hx, hy, center, angle);
    return p;
}

rt::Ref<PhPolygonShape> PhPolygonShape::asEdge(const PhVec2& a, const PhVec2& b) {
    auto p = std::make_shared<PhPolygonShape>();
    p->setAsEdge(a, b);
    return p;
}

// Uses the same signed fan as computeMass. For (0, 0), (3, 0), (0, 3) only the middle edge
// contributes: area 4.5 and sum (4.5, 4.5), so the centroid is (1, 1). A count above the list size
// is lowered to it.
PhVec2 PhPolygonShape::computeCentroid(const std::vector<PhVec2>& vs, int32_t count) {
    if (count > static_cast<int32_t>(vs.size())) count = static_cast<int32_t>(vs.size());
    const double k_inv3 = 1.0 / 3.0;
    double area = 0;
    PhVec2 c;
    for (int32_t i = 0; i < count; ++i) {
        const PhVec2& p2 = vs[i];
        const PhVec2& p3 = vs[i + 1 < count ? i + 1 : 0];
        double triangleArea = 0.5 * PhMath::crossVV(p2, p3);
        area += triangleArea;
        c.add(triangleArea * k_inv3 * (p2 + p3));
    }
    if (isDegenerateArea(area)) return averageOf(vs, count);
    c.multiply(1.0 / area);
    return c;
}

// Tries a box aligned with each edge and keeps the best. With no points, or with all points equal,
// obb is left as it was.
void PhPolygonShape::computeOBB(PhOBB& obb, const std::vector<PhVec2>& vs, int32_t count) {
    if (count > static_cast<int32_t>(vs.size())) count = static_cast<int32_t>(vs.size());
    if (count < 1) return;
    std::vector<PhVec2> p(vs.begin(), vs.begin() + count);
    // The first point is repeated at the end so the closing edge is tried like the others.
    p.push_back(p[0]);
    double minArea = PhMath::MAX_VALUE;
    for (int32_t i = 1; i <= count; ++i) {
        const PhVec2 root = p[i - 1];
        PhVec2 ux = p[i] - root;
        // A repeated point gives no direction to measure along.
        if (ux.normalize() == 0) continue;
        PhVec2 uy(-ux.y, ux.x);
        PhVec2 lower(PhMath::MAX_VALUE, PhMath::MAX_VALUE);
        PhVec2 upper(-PhMath::MAX_VALUE, -PhMath::MAX_VALUE);
        for (int32_t j = 0; j < count; ++j) {
            PhVec2 r = p[j] - root;
            PhVec2 proj(PhMath::dot(ux, r), PhMath::dot(uy, r));
            if (proj.x < lower.x) lower.x = proj.x;
            if (proj.y < lower.y) lower.y = proj.y;
            if (proj.x > upper.x) upper.x = proj.x;
            if (proj.y > upper.y) upper.y = proj.y;
        }
        double area = (upper.x - lower.x) * (upper.y - lower.y);
        // A later edge must shrink the area by more than 5% to replace the box held, so near ties
        // stay with the earlier edge. For a 4 by 2 rectangle the first edge gives area 8, and the
        // others, also 8, are not below 7.6.
        if (area < 0.95 * minArea) {
            minArea = area;
            obb.R.col1 = ux;
            obb.R.col2 = uy;
            PhVec2 centre = 0.5 * (lower + upper);
            // The centre was measured along ux and uy from root, so it is turned back into the
            // frame of the points before root is added.
            obb.center = root + PhMath::mulMV(obb.R, centre);
            obb.extents = 0.5 * (upper - lower);
        }
    }
}

namespace {

// An array-like value of vectors, read through its length and indexing; anything else is empty.
std::vector<PhVec2> vectorsOf(const rt::Dynamic& list) {
    std::vector<PhVec2> out;
    auto items = list.array();
    if (!items) return out;
    for (const rt::Dynamic& item : *items) out.push_back(rt::fromDynamic<PhVec2>(item));
    return out;
}

// A missing argument reads as 0, which the array builders take to mean the whole list.
double numberArg(const rt::Args& a, size_t i) { return i < a.size() ? rt::toNumber(a[i]) : 0.0; }

std::vector<PhVec2> pointsFor(const PhPolygonShape& p, const rt::Dynamic& v, const char* field) {
    auto points = rt::fromDynamic<std::vector<PhVec2>>(v);
    // A list shorter than the count would let the queries read past its end, so it is refused. A
    // longer one is accepted.
    if (points.size() < static_cast<size_t>(p.m_vertexCount))
        throw rt::TextError(std::string("PhPolygonShape.") + field + ": " + std::to_string(points.size()) +
                            " points for a polygon of " + std::to_string(p.m_vertexCount) + " vertices");
    return points;
}

} // namespace

void PhPolygonShape::describe(rt::ClassBuilder<PhPolygonShape>& c) {
    c.name("physics.collision.shapes.PhPolygonShape")
        .base<PhShape>()
        .field("m_centroid", &PhPolygonShape::m_centroid)
        // Everything that reads a polygon reads m_vertexCount vertices and normals: the lists and
        // the count are written by name only as they stay in step.
        .property("m_vertices", [](PhPolygonShape& p) { return rt::toDynamic(p.m_vertices); },
                  [](PhPolygonShape& p, const rt::Dynamic& v) { p.m_vertices = pointsFor(p, v, "m_vertices"); })
        .property("m_normals", [](PhPolygonShape& p) { return rt::toDynamic(p.m_normals); },
                  [](PhPolygonShape& p, const rt::Dynamic& v) { p.m_normals = pointsFor(p, v, "m_normals"); })
        .property("m_vertexCount", [](PhPolygonShape& p) { return rt::Dynamic(p.m_vertexCount); },
                  [](PhPolygonShape& p, const rt::Dynamic& v) {
                      const int32_t n = rt::fromDynamic<int32_t>(v);
                      // The shorter list sets the limit. To grow a polygon by name, enlarge the
                      // lists first, for instance with reserve, then raise the count; to shorten
                      // the lists, lower the count first. Normals and centroid are not recomputed
                      // by these setters.
                      const size_t held = std::min(p.m_vertices.size(), p.m_normals.size());
                      if (n < 0 || static_cast<size_t>(n) > held)
                          throw rt::TextError("PhPolygonShape.m_vertexCount: " + std::to_string(n) +
                                              " vertices where the polygon holds " + std::to_string(held));
                      p.m_vertexCount = n;
                  })
        .rawMethod("setAsArray",
                   [](PhPolygonShape& p, const rt::Args& a) {
                       p.setAsArray(vectorsOf(a.empty() ? rt::Dynamic() : a[0]), numberArg(a, 1));
                       return rt::Dynamic();
                   })
        .method("setAsVector", &PhPolygonShape::setAsVector)
        .method("setAsBox", &PhPolygonShape::setAsBox)
        .method("setAsOrientedBox", &PhPolygonShape::setAsOrientedBox)
        .method("setAsEdge", &PhPolygonShape::setAsEdge)
        .method("getVertexCount", &PhPolygonShape::getVertexCount)
        .method("getVertices", &PhPolygonShape::getVertices)
        .method("getNormals", &PhPolygonShape::getNormals)
        .method("getSupport", &PhPolygonShape::getSupport)
        .method("getSupportVertex", &PhPolygonShape::getSupportVertex)
        .method("validate", &PhPolygonShape::validate)
        .method("reserve", &PhPolygonShape::reserve)
        .rawStaticMethod("asArray",
                         [](const rt::Args& a) {
                             return rt::toDynamic(asArray(vectorsOf(a.empty() ? rt::Dynamic() : a[0]), numberArg(a, 1)));
                         })
        .staticMethod("asVector", &PhPolygonShape::asVector)
        .staticMethod("asBox", &PhPolygonShape::asBox)
        .staticMethod("asOrientedBox", &PhPolygonShape::asOrientedBox)
        .staticMethod("asEdge", &PhPolygonShape::asEdge)
        .staticMethod("computeCentroid", &PhPolygonShape::computeCentroid)
        // Writes into the box object given.
        .rawStaticMethod("computeOBB", [](const rt::Args& a) {
            auto obb = a.empty() ? nullptr : a[0].objectAs<PhOBB>();
            if (!obb) rt::argumentError("PhPolygonShape.computeOBB", 1);
            std::vector<PhVec2> vs = a.size() > 1 ? vectorsOf(a[1]) : std::vector<PhVec2>();
            int32_t count = a.size() > 2 ? rt::toInt(a[2]) : 0;
            // Past the list's end there is nothing to fold in.
            if (count > static_cast<int32_t>(vs.size())) count = static_cast<int32_t>(vs.size());
            if (count > 0) computeOBB(*obb, vs, count);
            return rt::Dynamic();
        })
        .staticProperty("s_mat", [] { return rt::toDynamic(s_mat); },
                        [](const rt::Dynamic& v) { s_mat = rt::fromDynamic<PhMat22>(v); });
}

} // namespace physics::collision::shapes
