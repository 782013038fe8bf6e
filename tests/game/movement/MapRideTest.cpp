#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "game/movement/RiderFixture.h"

namespace {

// A scripted ride over the sample's map0 with the suggested tuning: step back
// onto the board, push, steer, climb the fun box's ramp, roll down its far
// side, jump and land, then jump again without a key in the air and bail.
class MapRideTest : public RiderFixture {
protected:
    void SetUp() override {
        RiderFixture::SetUp();
        ASSERT_TRUE(loadMap0());
    }
    // Steps until the condition holds; false after n steps.
    bool rideUntil(const std::function<bool()>& done, int n) {
        for (int i = 0; i < n; ++i) {
            if (done()) return true;
            step();
        }
        return done();
    }
    double speed() { return num("SPEED", "_SPEED"); }
    double height() { return num("PHYSIC", "_HEIGHT"); }
    bool bailing() { return flag("PHYSIC", "_isBAILING") || flag("PHYSIC", "_BAILEND"); }
};

TEST_F(MapRideTest, PushSteerClimbJumpLandAndBail) {
    makePlayer(180, 500);
    // Standing still at the start: off the board, then beside it until "Space" is let go.
    ASSERT_TRUE(rideUntil([&] { return text("SPEED", "_OnSpotSTATE") == "onspot"; }, 40));
    tap("Space");
    ASSERT_TRUE(rideUntil([&] { return text("SPEED", "_OnSpotSTATE") == "none"; }, 40));
    double rolling = speed();
    EXPECT_GT(rolling, 10);
    // Two pushes.
    for (int i = 0; i < 2; ++i) {
        tap("Key E");
        ASSERT_TRUE(rideUntil([&] { return text("SPEED", "_PUSHtextState") == "none"; }, 200));
    }
    EXPECT_GT(speed(), rolling + 3);
    // A little to the right and back again.
    step({"+right"});
    steps(2);
    step({"-right"});
    EXPECT_GT(num("TURN", "_DIRECTION"), 0);
    step({"+left"});
    steps(2);
    step({"-left"});
    EXPECT_NEAR(num("TURN", "_DIRECTION"), 0, 1);
    // Up the fun box's ramp (it falls westward) onto its platform one level up.
    ASSERT_TRUE(rideUntil([&] { return text("GROUND", "_TransTYPE") == "left"; }, 400));
    EXPECT_LT(num("TRANS", "_DirectionRATIO"), -0.9);
    ASSERT_TRUE(rideUntil([&] { return num("GROUND", "_CurrentTileSET") == 27; }, 100));
    EXPECT_EQ(height(), 16);
    EXPECT_FALSE(bailing());
    // Down the far ramp and back to level 0.
    ASSERT_TRUE(rideUntil([&] { return text("GROUND", "_TransTYPE") == "right"; }, 200));
    ASSERT_TRUE(rideUntil([&] { return text("GROUND", "_TransTYPE") == "none"; }, 100));
    EXPECT_EQ(height(), 0);
    EXPECT_FALSE(bailing());
    // A crouched jump with "Space" pressed again in the fall lands cleanly.
    step({"+Space"});
    steps(30);
    step({"-Space"});
    ASSERT_TRUE(rideUntil([&] { return flag("PHYSIC", "_fall"); }, 100));
    EXPECT_GT(height(), 20);
    step({"+Space"});
    ASSERT_TRUE(rideUntil([&] { return flag("PHYSIC", "_isGrounded"); }, 200));
    EXPECT_FALSE(bailing());
    EXPECT_EQ(text("PHYSIC", "_LANDtext"), "land");
    step({"-Space"});
    ASSERT_TRUE(rideUntil([&] { return text("PHYSIC", "_LANDtext") == "none"; }, 200));
    // Nothing pressed in the air this time: the landing bails.
    step({"+Space"});
    steps(10);
    step({"-Space"});
    ASSERT_TRUE(rideUntil([&] { return bailing(); }, 200));
    EXPECT_EQ(text("PHYSIC", "_txtBAILType"), "forceland");
    ASSERT_TRUE(rideUntil([&] { return flag("SPEED", "_ONSPOT"); }, 200));
    EXPECT_EQ(speed(), 0);
}

// Down the rail's own cells beside it and drifting into it on the second fun
// box's ramp: the bail sends him back to a cell of the same rail, where he lies
// and gets up by his board instead of ending in free roam inside the rail.
TEST_F(MapRideTest, TheRailOverTheSecondFunBoxRampLetsHimLieAndGetUp) {
    makePlayer(1001, 1540);
    set("SPEED", "_SPEED", 15);
    set("TURN", "_DIRECTION", 82);
    ASSERT_TRUE(rideUntil([&] { return bailing(); }, 300));
    EXPECT_EQ(text("PHYSIC", "_txtBAILType"), "height rail");
    EXPECT_EQ(num("PHYSIC", "_TILELast"), 48 * W + 31);
    int lying = 0;
    ASSERT_TRUE(rideUntil(
        [&] {
            EXPECT_FALSE(flag("INPUT", "_GHOST"));
            if (flag("PHYSIC", "_BAILEND")) ++lying;
            return text("SPEED", "_OnSpotSTATE") == "onspot";
        },
        200));
    EXPECT_GE(lying, 40);
    tap("Space");
    ASSERT_TRUE(rideUntil([&] { return text("SPEED", "_OnSpotSTATE") == "none"; }, 40));
    EXPECT_GT(speed(), 5);
    EXPECT_FALSE(flag("INPUT", "_GHOST"));
}

}  // namespace
