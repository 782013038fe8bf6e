// The skater's shadow: projected into the view, shown from the fourth step in
// the air, its frame chosen by direction and ramp kind.
#include "game/hud/HudFixture.h"

namespace {

class ShadowTest : public HudFixture {
protected:
    std::shared_ptr<Actor> shadow() { return huds.at(36); }
};

TEST_F(ShadowTest, StartsTranslucentAtTheBottomOfItsLayerAndAlwaysSimulated) {
    auto layer = std::make_shared<platform::display::Sprite>();
    held();
    layer->addChild(actor(50, 3, 0, 0, 0, 0)->view);
    auto s = hud(36, 180, 500, layer);
    EXPECT_EQ(layer->getChildIndex(s->view), 0);
    EXPECT_DOUBLE_EQ(s->view->alpha, 0.25);
    EXPECT_TRUE(s->alwaysSimulate);
    EXPECT_FALSE(s->isAnchoredToScreen());
}

// The map plane seen from its corner: with "Scene_Height" 60 and the
// player's centre at (400, 300) on ground 0, x = 100 + 1920 - 20, y = 350 - 30.
TEST_F(ShadowTest, ProjectsThePlayersPlaceAndGroundHeight) {
    held(400, 300);
    hud(36, 180, 500);
    frame();
    EXPECT_EQ(shadow()->getX(), 2000);
    EXPECT_EQ(shadow()->getY(), 320);
    set("GROUND", "_GROUND", 32);
    frame();
    EXPECT_EQ(shadow()->getY(), 288) << "the ground's height lifts it";
    EXPECT_DOUBLE_EQ(shadow()->realScaleX, 1.5);
    EXPECT_DOUBLE_EQ(shadow()->realScaleY, 1.5);
}

// A real crouch and jump from flat ground: hidden while he rolls, shown from
// the fourth step in the air, hidden again in the step he lands.
TEST_F(ShadowTest, FollowsARealJump) {
    ride(1600, 960);
    set("SPEED", "_SPEED", 10);
    hud(36);
    frame();
    EXPECT_FALSE(shown(36));
    step({"+Space"});
    frames(40);
    EXPECT_FALSE(shown(36)) << "crouching on the ground";
    step({"-Space"});
    for (auto& a : order) a->innerUpdate(10, false);
    ASSERT_FALSE(flag("PHYSIC", "_isGrounded"));
    EXPECT_EQ(sheet(36, "1stFrame_timer").toNumber(), 1);
    EXPECT_FALSE(shown(36));
    frames(2);
    EXPECT_FALSE(shown(36)) << "three steps in the air";
    frame();
    EXPECT_TRUE(shown(36)) << "the fourth";
    int k = 0;
    while (!flag("PHYSIC", "_isGrounded") && k++ < 200) {
        EXPECT_TRUE(shown(36));
        frame();
    }
    ASSERT_TRUE(flag("PHYSIC", "_isGrounded"));
    EXPECT_FALSE(shown(36));
    EXPECT_EQ(sheet(36, "1stFrame_timer").toNumber(), 0);
}

// Grinding, bailing and the end of a bail keep it hidden however long he is off the ground.
TEST_F(ShadowTest, GrindsAndBailsKeepItHidden) {
    held();
    hud(36);
    set("PHYSIC", "_isGrounded", false);
    for (const char* b : {"GRIND._isGrinding", "PHYSIC._isBAILING", "PHYSIC._BAILEND"}) {
        std::string s(b);
        std::string beh = s.substr(0, s.find('.')), att = s.substr(s.find('.') + 1);
        set(beh, att, true);
        frames(6);
        EXPECT_FALSE(shown(36)) << b;
        EXPECT_EQ(sheet(36, "_1stFrametimer").toNumber(), 0) << b;
        set(beh, att, false);
        frames(4);
        EXPECT_TRUE(shown(36)) << b;
    }
}

// The direction as a step of 32 within the group of the ramp kind; -1 is
// 31, 32 and -32 are 0; a kind outside the five leaves the frame.
TEST_F(ShadowTest, FrameByDirectionAndRampKind) {
    held();
    hud(36);
    struct Case {
        double direction;
        const char* trans;
        int frame;
    } cases[] = {{0, "none", 0},    {5, "none", 5},    {31, "none", 31},  {-1, "none", 31},  {32, "none", 0},
                 {-32, "none", 0},  {3, "down", 35},   {3, "left", 67},   {3, "right", 99},  {3, "up", 131},
                 {-5, "up", 155},   {7.9, "left", 71}, {10, "sideways", 71}, {10, "", 71}};
    for (const Case& c : cases) {
        set("TURN", "_SHADOWDirection", c.direction);
        set("GROUND", "_TransTYPE", c.trans);
        frame();
        EXPECT_EQ(frameOf(36), c.frame) << c.direction << " " << c.trans;
    }
}

}  // namespace
