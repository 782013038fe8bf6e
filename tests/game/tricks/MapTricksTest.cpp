#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "game/tricks/TrickFixture.h"

namespace {

// Scripted rides over the sample's map0 with every player behaviour stepping:
// tricks off the fun box's ramp, a grind along the curb, a grind along the rail.
class MapTricksTest : public TrickFixture {
protected:
    void SetUp() override {
        TrickFixture::SetUp();
        ASSERT_TRUE(loadMap0());
        for (int i : {1, 3, 40}) settings->set(i, 0);  // no rolling friction: the speed stays as set
        for (int b = 60; b <= 140; b += 10) {
            const double trick[] = {0.8, 40, 3, 20, 1.0, 25, 0.8, 25};
            for (int i = 0; i < 8; ++i) settings->set(b + i, trick[i]);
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
    bool rideUntil(const std::function<bool()>& done, int n, const char* keyAt14 = nullptr) {
        for (int i = 0; i < n; ++i) {
            if (done()) return true;
            if (keyAt14 && i == 14) step({keyAt14});
            else step();
        }
        return done();
    }
    // A full crouch; the trick keys go down just before the release.
    void jump(std::vector<const char*> keys) {
        step({"+Space"});
        steps(45);
        for (const char* k : keys) step({(std::string("+") + k).c_str()});
        step({"-Space"});
        for (const char* k : keys) step({(std::string("-") + k).c_str()});
    }
    bool bailing() { return flag("PHYSIC", "_isBAILING") || flag("PHYSIC", "_BAILEND"); }
};

TEST_F(MapTricksTest, TricksOffTheFunBoxRampAreCaughtAndLanded) {
    struct Case {
        std::vector<const char*> keys;
        const char* trick;
    };
    const Case cases[] = {{{"Key2"}, "flip"}, {{"Key3"}, "heel"}, {{"Key1"}, "shuv"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trick);
        TearDown();
        ASSERT_NO_FATAL_FAILURE(SetUp());
        start(870, 13 * 32 + 16, 15, 0);
        jump(c.keys);
        EXPECT_EQ(text("TRICKS", "_CURRENTTrick"), c.trick);
        EXPECT_TRUE(flag("TRICKS", "_TRANSJUMP"));
        ASSERT_TRUE(rideUntil([&] { return flag("TRICKS", "_TRICKCATCHED") || bailing(); }, 100));
        EXPECT_FALSE(bailing()) << text("PHYSIC", "_txtBAILType");
        // "Space" in the fall lands the skater cleanly.
        step({"+Space"});
        ASSERT_TRUE(rideUntil([&] { return flag("PHYSIC", "_isGrounded"); }, 200));
        EXPECT_FALSE(bailing()) << text("PHYSIC", "_txtBAILType");
        EXPECT_EQ(text("PHYSIC", "_LANDtext"), "land");
        step({"-Space"});
        EXPECT_FALSE(flag("TRICKS", "_TRICKCATCHED"));
        EXPECT_EQ(text("INPUT", "_TrickSTATE"), "none");
        traces.clear();
    }
}

// Along the curb's north edge (row 25, one level up): caught from above the
// row before it, held on the curb's top, dropped back off its east end.
TEST_F(MapTricksTest, AGrindAlongTheCurbDropsOffItsEnd) {
    start(400, 730, 15, 30);
    jump({});
    ASSERT_TRUE(rideUntil([&] { return flag("GRIND", "_isGrinding") || bailing(); }, 100, "+Key E"));
    ASSERT_TRUE(flag("GRIND", "_isGrinding")) << text("PHYSIC", "_txtBAILType");
    EXPECT_EQ(text("GRIND", "_txtSIDEcheck"), "down");
    EXPECT_EQ(text("GRIND", "_GRINDText"), "reg_fldown_fs_fifty");
    EXPECT_EQ(player->getY(), 25 * 32 + 5);
    EXPECT_EQ(num("TURN", "_DIRECTION"), 0);
    step({"-Key E"});
    EXPECT_EQ(num("PHYSIC", "_HEIGHT"), 16);
    ASSERT_TRUE(rideUntil([&] { return !flag("GRIND", "_isGrinding"); }, 400));
    EXPECT_TRUE(flag("GRIND", "_GrindFALL"));
    EXPECT_FALSE(bailing()) << text("PHYSIC", "_txtBAILType");
    EXPECT_GE(player->getX(), 26 * 32);
    EXPECT_LT(player->getY(), 25 * 32);  // pushed back over the low side
}

// Across the rail of row 40 from the north: held on its middle, ground along x to its end.
TEST_F(MapTricksTest, AGrindAlongTheRailDropsOffItsEnd) {
    start(400, 1210, 15, 45);
    jump({});
    ASSERT_TRUE(rideUntil([&] { return flag("GRIND", "_isGrinding") || bailing(); }, 100, "+Key E"));
    ASSERT_TRUE(flag("GRIND", "_isGrinding")) << text("PHYSIC", "_txtBAILType");
    EXPECT_EQ(text("GRIND", "_txtRailSideHoriVert"), "hori");
    EXPECT_EQ(player->getY(), 40 * 32 + 16);
    step({"-Key E"});
    EXPECT_EQ(num("PHYSIC", "_HEIGHT"), 32);
    // Held on the rail's line and at its height all along.
    for (int i = 0; i < 20; ++i) {
        step();
        ASSERT_EQ(player->getY(), 40 * 32 + 16) << "step " << i;
        ASSERT_EQ(num("PHYSIC", "_HEIGHT"), 32) << "step " << i;
    }
    ASSERT_TRUE(rideUntil([&] { return !flag("GRIND", "_isGrinding"); }, 400));
    EXPECT_TRUE(flag("GRIND", "_GrindFALL"));
    EXPECT_FALSE(bailing()) << text("PHYSIC", "_txtBAILType");
    EXPECT_GE(player->getX(), 21 * 32);
}

}  // namespace
