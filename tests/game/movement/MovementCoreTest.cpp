#include <string>
#include <vector>

#include "game/movement/SteadyRiderFixture.h"

namespace {

// A skater rolling east at speed 10 on flat level-0 ground, with rolling and
// air friction and the turning cost off so the speed stays as set.
class MovementCoreTest : public SteadyRiderFixture {
protected:
    double height() { return num("PHYSIC", "_HEIGHT"); }
    std::string phys(const char* a) { return text("PHYSIC", a); }
};

TEST_F(MovementCoreTest, InitReadsTuningAndStandsOnTheGround) {
    ride(180, 500, 10, 0);
    EXPECT_EQ(num("PHYSIC", "_GravityTime"), 0.12);
    EXPECT_EQ(num("PHYSIC", "_JumpRiseTime"), 15);
    EXPECT_EQ(num("PHYSIC", "_HeightINCRjump"), 1.5);
    EXPECT_EQ(num("PHYSIC", "_motionspeed"), 10);
    EXPECT_EQ(num("PHYSIC", "_zoomstate"), 0.7);
    EXPECT_TRUE(flag("PHYSIC", "_isGrounded"));
    for (const char* a : {"_MANUALtext", "_JUMPtextSTATE", "_LANDtext", "_grindOUTtext", "_grindOUTMEM"})
        EXPECT_EQ(phys(a), "none") << a;
    set("PHYSIC", "_HEIGHT", 12.5);
    EXPECT_EQ(num("PHYSIC", "HEIGHT"), 12.5);
    EXPECT_TRUE(player->alwaysSimulate);
    EXPECT_FALSE(player->drawActor);
}

TEST_F(MovementCoreTest, VelocityFollowsHeadingAndSpeedAndTileMemoryLags) {
    ride(100, 200, 20, 90);
    step();  // the velocity set now moves the actor in the next step
    EXPECT_EQ(num("PHYSIC", "_PLAYERPOSX"), 3);
    EXPECT_EQ(num("PHYSIC", "_PLAYERPOSY"), 6);
    EXPECT_EQ(num("PHYSIC", "_TILECurrent"), 603);
    double y = player->getY(false);
    step();
    EXPECT_NEAR(player->getY(false) - y, 2, 1e-9);
    // Eastward at speed 20 the actor crosses from column 3 into column 4.
    set("TURN", "_DIRECTION", 0);
    auto inFirstColumn = [&] { return num("PHYSIC", "_TILECurrent") == 603 + 100 * (num("PHYSIC", "_PLAYERPOSY") - 6); };
    for (int n = 0; n < 100 && inFirstColumn(); ++n) step();
    ASSERT_FALSE(inFirstColumn()) << "the actor never left its column";
    double now = num("PHYSIC", "_TILECurrent");
    EXPECT_EQ(num("PHYSIC", "_TILELast"), now - 1);
    EXPECT_EQ(num("PHYSIC", "_TILECheck"), now);
    EXPECT_TRUE(flag("PHYSIC", "_BAILBOOLWAIT"));
    step();
    EXPECT_FALSE(flag("PHYSIC", "_BAILBOOLWAIT"));
}

// The camera aims at the skater's point in the isometric view: across, x - y
// plus the map's height in pixels; down, the floored half-sum of x and y less
// the floored height, so a height of -16.5 lifts the point by 17.
TEST_F(MovementCoreTest, CameraAimsAtTheSkatersScreenPoint) {
    ride(116, 216, 10, 0);
    auto camera = actor(2, 0, 0, 0, 0, 0);
    engine->camera = camera;
    player->disableBehavior("GROUND");
    set("GROUND", "_GROUND", -16.5);
    set("PHYSIC", "_HEIGHT", -16.5);
    step();
    EXPECT_EQ(camera->getX(false), 116 - 216 + 32 * H);
    EXPECT_EQ(camera->getY(false), 166 + 17);
}

// Full crouch (40 steps), take-off at speed 10 from flat ground: each rise
// step climbs (1 + 1.5 + 1) x 1 = 3.5 for 16 steps, each hang step 0.5 for 11.
TEST_F(MovementCoreTest, CrouchJumpHangFallAndLand) {
    ride(180, 500, 10, 0);
    step({"+Space"});
    steps(49);
    EXPECT_EQ(num("PHYSIC", "_INPUTDuckingTIME"), 40);
    EXPECT_TRUE(flag("PHYSIC", "_DUCKING"));
    struct Check {
        int step;
        double height;
        const char* phase;
    };
    const std::vector<Check> checks = {{1, 3.5, "jump"}, {15, 52.5, "jump"}, {16, 56, "hang"},
                                       {26, 61, "hang"}, {27, 61.5, "fall"}, {28, 61.38, "fall"}};
    step({"-Space"});
    EXPECT_EQ(num("PHYSIC", "_DuckingTIME"), 1);
    EXPECT_EQ(num("PHYSIC", "_SpeedRatio"), 1);
    EXPECT_FALSE(flag("PHYSIC", "_isGrounded"));
    int k = 1;
    for (const Check& c : checks) {
        while (k < c.step) {
            step();
            ++k;
        }
        EXPECT_NEAR(height(), c.height, 1e-9) << "step " << c.step;
        EXPECT_EQ(phys("_JUMPtextSTATE"), c.phase) << "step " << c.step;
    }
    // Nothing pressed in the air: the fall takes 32 steps and the landing bails.
    while (k < 59) {
        EXPECT_FALSE(flag("PHYSIC", "_isGrounded")) << k;
        step();
        ++k;
    }
    EXPECT_TRUE(flag("PHYSIC", "_isGrounded"));
    EXPECT_EQ(height(), 0);
    EXPECT_TRUE(flag("PHYSIC", "_isBAILING"));
    EXPECT_EQ(phys("_txtBAILType"), "forceland");
    EXPECT_EQ(phys("_LANDtext"), "land");
    step();
    EXPECT_TRUE(flag("PHYSIC", "_BAILEND"));
    EXPECT_EQ(phys("_txtBAILSpeed"), "slow");
    EXPECT_EQ(num("PHYSIC", "_BAILTimerMAX"), 50);
}

TEST_F(MovementCoreTest, ActionKeyInTheAirLandsCleanlyThroughTheLandingPhase) {
    ride(180, 500, 10, 0);
    step({"+Space"});
    steps(49);
    step({"-Space"});
    steps(30);  // into the fall
    ASSERT_TRUE(flag("PHYSIC", "_fall"));
    step({"+Space"});
    EXPECT_TRUE(flag("PHYSIC", "_FORCEDLAND"));
    int n = 0;
    while (!flag("PHYSIC", "_isGrounded") && n < 100) {
        step();
        ++n;
    }
    EXPECT_FALSE(flag("PHYSIC", "_isBAILING"));
    EXPECT_EQ(phys("_LANDtext"), "land");
    EXPECT_FALSE(flag("PHYSIC", "_FORCEDLAND"));
    double fallTime = num("PHYSIC", "_FALLtime");
    EXPECT_GT(fallTime, 0);
    // "land" lasts until its timer passes the fall time, then "landend" 21 steps.
    int landSteps = 1;
    while (phys("_LANDtext") == "land" && landSteps <= fallTime + 50) {
        step();
        ++landSteps;
    }
    EXPECT_EQ(landSteps, static_cast<int>(fallTime) + 1);
    EXPECT_EQ(phys("_LANDtext"), "landend");
    steps(20);
    EXPECT_EQ(phys("_LANDtext"), "landend");
    step();
    EXPECT_EQ(phys("_LANDtext"), "none");
    EXPECT_FALSE(flag("PHYSIC", "_land"));
    step({"-Space"});
}

}  // namespace
