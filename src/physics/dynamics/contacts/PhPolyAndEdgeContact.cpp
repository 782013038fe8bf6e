/*
 * Collides an edge with a polygon by separating axes and clipping, working in the edge's frame.
 * The polygon is moved into that frame, the side of the edge and the allowed normals are chosen,
 * and the axis of least overlap is searched among the edge's normal and the polygon's faces. The
 * winner supplies a reference face, against whose sides the other shape's edge is clipped, and the
 * points close enough go into the manifold. The steps share the local Frame and the members
 * m_front, m_radius and the edge vertices, so their order matters.
 */
#include "physics/dynamics/contacts/PhPolyAndEdgeContact.h"

#include "physics/collision/shapes/PhEdgeShape.h"
#include "physics/collision/shapes/PhPolygonShape.h"
#include "physics/common/PhSettings.h"
#include "physics/common/math/PhMath.h"
#include "physics/dynamics/PhBody.h"
#include "physics/dynamics/PhFixture.h"

namespace physics::dynamics::contacts {

using collision::PhContactID;
using collision::PhManifold;
using collision::shapes::PhEdgeShape;
using collision::shapes::PhPolygonShape;
using collision::shapes::PhShape;
using common::PhSettings;
using common::math::PhMath;
using common::math::PhTransform;
using common::math::PhVec2;

namespace {
constexpr double kMaxFloat = PhMath::MAX_VALUE;

PhVec2 normalized(PhVec2 v) {
    v.normalize();
    return v;
}

// Frame b expressed in frame a.
PhTransform relativeTransform(const PhTransform& a, const PhTransform& b) {
    PhTransform out;
    // The transposed rotation of a is its inverse. With a unrotated at (1, 0) and b at (3, 2), b's
    // position in a is (2, 2).
    out.R = PhMath::mulTMM(a.R, b.R);
    out.position = PhMath::mulTMV(a.R, b.position - a.position);
    return out;
}
} // namespace

rt::Ref<PhContact> PhPolyAndEdgeContact::create(const rt::Dynamic&) { return std::make_shared<PhPolyAndEdgeContact>(); }

// Accepts the two fixtures in either order and swaps them if the polygon comes first, since
// evaluate casts A to an edge and B to a polygon. The contact's fixture A may therefore be the
// caller's fixture B. Nulls go to the base without a type check.
void PhPolyAndEdgeContact::reset(PhFixture* fixtureA, PhFixture* fixtureB) {
    if (!fixtureA || !fixtureB) {
        PhContact::reset(fixtureA, fixtureB);
        return;
    }
    // The edge always becomes fixture A.
    if (fixtureA->getType() == PhShape::e_polygonShape) {
        PhContact::reset(fixtureB, fixtureA);
    } else {
        PhContact::reset(fixtureA, fixtureB);
    }
    PhSettings::phAssert(m_fixtureA->getType() == PhShape::e_edgeShape);
    PhSettings::phAssert(m_fixtureB->getType() == PhShape::e_polygonShape);
}

void PhPolyAndEdgeContact::evaluate() {
    auto& edge = dynamic_cast<const PhEdgeShape&>(*m_fixtureA->m_shape);
    auto& polygon = dynamic_cast<const PhPolygonShape&>(*m_fixtureB->m_shape);
    phCollidePolyAndEdge(*m_manifold, edge, m_fixtureA->m_body->m_xf, polygon, m_fixtureB->m_body->m_xf);
}

void PhPolyAndEdgeContact::phCollidePolyAndEdge(PhManifold& manifold, const PhEdgeShape& edge, const PhTransform& xfA,
                                                const PhPolygonShape& polygon, const PhTransform& xfB) {
    // Set before any test, so that each early return leaves a manifold without points.
    manifold.m_pointCount = 0;
    // A polygon beyond the scratch capacity cannot be transformed; it gets no contact.
    if (polygon.m_vertexCount > TempPolygon::capacity || polygon.m_vertexCount <= 0) return;

    Frame frame;
    frame.xf = relativeTransform(xfA, xfB);
    m_v0 = edge.m_v0;
    m_v1 = edge.m_v1;
    m_v2 = edge.m_v2;
    m_v3 = edge.m_v3;
    // Sets m_front and the frame's normal, which both separation searches read, so it has to come
    // before them.
    chooseNormalRange(frame, PhMath::mulX(frame.xf, polygon.m_centroid), edge.m_hasVertex0, edge.m_hasVertex3);
    transformPolygon(frame, polygon);
    // The skins of both shapes together. Shapes count as touching up to this distance, and
    // computePolygonSeparation already needs it for its early exit.
    m_radius = 2 * PhSettings::ph_polygonRadius;

    EPAxis edgeAxis;
    computeEdgeSeparation(edgeAxis, frame);
    // One axis with a gap wider than the skins proves that the shapes don't touch.
    if (edgeAxis.separation > m_radius) return;
    EPAxis polygonAxis;
    computePolygonSeparation(polygonAxis, frame);
    if (polygonAxis.type != Type::UNKNOWN && polygonAxis.separation > m_radius) return;

    const double kRelativeTol = 0.98, kAbsoluteTol = 0.001;
    // The edge's axis is preferred unless the polygon's is clearly better, so that near ties don't
    // switch the reference face, and with it the contact ids, from step to step. For an edge
    // separation of -0.010 the bar is -0.0088: a polygon axis at -0.009 loses and one at -0.005
    // wins. UNKNOWN means that no polygon face was allowed.
    const EPAxis& primary = (polygonAxis.type == Type::UNKNOWN) ? edgeAxis
                            : (polygonAxis.separation > kRelativeTol * edgeAxis.separation + kAbsoluteTol)
                                ? polygonAxis
                                : edgeAxis;

    ClipPair incident{};
    ReferenceFace rf;
    buildClipInput(primary, frame, manifold, incident, rf);
    ClipPair clipPoints1{}, clipPoints2{};
    // Cuts the incident edge at one side of the reference face and then at the other. A segment
    // wholly outside a side leaves too few points, and the manifold stays empty.
    if (clipSegmentToLine(clipPoints1, incident, rf.sideNormal1, rf.sideOffset1, rf.i1) <
        PhSettings::ph_maxManifoldPoints)
        return;
    if (clipSegmentToLine(clipPoints2, clipPoints1, rf.sideNormal2, rf.sideOffset2, rf.i2) <
        PhSettings::ph_maxManifoldPoints)
        return;
    writeManifold(manifold, polygon, primary, frame, rf, clipPoints2);
}

// Which side of the edge the polygon is on, and the range of normals the neighbouring edges leave
// open, so a polygon sliding along a chain is not caught on the inner corners.
void PhPolyAndEdgeContact::chooseNormalRange(Frame& frame, const PhVec2& centroidB, bool hasVertex0, bool hasVertex3) {
    const PhVec2 edge1 = normalized(m_v2 - m_v1);
    // The front normal is the edge direction turned clockwise: an edge from (0, 0) to (4, 0) has
    // n1 = (0, -1). A polygon centred at (2, -1) then has offset 1 and is in front.
    const PhVec2 n1(edge1.y, -edge1.x);
    const double offset1 = PhMath::dot(n1, centroidB - m_v1);
    double offset0 = 0, offset2 = 0;
    bool convex1 = false, convex2 = false;
    PhVec2 n0, n2;
    if (hasVertex0) {
        const PhVec2 edge0 = normalized(m_v1 - m_v0);
        n0.set(edge0.y, -edge0.x);
        // A straight joint has a cross product of 0 and counts as convex here, but not at the
        // second vertex, where the test is strict.
        convex1 = PhMath::crossVV(edge0, edge1) >= 0;
        offset0 = PhMath::dot(n0, centroidB - m_v0);
    }
    if (hasVertex3) {
        const PhVec2 edge2 = normalized(m_v3 - m_v2);
        n2.set(edge2.y, -edge2.x);
        convex2 = PhMath::crossVV(edge1, edge2) > 0;
        offset2 = PhMath::dot(n2, centroidB - m_v2);
    }
    const bool o0 = offset0 >= 0, o1 = offset1 >= 0, o2 = offset2 >= 0;
    // Takes normal, lower limit and upper limit, first for the front and then for the back. The
    // lower limit bounds normals leaning towards v1, the upper one those leaning towards v2.
    auto choose = [&](bool front, const PhVec2& fn, const PhVec2& fl, const PhVec2& fu, const PhVec2& bn,
                      const PhVec2& bl, const PhVec2& bu) {
        m_front = front;
        frame.normal = front ? fn : bn;
        frame.lowerLimit = front ? fl : bl;
        frame.upperLimit = front ? fu : bu;
    };
    const PhVec2 m0 = -n0, m1 = -n1, m2 = -n2;
    // At a convex corner, being in front of the neighbour is enough for the front, and normals may
    // turn as far as the neighbour's. At a concave corner the polygon must be in front of both
    // edges, and the limit closes to n1. From behind the roles swap: a concave corner opens the
    // range to the neighbour's reversed normal.
    if (hasVertex0 && hasVertex3) {
        if (convex1 && convex2) {
            choose(o0 || o1 || o2, n1, n0, n2, m1, m1, m1);
        } else if (convex1) {
            choose(o0 || (o1 && o2), n1, n0, n1, m1, m2, m1);
        } else if (convex2) {
            choose(o2 || (o0 && o1), n1, n1, n2, m1, m1, m0);
        } else {
            choose(o0 && o1 && o2, n1, n1, n1, m1, m2, m0);
        }
    } else if (hasVertex0) {
        // At the end without a neighbour the limit is the opposite normal, which leaves that side
        // of the range open.
        if (convex1) {
            choose(o0 || o1, n1, n0, m1, m1, n1, m1);
        } else {
            choose(o0 && o1, n1, n1, m1, m1, n1, m0);
        }
    } else if (hasVertex3) {
        if (convex2) {
            choose(o1 || o2, n1, m1, n2, m1, m1, n1);
        } else {
            choose(o1 && o2, n1, m1, n1, m1, m2, n1);
        }
    } else {
        choose(o1, n1, m1, m1, m1, n1, n1);
    }
}

void PhPolyAndEdgeContact::transformPolygon(Frame& frame, const PhPolygonShape& polygon) {
    frame.polygonB.count = polygon.m_vertexCount;
    for (int32_t i = 0; i < polygon.m_vertexCount; ++i) {
        frame.polygonB.vertices[i] = PhMath::mulX(frame.xf, polygon.m_vertices[i]);
        // Normals are directions, so they are rotated but not shifted.
        frame.polygonB.normals[i] = PhMath::mulMV(frame.xf.R, polygon.m_normals[i]);
    }
}

// The incident edge to clip and the reference face to clip it against, by the primary axis.
void PhPolyAndEdgeContact::buildClipInput(const EPAxis& primary, const Frame& frame, PhManifold& manifold,
                                          ClipPair& ie, ReferenceFace& rf) const {
    // Reads the polygon from the frame, so transformPolygon must have run. The reference face is
    // the one whose normal won; the incident edge comes from the other shape.
    const int32_t count = frame.polygonB.count;
    if (primary.type == Type::EDGE_A) {
        manifold.m_type = PhManifold::e_faceA;
        int32_t bestIndex = 0;
        // The incident edge is the polygon face that looks most directly against the normal, found
        // as the smallest dot product.
        double bestValue = PhMath::dot(frame.normal, frame.polygonB.normals[0]);
        for (int32_t i = 1; i < count; ++i) {
            const double value = PhMath::dot(frame.normal, frame.polygonB.normals[i]);
            if (value < bestValue) {
                bestValue = value;
                bestIndex = i;
            }
        }
        const int32_t i1 = bestIndex;
        // Wraps round at the last vertex: with four vertices, face 3 runs from vertex 3 to vertex
        // 0.
        const int32_t i2 = i1 + 1 < count ? i1 + 1 : 0;
        ie[0].v = frame.polygonB.vertices[i1];
        ie[1].v = frame.polygonB.vertices[i2];
        const int32_t idx[2] = {i1, i2};
        for (int k = 0; k < 2; ++k) {
            ie[k].id.indexA = 0;
            ie[k].id.indexB = idx[k];
            ie[k].id.typeA = PhContactID::FACE;
            ie[k].id.typeB = PhContactID::VERTEX;
        }
        const PhVec2 e = normalized(m_v2 - m_v1);
        const PhVec2 n1(e.y, -e.x);
        if (m_front) {
            // Seen from behind, the edge's ends swap together with its normal. This keeps the side
            // normals below pointing outwards for both sides.
            rf.i1 = 0, rf.i2 = 1, rf.v1 = m_v1, rf.v2 = m_v2, rf.normal = n1;
        } else {
            rf.i1 = 1, rf.i2 = 0, rf.v1 = m_v2, rf.v2 = m_v1, rf.normal = -n1;
        }
    } else {
        manifold.m_type = PhManifold::e_faceB;
        ie[0].v = m_v1;
        ie[1].v = m_v2;
        // As with the edge as reference: the reference face against each incident vertex, so the two
        // points (and points clipped at the face's sides, which are vertex against face) keep their own keys.
        for (int k = 0; k < 2; ++k) {
            ie[k].id.indexA = primary.index;
            ie[k].id.indexB = k;
            ie[k].id.typeA = PhContactID::FACE;
            ie[k].id.typeB = PhContactID::VERTEX;
        }
        rf.i1 = primary.index;
        rf.i2 = rf.i1 + 1 < count ? rf.i1 + 1 : 0;
        rf.v1 = frame.polygonB.vertices[rf.i1];
        rf.v2 = frame.polygonB.vertices[rf.i2];
        rf.normal = frame.polygonB.normals[rf.i1];
    }
    // Side planes through the face's ends, pointing away from it. For v1 = (0, 0), v2 = (4, 0) and
    // normal (0, -1) they are (-1, 0) with offset 0 and (1, 0) with offset 4, so clipping keeps x
    // from 0 to 4.
    rf.sideNormal1.set(rf.normal.y, -rf.normal.x);
    rf.sideNormal2 = -rf.sideNormal1;
    rf.sideOffset1 = PhMath::dot(rf.sideNormal1, rf.v1);
    rf.sideOffset2 = PhMath::dot(rf.sideNormal2, rf.v2);
}

// Keeps the clipped points close enough to the reference face, each under its own feature key.
void PhPolyAndEdgeContact::writeManifold(PhManifold& manifold, const PhPolygonShape& polygon, const EPAxis& primary,
                                         const Frame& frame, const ReferenceFace& rf,
                                         const ClipPair& clipPoints) const {
    if (primary.type == Type::EDGE_A) {
        // The plane is stored in the frame of the shape that owns the reference face. The edge's
        // values are already in its own frame; for the polygon the untransformed originals are
        // taken.
        manifold.m_localPlaneNormal = rf.normal;
        manifold.m_localPoint = rf.v1;
    } else {
        manifold.m_localPlaneNormal = polygon.m_normals[rf.i1];
        manifold.m_localPoint = polygon.m_vertices[rf.i1];
    }
    int32_t pointCount = 0;
    for (int32_t i = 0; i < PhSettings::ph_maxManifoldPoints; ++i) {
        // Signed distance from the reference face. With an m_radius of 0.02 a point at 0.03 is
        // dropped and one at -0.01 is kept, so between none and all of the clipped points survive.
        const double separation = PhMath::dot(rf.normal, clipPoints[i].v - rf.v1);
        if (separation > m_radius) continue;
        auto& cp = manifold.m_points[pointCount];
        const PhContactID& id = clipPoints[i].id;
        if (primary.type == Type::EDGE_A) {
            // Points are stored in the incident shape's frame: moved back into the polygon's here,
            // and left as they are in the other branch, where the incident shape is the edge.
            cp.m_localPoint = PhMath::mulXT(frame.xf, clipPoints[i].v);
            cp.m_id = id;
        } else {
            cp.m_localPoint = clipPoints[i].v;
            // Clipping built the ids with the reference face first. With the polygon as reference
            // that is fixture B, so both halves are swapped to name the features in fixture order.
            cp.m_id.typeA = id.typeB;
            cp.m_id.typeB = id.typeA;
            cp.m_id.indexA = id.indexB;
            cp.m_id.indexB = id.indexA;
        }
        cp.m_id.keyFromEdgeFeatures();
        ++pointCount;
    }
    manifold.m_pointCount = pointCount;
}

// The edge offers one axis, the chosen normal, and its separation is that of the polygon's deepest
// vertex. Vertices at distances -0.01 and 1 give -0.01.
void PhPolyAndEdgeContact::computeEdgeSeparation(EPAxis& axis, const Frame& frame) const {
    axis.type = Type::EDGE_A;
    axis.index = m_front ? 0 : 1;
    axis.separation = kMaxFloat;
    for (int32_t i = 0; i < frame.polygonB.count; ++i) {
        const double s = PhMath::dot(frame.normal, frame.polygonB.vertices[i] - m_v1);
        if (s < axis.separation) axis.separation = s;
    }
}

// Finds the polygon face with the greatest separation from the edge, each face being measured to
// the nearer or deeper of the edge's two ends. The type stays UNKNOWN if no face lies in the
// allowed range.
void PhPolyAndEdgeContact::computePolygonSeparation(EPAxis& axis, const Frame& frame) const {
    axis.type = Type::UNKNOWN;
    axis.index = -1;
    axis.separation = -kMaxFloat;
    const PhVec2 perp(-frame.normal.y, frame.normal.x);
    for (int32_t i = 0; i < frame.polygonB.count; ++i) {
        const PhVec2 n = -frame.polygonB.normals[i];
        const double s1 = PhMath::dot(n, frame.polygonB.vertices[i] - m_v1);
        const double s2 = PhMath::dot(n, frame.polygonB.vertices[i] - m_v2);
        // If either distance is not a number the sum isn't one either, and the comparisons below
        // then fail, so such a face is not chosen.
        const double s = (s1 != s1 || s2 != s2) ? s1 + s2 : (s1 < s2 ? s1 : s2);
        // Checked before the range test because a gap along any face rules out contact, even if
        // that face's normal would not be allowed for a push.
        if (s > m_radius) {
            axis.type = Type::EDGE_B;
            axis.index = i;
            axis.separation = s;
            return;
        }
        // Faces outside the range the neighbouring edges allow are never the axis.
        if (PhMath::dot(n, perp) >= 0) {
            // Rejects normals turned past the limit by more than the slop. With normal and upper
            // limit both (0, -1), n = (0.6, -0.8) gives 0.8 - 1 = -0.2 and is skipped for any slop
            // below that. This keeps a polygon from catching on the joint with a neighbouring
            // edge.
            if (PhMath::dot(n - frame.upperLimit, frame.normal) < -PhSettings::ph_angularSlop) continue;
        } else if (PhMath::dot(n - frame.lowerLimit, frame.normal) < -PhSettings::ph_angularSlop) {
            continue;
        }
        if (s > axis.separation) {
            axis.type = Type::EDGE_B;
            axis.index = i;
            axis.separation = s;
        }
    }
}

// Keeps the part of the segment on the inner side of the line and returns how many points of vOut
// are filled: two if any length remains, one if it touches with just an end, none if it is
// outside.
int32_t PhPolyAndEdgeContact::clipSegmentToLine(ClipPair& vOut, const ClipPair& vIn, const PhVec2& normal,
                                                double offset, int32_t vertexIndexA) {
    int32_t k = 0;
    const double distance0 = PhMath::dot(normal, vIn[0].v) - offset;
    const double distance1 = PhMath::dot(normal, vIn[1].v) - offset;
    if (distance0 <= 0) vOut[k++].set(vIn[0]);
    if (distance1 <= 0) vOut[k++].set(vIn[1]);
    if (distance0 * distance1 < 0 && k < 2) {
        // Distances of 1 and -3 give 1 / 4, so the cut lies a quarter of the way along. Opposite
        // signs rule out a zero divisor and mean that exactly one end was kept, so the new point
        // takes the second place.
        const double interp = distance0 / (distance0 - distance1);
        vOut[k].v = vIn[0].v + interp * (vIn[1].v - vIn[0].v);
        // The new point lies on a side of the reference face, so its id names that face's vertex
        // against the incident face, which sets it apart from an unclipped end.
        vOut[k].id.indexA = vertexIndexA;
        vOut[k].id.indexB = vIn[0].id.indexB;
        vOut[k].id.typeA = PhContactID::VERTEX;
        vOut[k].id.typeB = PhContactID::FACE;
        ++k;
    }
    return k;
}

} // namespace physics::dynamics::contacts
