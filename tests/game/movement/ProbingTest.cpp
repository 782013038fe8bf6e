/*
 * Puts a player on chosen map cells, runs one step and compares what the GROUND, TRANS and RAIL
 * behaviours stored with a table of expected values. Heights count upwards but levels count
 * downwards, so flat ground at level n lies at -16n. Tests that vary the position build a new
 * player through probeAt; those that vary the heading keep one player and disable behaviours that
 * could disturb the values set by hand. Map edits outlast a player, so cases rewrite the cells
 * they depend on.
 */
#include <string>
#include <vector>

#include "game/movement/RiderFixture.h"

namespace {

// Ground, ramp and rail probing of the map under the player.
class ProbingTest : public RiderFixture {
protected:
    // One step with the player at (x, y): the probing behaviours run before the movement core.
    void probeAt(double x, double y) {
        makePlayer(x, y);
        // Needed after each makePlayer, since the new player starts with PHYSIC enabled again.
        player->disableBehavior("PHYSIC");
        step();
    }
};

TEST_F(ProbingTest, GroundHeightByCellKind) {
    // A ramp falls 16 pixels across its cell towards the side it is named for. Kind 41 at level 2
    // starts at -32, and y 344 is 24/32 of the way down, giving -32 - 12 = -44. Kinds 54 and 56
    // are split instead: up to and including x 336 the ground is one level higher than from 337
    // on.
    struct Case {
        int kind, level;
        double x, y;
        double ground;
        const char* trans;
        const char* state;
    };
    // Cell (10, 10) spans x and y 320 to 351.
    const std::vector<Case> cases = {
        {28, 2, 336, 336, -32, "none", "flat"},   {27, -1, 336, 336, 16, "none", "flat"},
        {38, 1, 320, 336, -32, "left", "trans"},  {38, 1, 336, 336, -24, "left", "trans"},
        {39, 0, 344, 336, -12, "right", "trans"}, {40, 0, 336, 328, -12, "up", "trans"},
        {41, 2, 336, 344, -44, "down", "trans"},  {54, 1, 336, 336, 0, "none", "flat"},
        {54, 1, 337, 336, -16, "none", "flat"},   {57, 0, 336, 340, 0, "none", "flat"},
        {56, 0, 336, 336, 16, "none", "flat"},    {56, 0, 337, 336, 0, "none", "flat"},
        {33, 0, 336, 336, 0, "none", "trans"},
    };
    for (const Case& c : cases) {
        cell(10, 10, c.kind, c.level);
        probeAt(c.x, c.y);
        std::string label = std::to_string(c.kind) + " at " + std::to_string(c.x) + "," + std::to_string(c.y);
        EXPECT_EQ(num("GROUND", "_GROUND"), c.ground) << label;
        EXPECT_EQ(text("GROUND", "_TransTYPE"), c.trans) << label;
        EXPECT_EQ(text("GROUND", "_GroundState"), c.state) << label;
    }
    // The position inside the cell is a fraction of its 32 pixels: 100 / 32 = 3.125 leaves 0.125,
    // and 200 / 32 = 6.25 leaves 0.25.
    probeAt(100, 200);
    EXPECT_EQ(num("GROUND", "_PlayerInTilePOSX"), 0.125);
    EXPECT_EQ(num("GROUND", "_PlayerInTilePOSY"), 0.25);
}

// A corner joins two ramps along a diagonal; neighbours of the concave kind swap the halves.
TEST_F(ProbingTest, CornerRampsPickTheirHalf) {
    struct Case {
        int kind;
        bool swap;
        double x, y;
        const char* trans;
    };
    const std::vector<Case> cases = {
        {42, false, 324, 324, "left"}, {42, false, 348, 348, "down"}, {42, true, 324, 324, "down"},
        {42, true, 348, 348, "left"},  {43, false, 324, 348, "down"}, {43, true, 324, 348, "right"},
        {44, false, 348, 324, "up"},   {45, false, 324, 324, "up"},   {45, true, 348, 348, "up"},
    };
    for (const Case& c : cases) {
        // Flattens the whole neighbourhood first, or ramps placed by an earlier swap case would
        // still decide the halves.
        for (int col = 9; col <= 11; ++col)
            for (int row = 9; row <= 11; ++row) cell(col, row, 27, 0);
        cell(10, 10, c.kind, 0);
        if (c.swap) {
            if (c.kind == 42) cell(9, 10, 41, 0), cell(10, 11, 38, 0);
            if (c.kind == 43) cell(11, 10, 41, 0), cell(10, 11, 39, 0);
            if (c.kind == 45) cell(11, 10, 40, 0), cell(10, 9, 39, 0);
        }
        probeAt(c.x, c.y);
        EXPECT_EQ(text("GROUND", "_TransTYPE"), c.trans) << c.kind << " swap " << c.swap << " " << c.x << "," << c.y;
    }
}

TEST_F(ProbingTest, RampRatioByHeading) {
    // The ratio is 1 straight down the ramp, 0 across it and -1 straight up, linear in the angle
    // between. For "left", downhill is 180, so heading 135 is 45 degrees off and gives 1 - 45/90 =
    // 0.5, while 300 is 120 off and gives -1/3.
    struct Case {
        const char* ramp;
        double direction, ratio;
    };
    const std::vector<Case> cases = {
        {"left", 180, 1},   {"left", 90, 0},   {"left", 0, -1},   {"left", 360, -1}, {"left", 135, 0.5},
        {"left", 300, -1.0 / 3}, {"right", 0, 1}, {"right", 180, -1}, {"up", 270, 1}, {"up", 90, -1},
        {"up", 0, 0},       {"down", 90, 1},   {"down", 270, -1}, {"down", -90, -1},
    };
    makePlayer(900, 500);
    player->disableBehavior("TURN");
    // The cell underneath is flat, so a running GROUND would replace the ramp type and state set
    // by hand.
    player->disableBehavior("GROUND");
    set("GROUND", "_GroundState", "trans");
    for (const Case& c : cases) {
        set("GROUND", "_TransTYPE", c.ramp);
        set("TURN", "_DIRECTION", c.direction);
        step();
        EXPECT_NEAR(num("TRANS", "_DirectionRATIO"), c.ratio, 1e-12) << c.ramp << " " << c.direction;
    }
    EXPECT_EQ(num("TURN", "_DIRECTION"), -90);  // only the copy is moved into range
    // Off ramps the last ratio stays.
    set("GROUND", "_GroundState", "flat");
    set("TURN", "_DIRECTION", 0);
    step();
    EXPECT_EQ(num("TRANS", "_DirectionRATIO"), -1);
    EXPECT_FALSE(flag("TRANS", "_inTRANS"));
}

TEST_F(ProbingTest, RailHeightsAndCollisionBand) {
    // The top is the rail's height above the cell's ground: rail 3 at level 1 gives 32 - 16 = 16.
    // Outside the band the collision height drops to the ground itself, here -16.
    struct Case {
        int rail, level;
        double x, y;
        double height, top, angle, collision;
    };
    // Cell (10, 10): the band is 334.4 < x < 337.6 for rails along y, the same in y for rails along x.
    const std::vector<Case> cases = {
        {3, 1, 336, 330, 32, 16, 1, 16},  {3, 1, 330, 330, 32, 16, 1, -16}, {9, 0, 330, 336, 48, 48, 0, 48},
        {1, 0, 336, 336, 32, 24, 0, 24},  {6, 0, 336, 336, 48, 48, 1, 48},  {0, 0, 330, 334, 32, 32, 0, 0},
    };
    for (const Case& c : cases) {
        cell(10, 10, 27, c.level, c.rail);
        probeAt(c.x, c.y);
        std::string label = std::to_string(c.rail) + " at " + std::to_string(c.x) + "," + std::to_string(c.y);
        EXPECT_EQ(num("RAIL", "_RAILHEIGHT"), c.height) << label;
        EXPECT_EQ(num("RAIL", "_COLLISION"), c.top) << label;
        EXPECT_EQ(num("RAIL", "_RAILANGLE"), c.angle) << label;
        EXPECT_EQ(num("RAIL", "_HEIGHTCollision"), c.collision) << label;
    }
}

TEST_F(ProbingTest, RailSideFollowsTheHeading) {
    // Headings are taken within one turn, so -200 counts as 160 and gives "down". The limits
    // belong to the later side: 90 is already "back", while 180 is still "down".
    struct Case {
        int rail;
        double direction;
        const char* side;
    };
    const std::vector<Case> cases = {{3, 45, "front"},  {3, 200, "back"}, {3, -100, "back"}, {3, 90, "back"},
                                     {0, 100, "down"},  {0, 300, "up"},   {0, -30, "up"},    {0, -200, "down"},
                                     {0, 180, "down"}};
    cell(10, 10, 27, 0, 0);
    makePlayer(330, 330);
    player->disableBehavior("TURN");
    player->disableBehavior("PHYSIC");
    for (const Case& c : cases) {
        cell(10, 10, 27, 0, c.rail);
        set("TURN", "_DIRECTION", c.direction);
        step();
        EXPECT_EQ(text("RAIL", "_RAILSIDE"), c.side) << c.rail << " " << c.direction;
    }
    // Leaving the rails: angle -1 and side "none"; the bail flag clears.
    cell(10, 10, 27, 0, -1);
    set("RAIL", "_BAIL", true);
    step();
    EXPECT_EQ(num("RAIL", "_RAILANGLE"), -1);
    EXPECT_EQ(text("RAIL", "_RAILSIDE"), "none");
    EXPECT_FALSE(flag("RAIL", "_BAIL"));
}

}  // namespace
