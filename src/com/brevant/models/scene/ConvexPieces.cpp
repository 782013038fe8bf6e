/*
 * Cuts a polygon into convex pieces by ear clipping. decompose first brings the outline into
 * counter-clockwise order, since the turn tests in isConvex, isEar and inTriangle all read a
 * positive cross product as a left turn. Pieces keep that order.
 */
#include "com/brevant/models/scene/ConvexPieces.h"

#include <algorithm>

namespace com::brevant::models::scene {

namespace {

using platform::geom::Point;

double cross(const Point& a, const Point& b, const Point& c) {
    return (b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x);
}

// Needs a, b, c counter-clockwise. Points on an edge count as inside, so an ear is refused when
// another vertex merely touches it.
bool inTriangle(const Point& p, const Point& a, const Point& b, const Point& c) {
    return cross(a, b, p) >= 0 && cross(b, c, p) >= 0 && cross(c, a, p) >= 0;
}

// The corner at i must turn strictly left, so a point on a straight line is no ear.
bool isEar(const ConvexPieces::Points& pts, size_t i) {
    size_t n = pts.size();
    const Point &a = pts[(i + n - 1) % n], &b = pts[i], &c = pts[(i + 1) % n];
    if (cross(a, b, c) <= 0) return false;
    for (size_t k = 0; k < n; ++k) {
        if (k == i || k == (i + 1) % n || k == (i + n - 1) % n) continue;
        if (inTriangle(pts[k], a, b, c)) return false;
    }
    return true;
}

}  // namespace

// The shoelace sum is left unhalved: a counter-clockwise unit square gives 2.
double ConvexPieces::signedArea(const Points& outline) {
    double area = 0;
    for (size_t i = 0; i < outline.size(); ++i) {
        const Point &a = outline[i], &b = outline[(i + 1) % outline.size()];
        area += a.x * b.y - b.x * a.y;
    }
    return area;
}

bool ConvexPieces::isConvex(const Points& outline) {
    size_t n = outline.size();
    for (size_t i = 0; i < n; ++i)
        if (cross(outline[i], outline[(i + 1) % n], outline[(i + 2) % n]) < 0) return false;
    return true;
}

std::vector<ConvexPieces::Points> ConvexPieces::decompose(Points pts) {
    if (pts.size() < 3) return {};
    if (signedArea(pts) < 0) std::reverse(pts.begin(), pts.end());
    if (isConvex(pts)) return {pts};
    std::vector<Points> pieces;
    while (pts.size() > 3) {
        size_t ear = pts.size();
        for (size_t i = 0; i < pts.size() && ear == pts.size(); ++i)
            if (isEar(pts, i)) ear = i;
        // A self-crossing outline can run out of ears; what is left is dropped.
        if (ear == pts.size()) return pieces;
        size_t n = pts.size();
        // For the L shape (0,0) (2,0) (2,1) (1,1) (1,2) (0,2), corner 0 is refused because (1,1)
        // lies on its cut; corner 1 gives the triangle (0,0) (2,0) (2,1), and (2,0) is then
        // erased.
        pieces.push_back({pts[(ear + n - 1) % n], pts[ear], pts[(ear + 1) % n]});
        pts.erase(pts.begin() + static_cast<std::ptrdiff_t>(ear));
    }
    // A final triangle without area is left out.
    if (cross(pts[0], pts[1], pts[2]) > 0) pieces.push_back(pts);
    return pieces;
}

}  // namespace com::brevant::models::scene
