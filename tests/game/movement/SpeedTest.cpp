#include <cmath>
#include <string>
#include <vector>

#include "game/movement/SteadyRiderFixture.h"

namespace {

// The speed behaviour on a full player. Rolling friction, air friction and
// the turning cost are off unless a test turns them on, so the speed moves
// only by what the test is about.
class SpeedTest : public SteadyRiderFixture {
protected:
    double speed() { return num("SPEED", "_SPEED"); }
    std::string push() { return text("SPEED", "_PUSHtextState"); }
};

TEST_F(SpeedTest, InitReadsTuningAndFrictionFollowsSpeed) {
    settings->set(1, 1);
    settings->set(10, 40);
    ride(900, 500, 25, 0);
    EXPECT_EQ(num("SPEED", "_friction"), 1);
    EXPECT_EQ(num("SPEED", "_MAXSPEED"), 40);
    EXPECT_EQ(num("SPEED", "_SPEEDLIMIT"), 40);
    EXPECT_EQ(push(), "none");
    EXPECT_EQ(text("SPEED", "_OnSpotSTATE"), "none");
    EXPECT_EQ(text("SPEED", "_textSLOW"), "none");
    step();
    EXPECT_NEAR(speed(), 24.5, 1e-12);  // 25 - (1 - 25/50) x 1
    set("SPEED", "_SPEED", 50);
    step();
    EXPECT_EQ(speed(), 40);  // at 50 no friction; the limit caps it
}

// Charging step at which the rider lets go -> the kick's start and force.
TEST_F(SpeedTest, PushChargeDecidesWhenAndHowHardTheKickIs) {
    struct Case {
        int release;  // 0: keeps holding
        int kickAt;
        double force;
    };
    for (Case c : {Case{5, 11, 1}, Case{20, 20, 1}, Case{40, 40, 2}, Case{0, 61, 2}}) {
        ride(900, 500, 10, 0);
        step({"+Key E"});  // the push starts: "pushhold"
        ASSERT_EQ(push(), "pushhold");
        int t = 0;
        while (push() == "pushhold" && t < 100) {
            ++t;
            if (t == c.release) {
                step({"-Key E"});
            } else {
                step();
            }
        }
        EXPECT_EQ(t, c.kickAt) << "release at " << c.release;
        EXPECT_EQ(num("SPEED", "_PUSHForce"), c.force) << "release at " << c.release;
        // The kick: no gain in its first five steps, then nine steps of gain.
        double s = speed();
        steps(4);
        EXPECT_EQ(speed(), s);
        for (int i = 0; i < 9; ++i) s = s + c.force * (1 - s / 30) + 0.3;
        steps(10);
        EXPECT_NEAR(speed(), s, 1e-9);
    }
}

TEST_F(SpeedTest, PushCycleEndsOrRepeats) {
    ride(900, 500, 10, 0);
    step({"+Key E"});
    step({"-Key E"});
    steps(20);  // kicking
    EXPECT_EQ(push(), "push");
    EXPECT_TRUE(flag("SPEED", "_PUSHALL"));
    steps(30);
    EXPECT_EQ(push(), "pushend");  // let go: rolling out
    steps(31);
    EXPECT_EQ(push(), "none");
    EXPECT_FALSE(flag("SPEED", "_PUSHALL"));
    // No push starts at top speed or in a landing phase.
    set("SPEED", "_SPEED", 30);
    step({"+Key E"});
    EXPECT_EQ(push(), "none");
    step({"-Key E"});
}

// Held for 5 steps and let go: six "slow_start" steps (0.1 each), then
// "slow_end" for 7 steps with no change of speed.
TEST_F(SpeedTest, SlowingStartsEndsAndPicksItsSide) {
    ride(900, 500, 10, 0);
    step({"+Key W"});
    EXPECT_EQ(text("SPEED", "_textSLOW"), "slow_start");
    EXPECT_EQ(text("SPEED", "_SLOWtextState"), "fslow");
    steps(4);
    step({"-Key W"});
    EXPECT_EQ(num("SPEED", "_SLOWTimer"), 6);
    EXPECT_EQ(text("SPEED", "_textSLOW"), "slow_end");
    EXPECT_EQ(text("SPEED", "_SLOWtextState"), "fslowend");
    EXPECT_NEAR(speed(), 10 - 0.6, 1e-9);
    steps(6);
    EXPECT_EQ(text("SPEED", "_textSLOW"), "slow_end");
    step();
    EXPECT_EQ(text("SPEED", "_textSLOW"), "none");
    EXPECT_FALSE(flag("SPEED", "_SLOWALL"));
    EXPECT_NEAR(speed(), 9.4, 1e-9);
    // Steering right while starting gives the back-side pose, and holding on reaches the cycle.
    step({"+right"});  // the speed behaviour sees the steering of the step before
    step({"+Key W"});
    EXPECT_EQ(text("SPEED", "_SLOWtextState"), "bslow");
    steps(20);
    EXPECT_EQ(text("SPEED", "_textSLOW"), "slow_cycle");
    EXPECT_EQ(text("SPEED", "_SLOWtextState"), "bslowcycle");
    double s = speed();
    step();
    EXPECT_NEAR(speed(), s - 0.5, 1e-9);
}

TEST_F(SpeedTest, StoppedSkaterStepsOffStandsAndStepsBackOn) {
    ride(900, 500, 0, 0);
    step();
    EXPECT_EQ(text("SPEED", "_OnSpotSTATE"), "offdeck");
    EXPECT_TRUE(flag("SPEED", "_ONSPOT"));
    steps(26);
    EXPECT_EQ(text("SPEED", "_OnSpotSTATE"), "offdeck");
    step();  // the 28th step
    EXPECT_EQ(text("SPEED", "_OnSpotSTATE"), "onspot");
    steps(50);
    EXPECT_EQ(speed(), 0);
    // "Key Q" let go switches the stance while standing; "Key W" does nothing.
    tap("Key Q");
    EXPECT_TRUE(flag("TURN", "_SWITCHSTANCE"));
    tap("Key W");
    EXPECT_EQ(text("SPEED", "_OnSpotSTATE"), "onspot");
    tap("Space");
    EXPECT_EQ(text("SPEED", "_OnSpotSTATE"), "ondeck");
    steps(28);
    EXPECT_NEAR(speed(), 28 * 0.55, 1e-9);
    EXPECT_EQ(text("SPEED", "_OnSpotSTATE"), "none");
    EXPECT_FALSE(flag("SPEED", "_ONSPOT"));
    EXPECT_TRUE(flag("PHYSIC", "_BAILCHECK"));
    steps(11);
    EXPECT_FALSE(flag("PHYSIC", "_BAILCHECK"));
}

// A ramp cell of each direction, level 0; the skater starts in its middle on
// the ground (-8) heading straight down or straight up the slope.
TEST_F(SpeedTest, RollingDownAndUpEachRampDirection) {
    struct Case {
        int kind;
        double downhill;
    };
    for (Case c : {Case{38, 180}, Case{39, 0}, Case{40, 270}, Case{41, 90}}) {
        for (bool down : {true, false}) {
            cell(6, 15, c.kind, 0);
            double dir = down ? c.downhill : std::fmod(c.downhill + 180, 360);
            ride(208, 496, 10, dir);
            set("PHYSIC", "_HEIGHT", -8);
            steps(5);
            std::string label = std::to_string(c.kind) + (down ? " down" : " up");
            EXPECT_EQ(text("GROUND", "_GroundState"), "trans") << label;
            EXPECT_EQ(num("TRANS", "_DirectionRATIO"), down ? 1 : -1) << label;
            // From the second step on the ramp adds or takes 0.2 a step.
            EXPECT_NEAR(speed(), 10 + (down ? 0.8 : -0.8), 1e-9) << label;
            double h = num("PHYSIC", "_HEIGHT");
            EXPECT_EQ(h, num("GROUND", "_GROUND")) << label;
            if (down) {
                EXPECT_LT(h, -8) << label;
            } else {
                EXPECT_GT(h, -8) << label;
            }
            EXPECT_FALSE(flag("PHYSIC", "_isBAILING")) << label;
        }
    }
}

}  // namespace
