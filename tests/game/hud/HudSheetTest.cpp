// What every display sheet shares: it follows the player actor in each step,
// hides in free roam (or, for the free-roam tile, only shows then), keeps its
// last copies without a live player and freezes while switched off.
#include "game/hud/HudFixture.h"

#include "com/brevant/behavior/Behavior.h"
#include "com/brevant/behavior/BehaviorManager.h"
#include "scripts/GameAttributes.h"

namespace gameattr = scripts::gameattr;

namespace {

const std::vector<int> FOLLOWERS = {36, 71, 73, 75, 94, 96, 101, 103, 105, 107, 109, 111, 113, 183, 185, 187};
// The sheets that hide their actor in free roam, whatever else holds.
const std::vector<int> GHOST_HIDES = {71, 73, 75, 94, 96, 103, 105, 183};

class HudSheetTest : public HudFixture {
protected:
    void makeAll() {
        for (int t : FOLLOWERS) hud(t, 60, 500);
    }
    // Everything that shows some indicator: a varial heel in the air, a grind, pushing, a challenge run.
    void busy() {
        set("INPUT", "_TrickSTATE", "varialheel");
        set("INPUT", "_FlipSpeedSTATE", "fast");
        set("GRIND", "_isGrinding", true);
        set("PHYSIC", "_grindOUTtext", "left");
        set("SPEED", "_PUSHtextState", "push");
        set("TIMER", "_TIMERisON", true);
        set("TIMER", "_ChallengeCOUNTER", 12);
        set("TIMER", "_DefaultTrickTimer", 100);
        set("TIMER", "_TrickTimer", 50);
    }
};

TEST_F(HudSheetTest, DisplayActorsJoinTheScreenExceptTheShadow) {
    makeAll();
    for (int t : FOLLOWERS) EXPECT_EQ(huds[t]->isAnchoredToScreen(), t != 36) << t;
    EXPECT_FALSE(huds[36]->isHUD);
}

TEST_F(HudSheetTest, FreeRoamHidesTheIndicatorsAndShowsTheTile) {
    held();
    makeAll();
    busy();
    frame();
    for (int t : GHOST_HIDES) EXPECT_TRUE(shown(t)) << t;
    EXPECT_FALSE(shown(101));
    set("INPUT", "_GHOST", true);
    frame();
    for (int t : GHOST_HIDES) EXPECT_FALSE(shown(t)) << t;
    EXPECT_TRUE(shown(101));
    // Those that do not read the flag go on with their rule.
    for (int t : {107, 109, 111, 113}) EXPECT_TRUE(shown(t)) << t;
    EXPECT_TRUE(sheet(73, "GHOST").toFlag()) << "by display name";
    set("INPUT", "_GHOST", false);
    frame();
    for (int t : GHOST_HIDES) EXPECT_TRUE(shown(t)) << t;
    EXPECT_FALSE(shown(101));
}

// Hiding leaves frame, animation and position alone.
TEST_F(HudSheetTest, HidingKeepsFrameAnimationAndPlace) {
    held();
    hud(103, 150, 580);
    set("PHYSIC", "_INPUTDuckingTIME", 25);
    frame();
    ASSERT_EQ(animationOf(103), "green");
    ASSERT_EQ(frameOf(103), 1);
    double x = huds[103]->getX(), y = huds[103]->getY();
    set("INPUT", "_GHOST", true);
    frame();
    EXPECT_FALSE(shown(103));
    EXPECT_EQ(animationOf(103), "green");
    EXPECT_EQ(frameOf(103), 1);
    EXPECT_EQ(huds[103]->getX(), x);
    EXPECT_EQ(huds[103]->getY(), y);
}

// Before the player exists and after he is gone (dead, or waiting in the
// pool) the sheets apply their rule to the copies they last took.
TEST_F(HudSheetTest, WithoutALivePlayerTheLastCopiesStand) {
    hud(105, 70, 656);
    frame();
    EXPECT_EQ(sheet(105, "_SPEED").toNumber(), 0);
    EXPECT_EQ(frameOf(105), 8) << "speed 0 against a top speed of 0 is in the window above it";
    held();
    set("SPEED", "_SPEED", 10);
    set("SPEED", "_MAXSPEED", 30);
    set("SPEED", "_SPEEDLIMIT", 40);
    frame();
    EXPECT_EQ(frameOf(105), 2);
    for (bool dead : {true, false}) {
        player->dead = dead;
        player->recycled = !dead;
        set("SPEED", "_SPEED", 25);
        frame();
        EXPECT_EQ(sheet(105, "SPEED").toNumber(), 10);
        EXPECT_EQ(frameOf(105), 2);
    }
    player->dead = player->recycled = false;
    frame();
    EXPECT_EQ(frameOf(105), 6);
}

// With two live players the copies of the later one in the list stand.
TEST_F(HudSheetTest, TheLastLivePlayerInTheListWins) {
    held();
    set("TURN", "_SWITCHSTANCE", true);
    set("GRIND", "_BUMPERState", 2);
    auto second = anotherPlayer();
    second->setValue("GRIND", "_BUMPERState", 2);
    hud(183);
    frame();
    EXPECT_EQ(frameOf(183), 2) << "not swapped: the later player rides regular";
    auto list = engine->actorsOfType->get(0).array();
    list->remove(rt::Dynamic(rt::Ref<rt::Object>(player)));
    list->push(rt::Ref<rt::Object>(player));
    frame();
    EXPECT_EQ(frameOf(183), 3);
    player->dead = true;
    frame();
    EXPECT_EQ(frameOf(183), 2) << "the dead one is skipped";
}

// A missing behaviour reads as no value and is traced in every step.
TEST_F(HudSheetTest, AMissingBehaviourReadsAsNothingAndIsTraced) {
    held();
    hud(36);
    traces.clear();
    frames(2);
    std::size_t at = traces.find("Warning: Behavior does not exist - ANIM");
    ASSERT_NE(at, std::string::npos);
    EXPECT_NE(traces.find("Warning: Behavior does not exist - ANIM", at + 1), std::string::npos);
    EXPECT_FALSE(sheet(36, "_DISPLAYBOARD").toFlag());
}

TEST_F(HudSheetTest, ASwitchedOffSheetFreezes) {
    held();
    hud(183);
    set("GRIND", "_BUMPERState", 1);
    frame();
    ASSERT_EQ(frameOf(183), 1);
    huds[183]->behaviors->disableBehavior("ActorEvents_183");
    set("GRIND", "_BUMPERState", 3);
    set("INPUT", "_GHOST", true);
    frame();
    EXPECT_EQ(frameOf(183), 1);
    EXPECT_TRUE(shown(183));
    EXPECT_EQ(sheet(183, "_TriggerState").toNumber(), 1);
}

// The trick icons and the stance arrow are drawn at three quarters of their
// size, mirrored for a goofy skater as the scene starts.
TEST_F(HudSheetTest, StanceGrowthMirrorsForGoofy) {
    for (bool goofy : {false, true}) {
        setGame(gameattr::GOOFY, goofy);
        for (int t : {71, 73, 94, 96}) {
            auto a = hud(t);
            EXPECT_DOUBLE_EQ(a->realScaleX, goofy ? -0.75 : 0.75) << t;
            EXPECT_DOUBLE_EQ(a->realScaleY, 0.75) << t;
        }
        for (int t : {75, 101, 103, 105, 183}) EXPECT_DOUBLE_EQ(hud(t)->realScaleX, 1) << t;
    }
}

// Every copy is announced to the sheet's own property listeners.
TEST_F(HudSheetTest, CopiesAreAnnounced) {
    held();
    auto a = hud(105);
    auto sheetScript = a->behaviors->find("ActorEvents_105")->script;
    sheetScript->checkProperties = true;
    std::vector<std::string> heard;
    for (const char* name : {"_SPEED", "_MAXSPEED", "_SPEEDLIMIT", "_GHOST", "_FrameNUM"})
        sheetScript->addPropertyChangeListener(name, rt::Dynamic(), rt::Function([&heard, name](const rt::Args&) {
                                                   heard.push_back(name);
                                                   return rt::Dynamic();
                                               }));
    frame();
    EXPECT_EQ(heard, (std::vector<std::string>{"_SPEED", "_MAXSPEED", "_SPEEDLIMIT", "_GHOST", "_FrameNUM"}));
}

}  // namespace
