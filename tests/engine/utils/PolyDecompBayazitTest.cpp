/*
 * Cuts polygon outlines into convex pieces and checks the result, from exact vertex lists for
 * known shapes to general promises for awkward ones. An outline goes into a PolyDecompBayazit,
 * decompose hands pieces to a callback, and piecesOf gathers their points in the order they
 * arrive. Comparison is by text, so piece order, starting vertex and winding all count as part of
 * the expected result. The last two tests leave decomposition results aside at first, to check
 * indexing, line intersection and ranges, and then reach the same class through the runtime's name
 * lookup.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <typeindex>
#include <vector>

#include "com/brevant/graphics/GraphicsClasses.h"
#include "com/brevant/utils/PolyDecompBayazit.h"
#include "runtime/AnonObject.h"
#include "runtime/Array.h"
#include "runtime/Function.h"
#include "runtime/Reflect.h"

using com::brevant::utils::PolyDecompBayazit;
using Points = PolyDecompBayazit::Points;
using platform::geom::Point;

namespace {

std::vector<Points> piecesOf(const Points& outline) {
    std::vector<Points> out;
    auto d = std::make_shared<PolyDecompBayazit>(outline);
    d->decompose([&out](const PolyDecompBayazit::Piece& p) { out.push_back(p->points); });
    return out;
}

// Turns points into one string so that a failed comparison shows both outlines whole. Equal text
// needs the same points in the same order: a square listed from another corner does not match.
std::string text(const Points& ps) {
    std::ostringstream s;
    for (const auto& p : ps) s << '(' << p.x << ',' << p.y << ')';
    return s.str();
}

// Takes its own copy, so the shared outline stays unchanged. The shift must not exceed the number
// of points; a shift of 2 makes NOTCHED start at (4,4).
Points rotated(Points ps, std::size_t by) {
    std::rotate(ps.begin(), ps.begin() + static_cast<long>(by), ps.end());
    return ps;
}

// Counter-clockwise, with one reflex corner at (2,1). The two notch sides, extended through that
// corner, meet the base at x = 1.667 and x = 2.333; their middle is (2,0), the new point both
// expected pieces share.
const Points NOTCHED{{0, 0}, {4, 0}, {4, 4}, {3, 4}, {2, 1}, {1, 4}, {0, 4}};

// An empty list of pieces is the expected answer for outlines that enclose no area, so those rows
// check that the callback is not called.
TEST(PolyDecompBayazit, PiecesOfKnownOutlines) {
    struct Case {
        const char* name;
        Points outline;
        std::vector<Points> pieces;
    } cases[] = {
        {"convex quadrilateral", {{0, 0}, {3, 0}, {3, 2}, {0, 2}}, {{{0, 0}, {3, 0}, {3, 2}, {0, 2}}}},
        {"same, opposite order, is reversed", {{0, 2}, {3, 2}, {3, 0}, {0, 0}}, {{{0, 0}, {3, 0}, {3, 2}, {0, 2}}}},
        {"point in the middle of a side", {{0, 0}, {1, 0}, {2, 0}, {2, 2}, {0, 2}}, {{{0, 0}, {2, 0}, {2, 2}, {0, 2}}}},
        {"repeated points and closing copy", {{0, 0}, {2, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 0}},
         {{{0, 0}, {2, 0}, {2, 2}, {0, 2}}}},
        {"L shape: equal halves, second first",
         {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}},
         {{{0, 0}, {2, 0}, {2, 1}, {1, 1}}, {{1, 1}, {1, 2}, {0, 2}, {0, 0}}}},
        {"notched square cut to the middle of the hits",
         NOTCHED,
         {{{4, 0}, {4, 4}, {3, 4}, {2, 1}, {2, 0}}, {{2, 1}, {1, 4}, {0, 4}, {0, 0}, {2, 0}}}},
        {"all points on one line", {{0, 0}, {1, 1}, {2, 2}}, {}},
        {"two distinct points", {{0, 0}, {5, 0}, {5, 0}}, {}},
        {"nothing", {}, {}},
    };
    for (const Case& c : cases) {
        auto got = piecesOf(c.outline);
        // The count must match before the loop below indexes both lists; a mismatch ends the whole
        // test, not just this row.
        ASSERT_EQ(got.size(), c.pieces.size()) << c.name;
        for (std::size_t k = 0; k < got.size(); ++k) EXPECT_EQ(text(got[k]), text(c.pieces[k])) << c.name << " piece " << k;
    }
}

// The choice of first vertex must not leak into the result: pieces, their order and their starting
// points all have to stay as they are for the unrotated outline.
TEST(PolyDecompBayazit, NotchedSquareGivesTheSamePiecesFromAnyStart) {
    auto expected = piecesOf(NOTCHED);
    for (std::size_t r = 1; r < NOTCHED.size(); ++r) {
        auto got = piecesOf(rotated(NOTCHED, r));
        ASSERT_EQ(got.size(), 2u) << r;
        for (std::size_t k = 0; k < 2; ++k) EXPECT_EQ(text(got[k]), text(expected[k])) << "rotation " << r;
    }
}

TEST(PolyDecompBayazit, ConcaveAndSelfTouchingOutlinesEndInConvexPiecesOfThreeOrMore) {
    struct Case {
        const char* name;
        Points outline;
        // A lower bound, not an exact count. With 0 the row asks just that decomposition ends and
        // that whatever pieces come out pass the checks below.
        std::size_t minPieces;
    } cases[] = {
        // A comb with three teeth has four reflex corners.
        {"comb", {{0, 0}, {7, 0}, {7, 3}, {6, 3}, {6, 1}, {5, 1}, {5, 3}, {4, 3}, {4, 1}, {3, 1}, {3, 3}, {0, 3}}, 4},
        // Two squares meeting at one corner, walked as one outline: the cuts
        // repeat themselves, so it must end, not recurse for ever.
        {"touching at a corner", {{0, 0}, {2, 0}, {2, 2}, {4, 2}, {4, 4}, {2, 4}, {2, 2}, {0, 2}}, 0},
        // A side that touches the opposite vertex of a notch.
        {"notch touching the base", {{0, 0}, {4, 0}, {4, 4}, {3, 4}, {2, 0}, {1, 4}, {0, 4}}, 2},
        // Crossed edges: not meaningful, but it must end.
        {"bow tie", {{0, 0}, {4, 4}, {4, 0}, {0, 4}}, 0},
        {"star", {{0, -10}, {2, -3}, {10, -3}, {4, 1}, {6, 9}, {0, 4}, {-6, 9}, {-4, 1}, {-10, -3}, {-2, -3}}, 4},
    };
    for (const Case& c : cases) {
        auto got = piecesOf(c.outline);
        EXPECT_GE(got.size(), c.minPieces) << c.name;
        for (const auto& piece : got) {
            ASSERT_GE(piece.size(), 3u) << c.name;
            // The piece goes through the constructor again to get an object that can answer
            // isReflex. Its clean-up may drop points, so the loop below counts d->points and not
            // the piece.
            auto d = std::make_shared<PolyDecompBayazit>(piece);
            // Skipped after the size check, so even crossed edges must give pieces of three or
            // more points; convexity is not asked of them.
            if (std::string(c.name) == "bow tie") continue;
            for (int i = 0; i < static_cast<int>(d->points.size()); ++i)
                EXPECT_FALSE(d->isReflex(i)) << c.name << " " << text(piece);
        }
    }
}

TEST(PolyDecompBayazit, IndexWrapIntersectionsAndRanges) {
    auto d = std::make_shared<PolyDecompBayazit>(Points{{0, 0}, {4, 0}, {5, 2}, {3, 5}, {-1, 3}});
    // The outline is convex, so no point is lost in clean-up. The indices below depend on there
    // being exactly five: -1 wraps to 4 and 5 wraps to 0, while -6 lies more than one round below
    // zero and gives null.
    ASSERT_EQ(d->points.size(), 5u);
    EXPECT_EQ(*d->at(-1), d->points[4]);
    EXPECT_EQ(*d->at(5), d->points[0]);
    EXPECT_EQ(d->at(-6), nullptr);

    Point out;
    // Both lines run in direction (1,1), so they are parallel and there is no point to report. The
    // next pair are the diagonals of a 2 by 2 square, which cross at its centre.
    EXPECT_FALSE(PolyDecompBayazit::getIntersection({0, 0}, {1, 1}, {0, 1}, {1, 2}, out));
    ASSERT_TRUE(PolyDecompBayazit::getIntersection({0, 0}, {2, 2}, {0, 2}, {2, 0}, out));
    EXPECT_DOUBLE_EQ(out.x, 1);
    EXPECT_DOUBLE_EQ(out.y, 1);

    // Six points of a convex hexagon survive the clean-up, so the range shows as is.
    auto hex = std::make_shared<PolyDecompBayazit>(Points{{2, 0}, {4, 1}, {4, 3}, {2, 4}, {0, 3}, {0, 1}});
    // Both ends are included and the walk wraps past the last index: 3, 4, 5, 0, 1.
    auto range = hex->polyFromRange(3, 1);
    EXPECT_EQ(text(range->points), text({{2, 4}, {0, 3}, {0, 1}, {2, 0}, {4, 1}}));
}

TEST(PolyDecompBayazit, ReachableByName) {
    com::brevant::graphics::registerGraphicsClasses();
    auto list = rt::Array::make();
    for (auto [x, y] : std::vector<std::pair<int, int>>{{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}})
        list->push(rt::AnonObject::make({{"x", x}, {"y", y}}));
    auto d = rt::createInstance("com.brevant.utils.PolyDecompBayazit", {list});
    ASSERT_TRUE(d);
    EXPECT_EQ(d->toString(), "PolyDecompBayazit");
    int pieces = 0;
    // Counts a call only if it brings exactly one argument that really is a PolyDecompBayazit, so
    // a piece passed in another form would leave the count short of 2.
    rt::Function count([&pieces](const rt::Args& a) {
        if (a.size() == 1 && a[0].objectAs<PolyDecompBayazit>()) ++pieces;
        return rt::Dynamic();
    });
    rt::callMethod(d, "decompose", {count});
    EXPECT_EQ(pieces, 2);
    // Read after decompose: cutting must leave the original's six points in place.
    EXPECT_EQ(rt::getField(d, "points").array()->length(), 6);
    const rt::Class& cls = *rt::findClassForType(typeid(PolyDecompBayazit));
    // Called by name, the function takes four points and returns its answer, with null for
    // parallel lines, where the C++ form returns false and fills an output argument.
    EXPECT_TRUE(rt::callStatic(cls, "getIntersection",
                               {rt::AnonObject::make({{"x", 0}, {"y", 0}}), rt::AnonObject::make({{"x", 1}, {"y", 0}}),
                                rt::AnonObject::make({{"x", 0}, {"y", 1}}), rt::AnonObject::make({{"x", 1}, {"y", 1}})})
                    .isNull());
}

}  // namespace
