/*
 * Drives a player through entering, leaving and respawning from free roam, and through a bail
 * timed by the "BAIL" behaviour. Tests write behaviour attributes directly, send a message or key
 * changes, then read the attributes back. Messages take effect at once, so their results are
 * checked before any step runs; key input and timed changes need steps. SetUp leaves the speed at
 * 10, which lets a test tell whether entering free roam has reset it.
 */
#include <string>
#include <vector>

#include "game/movement/RiderFixture.h"
#include "scripts/GameMessages.h"

namespace msg = scripts::msg;

namespace {

// Free roam and the spawn point on a full player over the map.
class FreeRoamTest : public RiderFixture {
protected:
    void SetUp() override {
        RiderFixture::SetUp();
        for (int i : {1, 3, 40}) settings->set(i, 0);
        makePlayer(900, 500);
        set("SPEED", "_SPEED", 10);
    }
    bool ghost() { return flag("INPUT", "_GHOST"); }
};

TEST_F(FreeRoamTest, EnteringClearsTheRideAndTakesTheHeading) {
    set("TURN", "_DIRECTION", -90);
    set("TURN", "_NOLLIE", true);
    set("PHYSIC", "_HEIGHT", 20);
    set("PHYSIC", "_jump", true);
    say("INPUT", msg::GHOST);
    ASSERT_TRUE(ghost());
    // The heading is brought into the range 0 to 360: -90 + 360 = 270. "_DIRECTION" itself takes
    // the new value only in the next step.
    EXPECT_EQ(num("INPUT", "_GhostDirection"), 270);
    EXPECT_FALSE(flag("TURN", "_NOLLIE"));
    EXPECT_EQ(num("SPEED", "_SPEED"), 0);
    EXPECT_EQ(num("INPUT", "_BUMPERState"), 1);
    EXPECT_FALSE(flag("PHYSIC", "_jump"));
    EXPECT_EQ(num("PHYSIC", "_HEIGHT"), num("PHYSIC", "_GROUND"));
    step();
    EXPECT_EQ(num("TURN", "_DIRECTION"), 270);  // the heading follows free roam
}

TEST_F(FreeRoamTest, NoEntryDuringABail) {
    set("PHYSIC", "_isBAILING", true);
    say("INPUT", msg::GHOST);
    EXPECT_FALSE(ghost());
    // Entering would have set the speed to 0, so the 10 from SetUp shows that nothing of the entry
    // ran.
    EXPECT_EQ(num("SPEED", "_SPEED"), 10);
}

// Free roam ends on "Space" only where the ground allows it.
TEST_F(FreeRoamTest, LeavingIsRefusedOnRampsRailsAndGrass) {
    struct Case {
        int kind, rail;
        bool leaves;
    };
    for (Case c : {Case{38, -1, false}, Case{27, 3, false}, Case{28, -1, false}, Case{27, -1, true}}) {
        // Cells are 32 pixels wide, so (900, 500) lies in column 28 (from 896) and row 15 (from
        // 480).
        cell(28, 15, c.kind, 0, c.rail);
        // A refused case ends still in free roam, so each case needs a new player.
        makePlayer(900, 500);
        step();
        say("INPUT", msg::GHOST);
        ASSERT_TRUE(ghost());
        tap("Space");
        EXPECT_EQ(ghost(), !c.leaves) << c.kind << " " << c.rail;
    }
}

TEST_F(FreeRoamTest, KeyGEntersOnlyWhenPressedOnTheGroundAndNotPaused) {
    engine->keyPollOccurred = true;
    engine->paused = true;
    step({"+Key G"});
    // Released while still paused, so that the next "+Key G" is a new press.
    step({"-Key G"});
    EXPECT_FALSE(ghost());
    engine->paused = false;
    step({"+Key G"});
    EXPECT_TRUE(ghost());
}

TEST_F(FreeRoamTest, StoreWinsOverRespawnOnFlatGroundAndIsRefusedOnARamp) {
    steps(11);  // the first spawn point: where the player was created
    say("INPUT", msg::GHOST);
    set("INPUT", "_GhostDirection", 90);
    step({"+Key E"});
    steps(40);
    step({"-Key E", "+Key F", "+Key R"});
    steps(20);
    double y = player->getY();
    // Well away from the first spawn point at 500, so a respawn could not pass for a store below.
    ASSERT_GT(y, 560);
    step({"-Key F", "-Key R"});
    double stored = num("INPUT", "_GhostMEMPOSY");
    EXPECT_EQ(stored, player->getY());
    EXPECT_GT(num("INPUT", "_GhostSpeed"), 0);  // no respawn in the same step
    EXPECT_TRUE(flag("INPUT", "_imgisAttached"));
    // On a ramp the store is refused and the respawn runs.
    cell(28, static_cast<int>(y / 32) + 2, 38, 0);
    set("INPUT", "_GhostSpeed", 60);
    // The speed carries the player off the stored point and onto the ramp; without that, the
    // respawn check would prove nothing.
    steps(12);
    ASSERT_EQ(text("GROUND", "_TransTYPE"), "left");
    step({"+Key F", "+Key R"});
    step({"-Key F", "-Key R"});
    EXPECT_EQ(player->getY(), stored);
    EXPECT_EQ(num("INPUT", "_GhostMEMPOSY"), stored);
    EXPECT_FALSE(flag("INPUT", "_imgisAttached"));
    // A respawn keeps free roam on at first; it ends within these steps.
    steps(11);
    EXPECT_FALSE(ghost());
}

// The stand-alone bail keeper.
TEST_F(FreeRoamTest, BailKeeperTimesItsOwnBail) {
    makePlayer(900, 500, {"INPUT", "SPEED", "GROUND", "TRANS", "PHYSIC", "GRIND", "TRICKS", "RAIL", "BAIL", "TURN"});
    set("BAIL", "_txtBailType", "wall");
    say("BAIL", msg::BAIL);
    EXPECT_TRUE(flag("BAIL", "_isBAILING"));
    // "_testtxt" tells which branch handled the event: "not bailing" for a new bail, "ghost" in
    // free roam, unchanged during a running bail.
    EXPECT_EQ(text("BAIL", "_testtxt"), "not bailing");
    EXPECT_EQ(engine->shakeTimer, 100);
    set("BAIL", "_testtxt", "x");
    say("BAIL", msg::BAIL);
    EXPECT_EQ(text("BAIL", "_testtxt"), "x");  // a running bail is not restarted
    step();
    EXPECT_EQ(text("BAIL", "_1stBAILtext"), "wall");
    // Starts at 1 for the step already run above, so 61 means 60 more steps in the loop. The limit
    // of 100 turns an endless bail into a failure instead of a hang.
    int n = 1;
    while (flag("BAIL", "_isBAILING") && n < 100) {
        step();
        ++n;
    }
    EXPECT_EQ(n, 61);
    EXPECT_EQ(text("BAIL", "_1stBAILtext"), "none");
    // In free roam the event only stops the free-roam point.
    say("INPUT", msg::GHOST);
    set("INPUT", "_GhostSpeed", 30);
    say("BAIL", msg::BAIL);
    EXPECT_EQ(num("INPUT", "_GhostSpeed"), 0);
    EXPECT_EQ(text("BAIL", "_testtxt"), "ghost");
    EXPECT_FALSE(flag("BAIL", "_isBAILING"));
}

}  // namespace
