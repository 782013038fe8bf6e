// The stance arrow, the grind exit sign and the free-roam tile indicator.
#include "game/hud/HudFixture.h"
#include "scripts/GameAttributes.h"
#include "scripts/GameMessages.h"

#include <tuple>

namespace gameattr = scripts::gameattr;
namespace msg = scripts::msg;

namespace {

// Adds no state or helper of its own. Each test sets the player's attributes, runs a step with
// frame() and reads back what the sheets of types 73, 75 and 101 show. Types 71 and 105 only serve
// as a comparison for drawing order and for hiding.
class StanceGrindTileTest : public HudFixture {};

// A goofy skater's arrow is mirrored: it shows the frames whose letters are
// drawn mirrored (from 4 on), so that the letters read the right way.
TEST_F(StanceGrindTileTest, StanceArrowFrames) {
    held();
    struct Case {
        bool switchStance, nollie;
        int frame;
    } cases[] = {{false, false, 0}, {false, true, 1}, {true, false, 2}, {true, true, 3}};
    for (bool goofy : {false, true}) {
        // The stance has to be set before the arrow is made, because mirroring is settled as the
        // scene starts. That is why each stance gets a new sheet.
        setGame(gameattr::GOOFY, goofy);
        hud(73, 60, 490);
        for (const Case& c : cases) {
            set("TURN", "_SWITCHSTANCE", c.switchStance);
            set("TURN", "_NOLLIE", c.nollie);
            set("TURN", "_DIRECTION", 77);
            frame();
            // The parts add up: 2 for switch stance, 1 for nollie, 4 for goofy. A goofy skater in
            // switch and nollie gets 2 + 1 + 4 = 7.
            EXPECT_EQ(frameOf(73), c.frame + (goofy ? 4 : 0)) << c.switchStance << c.nollie << goofy;
            // NUM_MOD carries the switch part alone; nollie and goofy do not enter it.
            EXPECT_EQ(sheet(73, "NUM_MOD").toNumber(), c.switchStance ? 2 : 0);
            EXPECT_EQ(huds[73]->realAngle, 0) << "it turns only when the data asks";
        }
    }
}

// Turned on by the data, the arrow points 135 degrees past the skater's direction.
TEST_F(StanceGrindTileTest, StanceArrowTurnsWhenAsked) {
    held();
    auto a = hud(73, 60, 490);
    a->setValue("ActorEvents_73", "_IconRotationON", 1);
    // The sum is not wrapped into one turn: 225 + 135 stays 360 rather than becoming 0.
    for (auto [direction, angle] : {std::pair{0.0, 135.0}, std::pair{225.0, 360.0}, std::pair{-45.0, 90.0}}) {
        set("TURN", "_DIRECTION", direction);
        frame();
        EXPECT_NEAR(a->realAngle, angle, 1e-9) << direction;
    }
    set("INPUT", "_GHOST", true);
    set("TURN", "_DIRECTION", 10);
    frame();
    // Direction 10 would give 145, so 90 is the angle left from the last visible step, -45 + 135.
    EXPECT_NEAR(a->realAngle, 90, 1e-9) << "kept while hidden";
}

// Made before the trick icons, the arrow is lifted over them 100 ms later.
TEST_F(StanceGrindTileTest, StanceArrowRisesOverTheLaterIcons) {
    held();
    auto arrow = hud(73, 60, 490);
    auto icon = hud(71, 60, 490);
    auto& display = *engine->hudLayer;
    EXPECT_LT(display.getChildIndex(arrow->view), display.getChildIndex(icon->view));
    // Steps are 10 ms long, so nine of them end at 90 ms and the tenth reaches the delay.
    frames(9);
    EXPECT_LT(display.getChildIndex(arrow->view), display.getChildIndex(icon->view));
    frame();
    EXPECT_GT(display.getChildIndex(arrow->view), display.getChildIndex(icon->view));
}

TEST_F(StanceGrindTileTest, GrindSignShowsTheExitDuringAGrindOnly) {
    held();
    hud(75, 70, 470);
    set("PHYSIC", "_grindOUTtext", "right");
    frame();
    EXPECT_FALSE(shown(75)) << "no grind";
    set("GRIND", "_isGrinding", true);
    // The exit text is itself the animation name, and "none" is an exit like the others: the sign
    // stays visible through the whole grind.
    for (const char* exit : {"right", "left", "none"}) {
        set("PHYSIC", "_grindOUTtext", exit);
        frame();
        EXPECT_TRUE(shown(75));
        EXPECT_EQ(animationOf(75), exit);
    }
    set("PHYSIC", "_grindOUTtext", "backwards");
    frame();
    EXPECT_TRUE(shown(75));
    EXPECT_EQ(animationOf(75), "none") << "a name without an animation changes nothing";
    set("GRIND", "_txtPossibleSIDE", "fs");
    set("GRIND", "_BUMPERState", 3);
    set("INPUT", "_GHOST", true);
    frame();
    EXPECT_FALSE(shown(75)) << "not in free roam";
    // Hiding does not stop the copying, so values set in the same step as free roam still arrive.
    EXPECT_EQ(sheet(75, "txt_Grind").toText(), "fs");
    EXPECT_EQ(sheet(75, "Trigger_State").toNumber(), 3);
}

// Frames: base 6 for the keyboard, 0 for a gamepad; +0 flat, +2 flat of tile
// set 28, +4 ramp or rail; +1 in switch stance.
TEST_F(StanceGrindTileTest, FreeRoamTileFrames) {
    held();
    hud(101, 70, 450);
    frame();
    EXPECT_FALSE(shown(101)) << "riding";
    set("INPUT", "_GHOST", true);
    struct Case {
        bool keyboard;
        const char* trans;
        double tileSet, rail;
        bool switchStance;
        // Ramp or rail outranks the tile set: "up" on set 28 in switch stance is 6 + 4 + 1 = 11,
        // without the 2. A rail of -1 means none, while 0 is a real rail. Any ramp text other than
        // "none", even an empty one, counts as a ramp.
        int frame;
    } cases[] = {
        {true, "none", 27, -1, false, 6},  {true, "none", 28, -1, false, 8},  {true, "none", 28, -1, true, 9},
        {true, "left", 27, -1, false, 10}, {true, "up", 28, -1, true, 11},    {true, "none", 27, 4, false, 10},
        {false, "none", 27, -1, false, 0}, {false, "none", 28, -1, true, 3},  {false, "down", 27, -1, false, 4},
        {false, "none", 27, 0, true, 5},   {false, "", 27, -1, false, 4},
    };
    for (const Case& c : cases) {
        // Unlike the stance for the arrow, this setting is changed after the sheet was made and
        // still takes effect in the next step.
        setGame(gameattr::KEYBOARD, c.keyboard);
        set("GROUND", "_TransTYPE", c.trans);
        set("GROUND", "_CurrentTileSET", c.tileSet);
        set("RAIL", "_CurrentTileIDRAIL", c.rail);
        set("TURN", "_SWITCHSTANCE", c.switchStance);
        frame();
        EXPECT_TRUE(shown(101));
        EXPECT_EQ(frameOf(101), c.frame) << c.keyboard << " " << c.trans << " " << c.tileSet << " " << c.rail;
    }
}

// Free roam entered for real over grass (tile set 28) and over a rail.
TEST_F(StanceGrindTileTest, FreeRoamOverTheMap) {
    for (int i : {1, 3, 40}) settings->set(i, 0);
    // The expected frames rest on the keyboard base of 6: 6 + 2 over grass, 6 + 4 over the rail, 6
    // over plain ground.
    for (auto [kind, rail, expected] : {std::tuple{28, -1, 8}, std::tuple{27, 3, 10}, std::tuple{27, -1, 6}}) {
        // The cell must lie under the player: 900 / 32 is 28.1 and 500 / 32 is 15.6, hence column
        // 28 and row 15.
        cell(28, 15, kind, 0, rail);
        ride(900, 500);
        // Sheets of the previous round are dropped from both the lookup and the update order, so
        // only the new ones are stepped.
        huds.clear();
        order.clear();
        hud(101, 70, 450);
        hud(105, 70, 656);
        frames(2);
        EXPECT_FALSE(shown(101));
        EXPECT_TRUE(shown(105));
        // Here the player's own behaviour switches free roam on in answer to the message; the
        // check after it makes sure the flag really changed before the sheets are judged.
        say("INPUT", msg::GHOST);
        ASSERT_TRUE(flag("INPUT", "_GHOST"));
        frames(2);
        EXPECT_TRUE(shown(101));
        EXPECT_EQ(frameOf(101), expected) << kind << " " << rail;
        EXPECT_FALSE(shown(105));
    }
}

}  // namespace
