// The sample's map0 reaches the riding rules that only special cells call
// for: every sloping rail piece, high and low, and the corner ramps of a bowl,
// whose neighbours turn their halves round. Read by the real GROUND and RAIL
// on the map's own tables, point by point.
#include <cmath>
#include <set>
#include <string>

#include "game/movement/RiderFixture.h"

namespace {

class MapRulesTest : public RiderFixture {
protected:
    void SetUp() override {
        RiderFixture::SetUp();
        ASSERT_TRUE(loadMap0());
        makePlayer(16, 16, {"GROUND", "RAIL"});
    }
    void at(int x, int y) {
        player->setLocation(x, y);
        step();
    }
};

// Along each rail's middle line: its top stands its own height above the
// ground beneath all the way, so each piece slopes as the ramp under it.
TEST_F(MapRulesTest, SlopingRailsFollowTheGroundBeneathThem) {
    struct Rail {
        const char* name;
        bool alongX;
        int line, from, to;  // the cell row (or column) it runs on, and the cells it spans
        std::set<int> pieces;
    };
    const Rail rails[] = {
        {"handrail over the high block", true, 41, 57, 69, {0, 1, 2}},
        {"high rail over the box, along y", false, 47, 46, 57, {6, 7, 8}},
        {"high rail over the box, along x", true, 52, 59, 70, {9, 10, 11}},
    };
    for (const Rail& r : rails) {
        SCOPED_TRACE(r.name);
        std::set<int> seen;
        double last = NAN;
        for (int p = r.from * 32; p < (r.to + 1) * 32; ++p) {
            int x = r.alongX ? p : r.line * 32 + 16, y = r.alongX ? r.line * 32 + 16 : p;
            at(x, y);
            seen.insert(static_cast<int>(num("RAIL", "_CurrentTileIDRAIL")));
            double top = num("RAIL", "_HEIGHTCollision");
            ASSERT_EQ(top - num("GROUND", "_GROUND"), num("RAIL", "_RAILHEIGHT")) << "at " << x << ", " << y;
            if (!std::isnan(last)) {
                ASSERT_LE(std::fabs(top - last), 1) << "a step in the rail at " << x << ", " << y;
            }
            last = top;
        }
        EXPECT_EQ(seen, r.pieces);
    }
}

// The bowl's four inside corners, each with the wall ramps beside it that turn its halves round.
TEST_F(MapRulesTest, TheBowlsCornersJoinItsWallsWithoutASeam) {
    struct Corner {
        int c, r, kind;
        double ax, ay;
        const char* sideA;
        const char* sideB;
    };
    const Corner corners[] = {
        {80, 46, 43, 0.2, 0.7, "right", "down"},
        {87, 46, 42, 0.2, 0.3, "down", "left"},
        {80, 53, 45, 0.2, 0.3, "right", "up"},
        {87, 53, 44, 0.2, 0.7, "up", "left"},
    };
    for (const Corner& k : corners) {
        SCOPED_TRACE(k.kind);
        at(static_cast<int>(k.c * 32 + k.ax * 32), static_cast<int>(k.r * 32 + k.ay * 32));
        ASSERT_EQ(num("GROUND", "_CurrentTileSET"), k.kind);
        EXPECT_EQ(text("GROUND", "_TransTYPE"), k.sideA);
        at(static_cast<int>(k.c * 32 + (1 - k.ax) * 32), static_cast<int>(k.r * 32 + (1 - k.ay) * 32));
        EXPECT_EQ(text("GROUND", "_TransTYPE"), k.sideB);
    }
    // The whole bowl and the ground around it, every other pixel: no step anywhere.
    const int x0 = 79 * 32, x1 = 89 * 32, y0 = 45 * 32, y1 = 55 * 32;
    std::vector<double> previousRow;
    for (int y = y0; y < y1; y += 2) {
        std::vector<double> row;
        for (int x = x0; x < x1; x += 2) {
            at(x, y);
            row.push_back(num("GROUND", "_GROUND"));
            if (row.size() > 1) {
                ASSERT_LE(std::fabs(row.back() - row[row.size() - 2]), 1) << "at " << x << ", " << y;
            }
            if (!previousRow.empty()) {
                ASSERT_LE(std::fabs(row.back() - previousRow[row.size() - 1]), 1) << "at " << x << ", " << y;
            }
        }
        previousRow = row;
    }
    at(84 * 32, 50 * 32);
    EXPECT_EQ(num("GROUND", "_GROUND"), -16) << "the bowl's floor lies a level down";
}

}  // namespace
