#pragma once

#include <functional>
#include <vector>

#include "platform/geom/Point.h"
#include "runtime/Function.h"
#include "runtime/Object.h"

namespace com::brevant::utils {

// Splits a simple polygon into convex pieces: cut at the first reflex vertex
// towards a vertex it can reach (or the middle of the edge it hits) and
// recurse on both halves. The constructor drops repeated and straight-through
// points and turns the outline counter-clockwise.
class PolyDecompBayazit : public rt::Object {
public:
    using Point = platform::geom::Point;
    using Points = std::vector<Point>;
    using Piece = rt::Ref<PolyDecompBayazit>;
    using Callback = std::function<void(const Piece&)>;

    static void describe(rt::ClassBuilder<PolyDecompBayazit>& c);

    // Smallest positive normal double: the tolerance of the clean-up and of parallel lines.
    static constexpr double TOLERANCE = 2.2250738585072014e-308;
    static constexpr double FAR = 1.7976931348623157e308;
    // A cut can yield a crossed piece that splits into copies of itself for
    // ever. A simple outline of n points needs fewer than 2n cuts; past
    // SPLITS_PER_POINT * n the rest is dropped with a trace.
    static constexpr int SPLITS_PER_POINT = 8;

    explicit PolyDecompBayazit(Points points = {});

    Points points;

    virtual void combineColinearPoints();
    virtual void combineClosePoints();
    // Null when i lies below -n, or when there are no points.
    virtual const Point* at(int i) const;
    virtual bool isReflex(int i) const;
    virtual Piece polyFromRange(int lower, int upper) const;
    void decompose(const Callback& callback);
    void decomposeByName(const rt::Function& callback);
    virtual void makeCCW();

    static double area(const Point& a, const Point& b, const Point& c);
    static bool left(const Point& a, const Point& b, const Point& c) { return area(a, b, c) > 0; }
    static bool leftOn(const Point& a, const Point& b, const Point& c) { return area(a, b, c) >= 0; }
    static bool right(const Point& a, const Point& b, const Point& c) { return area(a, b, c) < 0; }
    static bool rightOn(const Point& a, const Point& b, const Point& c) { return area(a, b, c) <= 0; }
    static double sqdist(const Point& a, const Point& b);
    // The crossing of the lines through p1, p2 and q1, q2; false when they are parallel.
    static bool getIntersection(const Point& p1, const Point& p2, const Point& q1, const Point& q2, Point& out);

    std::string toString() const override { return "PolyDecompBayazit"; }

private:
    int count() const { return static_cast<int>(points.size()); }
    const Point& pt(int i) const { return *at(i); }
    struct Budget {
        long left;
        bool traced = false;
    };
    void decompose(const Callback& callback, Budget& budget);
};

}  // namespace com::brevant::utils
