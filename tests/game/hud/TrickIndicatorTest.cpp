// The flip icon, the shove-it and varial icon, the flip-speed icon and the
// trick-memory pictures.
#include "game/hud/HudFixture.h"

#include "com/brevant/graphics/BitmapWrapper.h"
#include "scripts/hud/ActorEvents_71.h"
#include "scripts/GameAttributes.h"

namespace gameattr = scripts::gameattr;

namespace {

class TrickIndicatorTest : public HudFixture {
protected:
    void makeIcons() {
        hud(71, 60, 490);
        hud(94, 60, 500);
        hud(96, 50, 530);
    }
    void trick(const char* family, const char* rotation = "none", const char* flipSpeed = "none") {
        set("INPUT", "_TrickSTATE", family);
        set("INPUT", "_RotationSTATE", rotation);
        set("INPUT", "_FlipSpeedSTATE", flipSpeed);
        frame();
    }
    // The sheet of the memory pictures and whether each picture is on the display.
    scripts::ActorEvents_71& memorySheet() {
        return *std::static_pointer_cast<scripts::ActorEvents_71>(huds.at(71)->behaviors->find("ActorEvents_71")->script);
    }
    bool onDisplay(const rt::Ref<com::brevant::graphics::BitmapWrapper>& picture) {
        return picture && picture->parent() == engine->hudLayer;
    }
};

// Which icon shows which frame for each trick family and speed; -1 is hidden.
TEST_F(TrickIndicatorTest, FramesByTrickFamilyAndSpeed) {
    held();
    makeIcons();
    struct Case {
        const char* family;
        const char* rotation;
        const char* flipSpeed;
        int flip;     // type 96
        int rotate;   // type 94
        int speed;    // type 71
    } cases[] = {
        {"none", "fast", "fast", -1, -1, 0},       {"flip", "none", "none", 0, -1, 1},
        {"flip", "none", "fast", 0, -1, 2},        {"heel", "none", "slow", 1, -1, 3},
        {"shuv", "none", "none", -1, 0, 1},        {"shuv", "fast", "none", -1, 1, 1},
        {"shuv", "slow", "none", -1, 2, 1},        {"varial", "fast", "none", -1, 4, 1},
        {"varialheel", "slow", "fast", 1, 5, 2},   {"varialheel", "other", "none", 1, 3, 1},
        {"hardflip", "fast", "none", 0, 4, 1},     {"inward", "slow", "none", 1, 2, 1},
        {"Flip", "Fast", "Slow", 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.family) + " " + c.rotation + " " + c.flipSpeed);
        trick(c.family, c.rotation, c.flipSpeed);
        EXPECT_EQ(shown(96), c.flip >= 0);
        if (c.flip >= 0) {
            EXPECT_EQ(frameOf(96), c.flip);
        }
        EXPECT_EQ(shown(94), c.rotate >= 0);
        if (c.rotate >= 0) {
            EXPECT_EQ(frameOf(94), c.rotate);
        }
        EXPECT_TRUE(shown(71));
        EXPECT_EQ(frameOf(71), c.speed);
    }
}

// Regular: flips on the left (x 50), heels on the right (x 120); goofy the
// other way round, mirrored, the varial mark from the frames whose letter is
// drawn mirrored (from 6 on) so that it reads the right way.
TEST_F(TrickIndicatorTest, FlipIconSideFollowsTheStance) {
    for (bool goofy : {false, true}) {
        SCOPED_TRACE(goofy ? "goofy" : "regular");
        setGame(gameattr::GOOFY, goofy);
        held();
        huds.clear();
        order.clear();
        makeIcons();
        double y = huds[96]->getY();
        trick("flip");
        EXPECT_EQ(huds[96]->getX(), goofy ? 120 : 50);
        EXPECT_EQ(huds[96]->getY(), y);
        trick("heel");
        EXPECT_EQ(huds[96]->getX(), goofy ? 50 : 120);
        for (int t : {71, 94, 96}) EXPECT_DOUBLE_EQ(huds[t]->realScaleX, goofy ? -0.75 : 0.75);
        trick("varial", "fast", "none");
        EXPECT_EQ(frameOf(94), goofy ? 10 : 4);
    }
}

// At most one picture is on the display: the lock replaces the memory while
// it holds; the memory comes back the step after the lock ends; free roam
// removes both and the right one returns after it.
TEST_F(TrickIndicatorTest, MemoryAndLockPictures) {
    held();
    makeIcons();
    auto& s = memorySheet();
    ASSERT_TRUE(s._imgInstTrickMem && s._imgInstTrickMenLock);
    EXPECT_GT(s._imgInstTrickMem->width(), 1) << "the data's picture is read";
    frame();
    EXPECT_FALSE(onDisplay(s._imgInstTrickMem) || onDisplay(s._imgInstTrickMenLock));
    set("INPUT", "_MEMORY", true);
    frame();
    EXPECT_TRUE(onDisplay(s._imgInstTrickMem));
    EXPECT_EQ(s._imgInstTrickMem->x, 70);
    EXPECT_EQ(s._imgInstTrickMem->y, 610);
    set("INPUT", "_MEMORYLOCK", true);
    frame();
    EXPECT_FALSE(onDisplay(s._imgInstTrickMem));
    EXPECT_TRUE(onDisplay(s._imgInstTrickMenLock));
    frames(3);
    EXPECT_FALSE(onDisplay(s._imgInstTrickMem)) << "never both";
    set("INPUT", "_MEMORYLOCK", false);
    frame();
    EXPECT_FALSE(onDisplay(s._imgInstTrickMenLock));
    EXPECT_FALSE(onDisplay(s._imgInstTrickMem)) << "the memory returns a step later";
    frame();
    EXPECT_TRUE(onDisplay(s._imgInstTrickMem));

    set("INPUT", "_GHOST", true);
    frame();
    EXPECT_FALSE(onDisplay(s._imgInstTrickMem));
    EXPECT_FALSE(s._IMGisATTACHED);
    set("INPUT", "_MEMORYLOCK", true);
    frame();
    EXPECT_FALSE(onDisplay(s._imgInstTrickMenLock)) << "nothing in free roam";
    set("INPUT", "_GHOST", false);
    frame();
    EXPECT_TRUE(onDisplay(s._imgInstTrickMenLock));
    EXPECT_FALSE(onDisplay(s._imgInstTrickMem));
    set("INPUT", "_MEMORY", false);
    set("INPUT", "_MEMORYLOCK", false);
    frame();
    EXPECT_FALSE(onDisplay(s._imgInstTrickMem) || onDisplay(s._imgInstTrickMenLock));
}

// A heelflip ridden with the controls: the heel icon shows while it turns and goes once it is caught.
TEST_F(TrickIndicatorTest, ARealHeelflip) {
    for (int i : {1, 3, 40}) settings->set(i, 0);
    for (int b = 60; b <= 140; b += 10) {
        const double tuning[] = {0.8, 40, 3, 20, 1.0, 25, 0.8, 25};
        for (int i = 0; i < 8; ++i) settings->set(b + i, tuning[i]);
    }
    settings->set(50, 0.3);
    settings->set(51, 1.5);
    ride(1600, 960);
    set("SPEED", "_SPEED", 10);
    makeIcons();
    frame();
    EXPECT_FALSE(shown(96));
    step({"+Space"});
    frames(45);
    step({"+Key3"});
    frame();
    step({"-Space"});
    frames(2);
    step({"-Key3"});
    ASSERT_EQ(text("INPUT", "_TrickSTATE"), "heel");
    EXPECT_TRUE(shown(96));
    EXPECT_EQ(frameOf(96), 1);
    EXPECT_EQ(huds[96]->getX(), 120);
    EXPECT_FALSE(shown(94));
    EXPECT_NE(frameOf(71), 0);
    int n = 0;
    while (text("INPUT", "_TrickSTATE") != "none" && n++ < 200) frame();
    ASSERT_LT(n, 200) << text("INPUT", "_TrickSTATE") << " " << text("TRICKS", "_CURRENTTrick");
    frame();
    EXPECT_FALSE(shown(96));
    EXPECT_EQ(frameOf(71), 0);
}

}  // namespace
