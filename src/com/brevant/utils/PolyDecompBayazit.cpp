/*
 * Splits a polygon into convex pieces and hands each to a callback. The constructor drops
 * redundant points and fixes the winding, which the turn tests rely on. decompose then finds the
 * first reflex vertex, cuts from it to a point on the facing edge or to another vertex, and
 * recurses into both parts until no reflex vertex is left. One budget is shared by the whole
 * recursion to bound its work. Scripts reach all this through describe, which converts points to
 * and from script values.
 */
#include "com/brevant/utils/PolyDecompBayazit.h"

#include <algorithm>
#include <cmath>

#include "runtime/AnonObject.h"
#include "runtime/Array.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Reflect.h"
#include "runtime/Trace.h"

namespace com::brevant::utils {

using Point = PolyDecompBayazit::Point;

// Near-duplicates go first, as they would give edges too short for the parallel test; winding
// comes last, on the corners that remain. Pieces made by polyFromRange pass through here too.
PolyDecompBayazit::PolyDecompBayazit(Points points_) : points(std::move(points_)) {
    combineClosePoints();
    combineColinearPoints();
    makeCCW();
}

const Point* PolyDecompBayazit::at(int i) const {
    const int n = count();
    if (n == 0) return nullptr;
    // Adding n lets an index lie up to one turn below zero: with 5 points, -1 gives 4 and 7 gives
    // 2. At -6 the remainder is -1, and the answer is null.
    const int k = (i + n) % n;
    if (k < 0 || k >= n) return nullptr;
    return &points[static_cast<std::size_t>(k)];
}

void PolyDecompBayazit::combineClosePoints() {
    Points kept;
    for (int k = 0; k < count(); ++k) {
        // Of two close neighbours the later one is kept. The limit applies to the squared
        // distance.
        if (sqdist(pt(k), pt(k + 1)) > TOLERANCE) kept.push_back(pt(k));
    }
    points = std::move(kept);
}

void PolyDecompBayazit::combineColinearPoints() {
    Points kept;
    Point ignored;
    for (int k = 0; k < count(); ++k) {
        // A corner stays only if the lines of its two edges cross, so a straight run or a full
        // turn back is dropped. Neighbours are read from the old list, which is replaced only
        // after the loop.
        if (getIntersection(pt(k - 1), pt(k), pt(k), pt(k + 1), ignored)) kept.push_back(pt(k));
    }
    points = std::move(kept);
}

void PolyDecompBayazit::makeCCW() {
    if (points.empty()) return;
    // The lowest point, rightmost on a tie, is a convex corner of any simple polygon, so its turn
    // alone tells the winding. For (0,0), (0,1), (1,1), (1,0) that is (1,0).
    int b = 0;
    for (int k = 1; k < count(); ++k) {
        const Point& p = points[static_cast<std::size_t>(k)];
        const Point& best = points[static_cast<std::size_t>(b)];
        if (p.y < best.y || (p.y == best.y && p.x > best.x)) b = k;
    }
    if (!left(pt(b - 1), pt(b), pt(b + 1))) std::reverse(points.begin(), points.end());
}

// Meaningful only after makeCCW: with that winding a right turn bends inward.
bool PolyDecompBayazit::isReflex(int i) const {
    if (points.empty()) return false;
    return right(pt(i - 1), pt(i), pt(i + 1));
}

PolyDecompBayazit::Piece PolyDecompBayazit::polyFromRange(int lower, int upper) const {
    Points range;
    const int n = count();
    if (n == 0) return std::make_shared<PolyDecompBayazit>();
    // Both ends are included, so the two parts of a cut share its end vertices. Otherwise the
    // range runs past the end: 4 to 1 of six points gives 4, 5, 0, 1. Equal ends take the whole
    // ring.
    if (lower < upper) {
        for (int k = lower; k <= upper; ++k) range.push_back(pt(k));
    } else {
        for (int k = lower; k < n; ++k) range.push_back(pt(k));
        for (int k = 0; k <= upper; ++k) range.push_back(pt(k));
    }
    return std::make_shared<PolyDecompBayazit>(std::move(range));
}

void PolyDecompBayazit::decompose(const Callback& callback) {
    // Grows with the size of the polygon, with a minimum for small ones.
    Budget budget{static_cast<long>(SPLITS_PER_POINT) * (count() + 8)};
    decompose(callback, budget);
}

void PolyDecompBayazit::decompose(const Callback& callback, Budget& budget) {
    const int n = count();
    if (n < 3) return;
    // Every call with at least three points costs one, convex pieces included. A cut can return a
    // part as large as its source, which would otherwise recurse without end. The message appears
    // once per run.
    if (--budget.left < 0) {
        if (!budget.traced) rt::traceHere("Dropped part of a polygon that keeps splitting into itself (crossed edges?)");
        budget.traced = true;
        return;
    }
    for (int i = 0; i < n; ++i) {
        if (!isReflex(i)) continue;
        double lowerDist = FAR, upperDist = FAR, closestDist = FAR;
        int lowerIndex = 0, upperIndex = 0, closestIndex = 0;
        Point lowerInt, upperInt, p;
        bool hasLower = false, hasUpper = false;
        // Extends both edges at the reflex vertex i into the polygon and keeps the nearest hit of
        // each. The first test follows the incoming edge beyond i against the edge from j - 1 to
        // j.
        for (int j = 0; j < n; ++j) {
            // A parallel edge has no crossing: it is no candidate.
            if (left(pt(i - 1), pt(i), pt(j)) && rightOn(pt(i - 1), pt(i), pt(j - 1)) &&
                getIntersection(pt(i - 1), pt(i), pt(j), pt(j - 1), p) && right(pt(i + 1), pt(i), p)) {
                double d = sqdist(p, pt(i));
                if (d < lowerDist) {
                    lowerDist = d;
                    lowerInt = p;
                    // The far end of the hit edge, whereas upperIndex below is the near end; the
                    // two are therefore neighbours when both lines hit the same edge.
                    lowerIndex = j;
                    hasLower = true;
                }
            }
            // The outgoing edge, extended backwards from i, against the edge from j to j + 1.
            if (left(pt(i + 1), pt(i), pt(j + 1)) && rightOn(pt(i + 1), pt(i), pt(j)) &&
                getIntersection(pt(i + 1), pt(i), pt(j), pt(j + 1), p) && left(pt(i - 1), pt(i), p)) {
                double d = sqdist(p, pt(i));
                if (d < upperDist) {
                    upperDist = d;
                    upperInt = p;
                    upperIndex = j;
                    hasUpper = true;
                }
            }
        }
        Piece first, second;
        // The middle of the two hits needs both; without one, cut to a vertex.
        if (hasLower && hasUpper && lowerIndex == (upperIndex + 1) % n) {
            // No vertex lies between the hits, so a new point halfway between them ends the cut.
            // It is added after construction, as the last point of both parts, and so is not part
            // of their clean-up.
            Point m((lowerInt.x + upperInt.x) * 0.5, (lowerInt.y + upperInt.y) * 0.5);
            first = polyFromRange(i, upperIndex);
            first->points.push_back(m);
            second = polyFromRange(lowerIndex, i);
            second->points.push_back(m);
        } else {
            // Lets the scan run past the end of the list: with 8 points, 6 to 1 becomes 6 to 9,
            // and the remainder below turns 8 and 9 back into 0 and 1.
            if (lowerIndex > upperIndex) upperIndex += n;
            for (int j = lowerIndex; j <= upperIndex; ++j) {
                // Only vertices between the two extended edges qualify, since a cut to one of them
                // leaves no reflex angle at i on either side.
                if (leftOn(pt(i - 1), pt(i), pt(j)) && rightOn(pt(i + 1), pt(i), pt(j))) {
                    double d = sqdist(pt(i), pt(j));
                    if (d < closestDist) {
                        closestDist = d;
                        closestIndex = j % n;
                    }
                }
            }
            first = polyFromRange(i, closestIndex);
            second = polyFromRange(closestIndex, i);
        }
        // The part with fewer points goes first, and on a tie the second; this sets the order in
        // which the callback sees the pieces.
        if (first->count() < second->count()) {
            first->decompose(callback, budget);
            second->decompose(callback, budget);
        } else {
            second->decompose(callback, budget);
            first->decompose(callback, budget);
        }
        // One reflex vertex is handled per call; the parts look for the rest themselves.
        return;
    }
    // Reached only without a reflex vertex. A polygon that was convex from the start is handed out
    // itself, not as a copy.
    callback(selfRef<PolyDecompBayazit>());
}

void PolyDecompBayazit::decomposeByName(const rt::Function& callback) {
    // Capturing by reference is enough, because every call to the callback happens before
    // decompose returns.
    decompose([&callback](const Piece& piece) { callback.call({rt::Dynamic(piece)}); });
}

// Twice the signed area of the triangle, positive for a counter-clockwise turn with y pointing up:
// (0,0), (1,0), (0,1) gives 1.
double PolyDecompBayazit::area(const Point& a, const Point& b, const Point& c) {
    return (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
}

double PolyDecompBayazit::sqdist(const Point& a, const Point& b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    return dx * dx + dy * dy;
}

bool PolyDecompBayazit::getIntersection(const Point& p1, const Point& p2, const Point& q1, const Point& q2,
                                        Point& out) {
    // Writes each line as a*x + b*y = c and solves the pair by determinants. The lines are
    // endless, so a crossing may lie outside both segments. For (0,0)-(2,0) and (1,-1)-(1,1), det
    // is 4 and the result (1,0).
    const double a1 = p2.y - p1.y, b1 = p1.x - p2.x, c1 = a1 * p1.x + b1 * p1.y;
    const double a2 = q2.y - q1.y, b2 = q1.x - q2.x, c2 = a2 * q1.x + b2 * q1.y;
    const double det = a1 * b2 - a2 * b1;
    // Parallel or nearly parallel lines leave out untouched.
    if (std::abs(det) <= TOLERANCE) return false;
    out = Point((c1 * b2 - c2 * b1) / det, (a1 * c2 - a2 * c1) / det);
    return true;
}

namespace {

rt::Dynamic pointValue(const Point& p) { return rt::Dynamic(rt::AnonObject::make({{"x", p.x}, {"y", p.y}})); }

Point pointFrom(const rt::Dynamic& v) {
    Point p;
    if (auto o = v.anon()) {
        p.x = o->get("x").toNumber();
        p.y = o->get("y").toNumber();
    } else if (v.isObject()) {
        p.x = rt::getField(v.object(), "x").toNumber();
        p.y = rt::getField(v.object(), "y").toNumber();
    }
    return p;
}

PolyDecompBayazit::Points pointsFrom(const rt::Dynamic& list) {
    PolyDecompBayazit::Points out;
    // Anything but an array gives an empty list, and so an empty polygon.
    if (auto a = list.array()) {
        for (const auto& v : *a) out.push_back(pointFrom(v));
    }
    return out;
}

rt::Dynamic pointsValue(const PolyDecompBayazit::Points& points) {
    // A fresh array on each read: a script that edits it must assign it back to change the
    // polygon.
    auto a = rt::Array::make();
    for (const auto& p : points) a->push(pointValue(p));
    return rt::Dynamic(a);
}

// Statics take points as anonymous {x, y} objects; a null point answers null or false.
bool bothPoints(const rt::Args& a, std::size_t n) {
    for (std::size_t k = 0; k < n; ++k) {
        if (k >= a.size() || a[k].isNull()) return false;
    }
    return true;
}

}  // namespace

void PolyDecompBayazit::describe(rt::ClassBuilder<PolyDecompBayazit>& c) {
    using P = PolyDecompBayazit;
    auto three = [](double (*f)(const Point&, const Point&, const Point&)) {
        return [f](const rt::Args& a) -> rt::Dynamic {
            // Checked before the conversion, which would otherwise read past the arguments given.
            if (!bothPoints(a, 3)) return rt::Dynamic();
            return f(pointFrom(a[0]), pointFrom(a[1]), pointFrom(a[2]));
        };
    };
    auto test = [](bool (*f)(const Point&, const Point&, const Point&)) {
        return [f](const rt::Args& a) -> rt::Dynamic {
            return bothPoints(a, 3) && f(pointFrom(a[0]), pointFrom(a[1]), pointFrom(a[2]));
        };
    };
    // Assigning points from a script stores them as given; the constructor's clean-up and winding
    // steps do not run again, but can be called by name.
    c.name("com.brevant.utils.PolyDecompBayazit")
        .factory([](const rt::Args& a) { return std::make_shared<P>(pointsFrom(a.empty() ? rt::Dynamic() : a[0])); })
        .property(
            "points", [](P& p) { return pointsValue(p.points); },
            [](P& p, const rt::Dynamic& v) { p.points = pointsFrom(v); })
        .method("combineColinearPoints", &P::combineColinearPoints)
        .method("combineClosePoints", &P::combineClosePoints)
        .rawMethod("at",
                   [](P& p, const rt::Args& a) {
                       const Point* q = p.at(a.empty() ? 0 : a[0].toInt());
                       return q ? pointValue(*q) : rt::Dynamic();
                   })
        .method("isReflex", &P::isReflex)
        .method("polyFromRange", &P::polyFromRange)
        .method("decompose", &P::decomposeByName)
        .method("makeCCW", &P::makeCCW)
        .rawStaticMethod("area", three(&P::area))
        .rawStaticMethod("left", test(&P::left))
        .rawStaticMethod("leftOn", test(&P::leftOn))
        .rawStaticMethod("right", test(&P::right))
        .rawStaticMethod("rightOn", test(&P::rightOn))
        .rawStaticMethod("sqdist",
                         [](const rt::Args& a) -> rt::Dynamic {
                             if (!bothPoints(a, 2)) return rt::Dynamic();
                             return P::sqdist(pointFrom(a[0]), pointFrom(a[1]));
                         })
        .rawStaticMethod("getIntersection", [](const rt::Args& a) -> rt::Dynamic {
            Point out;
            if (!bothPoints(a, 4)) return rt::Dynamic();
            if (!P::getIntersection(pointFrom(a[0]), pointFrom(a[1]), pointFrom(a[2]), pointFrom(a[3]), out))
                return rt::Dynamic();
            return pointValue(out);
        });
}

}  // namespace com::brevant::utils
