#include <algorithm>
#include <string>
#include <vector>

#include "game/movement/SteadyRiderFixture.h"
#include "scripts/GameMessages.h"

namespace msg = scripts::msg;

namespace {

// Each cause of a bail, met by a skater riding into it on the map.
class BailTest : public SteadyRiderFixture {
protected:
    // Steps until PHYSIC reports a bail; false after n steps without one.
    bool rideUntilBail(int n) {
        for (int i = 0; i < n; ++i) {
            step();
            if (flag("PHYSIC", "_isBAILING") || flag("PHYSIC", "_BAILEND")) return true;
        }
        return false;
    }
    std::string cause() { return text("PHYSIC", "_txtBAILType"); }
};

TEST_F(BailTest, RidingIntoAWallGoesBackReversedAndStopped) {
    cell(7, 15, 27, -1);  // one level up: 16 pixels above the skater
    ride(200, 500, 20, 0);
    ASSERT_TRUE(rideUntilBail(40));
    EXPECT_EQ(cause(), "wall");
    EXPECT_EQ(player->getX(), 6 * 32 + 16);
    EXPECT_EQ(player->getY(), 15 * 32 + 16);
    EXPECT_EQ(num("TURN", "_DIRECTION"), 180);
    EXPECT_EQ(num("SPEED", "_SPEED"), 0);
    int n = 0;
    while (!flag("PHYSIC", "_BAILEND") && n < 40) {
        step();
        ++n;
        // He falls from his own height, not from the top of the wall he hit.
        EXPECT_EQ(num("PHYSIC", "_HEIGHT"), 0) << "step " << n;
        EXPECT_FALSE(flag("SPEED", "_ONSPOT")) << "step " << n;
    }
    EXPECT_TRUE(flag("PHYSIC", "_BAILEND"));
    EXPECT_EQ(num("PHYSIC", "_HEIGHT"), 0);
    EXPECT_EQ(text("PHYSIC", "_txtBAILSpeed"), "stop");
}

TEST_F(BailTest, GrassAtGroundHeightBailsAndTellsNoOneElse) {
    cell(7, 15, 28, 0);
    ride(200, 500, 10, 0);
    ASSERT_TRUE(rideUntilBail(40));
    EXPECT_EQ(cause(), "grass");
    EXPECT_FALSE(flag("PHYSIC", "_BAILAIR"));
}

TEST_F(BailTest, MapEdgeTurnsBackAndBailsUnlessInFreeRoam) {
    ride(6, 500, 20, 180);
    ASSERT_TRUE(rideUntilBail(5));
    EXPECT_EQ(cause(), "map edge");
    EXPECT_EQ(player->getX(), 36);
    EXPECT_EQ(num("TURN", "_DIRECTION"), 360);
    EXPECT_EQ(num("SPEED", "_SPEED"), 0);
}

TEST_F(BailTest, RailBelowItsTopBailsOncePerStay) {
    cell(7, 15, 27, 0, 3);  // a rail along y, 32 pixels high, across the skater's path
    ride(200, 500, 10, 0);
    ASSERT_TRUE(rideUntilBail(60));
    EXPECT_EQ(cause(), "height rail");
    EXPECT_TRUE(flag("RAIL", "_BAIL"));
    EXPECT_EQ(num("RAIL", "_RAILHEIGHT"), 32);
    EXPECT_EQ(num("RAIL", "_RAILANGLE"), 1);
    EXPECT_EQ(text("RAIL", "_RAILSIDE"), "front");
    EXPECT_EQ(player->getX(), 6 * 32 + 16);
    EXPECT_EQ(num("TURN", "_DIRECTION"), 180);
}

// Met across its cells, a rail's bail puts the skater back on the rail cell he
// came from, inside the rail: that rail is no wall to his lying there, so he
// falls, lies and stands by his board, and free roam stays off.
TEST_F(BailTest, ARailBailBackOnTheRailLiesAndGetsUp) {
    for (int r = 12; r <= 18; ++r) cell(7, r, 27, 0, 3);
    ride(220, 420, 10, 80);
    ASSERT_TRUE(rideUntilBail(200));
    EXPECT_EQ(cause(), "height rail");
    EXPECT_EQ(player->getX(), 7 * 32 + 16);
    int lying = 0;
    for (int i = 0; i < 60; ++i) {
        step();
        if (flag("PHYSIC", "_BAILEND")) ++lying;
        ASSERT_FALSE(flag("INPUT", "_GHOST")) << "step " << i;
    }
    EXPECT_EQ(lying, 41);  // the touch-down and 40 steps of a "stop" bail
    EXPECT_TRUE(flag("SPEED", "_ONSPOT"));
    EXPECT_EQ(player->getX(), 7 * 32 + 16);
}

TEST_F(BailTest, DropOffDuringTheLandStageBails) {
    cell(8, 15, 27, 1);  // lower ground ahead
    ride(180, 500, 10, 0);
    set("PHYSIC", "_land", true);
    set("PHYSIC", "_LANDtext", "land");
    set("PHYSIC", "_FALLtime", 100);
    ASSERT_TRUE(rideUntilBail(120));
    EXPECT_TRUE(flag("PHYSIC", "_BAILAIR"));
}

TEST_F(BailTest, DropOffOutsideTheLandStageFallsWithoutBailing) {
    for (int c = 7; c < 20; ++c) cell(c, 15, 27, 1);
    ride(200, 500, 10, 0);
    int n = 0;
    while (flag("PHYSIC", "_isGrounded") && n < 60) {
        step();
        ++n;
    }
    ASSERT_TRUE(flag("PHYSIC", "_fall"));
    EXPECT_TRUE(flag("PHYSIC", "_DROPPING"));
    EXPECT_EQ(num("PHYSIC", "_JUMPTimer"), 11);
    EXPECT_EQ(num("PHYSIC", "_HEIGHT"), 10 - 0.12);
    EXPECT_FALSE(rideUntilBail(60));
    EXPECT_TRUE(flag("PHYSIC", "_isGrounded"));
    EXPECT_EQ(num("PHYSIC", "_HEIGHT"), -16);
}

// Off ramps the window is 60 degrees either way at rest: R 90 degrees off bails.
TEST_F(BailTest, LandingAtABadAngleBails) {
    ride(180, 500, 10, 0);
    set("TURN", "_ROTATION", -90);
    set("TURN", "_landbool", true);
    step();
    EXPECT_EQ(cause(), "Bad Angle");
    EXPECT_TRUE(flag("PHYSIC", "_isBAILING"));
}

// A bail's speed class sets the length of the lying phase.
TEST_F(BailTest, LyingPhaseLengthFollowsTheSpeedClass) {
    struct Case {
        double speed;
        const char* cls;
        double steps;
    };
    for (Case c : {Case{33.01, "fast", 80}, Case{33, "med", 70}, Case{7.5, "slow", 50}, Case{7, "stop", 40}}) {
        ride(900, 500, c.speed, 90);
        say("PHYSIC", msg::BAIL);
        set("SPEED", "_SPEED", c.speed);
        step();
        EXPECT_EQ(text("PHYSIC", "_txtBAILSpeed"), c.cls) << c.speed;
        EXPECT_EQ(num("PHYSIC", "_BAILTimerMAX"), c.steps);
        double before = num("PHYSIC", "_SPEED");
        step();
        EXPECT_NEAR(num("PHYSIC", "_SPEED"), std::max(0.0, before - 0.4), 1e-9);
        int n = 1;
        while (flag("PHYSIC", "_BAILEND") && n < 200) {
            step();
            ++n;
        }
        EXPECT_EQ(n, c.steps + 1);
        EXPECT_TRUE(flag("SPEED", "_ONSPOT"));
        EXPECT_EQ(text("SPEED", "_OnSpotSTATE"), "onspot");
    }
}

}  // namespace
