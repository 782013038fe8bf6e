/*
 * Implements a one-sided line segment that can be chained to neighbours. The constructor derives
 * direction, length, normal and slightly inset core vertices from the two ends, and setPrevEdge
 * and setNextEdge later replace the core vertex and corner data at the joined end. Ray casts,
 * bounds and submerged area use the real ends, while support and getFirstVertex use the core ones.
 * describe exposes all this by name, with small helpers that fill in missing arguments.
 */
#include "physics/collision/shapes/PhEdgeShape.h"

#include <cmath>

#include "physics/collision/PhAABB.h"
#include "physics/collision/PhRayCastInput.h"
#include "physics/collision/PhRayCastOutput.h"
#include "physics/collision/shapes/PhMassData.h"
#include "physics/common/math/PhBoxArgs.h"
#include "physics/common/math/PhMath.h"
#include "physics/common/math/PhTransformObject.h"
#include "physics/common/math/PhVec2Object.h"
#include "runtime/ClassBuilder.h"

namespace physics::collision::shapes {

using common::PhSettings;
using common::math::PhMath;
using common::math::PhTransform;
using common::math::PhVec2;

PhEdgeShape::PhEdgeShape(const PhVec2& a, const PhVec2& b) : m_v1(a), m_v2(b) {
    m_type = e_edgeShape;
    m_direction = b - a;
    // normalize returns the former length and leaves a unit vector, which the normal and core
    // vertices below rely on.
    m_length = m_direction.normalize();
    // The direction turned clockwise: an edge running along (1, 0) faces (0, -1), so a
    // counterclockwise outline has its normals outward.
    m_normal.set(m_direction.y, -m_direction.x);
    const double slop = PhSettings::ph_toiSlop;
    // Each core vertex is pulled in by slop behind the edge and by slop along it. For an edge from
    // (0, 0) to (2, 0), they are (slop, slop) and (2 - slop, slop).
    m_coreV1 = a - slop * (m_normal - m_direction);
    m_coreV2 = b - slop * (m_normal + m_direction);
    // Defaults for an edge with no neighbours; linking overwrites them.
    m_cornerDir1 = m_normal;
    m_cornerDir2 = -m_normal;
}

rt::Ref<PhShape> PhEdgeShape::copy() const {
    // The constructor recomputes the derived vectors from the ends. The adjacent vertices and
    // their flags are not among its arguments, so they are carried over one by one below.
    auto e = std::make_shared<PhEdgeShape>(m_v1, m_v2);
    e->set(*this);
    e->m_v0 = m_v0;
    e->m_v3 = m_v3;
    e->m_hasVertex0 = m_hasVertex0;
    e->m_hasVertex3 = m_hasVertex3;
    return e;
}

bool PhEdgeShape::rayCast(PhRayCastOutput& output, const PhRayCastInput& input, const PhTransform& transform) const {
    PhVec2 r = input.p2 - input.p1;
    PhVec2 w1 = PhMath::mulX(transform, m_v1);
    PhVec2 w2 = PhMath::mulX(transform, m_v2);
    // Same side as m_normal but left at edge length, which puts a, denom and mu2 on scales that
    // can be compared without a division.
    PhVec2 n(w2.y - w1.y, -(w2.x - w1.x));
    const double k_slop = 100.0 * PhMath::MIN_VALUE;
    double denom = -PhMath::dot(r, n);
    // Rays running parallel or leaving through the back of the edge are culled.
    if (!(denom > k_slop)) return false;
    PhVec2 b = input.p1 - w1;
    // Distance of the ray's start in front of the edge, scaled like denom. A start behind the edge
    // is negative and misses.
    double a = PhMath::dot(b, n);
    if (!(0 <= a && a <= input.maxFraction * denom)) return false;
    // Position along the edge, where 0 is w1 and denom is w2. For an edge from (0, 0) to (2, 0)
    // and a ray from (1, -1) to (1, 1), denom = 4, a = 2 and mu2 = 2: the hit is halfway along
    // both ray and edge.
    double mu2 = -r.x * b.y + r.y * b.x;
    // A little slack is allowed at the w1 end, so rounding does not lose a hit right at that
    // vertex.
    if (!(-k_slop * denom <= mu2 && mu2 <= denom)) return false;
    output.fraction = a / denom;
    output.normal = n;
    output.normal.normalize();
    return true;
}

void PhEdgeShape::computeAABB(PhAABB& aabb, const PhTransform& xf) const {
    // The box spans the two ends with no radius added, so an axis-aligned edge gives a box of zero
    // width or height.
    PhVec2 w1 = PhMath::mulX(xf, m_v1);
    PhVec2 w2 = PhMath::mulX(xf, m_v2);
    aabb.lowerBound.set(w1.x < w2.x ? w1.x : w2.x, w1.y < w2.y ? w1.y : w2.y);
    aabb.upperBound.set(w1.x > w2.x ? w1.x : w2.x, w1.y > w2.y ? w1.y : w2.y);
}

void PhEdgeShape::computeMass(PhMassData& massData, double) const {
    // A line has no area, so density is ignored and the edge adds neither mass nor inertia.
    massData.mass = 0;
    massData.center = m_v1;
    massData.I = 0;
}

double PhEdgeShape::computeSubmergedArea(const PhVec2& normal, double offset, const PhTransform& xf, PhVec2& c) const {
    // The apex depends only on the plane, so every edge of one body shares it.
    PhVec2 o = offset * normal;
    PhVec2 p = PhMath::mulX(xf, m_v1);
    PhVec2 q = PhMath::mulX(xf, m_v2);
    // Signed heights above the plane; positive is out of the fluid.
    double dp = PhMath::dot(normal, p) - offset;
    double dq = PhMath::dot(normal, q) - offset;
    if (dp > 0) {
        // Wholly above the plane: no area, and c is not written.
        if (dq > 0) return 0;
        // Moves p to where the edge crosses the plane. With dp = 1 and dq = -3 the weights are
        // 0.75 and 0.25, which gives height 0. The signs differ, so the divisor is not zero.
        p = (-dq / (dp - dq)) * p + (dp / (dp - dq)) * q;
    } else if (dq > 0) {
        q = (-dq / (dp - dq)) * p + (dp / (dp - dq)) * q;
    }
    c.set((o.x + p.x + q.x) / 3, (o.y + p.y + q.y) / 3);
    // Signed area of the triangle from the apex, positive when o, p, q run counterclockwise.
    // Summed over a closed outline, these give the submerged area. The apex lies on the plane for
    // a unit normal, so the cut along the surface adds nothing and needs no closing edge.
    return 0.5 * ((p.x - o.x) * (q.y - o.y) - (p.y - o.y) * (q.x - o.x));
}

PhVec2 PhEdgeShape::getFirstVertex(const PhTransform& xf) const { return PhMath::mulX(xf, m_coreV1); }

PhVec2 PhEdgeShape::support(const PhTransform& xf, double dX, double dY) {
    PhVec2 c1 = PhMath::mulX(xf, m_coreV1);
    PhVec2 c2 = PhMath::mulX(xf, m_coreV2);
    PhVec2 d(dX, dY);
    // A tie goes to the second vertex. The result is also kept in s_supportVec, which is why this
    // method is not const and the next call replaces it.
    s_supportVec = PhMath::dot(c1, d) > PhMath::dot(c2, d) ? c1 : c2;
    return s_supportVec;
}

// Links this side only; the neighbour needs its own setNextEdge call. The core vertex and corner
// direction come from the caller because they depend on both edges.
void PhEdgeShape::setPrevEdge(const rt::Ref<PhEdgeShape>& edge, const PhVec2& core, const PhVec2& cornerDir,
                              bool convex) {
    m_prevEdge = edge;
    m_coreV1 = core;
    m_cornerDir1 = cornerDir;
    m_cornerConvex1 = convex;
}

void PhEdgeShape::setNextEdge(const rt::Ref<PhEdgeShape>& edge, const PhVec2& core, const PhVec2& cornerDir,
                              bool convex) {
    m_nextEdge = edge;
    m_coreV2 = core;
    m_cornerDir2 = cornerDir;
    m_cornerConvex2 = convex;
}

namespace {

// A missing argument reads as the zero vector.
PhVec2 vectorArg(const rt::Args& a, size_t i) { return i < a.size() ? rt::fromDynamic<PhVec2>(a[i]) : PhVec2(); }

// The link does not keep the neighbour alive, so one that has been destroyed reads as null.
rt::Dynamic edgeOrNull(const std::weak_ptr<PhEdgeShape>& e) { return rt::toDynamic(e.lock()); }

// Shared by both link setters. Missing arguments become a null edge, zero vectors and a corner
// that is not convex.
void linkArgs(const rt::Args& a, rt::Ref<PhEdgeShape>& edge, PhVec2& core, PhVec2& dir, bool& convex) {
    edge = a.empty() ? nullptr : a[0].objectAs<PhEdgeShape>();
    core = vectorArg(a, 1);
    dir = vectorArg(a, 2);
    convex = a.size() > 3 && rt::fromDynamic<bool>(a[3]);
}

} // namespace

// The fields are bound one by one, with nothing recomputed on a write: changing m_v1 or m_v2 by
// name leaves length, normal and core vertices as they were, and setting m_nextEdge or m_prevEdge
// changes just the link. The setter methods update link and corner data together.
void PhEdgeShape::describe(rt::ClassBuilder<PhEdgeShape>& c) {
    c.name("physics.collision.shapes.PhEdgeShape")
        .base<PhShape>()
        .factory([](const rt::Args& a) { return std::make_shared<PhEdgeShape>(vectorArg(a, 0), vectorArg(a, 1)); })
        .emptyFactory([] { return std::make_shared<PhEdgeShape>(PhVec2(), PhVec2()); })
        .field("s_supportVec", &PhEdgeShape::s_supportVec)
        .field("m_v1", &PhEdgeShape::m_v1)
        .field("m_v2", &PhEdgeShape::m_v2)
        .field("m_v0", &PhEdgeShape::m_v0)
        .field("m_v3", &PhEdgeShape::m_v3)
        .field("m_hasVertex0", &PhEdgeShape::m_hasVertex0)
        .field("m_hasVertex3", &PhEdgeShape::m_hasVertex3)
        .field("m_coreV1", &PhEdgeShape::m_coreV1)
        .field("m_coreV2", &PhEdgeShape::m_coreV2)
        .field("m_length", &PhEdgeShape::m_length)
        .field("m_normal", &PhEdgeShape::m_normal)
        .field("m_direction", &PhEdgeShape::m_direction)
        .field("m_cornerDir1", &PhEdgeShape::m_cornerDir1)
        .field("m_cornerDir2", &PhEdgeShape::m_cornerDir2)
        .field("m_cornerConvex1", &PhEdgeShape::m_cornerConvex1)
        .field("m_cornerConvex2", &PhEdgeShape::m_cornerConvex2)
        .property("m_nextEdge", [](PhEdgeShape& e) { return edgeOrNull(e.m_nextEdge); },
                  [](PhEdgeShape& e, const rt::Dynamic& v) { e.m_nextEdge = v.objectAs<PhEdgeShape>(); })
        .property("m_prevEdge", [](PhEdgeShape& e) { return edgeOrNull(e.m_prevEdge); },
                  [](PhEdgeShape& e, const rt::Dynamic& v) { e.m_prevEdge = v.objectAs<PhEdgeShape>(); })
        .method("getLength", &PhEdgeShape::getLength)
        .method("getVertex1", &PhEdgeShape::getVertex1)
        .method("getVertex2", &PhEdgeShape::getVertex2)
        .method("getCoreVertex1", &PhEdgeShape::getCoreVertex1)
        .method("getCoreVertex2", &PhEdgeShape::getCoreVertex2)
        .method("getNormalVector", &PhEdgeShape::getNormalVector)
        .method("getDirectionVector", &PhEdgeShape::getDirectionVector)
        .method("getCorner1Vector", &PhEdgeShape::getCorner1Vector)
        .method("getCorner2Vector", &PhEdgeShape::getCorner2Vector)
        .method("corner1IsConvex", &PhEdgeShape::corner1IsConvex)
        .method("corner2IsConvex", &PhEdgeShape::corner2IsConvex)
        .method("getNextEdge", &PhEdgeShape::getNextEdge)
        .method("getPrevEdge", &PhEdgeShape::getPrevEdge)
        .rawMethod("getFirstVertex",
                   [](PhEdgeShape& e, const rt::Args& a) {
                       return rt::toDynamic(e.getFirstVertex(common::math::boxargs::value<PhTransform>(a, 0)));
                   })
        .rawMethod("support",
                   [](PhEdgeShape& e, const rt::Args& a) {
                       namespace ba = common::math::boxargs;
                       return rt::toDynamic(e.support(ba::value<PhTransform>(a, 0), ba::number(a, 1), ba::number(a, 2)));
                   })
        .rawMethod("setPrevEdge",
                   [](PhEdgeShape& e, const rt::Args& a) {
                       rt::Ref<PhEdgeShape> edge;
                       PhVec2 core, dir;
                       bool convex = false;
                       linkArgs(a, edge, core, dir, convex);
                       e.setPrevEdge(edge, core, dir, convex);
                       return rt::Dynamic();
                   })
        .rawMethod("setNextEdge", [](PhEdgeShape& e, const rt::Args& a) {
            rt::Ref<PhEdgeShape> edge;
            PhVec2 core, dir;
            bool convex = false;
            linkArgs(a, edge, core, dir, convex);
            e.setNextEdge(edge, core, dir, convex);
            return rt::Dynamic();
        });
}

} // namespace physics::collision::shapes
