// The challenge counter's and the map count's digits, the random-challenge
// sign and the trick timer gauge.
#include "game/hud/HudFixture.h"
#include "scripts/GameAttributes.h"

namespace gameattr = scripts::gameattr;

namespace {

class CounterTest : public HudFixture {
protected:
    void SetUp() override {
        HudFixture::SetUp();
        settings->set(6, 50);
        for (int i = 0; i < 4; ++i) settings->set(46 + i, 3 + i);
    }
    void makeAll() {
        hud(107, 920, 520);
        hud(109, 753, 590);
        hud(111, 770, 600);
        hud(113, 755, 600);
        hud(185, 770, 632);
        hud(187, 755, 632);
    }
    void lists(std::initializer_list<rt::Dynamic> target, std::initializer_list<rt::Dynamic> high,
               std::initializer_list<rt::Dynamic> pts = {}) {
        setGame(gameattr::LIST_TARGET, rt::Array::make(target));
        setGame(gameattr::LIST_HIGHSCORE, rt::Array::make(high));
        setGame(gameattr::LIST_PTS, rt::Array::make(pts));
    }
    // The digit shown, -1 when the actor is hidden.
    int digit(int type) { return shown(type) ? frameOf(type) : -1; }
};

TEST_F(CounterTest, AllAwayWithoutARunOrTheSpot) {
    held();
    makeAll();
    lists({3}, {12}, {1});
    set("TIMER", "_ChallengeCOUNTER", 15);
    frame();
    for (int t : {107, 109, 111, 113, 185, 187}) EXPECT_FALSE(shown(t)) << t;
}

// The challenge counter: tens away below ten; on the spot the last run's
// count, each digit deciding by its own first matching case.
TEST_F(CounterTest, ChallengeCounterDigits) {
    held();
    makeAll();
    struct Case {
        bool on, spot;
        double counter, last;
        int tens, units;
    } cases[] = {
        {true, false, 7, 0, -1, 7},    {true, false, 0, 0, -1, 0},   {true, false, 10, 0, 1, 0},
        {true, false, 42, 0, 4, 2},    {true, false, 12.5, 0, 1, 2}, {true, false, 100, 0, 0, 9},
        {true, false, 250, 0, 0, 9},   {false, true, 3, 23, 2, 3},   {false, true, 30, 8, -1, 8},
        {true, true, 5, 23, 2, 5},     {false, false, 55, 55, -1, -1},
    };
    for (const Case& c : cases) {
        set("TIMER", "_TIMERisON", c.on);
        set("SPEED", "_ONSPOT", c.spot);
        set("TIMER", "_ChallengeCOUNTER", c.counter);
        set("TIMER", "_LASTChallengeCounter", c.last);
        frame();
        EXPECT_EQ(digit(113), c.tens) << c.on << c.spot << " " << c.counter << " " << c.last;
        EXPECT_EQ(digit(111), c.units) << c.on << c.spot << " " << c.counter << " " << c.last;
    }
    // On the spot the units digit takes the last run's count as its own.
    EXPECT_EQ(sheet(111, "ChallengeCOUNTER").toNumber(), 55) << "left as copied when hidden";
    set("SPEED", "_ONSPOT", true);
    frame();
    EXPECT_EQ(sheet(111, "ChallengeCOUNTER").toNumber(), 55);
    set("TIMER", "_LASTChallengeCounter", 6);
    frame();
    EXPECT_EQ(sheet(111, "ChallengeCOUNTER").toNumber(), 6);
    EXPECT_EQ(sheet(113, "ChallengeCOUNTER").toNumber(), 55);
}

// The map's count: during a run what is left of the target, or the high
// score once it is reached; on the spot the high score.
TEST_F(CounterTest, MapCountDigits) {
    held();
    makeAll();
    setGame(gameattr::MAP_CHOOSER, "map1");
    struct Case {
        bool on, spot;
        std::initializer_list<rt::Dynamic> target, high;
        int tens, units;
    } cases[] = {
        {true, false, {9, 3}, {50, 17}, -1, 3},
        {true, false, {9, 0}, {50, 17}, 1, 7},
        {true, false, {9}, {50, 17}, 1, 7},
        {true, false, {9}, {50}, -1, 0},
        {false, true, {9, 3}, {50, 42}, 4, 2},
        {true, true, {9, 12}, {50, 42}, 1, 2},
        {true, false, {9, 12.5}, {50, 42}, 1, 2},
        {true, false, {9, "4"}, {50, 42}, -1, 4},
    };
    for (const Case& c : cases) {
        set("TIMER", "_TIMERisON", c.on);
        set("SPEED", "_ONSPOT", c.spot);
        lists(c.target, c.high);
        frame();
        EXPECT_EQ(digit(187), c.tens) << c.on << c.spot << " " << rt::toText(rt::Array::make(c.target));
        EXPECT_EQ(digit(185), c.units) << c.on << c.spot << " " << rt::toText(rt::Array::make(c.target));
    }
}

// The sign asks for challenge 0 to 3; its group says how the map's target stands.
TEST_F(CounterTest, RandomChallengeSign) {
    held();
    makeAll();
    set("TIMER", "_TIMERisON", true);
    set("TIMER", "_RandomChallenge", 2);
    struct Case {
        std::initializer_list<rt::Dynamic> target, pts;
        int frame;
    } cases[] = {{{3}, {0}, 6}, {{3}, {1}, 10}, {{0}, {1}, 2}, {{}, {}, 2}, {{3}, {}, 6}, {{3}, {-1}, 6}};
    for (const Case& c : cases) {
        lists(c.target, {}, c.pts);
        frame();
        EXPECT_TRUE(shown(109));
        EXPECT_EQ(animationOf(109), "timer");
        EXPECT_EQ(frameOf(109), c.frame);
    }
    set("TIMER", "_TIMERisON", false);
    set("SPEED", "_ONSPOT", true);
    frame();
    EXPECT_TRUE(shown(109));
    EXPECT_EQ(animationOf(109), "onspot");
    EXPECT_FALSE(shown(107)) << "the gauge only shows during a run";
}

TEST_F(CounterTest, TrickTimerGauge) {
    held();
    makeAll();
    set("TIMER", "_TIMERisON", true);
    struct Case {
        double timer, full;
        int frame;
    } cases[] = {{50, 50, 18}, {25, 50, 9}, {0, 50, 0}, {49.9, 50, 17}, {1, 50, 0}, {10, 0, 0}};
    for (const Case& c : cases) {
        set("TIMER", "_TrickTimer", c.timer);
        set("TIMER", "_DefaultTrickTimer", c.full);
        frame();
        EXPECT_TRUE(shown(107));
        EXPECT_EQ(frameOf(107), c.frame) << c.timer << " of " << c.full;
    }
}

// A run started with shift: the gauge starts full and empties while he just
// rolls, the counter shows 0, the sign asks for the run's challenge and the
// map count shows the target the timer set up.
TEST_F(CounterTest, ARealRun) {
    held(900, 500, {"TIMER"});
    set("SPEED", "_SPEED", 10);
    set("RAIL", "_CurrentTileIDRAIL", -1);
    makeAll();
    frame();
    EXPECT_FALSE(shown(107));
    tap("KeySHIFT");
    ASSERT_TRUE(flag("TIMER", "_TIMERisON"));
    frame();
    EXPECT_TRUE(shown(107));
    EXPECT_GE(frameOf(107), 17);
    EXPECT_EQ(digit(111), 0);
    EXPECT_EQ(digit(113), -1);
    EXPECT_EQ(frameOf(109), static_cast<int>(num("TIMER", "_RandomChallenge")) + 4) << "the target is still open";
    int target = static_cast<int>(Script::getGameAttribute(gameattr::LIST_TARGET).array()->get(0).toNumber());
    ASSERT_GT(target, 0);
    EXPECT_EQ(digit(185), target % 10);
    frames(25);
    EXPECT_LT(frameOf(107), 12);
    int n = 0;
    while (flag("TIMER", "_TIMERisON") && n++ < 200) frame();
    frame();
    EXPECT_FALSE(shown(107));
    EXPECT_FALSE(shown(185));
}

}  // namespace
