#include <cmath>
#include <string>
#include <vector>

#include "game/movement/RiderFixture.h"
#include "scripts/GameAttributes.h"
#include "scripts/GameMessages.h"

namespace gameattr = scripts::gameattr;
namespace msg = scripts::msg;

namespace {

// The movement core's take-off and events, sent to the real behaviour on a full player.
class MovementEventsTest : public RiderFixture {
protected:
    void SetUp() override {
        RiderFixture::SetUp();
        for (int i : {1, 3, 40}) settings->set(i, 0);
        makePlayer(900, 500);
    }
    double phys(const char* a) { return num("PHYSIC", a); }
};

TEST_F(MovementEventsTest, TuningItemsConvertTextAndFlags) {
    settings->set(0, "12.5");
    settings->set(2, true);
    settings->set(53, rt::Dynamic());
    makePlayer(900, 500);
    EXPECT_EQ(phys("_GravityTime"), 12.5);
    EXPECT_EQ(phys("_FallTimeLand"), 1);
    EXPECT_EQ(phys("_HeightINCRjump"), 0);
}

// Speed and crouch decide the rise; a ramp take-off starts from the ramp's upper level.
TEST_F(MovementEventsTest, TakeOffFactors) {
    struct Case {
        double speed, ducking;
        bool manual;
        const char* ramp;
        double ground, ratio;
        double speedRatio, duckingTime, startGround, boost;
    };
    const std::vector<Case> cases = {
        {30, 40, false, "none", 3.5, 0, 0.75, 1, 3.5, 1},   {30.01, 39, false, "none", 0, 0, 0.5, 0.75, 0, 1},
        {15, 20, false, "none", 0, 0, 1, 0.5, 0, 1},        {15.5, 25, true, "none", 0, 0, 0.75, 0.4, 0, 1},
        {10, 40, true, "none", 0, 0, 1, 0.65, 0, 1},        {10, 10, true, "none", 0, 0, 1, 0.1, 0, 1},
        {10, 40, false, "left", 37, 1, 1, 1, 48, 0},        {10, 40, false, "up", 32, 0.25, 1, 1, 32, 0.75},
    };
    for (const Case& c : cases) {
        set("PHYSIC", "_SPEED", c.speed);
        set("PHYSIC", "_INPUTDuckingTIME", c.ducking);
        set("PHYSIC", "_MANUAL", c.manual);
        set("PHYSIC", "_MANUALtext", c.manual ? "tail" : "none");
        set("PHYSIC", "_TransTYPE", c.ramp);
        set("PHYSIC", "_GROUND", c.ground);
        set("PHYSIC", "_TransDirectionRATIO", c.ratio);
        set("PHYSIC", "_isGrounded", true);
        say("PHYSIC", msg::JUMP);
        EXPECT_EQ(phys("_SpeedRatio"), c.speedRatio) << c.speed;
        EXPECT_EQ(phys("_DuckingTIME"), c.duckingTime) << c.ducking << " manual " << c.manual;
        EXPECT_EQ(phys("_startGroundJump"), c.startGround) << c.ramp;
        EXPECT_EQ(phys("_JumpTransBOOST"), c.boost) << c.ramp;
        EXPECT_TRUE(flag("PHYSIC", "_jump"));
        EXPECT_FALSE(flag("PHYSIC", "_isGrounded"));
        EXPECT_FALSE(flag("PHYSIC", "_MANUAL"));
        EXPECT_EQ(text("PHYSIC", "_JUMPtextSTATE"), "jump");
    }
}

TEST_F(MovementEventsTest, JumpingOutOfANoseManualSetsTheNollie) {
    struct Case {
        const char* manual;
        bool nollie, switched, after;
    };
    for (Case c : {Case{"tail", false, false, false}, Case{"nose", false, false, true}, Case{"nose", true, true, false},
                   Case{"nose", true, false, true}}) {
        set("TURN", "_NOLLIE", c.nollie);
        set("TURN", "_SWITCHSTANCE", c.switched);
        set("PHYSIC", "_MANUAL", true);
        set("PHYSIC", "_MANUALtext", c.manual);
        say("PHYSIC", msg::JUMP);
        EXPECT_EQ(flag("TURN", "_NOLLIE"), c.after) << c.manual << c.nollie << c.switched;
        EXPECT_EQ(text("PHYSIC", "_MANUALtext"), "none");
        EXPECT_EQ(num("INPUT", "_BUMPERState"), 1);
    }
}

TEST_F(MovementEventsTest, SnapsToTheLastTileAndReversesOnce) {
    struct Case {
        double tile, x, y;
    };
    for (Case c : {Case{523, 752, 176}, Case{0, 16, 16}}) {
        set("PHYSIC", "_TILELast", c.tile);
        set("PHYSIC", "_isBAILING", true);
        say("PHYSIC", msg::BAILGRIND);  // snaps even during a bail
        EXPECT_EQ(player->getX(), c.x);
        EXPECT_EQ(player->getY(), c.y);
        EXPECT_TRUE(flag("PHYSIC", "_isBAILING"));
    }
    set("PHYSIC", "_DIRECTION", 30);
    say("PHYSIC", msg::DIR);
    say("PHYSIC", msg::DIR);
    EXPECT_EQ(num("TURN", "_DIRECTION"), 210);
    // A reversal of a heading above 180 stays within one turn instead of being reset by TURN.
    set("PHYSIC", "_DIRECTION", 300);
    say("PHYSIC", msg::DIR);
    EXPECT_EQ(num("TURN", "_DIRECTION"), 120);
    // No new rail bail while lying after a bail: no snap, no turn.
    set("PHYSIC", "_isBAILING", false);
    set("PHYSIC", "_BAILEND", true);
    set("PHYSIC", "_TILELast", 1000);
    say("PHYSIC", msg::BAILRAIL);
    EXPECT_EQ(player->getX(), 16);
    EXPECT_EQ(num("TURN", "_DIRECTION"), 120);
}

TEST_F(MovementEventsTest, ClearPutsTheSkaterBackOnTheGroundEvenInMidAir) {
    set("SPEED", "_SPEED", 10);
    step({"+Space"});
    steps(20);
    step({"-Space"});
    steps(10);
    ASSERT_FALSE(flag("PHYSIC", "_isGrounded"));
    ASSERT_GT(phys("_HEIGHT"), 10);
    say("PHYSIC", msg::CLEAR);
    EXPECT_TRUE(flag("PHYSIC", "_isGrounded"));
    EXPECT_EQ(phys("_HEIGHT"), phys("_GROUND"));
    EXPECT_FALSE(flag("PHYSIC", "_jump"));
    EXPECT_EQ(phys("_JumpRiseCounter"), 0);
    EXPECT_EQ(text("PHYSIC", "_JUMPtextSTATE"), "jump");  // left alone
}

// A manual is armed by an action key in the air while a bumper is held, and
// starts at the landing by the bumper and the stance.
TEST_F(MovementEventsTest, ManualFromTheBumperAndStance) {
    struct Case {
        const char* bumper;
        bool switched;
        const char* manual;
    };
    for (Case c : {Case{"+Key A", false, "tail"}, Case{"+Key D", false, "nose"}, Case{"+Key D", true, "tail"}}) {
        makePlayer(900, 500);
        set("SPEED", "_SPEED", 10);
        set("TURN", "_SWITCHSTANCE", c.switched);
        step({"+Space"});
        steps(10);
        step({"-Space"});
        step();
        step({c.bumper});
        steps(25);
        ASSERT_FALSE(flag("PHYSIC", "_isGrounded"));
        step({"+Space"});
        EXPECT_TRUE(flag("PHYSIC", "_canMANUAL")) << c.bumper;
        int n = 0;
        while (!flag("PHYSIC", "_isGrounded") && n < 100) {
            step();
            ++n;
        }
        EXPECT_TRUE(flag("PHYSIC", "_MANUAL")) << c.bumper << c.switched;
        EXPECT_EQ(text("PHYSIC", "_MANUALtext"), c.manual) << c.bumper << c.switched;
        EXPECT_FALSE(flag("PHYSIC", "_land"));
        EXPECT_EQ(text("PHYSIC", "_LANDtext"), "none");
        // Both bumpers held bring the state back to neutral, which ends the manual.
        step({"+Key A", "+Key D"});
        step();
        EXPECT_FALSE(flag("PHYSIC", "_MANUAL"));
        EXPECT_EQ(text("PHYSIC", "_MANUALtext"), "none");
    }
}

// A manual armed in the air starts only on ground less than 64 pixels below the take-off.
TEST_F(MovementEventsTest, ManualNeedsALandingNearTheTakeOffHeight) {
    struct Case {
        double below;
        bool manual;
        const char* text;
        double bumper;
    };
    for (Case c : {Case{70, false, "none", 1}, Case{60, true, "tail", 2}}) {
        makePlayer(900, 500);
        set("SPEED", "_SPEED", 10);
        player->disableBehavior("INPUT");
        player->disableBehavior("GROUND");
        set("INPUT", "_BUMPERState", 2);
        set("GROUND", "_GROUND", -c.below);
        set("PHYSIC", "_isGrounded", false);
        set("PHYSIC", "_fall", true);
        set("PHYSIC", "_FORCEDLAND", true);
        set("PHYSIC", "_canMANUAL", true);
        set("PHYSIC", "_startGroundJump", 0);
        set("PHYSIC", "_HEIGHT", -c.below + 0.01);
        step();
        EXPECT_TRUE(flag("PHYSIC", "_isGrounded")) << c.below;
        EXPECT_EQ(flag("PHYSIC", "_MANUAL"), c.manual) << c.below;
        EXPECT_EQ(text("PHYSIC", "_MANUALtext"), c.text) << c.below;
        EXPECT_EQ(num("INPUT", "_BUMPERState"), c.bumper) << c.below;
    }
}

TEST_F(MovementEventsTest, BailDirectionOctants) {
    struct Case {
        double direction;
        bool goofy;
        double code;
    };
    for (Case c : {Case{22.5, false, 0}, Case{22.6, false, 1}, Case{360, false, 0}, Case{370, false, 0},
                   Case{-90, false, 6}, Case{-90, true, 4}, Case{45, true, 1}, Case{180, true, 6}}) {
        setGame(gameattr::GOOFY, c.goofy);
        set("TURN", "_DIRECTION", c.direction);
        player->disableBehavior("TURN");
        step();
        EXPECT_EQ(phys("_BAILDirection"), c.code) << c.direction << " goofy " << c.goofy;
    }
}

TEST_F(MovementEventsTest, LyingPhaseWallsAndEdges) {
    // A first wall while lying: back to the last tile, reversed, stopped, and the lying goes on.
    set("SPEED", "_SPEED", 20);
    set("TURN", "_DIRECTION", 0);
    steps(3);
    say("PHYSIC", msg::BAIL);
    step();
    ASSERT_TRUE(flag("PHYSIC", "_BAILEND"));
    double column = std::floor(player->getX() / 32);
    cell(static_cast<int>(column) + 1, 15, 27, -1);
    int n = 0;
    while (!flag("PHYSIC", "_REBAIL") && n < 60) {
        step();
        ++n;
    }
    ASSERT_TRUE(flag("PHYSIC", "_REBAIL"));
    EXPECT_EQ(text("PHYSIC", "_txtBAILType"), "bail end wall");
    EXPECT_EQ(num("TURN", "_DIRECTION"), 180);
    EXPECT_TRUE(flag("PHYSIC", "_BAILEND"));
    EXPECT_EQ(phys("_SPEED"), 0);
    // The second wall ends the bail and enters free roam. (The step after the
    // first wall the stopped skater's stand has put the height on the ground.)
    step();
    set("PHYSIC", "_SPEED", 0);
    set("PHYSIC", "_HEIGHT", -10);
    double lain = phys("_BailTIMER");
    step();
    EXPECT_FALSE(flag("PHYSIC", "_REBAIL"));
    EXPECT_FALSE(flag("PHYSIC", "_BAILEND"));
    EXPECT_TRUE(flag("INPUT", "_GHOST"));
    // That end leaves the lying count as it was, so the next lying phase counts on from it.
    EXPECT_EQ(phys("_BailTIMER"), lain + 1);
    set("INPUT", "_GHOST", false);
    say("PHYSIC", msg::BAIL);
    step();
    ASSERT_TRUE(flag("PHYSIC", "_BAILEND"));
    ASSERT_EQ(phys("_BAILTimerMAX"), 40);
    n = 0;
    while (flag("PHYSIC", "_BAILEND") && n < 60) {
        step();
        ++n;
    }
    EXPECT_EQ(n, 40 - (lain + 1) + 1);
}

TEST_F(MovementEventsTest, SlidingOffAnEdgeWhileLyingFallsAgain) {
    for (int c = 29; c < 40; ++c) cell(c, 15, 27, 2);  // 32 pixels lower
    set("SPEED", "_SPEED", 20);
    set("TURN", "_DIRECTION", 0);
    steps(2);
    say("PHYSIC", msg::BAIL);
    int n = 0;
    while (!flag("PHYSIC", "_BAILENDDROP") && n < 100) {
        step();
        ++n;
    }
    ASSERT_TRUE(flag("PHYSIC", "_BAILENDDROP"));
    EXPECT_TRUE(flag("PHYSIC", "_isBAILING"));
    EXPECT_TRUE(flag("PHYSIC", "_BAILAIR"));
    double lying = phys("_SPEED");
    step();
    EXPECT_EQ(phys("_SPEED"), lying);  // not copied from SPEED while dropping
}

TEST_F(MovementEventsTest, GrassRightAfterSteppingBackOnEntersFreeRoamInstead) {
    cell(28, 15, 28, 0);
    set("PHYSIC", "_BAILCHECK", true);
    set("SPEED", "_SPEED", 5);
    step();
    EXPECT_TRUE(flag("INPUT", "_GHOST"));
    EXPECT_FALSE(flag("PHYSIC", "_isBAILING"));
}

}  // namespace
