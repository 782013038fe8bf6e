// The speedometer, the push, duck and stance gauge and the bumper icon.
#include "game/hud/HudFixture.h"

#include <cmath>

namespace {

// Drives the display actors for speed, timing and bumper state frame by frame and checks the
// animation, frame and visibility each one ends up with. Most tests call held(), so the player's
// behaviours don't step and the values written into them stand until the sheets read them in the
// same frame(). One test uses ride() instead, where real key presses have to produce those values.
// The actors live through a whole test, so a later check can depend on what an earlier frame left
// in a sheet.
class GaugeTest : public HudFixture {};

// Eight frames up to the top speed, frame 8 for a window of 3 above it, then
// up to frame 12 at the limit; frames beyond the animation show frame 0.
TEST_F(GaugeTest, SpeedometerFrames) {
    held();
    hud(105, 70, 656);
    set("SPEED", "_MAXSPEED", 8);
    set("SPEED", "_SPEEDLIMIT", 16);
    // The expected frames fit steps 1 wide up to 8 and 2 wide above it: 11 gives 8 + floor(3 / 2)
    // = 9 and 16 gives 8 + 4 = 12. At 20 the sum is 14, past the last frame, 12, so frame 0 shows.
    struct Case {
        double speed;
        int frame;
        const char* band;
    } cases[] = {{0, 0, "low"},  {7.9, 7, "low"},   {8, 8, "med"},   {10.9, 8, "med"},
                 {11, 9, "high"}, {16, 12, "high"}, {20, 0, "high"}, {-1, 0, "low"}};
    for (const Case& c : cases) {
        set("SPEED", "_SPEED", c.speed);
        frame();
        EXPECT_TRUE(shown(105));
        EXPECT_EQ(frameOf(105), c.frame) << c.speed;
        EXPECT_EQ(sheet(105, "test").toText(), c.band) << c.speed;
    }
    // Holds the raw result for the last case, speed -1, although the actor shows frame 0;
    // reordering the cases would change this value.
    EXPECT_EQ(sheet(105, "Frame_NUM").toNumber(), -1);
    EXPECT_EQ(sheet(105, "NUM_MaxSpeed").toNumber(), 1);
    EXPECT_EQ(sheet(105, "NUM_SpeedLimit").toNumber(), 2);
    set("INPUT", "_GHOST", true);
    frame();
    EXPECT_FALSE(shown(105));
}

// The first matching case decides: ducking, then pushing, slowing, switching stance.
TEST_F(GaugeTest, TimingGaugeColoursAndFill) {
    held();
    hud(103, 150, 580);
    // The first row makes every condition compete, and ducking wins. The others probe the edges: a
    // hold fills blue only above 30, and a stance timer of exactly 13.5 still counts as empty.
    struct Case {
        double duck;
        const char* push;
        double pushTimer, slow, stance;
        const char* animation;
        int frame;
    } cases[] = {
        {30, "push", 40, 5, 50, "green", 1}, {40, "none", 0, 0, 0, "green", 2}, {20, "none", 0, 0, 0, "green", 0},
        {0, "pushhold", 31, 0, 0, "blue", 1}, {0, "pushhold", 30, 0, 0, "blue", 0},
        {0, "none", 0, 20, 0, "red", 3},     {0, "none", 0, 15, 0, "red", 2},   {0, "none", 0, 10, 0, "red", 1},
        {0, "none", 0, 9, 0, "red", 0},      {0, "none", 0, 0, 13.51, "yellow", 0},
        {0, "none", 0, 0, 13.5, "empty", 0}, {0, "none", 0, 0, 41, "yellow", 4}, {0, "none", 0, 0, 27.1, "yellow", 2},
        {0, "", 0, 0, 0, "empty", 0},
    };
    for (const Case& c : cases) {
        set("PHYSIC", "_INPUTDuckingTIME", c.duck);
        set("SPEED", "_PUSHtextState", c.push);
        set("SPEED", "_PUSHTimer", c.pushTimer);
        set("SPEED", "_SLOWTimer", c.slow);
        set("TURN", "_SwitchingStanceTIMER", c.stance);
        frame();
        EXPECT_TRUE(shown(103));
        EXPECT_EQ(animationOf(103), c.animation) << c.duck << c.push << c.pushTimer << " " << c.slow << " " << c.stance;
        EXPECT_EQ(frameOf(103), c.frame) << c.duck << c.push << c.pushTimer << " " << c.slow << " " << c.stance;
    }
    EXPECT_NEAR(sheet(103, "Stance_Timer").toNumber(), 0, 1e-12);
}

// A charged hold keeps the full blue frame through the push that follows.
TEST_F(GaugeTest, APushAfterAChargedHoldStaysFull) {
    held();
    hud(103);
    set("SPEED", "_PUSHtextState", "push");
    // A push with no hold before it must come first, while the sheet has no charge to remember.
    frame();
    EXPECT_EQ(frameOf(103), 0);
    EXPECT_EQ(sheet(103, "Push_Timer_GROW").toNumber(), 0) << "no hold yet";
    set("SPEED", "_PUSHtextState", "pushhold");
    set("SPEED", "_PUSHTimer", 35);
    frame();
    EXPECT_EQ(sheet(103, "Push_Timer_GROW").toNumber(), 100);
    set("SPEED", "_PUSHtextState", "push");
    set("SPEED", "_PUSHTimer", 0);
    // The timer is back at 0, so the full frame can only come from the 100 kept from the hold.
    frame();
    EXPECT_EQ(animationOf(103), "blue");
    EXPECT_EQ(frameOf(103), 1);
    set("INPUT", "_GHOST", true);
    frame();
    EXPECT_FALSE(shown(103));
}

// Speed, pushing and ducking from a real ride: a push charged for 40 steps
// fills the blue gauge, its kick raises the speed; then a full crouch.
TEST_F(GaugeTest, ARealPushAndCrouch) {
    for (int i : {1, 3, 40}) settings->set(i, 0);
    ride();
    set("SPEED", "_SPEED", 10);
    hud(103);
    hud(105);
    frame();
    EXPECT_EQ(animationOf(103), "empty");
    EXPECT_EQ(frameOf(105), 2) << "10 of a top speed of 30 in eighths";
    step({"+Key E"});
    // step() moves only the player, so the sheets are updated by hand here; frame() does both.
    for (auto& a : order) a->innerUpdate(10, false);
    EXPECT_EQ(animationOf(103), "blue");
    EXPECT_EQ(frameOf(103), 0);
    frames(38);
    EXPECT_EQ(frameOf(103), 1) << "charged";
    step({"-Key E"});
    frames(20);
    EXPECT_EQ(text("SPEED", "_PUSHtextState"), "push");
    EXPECT_EQ(animationOf(103), "blue");
    EXPECT_EQ(frameOf(103), 1);
    EXPECT_GT(num("SPEED", "_SPEED"), 10);
    // The speed after the kick isn't fixed in advance, so the frame is worked out from it, in
    // steps of 30 / 8 = 3.75.
    EXPECT_EQ(frameOf(105), static_cast<int>(std::floor(num("SPEED", "_SPEED") / (30 * 0.125))));
    frames(70);
    step({"+Space"});
    frames(45);
    EXPECT_EQ(animationOf(103), "green");
    EXPECT_EQ(frameOf(103), 2) << "a full crouch";
}

TEST_F(GaugeTest, BumperIconSwapsSidesInSwitch) {
    held();
    hud(183, 20, 550);
    // Switch stance exchanges exactly 2 and 3. A state of 2.5 matches neither, so it is just cut
    // down to frame 2.
    struct Case {
        double state;
        bool switchStance;
        int frame;
    } cases[] = {{0, false, 0}, {1, false, 1}, {2, false, 2}, {3, false, 3}, {0, true, 0}, {1, true, 1},
                 {2, true, 3},  {3, true, 2},  {2.5, true, 2}, {3.9, false, 3}};
    for (const Case& c : cases) {
        set("GRIND", "_BUMPERState", c.state);
        set("TURN", "_SWITCHSTANCE", c.switchStance);
        frame();
        EXPECT_TRUE(shown(183));
        EXPECT_EQ(frameOf(183), c.frame) << c.state << " " << c.switchStance;
    }
    set("PHYSIC", "_MANUAL", true);
    set("GRIND", "_isGrinding", true);
    set("INPUT", "_GHOST", true);
    frame();
    EXPECT_FALSE(shown(183));
    // Both flags were set just before the hiding frame, so the sheet goes on copying them while
    // its icon is hidden.
    EXPECT_TRUE(sheet(183, "MANUAL").toFlag());
    EXPECT_TRUE(sheet(183, "isGrinding").toFlag());
}

}  // namespace
