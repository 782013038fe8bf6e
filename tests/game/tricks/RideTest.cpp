#include <string>
#include <vector>

#include "game/tricks/TrickFixture.h"

namespace {

// The whole player, every behaviour stepping, driven by its controls only;
// the tuning sets of the tricks as the sample data suggests them.
class RideTest : public TrickFixture {
protected:
    void SetUp() override {
        TrickFixture::SetUp();
        for (int i : {1, 3, 40}) settings->set(i, 0);  // no rolling friction: the speed stays as set
        for (int b = 60; b <= 140; b += 10) {
            const double set[] = {0.8, 40, 3, 20, 1.0, 25, 0.8, 25};
            for (int i = 0; i < 8; ++i) settings->set(b + i, set[i]);
        }
        settings->set(50, 0.3);
        settings->set(51, 1.5);
    }
    void start(double x, double y, double speed, double direction) {
        ride(x, y);
        set("SPEED", "_SPEED", speed);
        set("TURN", "_DIRECTION", direction);
        set("TURN", "_ROTATION", direction);
    }
    // A full crouch, then the jump with the trick controls held from the release.
    void jump(std::vector<const char*> trick) {
        step({"+Space"});
        steps(45);
        for (const char* k : trick) step({(std::string("+") + k).c_str()});
        step({"-Space"});
    }
};

// Each trick off flat ground: fixed at take-off, the board shown in its
// frames on the way, caught or bailed at the catch moment.
TEST_F(RideTest, TricksTakeOffTurnTheBoardAndAreJudged) {
    struct Case {
        std::vector<const char*> keys;
        const char* trick;
    };
    const Case cases[] = {
        {{"Key2"}, "flip"},
        {{"Key3"}, "heel"},
        {{"Key1"}, "shuv"},
        {{"Key4"}, "varial"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trick);
        TearDown();
        SetUp();
        start(180, 500, 10, 0);
        jump(c.keys);
        EXPECT_EQ(text("TRICKS", "_CURRENTTrick"), c.trick);
        std::vector<std::string> rolls, dirs;
        int n = 0;
        while (!flag("TRICKS", "_TRICKCATCHED") && !flag("PHYSIC", "_isBAILING") && n < 80) {
            step();
            ++n;
            std::string roll = text("TRICKS", "_TextFlipRotation"), dir = text("TRICKS", "_TextDirection");
            if (rolls.empty() || rolls.back() != roll) rolls.push_back(roll);
            if (dirs.empty() || dirs.back() != dir) dirs.push_back(dir);
        }
        ASSERT_LT(n, 80);
        std::string t = c.trick;
        // The roll passes through its frames, or the board turns through its facings.
        if (t == "flip" || t == "heel") EXPECT_GT(rolls.size(), 10u);
        else EXPECT_GT(dirs.size(), 5u);
        std::string bail = text("PHYSIC", "_txtBAILType");
        if (flag("PHYSIC", "_isBAILING")) {
            EXPECT_TRUE(bail == "Bad Catch Angle" || bail == "Bad Catch Flip") << bail;
            EXPECT_EQ(text("TRICKS", "_CURRENTTrick"), "none");
        } else {
            EXPECT_TRUE(flag("TRICKS", "_CATCH"));
            EXPECT_TRUE(flag("TRICKS", "_CATCHFLIP"));
        }
        traces.clear();
    }
}

// Riding up the screen beside a raised block, a jump with the grind key puts
// the skater on the block's edge; past the block's end he drops off.
TEST_F(RideTest, AGrindOnALedgeEndsWhereTheLedgeEnds) {
    for (int r = 26; r <= 30; ++r) cell(9, r, 27, -1);
    start(325, 31 * 32 + 10, 15, -90);
    step({"+Space"});
    steps(30);
    step({"-Space"});
    int n = 0;
    while (!flag("GRIND", "_isGrinding") && n < 80) {
        // The grind key held from the top of the jump.
        if (n == 20) step({"+Key E"});
        else step();
        ++n;
    }
    ASSERT_TRUE(flag("GRIND", "_isGrinding")) << "no grind after " << n << " steps";
    EXPECT_EQ(text("GRIND", "_TRICKGrind"), "fifty");
    EXPECT_EQ(text("GRIND", "_GRINDText"), "reg_flback_bs_fifty");
    EXPECT_EQ(player->getX(), 315);
    step();
    EXPECT_EQ(num("PHYSIC", "_HEIGHT"), 16);
    n = 0;
    while (flag("GRIND", "_isGrinding") && n < 400) {
        step();
        ++n;
    }
    EXPECT_FALSE(flag("GRIND", "_isGrinding"));
    EXPECT_TRUE(flag("GRIND", "_GrindFALL"));
    EXPECT_FALSE(flag("PHYSIC", "_isBAILING")) << text("PHYSIC", "_txtBAILType");
    EXPECT_EQ(text("GRIND", "_TRICKGrind"), "none");
    // Dropped just past the ledge's end, back to the low side.
    EXPECT_LT(player->getY(), 26 * 32);
    EXPECT_GT(player->getY(), 25 * 32);
    EXPECT_EQ(player->getX(), 330);
}

// The pop out of a grind is a jump of its own: the trick held at the pop is taken.
TEST_F(RideTest, APopOutOfAGrindTakesOffWithTheTrickHeld) {
    for (int r = 20; r <= 30; ++r) cell(9, r, 27, -1);
    start(325, 31 * 32 + 10, 15, -90);
    jump({});
    int n = 0;
    while (!flag("GRIND", "_isGrinding") && n < 80) {
        if (n == 14) step({"+Key E"});
        else step();
        ++n;
    }
    ASSERT_TRUE(flag("GRIND", "_isGrinding"));
    step({"-Key E"});
    step();
    step({"+Space"});
    steps(10);
    step({"+Key3"});
    step({"-Space"});
    EXPECT_FALSE(flag("GRIND", "_isGrinding"));
    EXPECT_TRUE(flag("PHYSIC", "_jump"));
    EXPECT_EQ(text("TRICKS", "_CURRENTTrick"), "heel");
    EXPECT_EQ(num("TRICKS", "_FlipRotation"), 20);
}

// Rolling down the screen across a rail that runs along x, a jump with the
// grind key lands the skater on the rail's middle; he grinds along it and
// drops off where it ends.
TEST_F(RideTest, ARailGrindRunsAlongTheRailToItsEnd) {
    for (int c = 10; c <= 20; ++c) cell(c, 40, 27, 0, 0);
    start(400, 1210, 15, 45);
    jump({});
    int n = 0;
    while (!flag("GRIND", "_isGrinding") && !flag("PHYSIC", "_isBAILING") && n < 80) {
        if (n == 14) step({"+Key E"});
        else step();
        ++n;
    }
    ASSERT_TRUE(flag("GRIND", "_isGrinding")) << text("PHYSIC", "_txtBAILType") << " after " << n;
    EXPECT_EQ(text("GRIND", "_txtSIDEcheck"), "down");
    EXPECT_EQ(text("GRIND", "_txtRailSideHoriVert"), "hori");
    EXPECT_EQ(text("GRIND", "_TRICKGrind"), "fifty");
    EXPECT_EQ(player->getY(), 40 * 32 + 16);
    EXPECT_EQ(num("TURN", "_DIRECTION"), 0);
    step();
    EXPECT_EQ(num("PHYSIC", "_HEIGHT"), 32);
    EXPECT_TRUE(flag("GRIND", "_isRAILING"));
    n = 0;
    while (flag("GRIND", "_isGrinding") && n < 400) {
        step();
        ++n;
    }
    EXPECT_TRUE(flag("GRIND", "_GrindFALL"));
    EXPECT_FALSE(flag("PHYSIC", "_isBAILING")) << text("PHYSIC", "_txtBAILType");
    EXPECT_FALSE(flag("GRIND", "_isRAILING"));
    EXPECT_GE(player->getX(), 21 * 32);
    EXPECT_LT(player->getX(), 21 * 32 + 32);
}

}  // namespace
