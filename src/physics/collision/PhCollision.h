#pragma once

#include <array>
#include <cstdint>

#include "physics/collision/ClipVertex.h"
#include "physics/common/math/PhTransform.h"
#include "physics/common/math/PhVec2.h"
#include "runtime/Object.h"

namespace physics::collision {

class PhAABB;
class PhManifold;
namespace shapes {
class PhCircleShape;
class PhPolygonShape;
} // namespace shapes

// The narrow phase for circles and polygons: each routine rewrites the pair's manifold, leaving
// it without points when the shapes are apart. Scratch values live on the stack, so the routines
// allocate nothing and may be re-entered.
class PhCollision : public rt::Object {
public:
    using ClipPair = std::array<ClipVertex, 2>;

    static constexpr int32_t ph_nullFeature = 255;

    static void collideCircles(PhManifold& manifold, const shapes::PhCircleShape& circle1,
                               const common::math::PhTransform& xf1, const shapes::PhCircleShape& circle2,
                               const common::math::PhTransform& xf2);
    static void collidePolygonAndCircle(PhManifold& manifold, const shapes::PhPolygonShape& polygon,
                                        const common::math::PhTransform& xf1, const shapes::PhCircleShape& circle,
                                        const common::math::PhTransform& xf2);
    // Separating axes over both polygons' normals, then the incident edge clipped against the
    // reference face's side planes.
    static void collidePolygons(PhManifold& manifold, const shapes::PhPolygonShape& polyA,
                                const common::math::PhTransform& xfA, const shapes::PhPolygonShape& polyB,
                                const common::math::PhTransform& xfB);
    // Boxes that only touch overlap.
    static bool testOverlap(const PhAABB& a, const PhAABB& b);

    // The largest separation of poly2 from an edge of poly1; the edge goes into edgeIndex.
    static double findMaxSeparation(int32_t& edgeIndex, const shapes::PhPolygonShape& poly1,
                                    const common::math::PhTransform& xf1, const shapes::PhPolygonShape& poly2,
                                    const common::math::PhTransform& xf2);
    static double edgeSeparation(const shapes::PhPolygonShape& poly1, const common::math::PhTransform& xf1,
                                 int32_t edge1, const shapes::PhPolygonShape& poly2,
                                 const common::math::PhTransform& xf2);
    // The edge of poly2 most anti-parallel to edge1 of poly1, in world coordinates.
    static void findIncidentEdge(ClipPair& c, const shapes::PhPolygonShape& poly1, const common::math::PhTransform& xf1,
                                 int32_t edge1, const shapes::PhPolygonShape& poly2,
                                 const common::math::PhTransform& xf2);
    // Clips the segment vIn to the half-plane normal . p <= offset; returns the vertices kept.
    static int32_t clipSegmentToLine(ClipPair& vOut, const ClipPair& vIn, const common::math::PhVec2& normal,
                                     double offset);
    static ClipPair makeClipPointVector() { return ClipPair{}; }

    static void describe(rt::ClassBuilder<PhCollision>& c);
};

} // namespace physics::collision
