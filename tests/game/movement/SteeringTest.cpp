/*
 * Puts a full player into a chosen state, runs steps and checks what the TURN behaviour makes of
 * his heading, stance, landing and displayed facing. Each test writes the speed, pressure, ramp or
 * rotation it needs straight into the behaviours' attributes, and the next step turns them into
 * the values read back. All cases of a test share one player, so a loop has to set again whatever
 * an earlier case may have changed.
 */
#include <string>
#include <vector>

#include "game/movement/RiderFixture.h"
#include "scripts/GameAttributes.h"

namespace gameattr = scripts::gameattr;

namespace {

// The steering behaviour on a full player; behaviours whose values a test
// pins are disabled (their attributes stay readable) so their closures do
// not overwrite them.
class SteeringTest : public RiderFixture {
protected:
    // The settings go in before the player is made, because the speed behaviour takes its tuning
    // from them at that point. With the three at 0, turning costs no speed, and the turn rate
    // depends on speed.
    void SetUp() override {
        RiderFixture::SetUp();
        for (int i : {1, 3, 40}) settings->set(i, 0);
        makePlayer(900, 500);
    }
    double dir() { return num("TURN", "_DIRECTION"); }
};

// Turn rate 4 at rest falling to 2 at top speed 30; below 15 the slow-speed rule.
TEST_F(SteeringTest, TurnRateFallsWithSpeed) {
    player->disableBehavior("SPEED");
    struct Case {
        double speed;
        bool slowing;
        double rate;
    };
    // The plain rule is 4 - speed x 2 / 30, so 20 gives 2.67, and above 30 the rate stays at 2. At
    // 7.5 that would be 3.5, which holds only while slowing; otherwise the rate is 1.5.
    const std::vector<Case> cases = {{0, false, 3},  {7.5, false, 1.5}, {15, false, 3}, {20, false, 4 - 40.0 / 30},
                                     {30, false, 2}, {35, false, 2},    {0, true, 4},  {7.5, true, 3.5}};
    for (const Case& c : cases) {
        set("SPEED", "_SPEED", c.speed);
        set("SPEED", "_SLOWALL", c.slowing);
        step();
        EXPECT_NEAR(num("TURN", "_TurnRatio"), c.rate, 1e-9) << c.speed << " " << c.slowing;
    }
    // Full right pressure turns by the rate; with both held, left wins.
    set("SPEED", "_SLOWALL", false);
    set("SPEED", "_SPEED", 20);
    set("TURN", "_DIRECTION", 10);
    step({"+right"});
    EXPECT_NEAR(dir(), 10 + 4 - 40.0 / 30, 1e-9);
    // "right" was never let go, so both are held here, and the heading goes back by the same 2.67
    // to 10.
    step({"+left"});
    EXPECT_NEAR(dir(), 10, 1e-9);
    // Fakie without pushing turns at two thirds of the rate.
    set("TURN", "_isFAKIE", true);
    set("TURN", "_FakieTIMER", -1000);
    // 2.67 / 1.5 = 1.78. The push flag set afterwards lifts the division again while the rider is
    // still fakie.
    step();
    EXPECT_NEAR(num("TURN", "_TurnRatio"), (4 - 40.0 / 30) / 1.5, 1e-9);
    set("SPEED", "_PUSHALL", true);
    step();
    EXPECT_NEAR(num("TURN", "_TurnRatio"), 4 - 40.0 / 30, 1e-9);
}

TEST_F(SteeringTest, DeadZoneAndRangeRule) {
    player->disableBehavior("INPUT");
    player->disableBehavior("SPEED");
    set("SPEED", "_SPEED", 30);  // rate 2
    struct Case {
        double pressure, start, after;
    };
    // Pressure counts from 0.5 up: 0.5 turns nothing, 0.75 gives half the rate (1 degree) and 1
    // the full 2 degrees. From -359 a full left turn reaches -361, which is past a whole turn and
    // becomes 0, not -1.
    for (Case c : {Case{0.75, 100, 99}, Case{0.5, 100, 100}, Case{1, 100, 98}, Case{1, -359, 0}}) {
        set("INPUT", "_LeftPressure", c.pressure);
        set("TURN", "_DIRECTION", c.start);
        step();
        EXPECT_NEAR(dir(), c.after, 1e-9) << c.pressure << " from " << c.start;
    }
    set("INPUT", "_LeftPressure", 0);
    set("INPUT", "_RightPressure", 1);
    set("TURN", "_DIRECTION", 358);
    step();
    EXPECT_EQ(dir(), 360);  // 360 stays
    step();
    EXPECT_EQ(dir(), 0);  // 362 is reset, not wrapped
}

TEST_F(SteeringTest, RampPullsTowardsDownhillWhenSlow) {
    player->disableBehavior("GROUND");
    player->disableBehavior("SPEED");
    set("SPEED", "_SPEED", 10);  // pull r = (1 - 10/30) x 1.5 = 1
    struct Case {
        const char* ramp;
        double from, to;
    };
    // The pull leads to 180 on "left", 0 on "right", 90 on "down" and 270 on "up", one degree a
    // step. Headings 20 and 199 on "left" and 290 on "down" lie within 20 degrees of the slope's
    // line and stay. The heading is not normalised: 0 on "up" becomes -1.
    const std::vector<Case> cases = {{"left", 20, 20},   {"left", 21, 22},   {"left", 199, 199}, {"left", 201, 200},
                                     {"right", 30, 29},  {"down", 300, 301}, {"down", 290, 290}, {"down", -300, -299},
                                     {"up", 120, 121},   {"up", 0, -1}};
    for (const Case& c : cases) {
        set("GROUND", "_TransTYPE", c.ramp);
        set("TURN", "_DIRECTION", c.from);
        step();
        EXPECT_NEAR(dir(), c.to, 1e-9) << c.ramp << " " << c.from;
    }
    // Above top speed the same rows push away from downhill.
    set("SPEED", "_SPEED", 39);
    set("GROUND", "_TransTYPE", "right");
    set("TURN", "_DIRECTION", 30);
    // r = (1 - 39/30) x 1.5 = -0.45, so the heading moves to 30.45 instead of towards 0.
    step();
    EXPECT_GT(dir(), 30);
}

TEST_F(SteeringTest, RollingBackOnARampTurnsAroundFakie) {
    player->disableBehavior("GROUND");
    player->disableBehavior("SPEED");
    // In the air the heading is not pulled, so the turnaround shows alone.
    player->disableBehavior("PHYSIC");
    set("PHYSIC", "_isGrounded", false);
    struct Case {
        const char* ramp;
        double from, to;
    };
    // A heading that points up the slope is turned by 180 degrees, to whichever side keeps it in
    // range: 120 becomes -60, -200 becomes -20. Straight across ("left" at 90) or already downhill
    // ("up" at 200) it stays.
    for (Case c : {Case{"left", 45, 225}, Case{"left", 90, 90}, Case{"up", -200, -20}, Case{"up", 200, 200},
                   Case{"right", 120, -60}, Case{"down", -90, 90}}) {
        set("GROUND", "_TransTYPE", c.ramp);
        set("SPEED", "_SPEED", -0.2);
        set("TURN", "_DIRECTION", c.from);
        // Fakie carries over from case to case, so the test looks for a flip and not for a fixed
        // value. It flips even where the heading stays.
        bool fakie = flag("TURN", "_isFAKIE");
        step();
        EXPECT_EQ(dir(), c.to) << c.ramp << " " << c.from;
        EXPECT_EQ(num("SPEED", "_SPEED"), 1);
        EXPECT_NE(flag("TURN", "_isFAKIE"), fakie);
    }
}

TEST_F(SteeringTest, StanceControlTapTogglesNollieAndLongHoldSwitchesStance) {
    set("SPEED", "_SPEED", 10);
    step({"+Key Q"});
    steps(43);  // 44 steps held
    step({"-Key Q"});
    EXPECT_TRUE(flag("TURN", "_NOLLIE"));
    EXPECT_FALSE(flag("TURN", "_CHANGESTANCE"));
    step();  // a press right after a release step is not taken
    step({"+Key Q"});
    // The press step counts as the first held step, so 45 more make 46. Starting the change also
    // clears the nollie set by the tap above.
    steps(45);  // the 46th held step starts the change
    EXPECT_TRUE(flag("TURN", "_CHANGESTANCE"));
    EXPECT_FALSE(flag("TURN", "_NOLLIE"));
    step({"-Key Q"});  // swallowed
    EXPECT_FALSE(flag("TURN", "_NOLLIE"));
    // With the release step these make 30 steps since the change began; the stance switches on the
    // 31st.
    steps(29);
    EXPECT_FALSE(flag("TURN", "_SWITCHSTANCE"));
    step();
    EXPECT_TRUE(flag("TURN", "_SWITCHSTANCE"));
    EXPECT_FALSE(flag("TURN", "_CHANGESTANCE"));
}

// Off ramps at speed 40 (window 30 degrees either way) heading 90.
TEST_F(SteeringTest, LandingCheckOffRamps) {
    player->disableBehavior("SPEED");
    set("SPEED", "_SPEED", 40);
    struct Case {
        double rotation;
        bool lands;
        double direction;
        bool backwards;
    };
    // The rotation is compared with heading 90, whole turns aside: 450 counts as 90. 265 is 5
    // degrees short of riding backwards, so it lands with the heading at 265 - 180 = 85 and the
    // stance switched. 120 is exactly 30 off and already fails, so the window leaves out its edge.
    for (Case c : {Case{100, true, 100, false}, Case{450, true, 90, false}, Case{265, true, 85, true},
                   Case{120, false, 90, false}}) {
        set("PHYSIC", "_isBAILING", false);
        set("PHYSIC", "_BAILEND", false);
        set("PHYSIC", "_txtBAILType", "");
        set("TURN", "_SWITCHSTANCE", false);
        set("TURN", "_DIRECTION", 90);
        set("TURN", "_ROTATION", c.rotation);
        set("TURN", "_landbool", true);
        step();
        EXPECT_EQ(num("TURN", "_BAILAngle"), 30);
        EXPECT_EQ(dir(), c.direction) << c.rotation;
        EXPECT_EQ(text("PHYSIC", "_txtBAILType") == "Bad Angle", !c.lands) << c.rotation;
        EXPECT_EQ(flag("TURN", "_SWITCHSTANCE"), c.backwards) << c.rotation;
        EXPECT_FALSE(flag("TURN", "_landbool"));
    }
}

TEST_F(SteeringTest, LandingCheckOnRamps) {
    player->disableBehavior("SPEED");
    player->disableBehavior("GROUND");
    player->disableBehavior("PHYSIC");
    set("PHYSIC", "_isGrounded", false);  // no ramp pull before the check
    set("SPEED", "_SPEED", 20);
    struct Case {
        const char* ramp;
        double rotation;
        bool lands;
        double speedAfter;
    };
    // On a ramp the landing is measured against the slope and not the heading: rotation 0 is 45
    // degrees off the heading but lands on "right", while -20 misses the 15 degree window at speed
    // 20. Landing at -90 on "up" takes the speed from 20 to 15.
    for (Case c : {Case{"right", 0, true, 20}, Case{"right", -20, false, 20}, Case{"up", -90, true, 15}}) {
        set("PHYSIC", "_isBAILING", false);
        set("PHYSIC", "_txtBAILType", "");
        set("GROUND", "_TransTYPE", c.ramp);
        set("SPEED", "_SPEED", 20);
        set("TURN", "_UPHILL", false);
        set("TURN", "_DIRECTION", 45);
        set("TURN", "_ROTATION", c.rotation);
        set("TURN", "_landbool", true);
        step();
        EXPECT_EQ(num("TURN", "_BAILAngle"), 15);
        EXPECT_EQ(text("PHYSIC", "_txtBAILType") == "Bad Angle", !c.lands) << c.ramp << " " << c.rotation;
        if (c.lands) {
            EXPECT_EQ(dir(), c.rotation);
        }
        EXPECT_EQ(num("SPEED", "_SPEED"), c.speedAfter);
    }
}

TEST_F(SteeringTest, DisplayDirectionIndex) {
    player->disableBehavior("PHYSIC");
    struct Case {
        bool airborne;
        double angle;
        bool fakie, goofy;
        double index, shadow;
    };
    // There are 32 facings of 11.25 degrees, halves rounded up: 5.625 gives 1. Fakie adds 16 and
    // goofy mirrors as 8 - index, both wrapped into 0 to 31, so 225 in both gives 8 - 20 + 16 = 4.
    // The shadow ignores stance and is not wrapped (354.375 gives 32), but an air rotation first
    // loses its whole turns: 400 counts as 40, giving 4.
    const std::vector<Case> cases = {
        {false, -11.25, false, false, 31, -1}, {false, 5.625, false, false, 1, 1},
        {false, 354.375, false, false, 0, 32}, {false, 225, true, false, 4, 20},
        {false, 225, true, true, 4, 20},       {false, 0, false, true, 8, 0},
        {false, 101.25, false, true, 31, 9},   {true, 400, false, false, 4, 4},
        {true, -400, false, false, 28, -4},
    };
    for (const Case& c : cases) {
        setGame(gameattr::GOOFY, c.goofy);
        set("TURN", "_isFAKIE", c.fakie);
        set("TURN", "_FakieTIMER", -1000);
        set("PHYSIC", "_isGrounded", !c.airborne);
        set("TURN", "_dircheck", true);
        set("TURN", c.airborne ? "_ROTATION" : "_DIRECTION", c.angle);
        step();
        EXPECT_EQ(num("TURN", "_DIRECTIONDISPLAY"), c.index) << c.angle;
        EXPECT_EQ(num("TURN", "_SHADOWDirection"), c.shadow) << c.angle;
    }
}

TEST_F(SteeringTest, AirRotationTurnsTheBoardFromTheHeading) {
    player->disableBehavior("PHYSIC");
    player->disableBehavior("INPUT");
    set("TURN", "_DIRECTION", 30);
    set("PHYSIC", "_isGrounded", false);
    set("INPUT", "_AnalogSensitivity", 0);
    set("INPUT", "_LeftPressure", 0.5);
    step();
    EXPECT_EQ(num("TURN", "_ROTATION"), 30 - 6 * 0.5);
    EXPECT_EQ(text("TURN", "_txtBAILSide"), "front");
    set("INPUT", "_FASTROT", true);
    // The 3 equals the degrees the board turned away from the heading in the step before, which
    // leaves the factor just under 2.
    step();
    EXPECT_NEAR(num("TURN", "_RotationMODAIR"), 2 - 3.0 / 360, 1e-12);
}

}  // namespace
