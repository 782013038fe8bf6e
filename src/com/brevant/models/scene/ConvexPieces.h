#pragma once

#include <vector>

#include "platform/geom/Point.h"

namespace com::brevant::models::scene {

// Splits a simple polygon outline into convex pieces for the physics shapes
// of polygon regions and terrain: a convex outline stays whole, any other is
// cut into triangles by clipping ears. Fewer than 3 points give no piece.
class ConvexPieces {
public:
    using Points = std::vector<platform::geom::Point>;

    static std::vector<Points> decompose(Points outline);
    static bool isConvex(const Points& outline);
    // Twice the signed area: positive for a counter-clockwise outline (y up).
    static double signedArea(const Points& outline);
};

}  // namespace com::brevant::models::scene
