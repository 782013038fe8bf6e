/*
 * Drives the TRICKS behaviour alone through a jump, step by step, and checks the board's spin,
 * roll, tilt and height along the way. The behaviours it reads are held, so a test plays their
 * part by writing attributes between steps. A typical run is tune(), takeOff(), some air steps and
 * catchMoment(), and the order matters because the take-off step fixes the trick and its tuning.
 * Table tests rebuild the whole player for each case, so no latch or counter carries over from one
 * row to the next.
 */
#include <cmath>
#include <string>
#include <vector>

#include "game/tricks/TrickFixture.h"
#include "scripts/GameMessages.h"

namespace msg = scripts::msg;

namespace {

// TRICKS on the player, the behaviours it reads holding what each case writes.
class TricksTest : public TrickFixture {
protected:
    void SetUp() override {
        TrickFixture::SetUp();
        // Only TRICKS steps here. Nothing recomputes the values written below, so they stay until
        // a test or TRICKS itself changes them.
        held(200, 200, {"TRICKS"});
        // The two TURN values agree: 90 degrees is 8 steps of 11.25, the same step the display
        // direction holds. Board and skater therefore start aligned.
        apply({{"PHYSIC", "_HEIGHT", 1000.0},
               {"PHYSIC", "_DuckingTIME", 1.0},
               {"TURN", "_DIRECTIONDISPLAY", 8.0},
               {"TURN", "_ROTATION", 90.0}});
    }

    // The tuning of the set that plain tricks without speed choices take.
    void tune(double rollSpeed, double rollFall, double spinSpeed, double spinFall) {
        // This may run after the player is built, since the set is not read before the take-off.
        // Elements 145 and 147 are in thousandths, so 500 means a loss of 0.5 per step and 0 keeps
        // the speed constant.
        for (auto [i, v] : std::vector<std::pair<int, double>>{
                 {140, 0}, {141, 0}, {142, 0}, {143, 0}, {144, rollSpeed}, {145, rollFall}, {146, spinSpeed},
                 {147, spinFall}})
            settings->set(i, v);
    }

    // PHYSIC's jump phase for the coming steps.
    void phase(const std::string& p) {
        // At most one flag is true. Any other word, such as "none", clears all three, which stands
        // for the moment between phases or for being on the ground.
        apply({{"PHYSIC", "_jump", p == "jump"}, {"PHYSIC", "_hang", p == "hang"}, {"PHYSIC", "_fall", p == "fall"}});
    }

    // Spends one step on the take-off itself, which places the board but does not turn it yet. The
    // phase stays "jump", so the next plain step() is the first air step.
    void takeOff(const char* trick) {
        set("INPUT", "_TrickSTATE", trick);
        phase("jump");
        step();
    }

    // The skater drops below the board: this step judges the trick.
    void catchMoment() {
        // Both writes are needed before the step: the fall phase, and a skater height far below
        // any board height used in these tests.
        phase("fall");
        set("PHYSIC", "_HEIGHT", -1000.0);
        step();
    }

    std::string t(const char* a) { return text("TRICKS", a); }
    double n(const char* a) { return num("TRICKS", a); }
    bool f(const char* a) { return flag("TRICKS", a); }
};

TEST_F(TricksTest, TakeOffFixesTheTrickItsTuningSetAndPose) {
    struct Case {
        const char* trick;
        const char* rotation;
        const char* flipSpeed;
        bool nollie;
        // First element of the tuning set expected. Tricks that both spin and roll go by the pair:
        // fast rotation gives 60, 70 or 80 for fast, slow or no flip speed, slow rotation gives 90
        // to 110. A plain flip or heel ignores the rotation choice, so fast with fast gives 120
        // and not 60.
        int set;
        const char* spin;
        const char* roll;
        double flipRotation;
        double flipAngle;
    };
    // The last row shows that an unknown trick name is kept and still takes a set by its choices,
    // but gets neither spin nor roll.
    const Case cases[] = {
        {"flip", "fast", "fast", false, 120, "none", "flip", 0, 0},
        {"heel", "slow", "slow", false, 130, "none", "heel", 20, 0},
        {"shuv", "fast", "fast", false, 60, "shuv", "none", 0, 0},
        {"varial", "fast", "slow", false, 70, "varial", "none", 0, 0},
        {"hardflip", "fast", "none", true, 80, "varial", "flip", 0, 6.99},
        {"inward", "slow", "fast", false, 90, "shuv", "heel", 20, 0},
        {"varialheel", "slow", "slow", false, 100, "varial", "heel", 20, 0},
        {"shuvflip", "slow", "none", false, 110, "shuv", "flip", 0, 0},
        {"none", "none", "none", false, 140, "none", "none", 0, 0},
        {"bogus", "fast", "fast", true, 60, "none", "none", 0, 6.99},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trick);
        // The test framework has already run SetUp once and will run TearDown after the body, so
        // each round tears down first and leaves the last player standing.
        TearDown();
        SetUp();
        apply({{"INPUT", "_RotationSTATE", c.rotation},
               {"INPUT", "_FlipSpeedSTATE", c.flipSpeed},
               {"TURN", "_NOLLIE", c.nollie},
               {"TURN", "_ROTATION", 95.0},
               {"PHYSIC", "_TransTYPE", "up"}});
        takeOff(c.trick);
        EXPECT_EQ(t("_CURRENTTrick"), c.trick);
        EXPECT_TRUE(f("_JUMPBOOL"));
        EXPECT_EQ(n("_RISETIME"), 1);
        // Element b + i holds b + i, so each attribute shows which element it came from. The odd
        // offsets are divided by 1000: for set 120, _FLIPSPDMOD is 121 / 1000 = 0.121.
        double b = c.set;
        EXPECT_EQ(n("_hangINCR"), b);
        EXPECT_DOUBLE_EQ(n("_FLIPSPDMOD"), (b + 1) / 1000);
        EXPECT_EQ(n("_HeightDECR"), b + 2);
        EXPECT_DOUBLE_EQ(n("_FallControlDECR"), (b + 3) / 1000);
        EXPECT_EQ(n("_FlipRotationSPD"), b + 4);
        EXPECT_DOUBLE_EQ(n("_FlipDecrement"), (b + 5) / 1000);
        EXPECT_EQ(n("_BoardDirectionSPD"), b + 6);
        EXPECT_DOUBLE_EQ(n("_BoardDecrement"), (b + 7) / 1000);
        EXPECT_EQ(t("_VARIALorSHUV"), c.spin);
        EXPECT_EQ(t("_FLIPorHEEL"), c.roll);
        // Heel rolls start at 20 because they count down, while flips count up from 0.
        EXPECT_EQ(n("_FlipRotation"), c.flipRotation);
        EXPECT_EQ(n("_FlipAngle"), c.flipAngle);
        // The board starts 3 below the skater's height: 1000 - 3.
        EXPECT_EQ(n("_StartHeight"), 997);
        EXPECT_TRUE(f("_TRANSJUMP"));
        EXPECT_EQ(n("_BoardDIRECTION"), 8);
        EXPECT_EQ(n("_BoardDirCATCH"), 8);  // 95 degrees is 8.44 steps
        EXPECT_EQ(t("_TextDirection"), "_dir8");
        EXPECT_EQ(n("_FlipAngleSPD"), 1);
        EXPECT_EQ(n("_TransBoostVAR"), 2);
    }
}

TEST_F(TricksTest, ATuningListTooShortReadsZero) {
    TearDown();
    SetUp();
    settings->removeAt(60);  // still long enough for the movement's own elements
    while (settings->length() > 60) settings->pop();
    // The player that SetUp built saw the full list, so it is replaced by one built on the
    // shortened list.
    player->destroy();
    held(200, 200, {"TRICKS"});
    apply({{"PHYSIC", "_HEIGHT", 10.0}});
    takeOff("flip");
    EXPECT_EQ(n("_hangINCR"), 0);
    EXPECT_EQ(n("_BoardDecrement"), 0);
    // Element 50 is still inside the 60 that remain, so it keeps its value of 1 while the missing
    // set reads as zero.
    EXPECT_EQ(n("_FlipAngleSPD"), 1);
}

// Each trick from its take-off to its catch: roll 5 and spin 4 steps of
// 11.25 degrees on every air step, the skater facing step 8 throughout.
TEST_F(TricksTest, EachTrickKindTurnsTheBoardAndIsCaught) {
    struct Case {
        const char* trick;
        const char* firstRoll;
        const char* firstDir;
        const char* lastRoll;
        const char* lastDir;
    };
    // Four air steps, counting the catch: a flip goes 5, 10, 15, then 20 wraps to 0; a heel goes
    // 15, 10, 5, then 0 wraps to 19. A shuv goes 12, 16, 20, 24; a varial goes 4, 0, then -4 wraps
    // to 31, then 27.
    const Case cases[] = {
        {"flip", "flip5", "_dir8", "flip0", "_dir8"},
        {"heel", "flip15", "_dir8", "flip19", "_dir8"},
        {"shuv", "flip0", "_dir12", "flip0", "_dir24"},
        {"varial", "flip0", "_dir4", "flip0", "_dir27"},
        {"hardflip", "flip5", "_dir4", "flip0", "_dir27"},
        {"inward", "flip15", "_dir12", "flip19", "_dir24"},
        {"varialheel", "flip15", "_dir4", "flip19", "_dir27"},
        {"shuvflip", "flip5", "_dir12", "flip0", "_dir24"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trick);
        TearDown();
        SetUp();
        tune(5, 0, 4, 0);
        takeOff(c.trick);
        step();
        EXPECT_EQ(t("_TextFlipRotation"), c.firstRoll);
        EXPECT_EQ(t("_TextDirection"), c.firstDir);
        EXPECT_EQ(t("_TextFlipAngle"), "_a1");
        // A trick input made in the air does not change the trick.
        set("INPUT", "_TrickSTATE", "heel");
        step();
        step();
        EXPECT_EQ(t("_TrickSTATE"), "heel");
        EXPECT_EQ(t("_CURRENTTrick"), c.trick);
        // The catch step still turns the board before judging it. The spin is then 4 x 4 = 16
        // steps, a half turn from the skater, which is accepted.
        catchMoment();
        EXPECT_EQ(t("_TextFlipRotation"), c.lastRoll);
        EXPECT_EQ(t("_TextDirection"), c.lastDir);
        EXPECT_EQ(t("_TextFlipAngle"), "_a3");
        EXPECT_TRUE(f("_TRICKCATCHED"));
        EXPECT_TRUE(f("_CATCH"));
        EXPECT_TRUE(f("_CATCHFLIP"));
        EXPECT_EQ(n("_RISETIME"), 0);
        EXPECT_FALSE(flag("PHYSIC", "_isBAILING"));
        // The catch resets the input the trick came from, so the "heel" written in the air is gone
        // as well.
        EXPECT_EQ(text("INPUT", "_TrickSTATE"), "none");
        EXPECT_EQ(text("INPUT", "_RotationSTATE"), "none");
        // Caught: the air steps stop until the landing.
        step();
        EXPECT_EQ(t("_TextFlipRotation"), c.lastRoll);
        EXPECT_EQ(t("_CURRENTTrick"), c.trick);
    }
}

TEST_F(TricksTest, AJumpWithoutATrickRunsNoAirStep) {
    tune(5, 0, 4, 0);
    takeOff("none");
    steps(3);
    catchMoment();
    // Still empty because no air step wrote it, while the direction text below was already set at
    // take-off.
    EXPECT_EQ(t("_TextFlipRotation"), "");
    EXPECT_EQ(t("_TextDirection"), "_dir8");
    // With no trick there is nothing to judge: the same fall ends in neither a catch nor a bail.
    EXPECT_FALSE(f("_TRICKCATCHED"));
    EXPECT_FALSE(flag("PHYSIC", "_isBAILING"));
}

// The catch moment judges the board's spin against the skater's own turn,
// in half turns up to two either way, and the roll near its ends.
TEST_F(TricksTest, TheCatchJudgesTheBoardAgainstTheSkater) {
    struct Case {
        const char* trick;
        double bodyDegrees;
        double roll;  // where the flip roll stops
        double spin;  // how far the board spins, in steps of 11.25 degrees
        const char* bail;
    };
    // The angle limit lies between 3 and 4 steps from a half turn: 33.75 degrees is 3 steps and
    // passes, 45 is 4 and fails, 146.25 is 13 steps, 3 short of 16, and passes. The roll fails
    // from 3 to 16. When both are wrong, the angle gives the bail text, as in the row with 45 and
    // 3.0.
    const Case cases[] = {
        {"flip", 0, 2.9, 0, ""},
        {"flip", 0, 3.0, 0, "Bad Catch Flip"},
        {"flip", 0, 16, 0, "Bad Catch Flip"},
        {"flip", 0, 16.5, 0, ""},
        {"flip", 180, 0, 0, ""},
        {"flip", -180, 0, 0, ""},
        {"flip", 33.75, 0, 0, ""},
        {"flip", 45, 0, 0, "Bad Catch Angle"},
        {"flip", 90, 0, 0, "Bad Catch Angle"},
        {"flip", 135, 0, 0, "Bad Catch Angle"},
        {"flip", 146.25, 0, 0, ""},
        {"flip", 720, 0, 0, ""},
        {"flip", 765, 0, 0, "Bad Catch Angle"},
        {"flip", -765, 0, 0, "Bad Catch Angle"},
        {"flip", 45, 3.0, 0, "Bad Catch Angle"},
        {"shuv", 0, 0, 8, "Bad Catch Angle"},
        {"shuv", 180, 0, 16, ""},
        {"varial", 0, 0, 16, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.trick) + " " + std::to_string(c.bodyDegrees) + " " + std::to_string(c.roll));
        TearDown();
        SetUp();
        // Twice the distance, halved on the first air step and stopped on the next.
        tune(2 * c.roll, 500, 2 * c.spin, 500);
        // The skater starts at 0 degrees so that bodyDegrees is the whole turn made in the air.
        // The 3 is a marker that a bail must reset to 0.
        apply({{"TURN", "_ROTATION", 0.0}, {"INPUT", "_INPUTState", 3}});
        takeOff(c.trick);
        step();
        step();
        // Read before the catch step, to compare with what is left after a bail.
        double startHeight = n("_StartHeight");
        std::string rollText = t("_TextFlipRotation");
        set("TURN", "_ROTATION", c.bodyDegrees);
        catchMoment();
        std::string bail = c.bail;
        EXPECT_EQ(flag("PHYSIC", "_isBAILING"), !bail.empty());
        if (bail.empty()) {
            EXPECT_TRUE(f("_TRICKCATCHED"));
            EXPECT_EQ(t("_CURRENTTrick"), c.trick);
            // The checks below hold for a bail only; a caught trick keeps its name and flags.
            continue;
        }
        EXPECT_EQ(text("PHYSIC", "_txtBAILType"), bail);
        EXPECT_TRUE(flag("PHYSIC", "_BAILAIR"));
        // The trick is cleared, the board's last height and texts kept.
        EXPECT_EQ(t("_CURRENTTrick"), "none");
        EXPECT_FALSE(f("_CATCH"));
        EXPECT_FALSE(f("_CATCHFLIP"));
        EXPECT_FALSE(f("_TRICKCATCHED"));
        EXPECT_FALSE(f("_JUMPBOOL"));
        EXPECT_EQ(n("_StartHeight"), startHeight);
        EXPECT_EQ(t("_TextFlipRotation"), rollText);
        // and the grind behaviour was cleared too.
        EXPECT_EQ(num("INPUT", "_INPUTState"), 0);
    }
}

TEST_F(TricksTest, SpinAndRollWrapAtTheirEnds) {
    struct Case {
        const char* trick;
        double facing;
        double spin;
        double roll;
        double board;
        // _BoardDirCATCH adds up the spin without wrapping, unlike the displayed direction. That
        // is how the catch can tell a full turn from none.
        double boardCatchMoved;
        double flipRotation;
    };
    const Case cases[] = {
        {"shuv", 31, 0.4, 0, 0, 0.4, 0},       // 31.4 goes to 0, not to -0.6
        {"varial", 0, 0.2, 0, 31, -0.2, 0},    // -0.2 goes to 31
        {"flip", 8, 0, 19, 8, 0, 0},           // exactly 19 is 0
        {"flip", 8, 0, 18.5, 8, 0, 18.5},
        {"heel", 8, 0, 20, 8, 0, 19},          // exactly 0 is 19
        {"heel", 8, 0, 19.5, 8, 0, 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trick);
        TearDown();
        SetUp();
        tune(c.roll, 0, c.spin, 0);
        apply({{"TURN", "_DIRECTIONDISPLAY", c.facing}, {"TURN", "_ROTATION", 0.0}});
        // The take-off reads the facing and rotation written just above, so those writes must come
        // first.
        takeOff(c.trick);
        step();
        EXPECT_NEAR(n("_BoardDIRECTION"), c.board, 1e-9);
        EXPECT_NEAR(n("_BoardDirCATCH"), c.boardCatchMoved, 1e-9);
        EXPECT_NEAR(n("_FlipRotation"), c.flipRotation, 1e-9);
    }
}

TEST_F(TricksTest, TheBoardTiltsLevelFromItsTakeOffPitch) {
    struct Case {
        bool nollie;
        double speed;
        std::vector<std::string> texts;
        double last;
    };
    // The text shows the whole part of the angle. A nollie starts at 6.99 and falls to 5.99, 4.99
    // and 3.99 before it is set to 3; a normal jump climbs from 0.
    const Case cases[] = {
        {false, 0.7, {"_a0", "_a1", "_a2", "_a2", "_a3", "_a3"}, 3},  // 2.8 goes on to 3.5 before it is set level
        {true, 1, {"_a5", "_a4", "_a3", "_a3"}, 3},
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        settings->set(50, c.speed);
        // Element 50, the tilt speed, was changed after SetUp built the player, so a new one is
        // built to take it up. Its held values start afresh and are written again.
        player->destroy();
        held(200, 200, {"TRICKS"});
        apply({{"PHYSIC", "_HEIGHT", 1000.0}, {"TURN", "_NOLLIE", c.nollie}});
        takeOff("flip");
        std::vector<std::string> seen;
        for (std::size_t i = 0; i < c.texts.size(); ++i) {
            step();
            seen.push_back(t("_TextFlipAngle"));
        }
        EXPECT_EQ(seen, c.texts);
        step();
        EXPECT_EQ(n("_FlipAngle"), c.last);
    }
}

// Up by the jump's rise, up by a fading lift at the top (more on a ramp jump),
// then down ever faster.
TEST_F(TricksTest, TheBoardFollowsItsOwnHeightCurve) {
    struct Case {
        const char* transition;
        std::vector<double> heights;
    };
    // The first step adds 3 from the jump. The lift of 2 then fades by 0.25 a step, adding 1.5 and
    // 1, or 3 and 2 on a ramp jump. The fall takes 4 x 0.5 = 2, then the full 4 each step. These
    // values are exact in binary, so the lists can be compared with ==.
    const Case cases[] = {
        {"none", {997, 1000, 1001.5, 1002.5, 1000.5, 996.5, 992.5}},
        {"up", {997, 1000, 1003, 1005, 1003, 999, 995}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.transition);
        TearDown();
        SetUp();
        tune(0, 0, 0, 0);
        for (auto [i, v] : std::vector<std::pair<int, double>>{{140, 2}, {141, 250}, {142, 4}, {143, 500}})
            settings->set(i, v);
        apply({{"PHYSIC", "_TransTYPE", c.transition},
               {"PHYSIC", "_HeightINCRjump", 1.5},
               {"PHYSIC", "_SpeedRatio", 0.5},
               {"PHYSIC", "_JumpTransBOOST", 1.0}});
        takeOff("shuv");
        set("PHYSIC", "_HEIGHT", 5000.0);
        std::vector<double> seen{n("_StartHeight")};
        // "none" right after "jump" is the first step at the top, where the lift already applies;
        // "hang" is the second.
        for (const char* p : {"jump", "none", "hang", "fall", "fall", "fall"}) {
            phase(p);
            step();
            seen.push_back(n("_StartHeight"));
        }
        EXPECT_EQ(seen, c.heights);
        EXPECT_FALSE(f("_TRANSJUMP"));
    }
}

TEST_F(TricksTest, LandingAndGrindingEndTheTrickAndHandTheInputBack) {
    struct Case {
        const char* what;
        const char* landText;
        // Covers _TrickSTATE alone; restBack covers rotation, flip speed and bumper. With
        // "landend" the trick input survives while the other three are reset.
        bool trickBack;
        bool restBack;
    };
    const Case cases[] = {
        {"land", "land", true, true},
        {"land", "landend", false, true},
        {"grind", "none", false, false},  // the board was not shown: INPUT is left alone
        {"manual", "none", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what) + " " + c.landText);
        TearDown();
        SetUp();
        tune(5, 0, 4, 0);
        takeOff("flip");
        step();
        // Ends the jump phase before the landing flags are written, so the next step sees the
        // ground and not another air step.
        phase("none");
        std::string what = c.what;
        apply({{"PHYSIC", "_land", what == "land"},
               {"PHYSIC", "_LANDtext", c.landText},
               {"PHYSIC", "_MANUAL", what == "manual"},
               {"PHYSIC", "_isGrounded", true},
               {"GRIND", "_isGrinding", what == "grind"},
               {"INPUT", "_TrickSTATE", "heel"},
               {"INPUT", "_RotationSTATE", "fast"},
               {"INPUT", "_FlipSpeedSTATE", "slow"},
               {"INPUT", "_BUMPERState", 3}});
        // One step must both end the trick and reset the inputs, which hold non-default values
        // here so that a reset can be told from no change.
        step();
        EXPECT_FALSE(f("_TRICKCATCHED"));
        EXPECT_FALSE(f("_CATCH"));
        EXPECT_EQ(n("_RISETIME"), 0);
        EXPECT_EQ(text("INPUT", "_TrickSTATE"), c.trickBack ? "none" : "heel");
        EXPECT_EQ(text("INPUT", "_RotationSTATE"), c.restBack ? "none" : "fast");
        EXPECT_EQ(text("INPUT", "_FlipSpeedSTATE"), c.restBack ? "none" : "slow");
        EXPECT_EQ(num("INPUT", "_BUMPERState"), c.restBack ? 1 : 3);
        // The trick stays named until the next take-off.
        EXPECT_EQ(t("_CURRENTTrick"), "flip");
    }
}

// A jump that ends in a grind or on the ground before its first air step
// leaves the take-off latch to the landing, so the next jump takes off anew.
TEST_F(TricksTest, TheJumpAfterAShortJumpTakesOffAgain) {
    for (const char* end : {"grind", "land"}) {
        SCOPED_TRACE(end);
        TearDown();
        SetUp();
        tune(5, 0, 4, 0);
        takeOff("flip");
        phase("none");
        std::string e = end;
        apply({{"GRIND", "_isGrinding", e == "grind"}, {"PHYSIC", "_land", e == "land"}, {"PHYSIC", "_isGrounded", true}});
        // Several steps on the rail or ground, with no air step since the take-off.
        steps(3);
        apply({{"GRIND", "_isGrinding", false}, {"PHYSIC", "_land", false}, {"PHYSIC", "_isGrounded", false},
               {"PHYSIC", "_HEIGHT", 40.0}});
        takeOff("heel");
        EXPECT_EQ(t("_CURRENTTrick"), "heel");
        // 40 - 3, from the new height. A latch left set would have kept the flip and the first
        // jump's start height of 997.
        EXPECT_EQ(n("_StartHeight"), 37);
        EXPECT_EQ(n("_FlipRotation"), 20);
    }
}

TEST_F(TricksTest, BoardTooLowCountsAcrossJumps) {
    tune(0, 0, 0, 0);
    set("GROUND", "_GROUND", 2000.0);
    // The board starts at 997 with the ground value at 2000, so every air step counts as too low.
    takeOff("shuv");
    steps(3);
    EXPECT_EQ(n("_BailTooLowCounter"), 3);
    say("TRICKS", msg::CLEAR);
    takeOff("shuv");
    step();
    // 3 + 1: neither the clear message nor the new take-off resets the counter, and the take-off
    // steps themselves add nothing.
    EXPECT_EQ(n("_BailTooLowCounter"), 4);
}

}  // namespace
